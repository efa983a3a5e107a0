/*
 * Turns the comment window's remembered font into lines and back, and reads notes within their
 * bounds. Settings go from file to bytes to at most six lines to a font, and a read that fails
 * ends in a fallback size, whereas a note that cannot be read throws to the caller.
 */
#include "startlists/CommentFile.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "core/FontSettingLines.h"

#include <algorithm>

namespace sitrel {

std::vector<std::string> commentSettingsLines(const CommentFont& font) { return fontSettingLines(font); }

CommentSettingsRead readCommentSettings(std::string_view bytes, const CommentFont& current)
{
    CommentSettingsRead r;
    r.font = current;
    // Replaces the size alone: whatever the reader had already put into the font stays, and ok
    // remains false.
    const auto fail = [&r] {
        r.font.points = CommentFallbackPoints;
        return r;
    };
    if (bytes.size() > CommentSettingsMaxBytes)
        return fail();
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes), 6);
    if (!readFontSettingLines(lines, r.font, {CommentMinPoints, CommentMaxPoints, CommentMaxNameChars}))
        return fail();
    r.ok = true;
    return r;
}

CommentSettingsLoad loadCommentSettings(const std::string& folder, const CommentFont& current)
{
    CommentSettingsLoad load;
    load.settings.font = current;
    const std::string path = folder + KommentarInstNamn;
    if (!platform::fileExists(path))
        return load;
    // Set before the read, so that a file which exists but fails can be told from a missing one.
    load.found = true;
    // A larger or unreadable file counts as one that did not read through.
    std::string bytes;
    try {
        bytes = platform::readFileBytes(path, CommentSettingsMaxBytes);
    } catch (const platform::FileReadError&) {
        load.settings.font.points = CommentFallbackPoints;
        return load;
    }
    load.settings = readCommentSettings(bytes, current);
    return load;
}

std::vector<std::string> readCommentNote(const std::string& path)
{
    return platform::readTextLines(path, CommentNoteReadLimits);
}

bool commentNoteFits(const std::vector<std::string>& lines) { return platform::linesFit(lines, CommentNoteReadLimits); }

}  // namespace sitrel
