/*
 * Turns teletext pages into game tables and into the lines of start list files. A page is decoded
 * to code points and then mostly consumed from the front: each cut moves on to the next marker, so
 * the order of the cuts is part of the parsing. Page 575 gives games that storeTeletextGames
 * copies into the global tables, and page 574 gives a whole file at once. Page 573 gives either a
 * whole file or, with odds, 247 lines that addPage572Stakes completes with the stakes of page 572.
 * Trouble with a page is reported in the result, and only storeTeletextGames changes global state.
 */
#include "startlists/Teletext.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"

#include <algorithm>
#include <limits>

namespace sitrel {

namespace {

// The parsers count characters, so they work on code points.
using U = std::u32string;
using UV = std::u32string_view;

// Decodes UTF-8: the first byte gives the length, each further byte adds six bits. C3 A4 becomes
// (3 << 6) | 0x24 = 0xE4, "ä". One character per code point is what makes the fixed column
// positions below hold for Swedish names.
U toU(std::string_view s)
{
    U out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // A byte that starts no complete sequence, or one whose value is a surrogate or too large,
        // becomes one U+FFFD. Only that byte is skipped, so an intact character right after it is
        // still read.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string toS(UV s)
{
    std::string out;
    out.reserve(s.size());
    for (const char32_t c : s)
        platform::appendUtf8(out, c);
    return out;
}

U num(int n)
{
    const std::string s = std::to_string(n);
    return U(s.begin(), s.end());
}

// Delphi-style positions: 1-based, 0 when absent.
std::size_t pos(UV s, UV x, std::size_t from = 0)
{
    const std::size_t p = s.find(x, from);
    return p == UV::npos ? 0 : p + 1;
}

// Deletes characters 1 to p + d, p being the position of x (0 when absent):
// with d = |x| - 1 the cut ends with x, with d = 0 with x's first character.
void cutAt(U& s, UV x, std::size_t d) { s.erase(0, std::min(pos(s, x) + d, s.size())); }
// Cutting "abXYcd" through "XY" deletes 3 + 1 = 4 characters and leaves "cd".
void cutThrough(U& s, UV x) { cutAt(s, x, x.size() - 1); }

// Copy(s, index, count) with index from 1, clipped to the text.
U copy(UV s, std::size_t index, std::size_t count)
{
    // Index 0 reads from the first character with the count unchanged. The stake tables rely on
    // this, as they ask for a field from one character before its column, which is 0 for a column
    // at 1.
    if (index < 1)
        index = 1;
    if (index > s.size())
        return U();
    return U(s.substr(index - 1, count));
}

U trimLeft(UV s)
{
    const std::size_t i = s.find_first_not_of(U' ');
    return i == UV::npos ? U() : U(s.substr(i));
}
U trimRight(UV s)
{
    const std::size_t i = s.find_last_not_of(U' ');
    return i == UV::npos ? U() : U(s.substr(0, i + 1));
}
U trim(UV s) { return trimRight(trimLeft(s)); }
// Trimming of the pages' short texts: only a text longer than five
// characters is trimmed, the test made before either end is trimmed.
U trimIfLong(UV s, bool leading, bool trailing)
{
    if (s.size() <= 5)
        return U(s);
    U t(s);
    if (leading)
        t = trimLeft(t);
    if (trailing)
        t = trimRight(t);
    return t;
}

// The first n characters up to (not including) the first stop among them;
// empty when there is no stop.
U before(UV s, std::size_t n, char32_t stop)
{
    const UV head = s.substr(0, std::min(n, s.size()));
    const std::size_t q = head.find(stop);
    return q == UV::npos ? U() : U(head.substr(0, q));
}

// Lines 0 .. maxLines-1 of a text, split at CR, LF or CR LF; a line end at
// the very end starts no further line.
std::vector<U> lines(UV s, std::size_t maxLines)
{
    std::vector<U> out;
    std::size_t i = 0;
    while (i < s.size() && out.size() < maxLines) {
        std::size_t j = i;
        while (j < s.size() && s[j] != U'\r' && s[j] != U'\n')
            ++j;
        out.emplace_back(s.substr(i, j - i));
        // CR LF counts as one line end. Two line ends of the same kind in a row give an empty
        // line, which keeps line j of a table at start number j.
        if (j < s.size() && s[j] == U'\r' && j + 1 < s.size() && s[j + 1] == U'\n')
            ++j;
        i = j + 1;
    }
    return out;
}

U removeTagsU(UV text)
{
    U s(text);
    // One pass removes every tag: a "<" whose next ">" closes it. A "<"
    // without a ">" after it ends the work, as no later "<" has one either.
    U out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == U'<') {
            const std::size_t close = s.find(U'>', i + 1);
            if (close == U::npos) {
                out.append(s, i, U::npos);
                break;
            }
            i = close + 1;
            continue;
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

bool allBlanks(UV s) { return s.find_first_not_of(U' ') == UV::npos; }

std::optional<int64_t> wholeNumber(UV text, int64_t min, int64_t max)
{
    return platform::parseInteger(toS(text), min, max);
}

// ---- page 575

// The text that follows the two characters after the marker "B bgY" found
// at or after from, up to the next "</span"; npos in at when there is none.
U markerSpan(UV t, std::size_t from, std::size_t* at = nullptr)
{
    const std::size_t m = t.find(U"B bgY", from);
    if (at)
        *at = m;
    if (m == UV::npos)
        return U();
    // Five characters of marker and two more are skipped, so 'B bgY">Bana</span' gives "Bana". The
    // min keeps the start inside a text that ends right after the marker.
    const std::size_t start = std::min(m + 7, t.size());
    const std::size_t end = t.find(U"</span", start);
    return U(t.substr(start, end == UV::npos ? UV::npos : end - start));
}

// Reads one game from its part of page 575. A missing head, heading or turnover just leaves that
// text empty; false is returned only when one of the five legs has no "Häst " heading or fewer
// than fifteen lines after it.
bool parseGame(UV t, TeletextGame& g)
{
    std::size_t m1 = UV::npos;
    g.huvud = toS(trim(markerSpan(t, 0, &m1)));

    std::size_t m2 = UV::npos;
    // Called for the position only: the second marker's text is not used, but the search for the
    // heading goes on from it.
    if (m1 != UV::npos)
        markerSpan(t, m1 + 5, &m2);
    std::size_t headingMarker = UV::npos;
    if (m2 != UV::npos) {
        const std::size_t svt = t.find(U"575 SVT", m2 + 5);
        if (svt != UV::npos) {
            U span = markerSpan(t, svt + 7, &headingMarker);
            // The last five characters of the span are not part of the heading; a shorter span
            // gives an empty one.
            span.resize(span.size() >= 5 ? span.size() - 5 : 0);
            g.rubrik = toS(trim(span));
        }
    }
    const std::size_t oms = t.find(U"Oms V5", headingMarker == UV::npos ? 0 : headingMarker);
    // oms counts from 0 and copy from 1, hence the + 1. The amount is looked for 21 characters
    // after the "O" of "Oms V5", in a field of 15.
    if (oms != UV::npos)
        g.omsattning = toS(trimLeft(copy(t, oms + 1 + 21, 15)));

    std::size_t cursor = 0;
    for (int leg = 1; leg <= 5; ++leg) {
        const std::size_t h = t.find(U"Häst ", cursor);
        if (h == UV::npos)
            return false;
        // One past the heading's first character, so that the next leg's search cannot find the
        // same heading again.
        cursor = h + 1;
        // Row 0 is the rest of the heading's own line; rows 1 to 15 belong to start numbers 1 to
        // 15.
        const std::vector<U> rows = lines(t.substr(h + 1), 16);
        if (rows.size() < 16)
            return false;
        for (int j = 1; j <= 15; ++j) {
            const U& line = rows[static_cast<std::size_t>(j)];
            // A line with neither a capital Y nor a capital R anywhere in it is taken as having no
            // horse, and nothing is stored for that start number.
            if (line.find(U'Y') == U::npos && line.find(U'R') == U::npos)
                continue;
            g.finns[leg][j] = 1;
            const std::size_t red = line.find(U"=\"R\">");
            if (red != U::npos) {
                g.struken[leg][j] = 1;
                const UV rest = UV(line).substr(red + 5);
                const std::size_t end = rest.find(U"</");
                U text = trim(rest.substr(0, end));
                // A struck horse's text is kept as it stands, without a number put before it as
                // for the others below. Numbers 1 to 9 get a leading blank on both paths. No stake
                // is read for a struck horse.
                if (j <= 9)
                    text.insert(text.begin(), U' ');
                g.namn[leg][j] = toS(text);
                continue;
            }
            U rest = line;
            cutThrough(rest, U"=\"Y\">");
            const U name = trim(UV(rest).substr(0, rest.find(U'<')));
            g.namn[leg][j] = toS((j <= 9 ? U(U" ") : U()) + num(j) + U(U" ") + name);
            // The marker has five characters, so a cut of position + 5 also takes the one
            // character after it.
            cutAt(rest, U"=\"C\">", 5);
            const U field = trimLeft(copy(rest, 1, 15));
            const std::size_t slash = field.find(U'/');
            // The stake follows the slash, or starts the field when there is none. In "12/34" the
            // slash has index 2, so the copy starts at position 4 and gives "34".
            const U stake = trim(slash == U::npos ? copy(field, 1, 3) : copy(field, slash + 2, 3));
            g.streckText[leg][j] = toS(stake);
            // A stake is a percentage: a number above 100 reads as none, as
            // on the clipboard, so every table and file that takes stakes
            // takes this one.
            g.streckProcent[leg][j] = static_cast<int32_t>(wholeNumber(stake, 0, 100).value_or(0));
        }
    }
    return true;
}

// ---- stake tables of pages 574 and 572

enum class CellRead { Empty, Unreadable, Read };

// The result of reading one table cell. Number and stake are filled in only for Read; the stake
// stays text because it goes into the file as text.
struct Cell {
    CellRead read = CellRead::Empty;
    int number = 0;
    U stake;
};

// A character of a cell, counted from 1; 0 past its end.
char32_t at(UV s, std::size_t i) { return i >= 1 && i <= s.size() ? s[i - 1] : 0; }

// Page 574: the stake is the two characters after the separator, or the one
// after a blank.
Cell readCell574(UV field)
{
    Cell c;
    std::size_t q = 0;
    for (std::size_t i = 1; i <= 3 && q == 0; ++i)
        if (at(field, i) != 0 && at(field, i) != U' ')
            q = i;
    if (q == 0)
        return c;
    U number;
    // A second character right after the first makes a two-digit number, and q moves to its last
    // digit so that q + 2 skips one separator in both cases. " 3 25" gives number 3 and stake
    // "25"; " 12  7" gives 12 and, after the extra blank, "7".
    if (at(field, q + 1) != 0 && at(field, q + 1) != U' ') {
        number = copy(field, q, 2);
        ++q;
    } else {
        number = copy(field, q, 1);
    }
    const std::size_t s = q + 2;
    const U stake = at(field, s) == U' ' ? copy(field, s + 1, 1) : copy(field, s, 2);
    // The bounds make the cast to int below lossless. Unlike page 572's reader, this one lets
    // through start numbers outside 1 to 15, so the caller has to test before using the number as
    // an index.
    const auto n = wholeNumber(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!n || !wholeNumber(stake, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
        c.read = CellRead::Unreadable;
        return c;
    }
    c.read = CellRead::Read;
    c.number = static_cast<int>(*n);
    c.stake = stake;
    return c;
}

// Page 572: a number or a stake is one character before a blank, else two.
Cell readCell572(UV field)
{
    Cell c;
    std::size_t q = 0;
    for (std::size_t i = 1; i <= 3 && q == 0; ++i) {
        // A field that ends before a non-blank is found is unreadable here, while three blanks
        // make an empty cell. Page 574's reader takes both as empty.
        if (at(field, i) == 0) {
            c.read = CellRead::Unreadable;
            return c;
        }
        if (at(field, i) != U' ')
            q = i;
    }
    if (q == 0)
        return c;
    // Reads one or two characters at i and reports in last where they end, so the stake can be
    // found at last + 2. In " 10 8" the number "10" ends at 3 and the stake "8" stands at 5.
    const auto token = [&field](std::size_t i, std::size_t& last) {
        if (at(field, i + 1) == 0 || at(field, i + 1) == U' ') {
            last = i;
            return copy(field, i, 1);
        }
        last = i + 1;
        return copy(field, i, 2);
    };
    std::size_t last = 0;
    const U number = token(q, last);
    const std::size_t s = last + 2;
    const U stake = at(field, s) == 0 ? U() : token(s, last);
    // Refusing numbers outside 1 to 15 here is what lets addPage572Stakes index its table with the
    // number directly.
    const auto n = wholeNumber(number, 1, 15);
    if (!n || !wholeNumber(stake, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
        c.read = CellRead::Unreadable;
        return c;
    }
    c.read = CellRead::Read;
    c.number = static_cast<int>(*n);
    c.stake = stake;
    return c;
}

// Column starts of a stake block's first line: the first non-blank, then
// each first non-blank at least gap characters after the previous start;
// positions from 1. Only the first limit characters are searched.
std::vector<std::size_t> columnStarts(UV line, std::size_t count, std::size_t gap, std::size_t limit)
{
    std::vector<std::size_t> starts;
    const std::size_t n = std::min(line.size(), limit);
    for (std::size_t i = 1; i <= n && starts.size() < count; ++i) {
        if (line[i - 1] == U' ')
            continue;
        // With gap 6, the line "1 25  4 30" has starts at 1 and 7: the stake at 3 is too close to
        // the first start to count as a column. A line with too few columns gives a shorter
        // result, which the callers test.
        if (starts.empty() || i >= starts.back() + gap)
            starts.push_back(i);
    }
    return starts;
}

// A horse table of pages 573 and 574 after its "Min-Max</span" heading:
// line j gives the odds (characters 7..9) and the name (11..32) of start
// number j. False when the table has fewer than fifteen lines.
bool readHorseTable(U& page, U odds[16], U names[16])
{
    // The cut changes the caller's text, so each call finds the next leg's table; the legs have to
    // be read in order.
    cutThrough(page, U"Min-Max</span");
    std::vector<U> rows = lines(page, 16);
    if (rows.size() < 16)
        return false;
    const std::size_t one = rows[1].find(U'1');
    // Whatever precedes the first "1" is overwritten with blanks, not erased, so the rest of the
    // row keeps its position. It has to happen before the tags are removed.
    if (one != U::npos)
        std::fill(rows[1].begin(), rows[1].begin() + static_cast<std::ptrdiff_t>(one), U' ');
    for (int j = 1; j <= 15; ++j) {
        const U line = removeTagsU(rows[static_cast<std::size_t>(j)]);
        odds[j] = copy(line, 7, 3);
        U name = copy(line, 11, 22);
        // A full field of blanks means no horse and becomes empty, which the callers' check for
        // names in the last leg depends on.
        if (name.size() == 22 && allBlanks(name))
            name.clear();
        names[j] = name;
    }
    return true;
}

// Number and blanks fill three characters, as in "3  " and "12 ", so the names line up from the
// fourth.
U nameLine(int j, UV name) { return num(j) + (j <= 9 ? U(U"  ") : U(U" ")) + U(name); }

// " 45" is written as "45" and two or more blanks as an empty line, but a single blank stays a
// blank.
U oddsForFile(UV odds) { return odds.size() >= 2 ? trimLeft(odds) : U(odds); }

}  // namespace

std::string removeTags(std::string_view text) { return toS(removeTagsU(toU(text))); }

// ---------------------------------------------------------------------------
// page 575

std::optional<std::string> validPage575(std::string_view answer)
{
    // The limit is in bytes and tested before decoding, which needs four bytes for each character.
    if (answer.size() > MaxTeletextPageBytes)
        return std::nullopt;
    const U s = toU(answer);
    const std::size_t p = s.find(U"V5");
    // The first "V5" must have at least ten characters before it. The returned text begins one
    // character ahead of it.
    if (p == U::npos || p < 10)
        return std::nullopt;
    return toS(UV(s).substr(p - 1));
}

// Splits the page at each "Avd 1" and reads at most MaxTeletextGames parts. The result holds
// either all the parts read or, with a refusal, no games.
Page575Result parsePage575(std::string_view page)
{
    Page575Result r;
    if (page.size() > MaxTeletextPageBytes) {
        r.refusal = MsgFetchFailed575;
        return r;
    }
    U s = toU(page);
    std::size_t k = 0;
    for (std::size_t p = s.find(U"Avd 1"); p != U::npos; p = s.find(U"Avd 1", p + 5))
        ++k;
    if (k == 0) {
        r.refusal = MsgNoGames;
        return r;
    }
    r.moreThanTen = k > static_cast<std::size_t>(MaxTeletextGames);
    const std::size_t kept = std::min<std::size_t>(k, MaxTeletextGames);

    // Leaves the text starting at the "1" of the first "Avd 1", so the next full "Avd 1" found is
    // the following game's.
    s.erase(0, s.find(U"Avd 1") + 4);
    std::size_t start = 0;  // the current game begins here
    r.games.resize(kept);
    for (std::size_t g = 1; g <= kept; ++g) {
        const UV rest = UV(s).substr(start);
        UV game;
        // k counts all the headings, also those beyond the limit, so for g < k a next heading
        // exists and find cannot fail. The last game that is kept also ends there when more games
        // follow it.
        if (g < k) {
            const std::size_t next = rest.find(U"Avd 1");
            game = rest.substr(0, next + 1);
            // Moves on to the "1" of the next heading, the same starting point as for the first
            // game.
            start += next + 4;
        } else {
            const std::size_t rankade = rest.find(U"Rankade");
            game = rankade == UV::npos ? rest : rest.substr(0, rankade + 1);
        }
        // One unreadable game drops the whole page, so that a partial set cannot be stored.
        if (!parseGame(game, r.games[g - 1])) {
            r.games.clear();
            r.moreThanTen = false;
            r.refusal = MsgFetchFailed575;
            return r;
        }
    }
    return r;
}

// Fills slots 1 to n, with legs 6 and 7 blanked because page 575 has only five; otherwise a slot
// would keep those legs from an earlier list. Slots after n lose just their Rubrik and keep their
// other fields. An empty vector thus gives AntalBanor 0 but still marks a list as loaded.
void storeTeletextGames(const std::vector<TeletextGame>& games)
{
    const int n = static_cast<int>(std::min<std::size_t>(games.size(), MaxTeletextGames));
    AntalBanor = n;
    for (int g = 1; g <= n; ++g) {
        const TeletextGame& src = games[static_cast<std::size_t>(g - 1)];
        TBanaData& slot = BanaData[g];
        slot.Rubrik = src.rubrik;
        slot.Huvud = src.huvud;
        slot.Omsattning = src.omsattning;
        for (int leg = 1; leg <= 7; ++leg) {
            for (int j = 1; j <= 15; ++j) {
                const bool shown = leg <= 5;
                slot.Namn[leg][j] = shown ? src.namn[leg][j] : std::string();
                slot.Namn2[leg][j] = slot.Namn[leg][j];
                slot.StreckText[leg][j] = shown ? src.streckText[leg][j] : std::string();
                slot.Struken[leg][j] = shown ? src.struken[leg][j] : 0;
                slot.Finns[leg][j] = shown ? src.finns[leg][j] : 0;
                const int32_t stake = shown ? src.streckProcent[leg][j] : 0;
                // Tested again because the games come from the caller: a stake outside 0 to 100 is
                // stored as 0.
                slot.StreckProcent[leg][j] = stake >= 0 && stake <= 100 ? stake : 0;
            }
        }
    }
    StartlistaInlast = 1;
    for (int g = n + 1; g <= MaxTeletextGames; ++g)
        BanaData[g].Rubrik.clear();
}

std::string trackButtonCaption(int slot)
{
    if (slot < 1 || slot > MaxTeletextGames)
        return std::string();
    // Characters 6 to 25 of the heading, counted after decoding so that a letter such as "å" is
    // not split.
    return toS(copy(toU(BanaData[slot].Rubrik), 6, 20));
}

// ---------------------------------------------------------------------------
// page 574

Page574Result parsePage574(std::string_view page)
{
    Page574Result r;
    if (page.size() > MaxTeletextPageBytes) {
        r.failure = MsgRequestFailed574;
        return r;
    }
    U s = toU(page);

    cutThrough(s, U"574 SVT Text");
    const U head = copy(s, 1, 100);
    const std::size_t lt = head.find(U'<');
    // The time ends two characters before the first "<"; with no "<" among the first 100
    // characters, or one too near the start, it is empty and the page is refused.
    U fetchTime = lt == U::npos || lt < 2 ? U() : head.substr(0, lt - 2);
    fetchTime = trimIfLong(fetchTime, true, false);
    if (fetchTime.empty()) {
        r.failure = MsgRequestFailed574;
        return r;
    }

    // Tested before cutting, because a cut at an absent marker still deletes characters and would
    // go on from the wrong place.
    if (pos(s, U"V65-1") == 0) {
        r.failure = MsgNoData;
        return r;
    }
    cutAt(s, U"V65-1", 5);
    const U title = trimIfLong(before(s, 100, U'1'), true, true);
    cutThrough(s, U"B bgY\">");
    const U date = trimIfLong(before(s, 100, U'<'), true, true);
    // The date reaches window captions (the main window's after a system
    // load): its controls, bidi ones too, go as in any text from outside.
    r.spelDatum = platform::boundedOutsideText(toS(date));
    if (title.empty() || date.empty()) {
        r.failure = MsgFetchFailed574;
        return r;
    }

    U odds[7][16];
    U names[7][16];
    for (int leg = 1; leg <= 6; ++leg) {
        if (!readHorseTable(s, odds[leg], names[leg])) {
            r.failure = MsgFetchFailed574;
            return r;
        }
    }
    // The last leg must have a name among its first six start numbers; otherwise the page counts
    // as not properly fetched.
    bool anyName = false;
    for (int j = 1; j <= 6; ++j)
        anyName = anyName || !names[6][j].empty();
    if (!anyName) {
        r.failure = MsgFetchFailed574;
        return r;
    }

    const std::size_t stakeMarker = pos(s, U"Så här sitter strecken");
    if (stakeMarker == 0)
        return r;  // no stake table: no file, the last one is read

    std::vector<std::string>& out = r.fileLines;
    out.reserve(302);
    out.push_back(toS(title + U"  " + date));
    out.push_back(toS(fetchTime));
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(toS(nameLine(j, names[leg][j])));
    for (int leg = 1; leg <= 6; ++leg) {
        out.push_back("V65 Avd " + std::to_string(leg));
        out.push_back("  ");
        out.push_back("1:a pris: ?");
        out.push_back("Dist & startsätt: ?");
        out.push_back("Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    }
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(toS(oddsForFile(odds[leg][j])));

    // A cut with 0 removes only up to the marker's first character. The three cuts end after the
    // first "</span>" that follows "Avd 6", so row 0 below is the rest of that line and rows 1 to
    // 15 hold the stakes.
    cutAt(s, U"Så här sitter strecken", 0);
    cutAt(s, U"Avd 6", 0);
    cutThrough(s, U"</span>");
    const std::size_t y = pos(s, U"<span class=\"Y");
    // The table ends at the next yellow span. Without one y is 0, the copy is empty and the page
    // fails for want of rows.
    const std::vector<U> rows = lines(removeTagsU(copy(s, 1, y)), 16);
    if (rows.size() < 16) {
        // The names and odds are already in the result by now and have to be taken out again.
        r.fileLines.clear();
        r.failure = MsgFetchFailed574;
        return r;
    }
    U stakes[7][16];
    bool readable = true;
    // The columns are found once, in the first row, and used for all fifteen.
    std::vector<std::size_t> starts = columnStarts(rows[1], 6, 6, rows[1].size());
    if (starts.size() < 6)
        readable = false;
    for (int j = 1; j <= 15 && readable; ++j) {
        for (int col = 0; col < 6 && readable; ++col) {
            // The field starts one character left of the column, which leaves room for a two-digit
            // number beginning there.
            const Cell c =
                readCell574(copy(rows[static_cast<std::size_t>(j)], starts[static_cast<std::size_t>(col)] - 1, 7));
            if (c.read == CellRead::Unreadable)
                readable = false;
            else if (c.read == CellRead::Read && c.number >= 1 && c.number <= 15)
                stakes[col + 1][c.number] = c.stake == U" " ? U() : c.stake;
        }
    }
    // One unreadable cell turns all 90 stakes into "0", so no mixture of read and missing stakes
    // reaches the file. Names and odds are kept and the line count stays the same.
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j)
            out.push_back(readable ? toS(stakes[leg][j]) : std::string("0"));
    return r;
}

// ---------------------------------------------------------------------------
// pages 573 and 572

namespace {

// Builds the complete V75 file from the page layout that has no odds: 2 + 105 names + 7 * 5 + 210
// zeros for odds and stakes = 352 lines. Page 572 cannot be added to it, as addPage572Stakes takes
// exactly 247 lines.
Page573Result parseWithoutOdds(U& s, const U& stamp)
{
    Page573Result r;
    cutAt(s, U"B bgY", 10);
    const U title = trimIfLong(before(s, 100, U'1'), true, false);
    if (title.empty())
        return r;  // Failed, heading unchanged
    r.heading = toS(title);
    std::vector<std::string> names;
    names.reserve(105);
    for (int leg = 1; leg <= 7; ++leg) {
        cutAt(s, U"V75-" + num(leg), 0);
        // The first cut takes just the "<" of a "</span>", so the same cut again reaches the
        // following one.
        cutAt(s, U"</span>", 0);
        cutAt(s, U"</span>", 0);
        // Here the horses start at row 2, one row later than in the tables with odds, so seventeen
        // rows are needed.
        const std::vector<U> rows = lines(s, 17);
        if (rows.size() < 17)
            return r;
        for (int j = 1; j <= 15; ++j) {
            const U line = removeTagsU(rows[static_cast<std::size_t>(j + 1)]);
            U text = num(j) + U(U" ") + (j <= 9 ? U(U" ") : U());
            // Takes character 7 up to the last but one, so a line of 20 gives 13 characters. For a
            // line of 6 the subtraction wraps around, but position 7 is then past the end and copy
            // returns nothing.
            if (line.size() > 5)
                text += copy(line, 7, line.size() - 7);
            names.push_back(toS(text));
        }
    }
    r.lines.reserve(StartlistaV75Lines);
    r.lines.push_back(toS(title));
    r.lines.push_back(toS(stamp));
    r.lines.insert(r.lines.end(), names.begin(), names.end());
    for (int leg = 1; leg <= 7; ++leg) {
        r.lines.push_back("V75 Avd " + std::to_string(leg));
        r.lines.insert(r.lines.end(), 3, std::string(" "));
        r.lines.push_back("Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    }
    r.lines.insert(r.lines.end(), 210, std::string("0"));
    r.outcome = Page573Outcome::WithoutOdds;
    return r;
}

}  // namespace

Page573Result parsePage573(std::string_view page)
{
    Page573Result r;
    if (page.size() > MaxTeletextPageBytes) {
        r.outcome = Page573Outcome::EmptyStamp;
        return r;
    }
    U s = toU(page);
    cutAt(s, U"573 SVT Text", 11);
    const U head = copy(s, 1, 100);
    const std::size_t lt = head.find(U'<');
    U stamp = lt == U::npos || lt < 2 ? U() : head.substr(0, lt - 2);
    stamp = trimIfLong(stamp, true, false);
    if (stamp.empty()) {
        r.outcome = Page573Outcome::EmptyStamp;
        return r;
    }

    const std::size_t p = pos(s, U"B bgY");
    // With 'B bgY">' at p the marker's text starts at p + 7, so this looks at its third character.
    // A blank there selects the layout without odds, whose parser goes on from the same marker.
    if (at(s, p + 9) == U' ')
        return parseWithoutOdds(s, stamp);

    if (pos(s, U"V75-1") == 0) {
        r.outcome = Page573Outcome::NoData;
        return r;
    }
    cutAt(s, U"V75-1", 5);
    const U title = trimIfLong(before(s, 100, U'1'), true, true);
    cutAt(s, U"B bgY\">", 6);
    const U date = trimIfLong(before(s, 100, U'<'), true, true);
    if (title.empty() || date.empty())
        return r;  // Failed, heading unchanged
    // Set before the tables are read, so a failure further down still leaves the new heading in
    // the result.
    r.heading = toS(title + U"  " + date);

    U odds[8][16];
    U names[8][16];
    for (int leg = 1; leg <= 7; ++leg)
        if (!readHorseTable(s, odds[leg], names[leg]))
            return r;
    bool anyName = false;
    for (int j = 1; j <= 7; ++j)
        anyName = anyName || !names[7][j].empty();
    if (!anyName)
        return r;

    r.lines.reserve(StartlistaV75Lines);
    r.lines.push_back(r.heading);
    r.lines.push_back(toS(stamp));
    for (int leg = 1; leg <= 7; ++leg)
        for (int j = 1; j <= 15; ++j)
            r.lines.push_back(toS(nameLine(j, names[leg][j])));
    for (int leg = 1; leg <= 7; ++leg) {
        r.lines.push_back("V75 Avd " + std::to_string(leg));
        r.lines.push_back("  ");
        r.lines.push_back("1:a pris: ?");
        r.lines.push_back("Dist & startsätt: ?");
        r.lines.push_back("Turordning: 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    }
    for (int leg = 1; leg <= 7; ++leg)
        for (int j = 1; j <= 15; ++j)
            r.lines.push_back(toS(oddsForFile(odds[leg][j])));
    // At this point there are 2 + 105 + 35 + 105 = 247 lines, the count addPage572Stakes requires;
    // the stakes are still to come.
    r.outcome = Page573Outcome::WithOdds;
    return r;
}

// Appends 105 stakes to a copy of page 573's lines, giving 352. Without a stake table, or after a
// failure, the result has no lines; an unreadable table still gives a full file, with "0" for each
// stake.
Page572Result addPage572Stakes(const std::vector<std::string>& page573Lines, std::string_view page)
{
    Page572Result r;
    if (page.size() > MaxTeletextPageBytes || page573Lines.size() != 247)
        return r;
    U s = toU(page);
    if (pos(s, U"Så här sitter strecken") == 0) {
        r.outcome = Page572Outcome::NoStakeTable;
        return r;
    }
    cutAt(s, U"Så här sitter strecken", 0);

    const U marker = U"<span class=\"Y";
    std::vector<U> blocks[2];
    const char32_t* const legMarker[2] = {U"Avd 3", U"Avd 7"};
    // The stakes stand in two blocks, legs 1 to 3 above legs 4 to 7, each found by the last leg of
    // its heading. The second search goes on from where the first block ended.
    for (int b = 0; b < 2; ++b) {
        cutAt(s, legMarker[b], 0);
        cutAt(s, U"</span>", 6);
        const std::size_t p = pos(s, marker);
        blocks[b] = lines(removeTagsU(copy(s, 1, p)), 16);
        if (blocks[b].size() < 16)
            return r;  // Failed
        // Steps past the marker that ended this block, so the next search for it finds a later
        // one.
        cutAt(s, marker, 0);
    }

    U stakes[8][16];
    bool readable = true;
    // The first block has three columns at least 7 characters apart, the second four at least 6
    // apart.
    const int columns[2] = {3, 4};
    const std::size_t gaps[2] = {7, 6};
    int firstLeg = 1;
    for (int b = 0; b < 2 && readable; ++b) {
        const std::vector<std::size_t> starts =
            columnStarts(blocks[b][1], static_cast<std::size_t>(columns[b]), gaps[b], 100);
        if (starts.size() < static_cast<std::size_t>(columns[b]))
            readable = false;
        for (int j = 1; j <= 15 && readable; ++j) {
            for (int col = 0; col < columns[b] && readable; ++col) {
                const UV line = blocks[b][static_cast<std::size_t>(j)];
                const Cell c = readCell572(copy(line, starts[static_cast<std::size_t>(col)] - 1, 7));
                if (c.read == CellRead::Unreadable)
                    readable = false;
                else if (c.read == CellRead::Read)
                    stakes[firstLeg + col][c.number] = c.stake;
            }
        }
        // Leg 1 + 3 = 4 is the first of the second block.
        firstLeg += columns[b];
    }

    r.lines = page573Lines;
    r.lines.reserve(StartlistaV75Lines);
    for (int leg = 1; leg <= 7; ++leg)
        for (int j = 1; j <= 15; ++j)
            r.lines.push_back(readable ? toS(stakes[leg][j]) : std::string("0"));
    r.outcome = readable ? Page572Outcome::Read : Page572Outcome::Unreadable;
    return r;
}

}  // namespace sitrel
