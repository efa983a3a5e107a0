/*
 * Reads a six-leg start list from lines of text, puts it into the global start-list tables and
 * writes those tables out again as file lines or memo text. Reading fills a local StartListValues
 * in file order: two heading lines, 90 names, the proposition lines, 90 odds, 90 stakes. That
 * order matters, since a name decides whether odds are parsed and the odds tell who is scratched
 * when the stakes come. Reader counts the lines and records a failure. savedStartListLines must
 * keep the section order that readStartListLines expects.
 */
#include "startlists/StartListFile.h"

#include "core/Globals.h"

namespace sitrel {

namespace {

// Bounds of the numbers a list holds: a stake is a percentage, odds are
// whole numbers as the page prints them.
constexpr int64_t MaxStake = 100;
constexpr int64_t MaxOdds = 99999;

// Counts UTF-8 characters by leaving out continuation bytes (binary 10xxxxxx): "å" is two bytes
// but counts as one. The column widths below rely on this.
std::size_t charCount(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The text from character `from` (counted from 1) to the end.
std::string fromChar(std::string_view s, std::size_t from)
{
    std::size_t chars = 1;
    std::size_t i = 0;
    // Steps over a lead byte and its continuation bytes together, so the cut never falls inside a
    // character. "1  Ada" from character 4 gives "Ada"; a shorter text gives an empty string.
    while (i < s.size() && chars < from) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        ++chars;
    }
    return std::string(s.substr(i));
}

// Filled with blanks, or cut, to exactly n characters.
std::string padCut(const std::string& s, std::size_t n)
{
    const std::size_t len = charCount(s);
    if (len >= n)
        return platform::cutToChars(s, n);
    return s + std::string(n - len, ' ');
}

// A table text as one line of a file: a line end inside it would shift
// every later line.
std::string oneLine(std::string s)
{
    // One blank per byte keeps the length, so a "\r\n" becomes two blanks.
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

std::string quoted(std::string_view s) { return "\"" + platform::boundedOutsideText(s, 40) + "\""; }

// Walks through the lines and writes the first failure into the result. It keeps references to
// both, so they must outlive it. next and fail return false on failure, which lets a caller stop
// and return in one step.
class Reader {
public:
    Reader(const std::vector<std::string>& lines, StartListRead& result) : m_lines(lines), m_result(result) {}

    // The next line; false (with the reason) when the file ends first.
    bool next(std::string& line)
    {
        if (m_at >= m_lines.size())
            return failAt(static_cast<int>(m_at + 1), "raden saknas");
        // After the increment m_at is the 1-based number of the line just read, which is what fail
        // reports.
        line = m_lines[m_at++];
        return true;
    }
    // The line read last is wrong.
    bool fail(const std::string& why) { return failAt(static_cast<int>(m_at), why); }

private:
    bool failAt(int line, const std::string& why)
    {
        m_result.failedLine = line;
        m_result.reason = "Rad " + std::to_string(line) + ": " + why + ".";
        return false;
    }

    const std::vector<std::string>& m_lines;
    StartListRead& m_result;
    std::size_t m_at = 0;
};

// Copies the places over only when the whole line could be read; entry 0 is left alone.
bool readOrder(Reader& in, const std::string& line, int32_t (&order)[16])
{
    const auto read = readTurordning(line);
    if (!read)
        return in.fail("turordningen " + quoted(line) + " kan inte läsas");
    for (int p = 1; p <= 15; ++p)
        order[p] = (*read)[static_cast<std::size_t>(p)];
    return true;
}

}  // namespace

std::optional<std::array<int32_t, 16>> readTurordning(std::string_view line)
{
    std::array<int32_t, 16> order{};
    // The 12 characters of "Turordning: " are skipped by count and not compared, so another
    // heading of the same length reads just as well.
    const std::string rest = fromChar(line, 13);
    std::size_t i = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "4-12-7" gives 4 at place 1 (i moves to 2), 12 at place 2 (i moves to 5) and 7 at place 3;
    // places 4..15 then stay 0.
    for (int p = 1; p <= 15; ++p) {
        if (i >= rest.size())
            break;  // no c1: 0, nothing consumed
        const char c1 = rest[i];
        // A "-" or the end of the text right after c1 means a one-digit number. The step of 2 also
        // passes the "-", as the step of 3 does after two digits.
        if (i + 1 >= rest.size() || rest[i + 1] == '-') {
            if (!digit(c1))
                return std::nullopt;
            order[static_cast<std::size_t>(p)] = c1 - '0';
            i += 2;
        } else {
            const char c2 = rest[i + 1];
            if (!digit(c1) || !digit(c2))
                return std::nullopt;
            order[static_cast<std::size_t>(p)] = (c1 - '0') * 10 + (c2 - '0');
            i += 3;
        }
        // The places name start numbers; grading looks them up in its tables.
        if (order[static_cast<std::size_t>(p)] > 15)
            return std::nullopt;
    }
    return order;
}

// Works on a local copy that is moved into the result after the last stake. An early return
// therefore leaves values empty, with failedLine and reason filled in.
StartListRead readStartListLines(const std::vector<std::string>& lines, StartListFileKind kind)
{
    StartListRead result;
    StartListValues v;
    Reader in(lines, result);

    if (!in.next(v.rubrik) || !in.next(v.hamtadTid))
        return result;
    std::string line;
    for (int leg = 1; leg <= 6; ++leg) {
        for (int j = 1; j <= 15; ++j) {
            if (!in.next(line))
                return result;
            // The first three characters hold the start number and its padding, as
            // savedStartListLines writes them. Nothing after them means that no horse has this
            // number.
            v.hastNamn[leg][j] = fromChar(line, 4);
            v.hastFinns[leg][j] = v.hastNamn[leg][j].empty() ? 0 : 1;
        }
    }
    for (int leg = 1; leg <= 6; ++leg) {
        int count = 0;
        if (kind == StartListFileKind::Fetched) {
            // Stops at the line that begins with "Turordning", or at the tenth line if none does.
            // Either way line still holds the last one read, and readOrder below takes the reserve
            // order from it.
            do {
                if (!in.next(line))
                    return result;
                v.propRader[leg][++count] = line;
            } while (count < 10 && line.compare(0, 10, "Turordning") != 0);
        } else {
            // A saved leg has a fixed length, so its fifth line is the one read as the reserve
            // order.
            while (count < 5) {
                if (!in.next(line))
                    return result;
                v.propRader[leg][++count] = line;
            }
        }
        v.propAntal[leg] = static_cast<uint8_t>(count);
        if (!readOrder(in, line, v.startTurordning[leg]))
            return result;
    }
    for (int leg = 1; leg <= 6; ++leg) {
        for (int j = 1; j <= 15; ++j) {
            if (!in.next(line))
                return result;
            v.oddsText[leg][j] = line;
            // "EJ" in place of odds marks the horse as scratched; oddsTal then stays 0 while the
            // text is kept for display.
            if (line == "EJ") {
                v.startStruken[leg][j] = 1;
            } else if (v.hastFinns[leg][j] == 1 && !line.empty()) {
                const auto odds = platform::parseInteger(line, 0, MaxOdds);
                // The comma runs fail first, which fills in result, and then returns that result.
                if (!odds)
                    return in.fail("oddset " + quoted(line) + " är inget heltal"), result;
                v.oddsTal[leg][j] = static_cast<int32_t>(*odds);
            }
        }
    }
    for (int leg = 1; leg <= 6; ++leg) {
        for (int j = 1; j <= 15; ++j) {
            if (!in.next(line))
                return result;
            v.streckText[leg][j] = line;
            if (v.hastFinns[leg][j] == 0)
                continue;
            // The two kinds differ. A fetched list may leave a stake empty, which stays 0, but a
            // scratched horse's stake is still checked. A saved list skips scratched horses and
            // hands the line of the others to the parser even when it is empty.
            const bool parse = kind == StartListFileKind::Fetched ? !line.empty() : v.startStruken[leg][j] == 0;
            if (!parse)
                continue;
            const auto stake = platform::parseInteger(line, 0, MaxStake);
            if (!stake)
                return in.fail("strecket " + quoted(line) + " är ingen procentsats"), result;
            v.streckProcent[leg][j] = static_cast<int32_t>(*stake);
        }
    }
    result.values = std::move(v);
    return result;
}

// Expects values from a complete read, because it overwrites the tables without checking anything.
void applyStartList(const StartListValues& v, StartListFileKind kind)
{
    StartlistaRubrik = v.rubrik;
    HamtadTid = v.hamtadTid;
    if (kind == StartListFileKind::Fetched)
        PropAntal[7] = 0;
    for (int leg = 1; leg <= 6; ++leg) {
        const int count = kind == StartListFileKind::Fetched ? v.propAntal[leg] : 5;
        PropAntal[leg] = static_cast<uint8_t>(count);
        // Lines beyond count are emptied, so a longer proposition from the previous list does not
        // linger.
        for (int k = 1; k <= 10; ++k)
            PropRader[leg][k] = k <= count ? v.propRader[leg][k] : std::string();
        for (int j = 1; j <= 15; ++j) {
            HastNamn[leg][j] = v.hastNamn[leg][j];
            OddsText[leg][j] = v.oddsText[leg][j];
            StreckText[leg][j] = v.streckText[leg][j];
            StartTurordning[leg][j] = v.startTurordning[leg][j];
            OddsTal[leg][j] = v.oddsTal[leg][j];
            StreckProcent[leg][j] = v.streckProcent[leg][j];
            HastFinns[leg][j] = v.hastFinns[leg][j];
            StartStruken[leg][j] = v.startStruken[leg][j];
        }
    }
    StartlistaInlast = 1;
    OmgangSparad = 0;
}

// Gives 2 + 90 + 30 + 90 + 90 = 302 lines. Names get a three-character prefix, "7  " or "12 ",
// which is the part readStartListLines cuts off again.
std::vector<std::string> savedStartListLines()
{
    std::vector<std::string> out;
    out.reserve(StartListFileLines);
    out.push_back(oneLine(StartlistaRubrik));
    out.push_back(oneLine(HamtadTid));
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(std::to_string(j) + (j <= 9 ? "  " : " ") + oneLine(HastNamn[leg][j]));
    for (int leg = 1; leg <= 6; ++leg)
        for (int k = 1; k <= 5; ++k)
            out.push_back(oneLine(PropRader[leg][k]));
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(oneLine(OddsText[leg][j]));
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(oneLine(StreckText[leg][j]));
    return out;
}

// Two heading lines and an empty one, then the horses of each leg followed by an empty line.
// Numbers are padded to four characters, so 25 percent reads "7   25" or "12  25"; start numbers
// without a horse are left out.
std::vector<std::string> streckFileLines(StartListFileKind kind)
{
    std::vector<std::string> out{oneLine(StartlistaRubrik), oneLine(HamtadTid), std::string()};
    for (int leg = 1; leg <= 6; ++leg) {
        for (int j = 1; j <= 15; ++j) {
            if (HastFinns[leg][j] != 1)
                continue;
            const int32_t value =
                kind == StartListFileKind::Saved && StartStruken[leg][j] == 1 ? 0 : StreckProcent[leg][j];
            out.push_back(std::to_string(j) + (j <= 9 ? "   " : "  ") + std::to_string(value));
        }
        out.emplace_back();
    }
    return out;
}

// Gives 1 + 90 = 91 lines, with 0 for places the reserve order did not reach.
std::vector<std::string> turordningFileLines()
{
    std::vector<std::string> out{oneLine(StartlistaRubrik)};
    for (int leg = 1; leg <= 6; ++leg)
        for (int p = 1; p <= 15; ++p)
            out.push_back(std::to_string(StartTurordning[leg][p]));
    return out;
}

std::string startListHorseLine(int leg, int j)
{
    std::string t = (j <= 9 ? " " : "") + std::to_string(j) + " " + HastNamn[leg][j];
    // Both branches end in the same column: 50 characters plus the seven of "Struken" make 57, as
    // do 53 plus odds set flush right in four.
    if (StartStruken[leg][j] == 1) {
        t = padCut(t, 50) + "Struken";
    } else {
        t = padCut(t, 53);
        const std::string& odds = OddsText[leg][j];
        const std::size_t len = charCount(odds);
        if (len <= 4)
            t += std::string(4 - len, ' ') + odds;
    }
    const std::string& stake = StreckText[leg][j];
    t += "   ";
    // A one-digit stake gets an extra blank, so " 5 %" lines up under "25 %".
    if (charCount(stake) == 1)
        t += " ";
    if (!stake.empty())
        t += stake + " %";
    return t;
}

std::vector<std::string> startListMemoLines(StartListFileKind kind, bool withProp)
{
    std::vector<std::string> out;
    for (int leg = 1; leg <= 6; ++leg) {
        out.push_back(PropRader[leg][1]);
        // A fetched list shows its first proposition line whatever withProp says; the flag matters
        // for a saved list alone.
        if (kind == StartListFileKind::Fetched) {
            out.emplace_back();
        } else if (withProp) {
            for (int k = 2; k <= 5; ++k)
                out.push_back(PropRader[leg][k]);
            out.emplace_back();
        }
        for (int j = 1; j <= 15; ++j)
            if (HastFinns[leg][j] == 1)
                out.push_back(startListHorseLine(leg, j));
        out.emplace_back();
        out.emplace_back();
    }
    return out;
}

}  // namespace sitrel
