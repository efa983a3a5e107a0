#include "singlerows/StakeFile.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"

#include <optional>

namespace sitrel {

namespace {

StakeFileResult failed(StakeFileOutcome outcome, const char* message)
{
    StakeFileResult r;
    r.outcome = outcome;
    r.message = message;
    return r;
}

// The byte offset of the n-th character (1-based) of a UTF-8 line, or npos
// when the line is shorter.
std::size_t offsetOfChar(const std::string& line, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
            continue;
        if (++chars == n)
            return i;
    }
    return std::string::npos;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from the fifth character on, at most three, as 0..100.
std::optional<uint8_t> horseValue(const std::string& line)
{
    const std::size_t at = offsetOfChar(line, 5);
    if (at == std::string::npos || !isDigit(line[at]))
        return std::nullopt;
    int v = 0;
    for (std::size_t i = at; i < line.size() && i < at + 3 && isDigit(line[i]); ++i)
        v = v * 10 + (line[i] - '0');
    if (v > 100)
        return std::nullopt;
    return static_cast<uint8_t>(v);
}

// Line 1 up to (not including) its first blank at the second character or
// later.
std::string headingStart(const std::string& line)
{
    const std::size_t second = offsetOfChar(line, 2);
    if (second == std::string::npos)
        return line;
    const std::size_t blank = line.find(' ', second);
    return blank == std::string::npos ? line : line.substr(0, blank);
}

}  // namespace

StakeFileResult readStakeFileLines(const std::vector<std::string>& lines)
{
    const StakeFileResult bad = failed(StakeFileOutcome::Unreadable, TextFilenKundeInteLasasIn);
    if (lines.size() < 2 || lines[0].empty())
        return bad;

    StakeFileResult r;
    r.content.heading = headingStart(lines[0]) + ", " + lines[1];

    std::size_t at = 3;  // line 4
    for (int L = 1; L <= 6; ++L) {
        for (int k = 1; k <= 15; ++k) {
            if (at >= lines.size())
                return bad;
            // An empty line closes the block: the later start numbers get 0
            // and it is passed once, after the fifteenth.
            if (lines[at].empty())
                continue;
            const auto v = horseValue(lines[at]);
            if (!v)
                return bad;
            r.content.chance[L][k] = *v;
            ++at;
        }
        ++at;
    }
    const std::size_t rest = at < lines.size() ? lines.size() - at : 0;
    for (std::size_t k = 1; k <= rest && k <= 15; ++k) {
        if (lines[at].empty())
            continue;
        const auto v = horseValue(lines[at]);
        if (!v)
            return bad;
        r.content.chance[7][k] = *v;
        ++at;
    }
    return r;
}

StakeFileResult readStakeFile(const std::string& path)
{
    if (!platform::fileExists(path))
        return failed(StakeFileOutcome::Missing, TextFilenFinnsEj);
    std::vector<std::string> lines;
    try {
        lines = platform::readTextLines(path, platform::ReadLimits{StakeFileMaxBytes, StakeFileUsedLines});
    } catch (const platform::FileReadError&) {
        return failed(StakeFileOutcome::Unreadable, TextFilenKundeInteLasasIn);
    }
    return readStakeFileLines(lines);
}

}  // namespace sitrel
