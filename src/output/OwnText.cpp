/*
 * Reads and writes the own-text block's settings and text, and builds the text of condition
 * comments. A load takes the settings first and goes on to the text only when they parsed
 * completely; a failure in either clears the same ok flag and sets the fallback font size. The
 * current font and memo width go in as defaults, so a partial read changes only what it reached. A
 * save measures the lines against the limits the text reader uses before it writes anything.
 */
#include "output/OwnText.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "core/FontSettingLines.h"
#include "core/Globals.h"

#include <algorithm>

namespace sitrel {

namespace {

// The file's bytes when it exists and is no larger than `limit`.
enum class FileBytes { Missing, Refused, Read };
// Missing and Refused stay apart because loadOwnText treats them differently: a missing settings
// file leaves the font alone, a refused one sets the fallback size.
FileBytes readSmallFile(const std::string& path, std::uintmax_t limit, std::string& bytes)
{
    if (!platform::fileExists(path))
        return FileBytes::Missing;
    try {
        bytes = platform::readFileBytes(path, limit);
    } catch (const platform::FileReadError&) {
        return FileBytes::Refused;
    }
    return FileBytes::Read;
}

constexpr platform::ReadLimits OwnTextReadLimits{OwnTextMaxFileBytes,       SIZE_MAX,
                                                 OwnTextMaxFileLines,       OwnTextMaxLineChars,
                                                 platform::MaxCombiningRun, OwnTextMaxFileChars};

}  // namespace

// The width has to come straight after the font's lines, since readOwnTextSettings looks for it at
// index 6.
std::vector<std::string> ownTextSettingsLines(const OwnTextFont& font, int32_t memoWidth)
{
    std::vector<std::string> lines = fontSettingLines(font);
    lines.push_back(std::to_string(memoWidth));
    return lines;
}

OwnTextSettingsRead readOwnTextSettings(std::string_view bytes, const OwnTextFont& font, int32_t memoWidth,
                                        const OwnTextLimits& limits)
{
    OwnTextSettingsRead r;
    r.font = font;
    r.memoWidth = memoWidth;
    // Works on r by reference, so font values already read stay and only the size is replaced. ok
    // is still false at every call.
    const auto fail = [&r] {
        r.font.points = OwnTextFallbackPoints;
        return r;
    };
    if (bytes.size() > OwnTextMaxSettingsBytes)
        return fail();
    const std::vector<std::string> lines = platform::splitLines(platform::decodeTextBytes(bytes));

    if (!readFontSettingLines(lines, r.font, {OwnTextMinPoints, OwnTextMaxPoints, OwnTextMaxNameChars}))
        return fail();
    if (lines.size() < 7)
        return fail();
    const auto width = platform::parseInteger(lines[6]);
    if (!width)
        return fail();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With limits 145 and 120 the range becomes 145 to 145, and a stored 300 gives 145.
    r.memoWidth =
        static_cast<int32_t>(std::clamp<int64_t>(*width, limits.minWidth, std::max(limits.minWidth, limits.maxWidth)));
    r.widthRead = true;
    r.ok = true;
    return r;
}

OwnTextLoad loadOwnText(const std::string& folder, const OwnTextFont& font, int32_t memoWidth,
                        const OwnTextLimits& limits)
{
    OwnTextLoad load;
    load.settings.font = font;
    load.settings.memoWidth = memoWidth;
    std::string bytes;
    const FileBytes settings = readSmallFile(folder + EgenTextInstNamn, OwnTextMaxSettingsBytes, bytes);
    if (settings == FileBytes::Missing)
        return load;
    load.settingsFound = true;
    if (settings == FileBytes::Refused) {
        load.settings.font.points = OwnTextFallbackPoints;
        return load;
    }
    load.settings = readOwnTextSettings(bytes, font, memoWidth, limits);
    if (!load.settings.ok)
        return load;
    std::optional<std::vector<std::string>> lines;
    if (readSmallFile(folder + EgenTextFilNamn, OwnTextMaxFileBytes, bytes) == FileBytes::Read)
        lines = ownTextLinesOfBytes(bytes);
    // Covers a missing text file, one that could not be read and one beyond the limits. widthRead
    // stays true here, so the width from the settings still counts although ok is false.
    if (!lines) {
        load.settings.ok = false;
        load.settings.font.points = OwnTextFallbackPoints;
        return load;
    }
    load.lines = std::move(*lines);
    return load;
}

std::optional<std::vector<std::string>> ownTextLinesOfBytes(std::string_view bytes)
{
    try {
        return platform::textLinesOfBytes(bytes, OwnTextReadLimits, EgenTextFilNamn);
    } catch (const platform::FileReadError&) {
        return std::nullopt;
    }
}

bool ownTextFits(const std::vector<std::string>& displayedLines)
{
    return platform::linesFit(displayedLines, OwnTextReadLimits);
}

std::string conditionCommentsText()
{
    std::string s;
    // Writes the heading only ahead of the first comment found. Comments "a" at 2 and "b" at 5
    // give the heading, then "2:a   5:b   "; the number is the condition's index, not a running
    // count.
    const auto family = [&s](const char* heading, const std::string* comments) {
        bool first = true;
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (comments[c].empty())
                continue;
            if (first)
                s += heading;
            first = false;
            s += std::to_string(c) + ":" + comments[c] + "   ";
        }
    };
    family("Villkor på startnr.  ", StartnrVillkorKommentar);
    family("Villkor på chans/poäng.  ", PoangVillkorKommentar);
    return s;
}

bool saveOwnText(const std::string& folder, const OwnTextFont& font, int32_t memoWidth,
                 const std::vector<std::string>& displayedLines)
{
    // Checked before either file changes: the pair is saved whole or not at all.
    if (!ownTextFits(displayedLines))
        return false;
    platform::writeTextLines(folder + EgenTextInstNamn, ownTextSettingsLines(font, memoWidth));
    platform::writeTextLines(folder + EgenTextFilNamn, displayedLines);
    return true;
}

}  // namespace sitrel
