// Any bytes as a file on disk, opened by each of the file openers (chosen by
// the first byte): the line reader with bounds, the one-line-at-a-time
// reader of the system file, the text report's and the comment note's
// "Hämta", the start window's "Startruta.txt" and the own-text block's two
// files. Each either refuses the file with its Swedish reason or gives the
// lines that the plain decoding of the bytes gives, within its bounds.
#include "platform/saves/TextFile.h"
#include "startlists/CommentFile.h"
#include "startlists/StartWindowSetting.h"
#include "output/OwnText.h"
#include "output/TextReport.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace sitrel;

// A folder of this process's own for the file under test.
const std::string& folder()
{
    static const std::string f = fuzzfiles::madeFolder("/tmp/sitrel-fuzz-openers-XXXXXX") + "/";
    return f;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
}

std::size_t chars(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// A refusal names the file and says why, in Swedish.
void checkRefusal(const std::string& text, const std::string& path)
{
    const std::string head = "Filen " + path + " kunde inte läsas. ";
    if (text.rfind(head, 0) != 0)
        __builtin_trap();
    const std::string reason = text.substr(head.size());
    if (reason.rfind("Filen är större än ", 0) != 0 && reason.rfind("Filen har fler än ", 0) != 0 &&
        reason.rfind("Rad ", 0) != 0)
        __builtin_trap();
}

// The lines the plain decoding gives, the first `keep` of them.
std::vector<std::string> plainLines(std::string_view bytes, std::size_t keep = SIZE_MAX)
{
    return platform::splitLines(platform::decodeTextBytes(bytes), keep);
}

void withinBounds(const std::vector<std::string>& lines, const platform::ReadLimits& limits)
{
    if (lines.size() > limits.maxLines || lines.size() > limits.keepLines)
        __builtin_trap();
    for (const std::string& l : lines)
        if (chars(l) > limits.maxLineChars)
            __builtin_trap();
}

void boundedLines(std::string_view bytes, uint8_t a, uint8_t b, uint8_t c)
{
    const std::string path = folder() + "f.txt";
    writeFile(path, bytes);
    const platform::ReadLimits limits{static_cast<std::uintmax_t>(a) * 64u, b == 0 ? SIZE_MAX : b,
                                      c % 32 == 0 ? SIZE_MAX : c % 32, c / 8 == 0 ? SIZE_MAX : c / 8};
    std::vector<std::string> lines;
    try {
        lines = platform::readTextLines(path, limits);
    } catch (const platform::FileReadError& e) {
        checkRefusal(e.text(), path);
        try {
            platform::textLinesOfBytes(bytes, limits, path);
        } catch (const platform::FileReadError& again) {
            if (again.text() != e.text())
                __builtin_trap();
            return;
        }
        __builtin_trap();  // the two ways must agree
    }
    withinBounds(lines, limits);
    if (bytes.size() > limits.maxBytes || lines != plainLines(bytes, limits.keepLines))
        __builtin_trap();
}

void lineReader(std::string_view bytes)
{
    const std::string path = folder() + "f.V5";
    writeFile(path, bytes);
    platform::TextLineReader reader(path, 1u << 20);
    const std::vector<std::string> expected = plainLines(bytes);
    std::string_view line;
    std::size_t n = 0;
    while (reader.next(line)) {
        if (n >= expected.size() || line != expected[n])
            __builtin_trap();
        ++n;
        if (reader.lineNumber() != n)
            __builtin_trap();
    }
    if (n != expected.size())
        __builtin_trap();
}

void textReport(std::string_view bytes)
{
    const std::string path = folder() + "rapport.txt";
    writeFile(path, bytes);
    const TextReportLoad load = loadTextReport(folder() + "rapport");
    if (load.loaded != load.notices.empty())
        __builtin_trap();
    if (!load.loaded) {
        if (load.notices.size() != 1 || !load.lines.empty())
            __builtin_trap();
        checkRefusal(load.notices[0], path);
        return;
    }
    withinBounds(load.lines, TextReportReadLimits);
    if (load.lines != plainLines(bytes))
        __builtin_trap();
}

void commentNote(std::string_view bytes)
{
    const std::string path = folder() + "anteckning.kom";
    writeFile(path, bytes);
    std::vector<std::string> lines;
    try {
        lines = readCommentNote(path);
    } catch (const platform::FileReadError& e) {
        checkRefusal(e.text(), path);
        return;
    }
    withinBounds(lines, CommentNoteReadLimits);
    if (lines != plainLines(bytes))
        __builtin_trap();
    // What was read, saved again, stays within the note's bounds unless the
    // file was no code-page file (another encoding can take more bytes).
    const bool codePage =
        bytes.rfind("\xEF\xBB\xBF", 0) != 0 && bytes.rfind("\xFF\xFE", 0) != 0 && bytes.rfind("\xFE\xFF", 0) != 0;
    if (codePage && !commentNoteFits(lines)) {
        // The only way past: a last line without its line end, which the
        // save adds.
        std::uintmax_t written = 0;
        for (const std::string& l : lines)
            written += chars(l) + 2;
        if (written <= CommentNoteMaxBytes)
            __builtin_trap();
    }
}

void startWindow(std::string_view bytes)
{
    writeFile(folder() + StartrutaFilnamn, bytes);
    std::optional<bool> shown;
    try {
        shown = readStartWindowSetting(folder());
    } catch (const platform::FileReadError& e) {
        checkRefusal(e.text(), folder() + StartrutaFilnamn);
        if (bytes.size() <= StartWindowFileLimits.maxBytes)
            __builtin_trap();
        return;
    }
    const std::vector<std::string> lines = plainLines(bytes, 1);
    if (shown.has_value() == lines.empty())
        __builtin_trap();
    if (shown && *shown != (lines[0] != "Visa ej ruta."))
        __builtin_trap();
}

void ownText(std::string_view bytes)
{
    // The settings file first, the text after a NUL when there is one.
    const std::size_t cut = bytes.find('\0');
    const std::string_view settings = cut == std::string_view::npos ? bytes : bytes.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    writeFile(folder() + EgenTextInstNamn, settings);
    writeFile(folder() + EgenTextFilNamn, text);
    const OwnTextLimits limits{145, 600};
    const OwnTextLoad load = loadOwnText(folder(), OwnTextFont{}, 285, limits);
    if (!load.settingsFound)
        __builtin_trap();
    const OwnTextSettingsRead& s = load.settings;
    if (s.font.points < OwnTextMinPoints || s.font.points > OwnTextMaxPoints)
        __builtin_trap();
    if (s.ok && (s.memoWidth < limits.minWidth || s.memoWidth > limits.maxWidth))
        __builtin_trap();
    if (s.ok && load.lines != plainLines(text))
        __builtin_trap();
    if (!s.ok && !load.lines.empty())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    switch (data[0] % 6) {
    case 0:
        boundedLines(bytes, data[1], data[2], data[3]);
        break;
    case 1:
        lineReader(bytes);
        break;
    case 2:
        textReport(bytes);
        break;
    case 3:
        commentNote(bytes);
        break;
    case 4:
        startWindow(bytes);
        break;
    default:
        ownText(bytes);
        break;
    }
    return 0;
}
