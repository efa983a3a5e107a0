/*
 * Carries point conditions between the global arrays, a 114-line text form and an in-memory
 * clipboard, and works out figures from them. Saving goes through pointsFileOfCondition and then
 * pointsFileLines; loading goes through readPointsFileLines, which checks the lines, and then
 * storePointsFileValues. Writer and reader share a fixed line order and must be changed together.
 * Conditions, legs and start numbers are counted from 1 and are not range checked here, so callers
 * must pass valid ones.
 */
#include "conditions/PoangFil.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "conditions/BuilderInputs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace sitrel {

namespace {

// Strips spaces and tabs only; other control characters stay and are left for the parser to judge.
// A line of nothing but blanks gives an empty string.
std::string trimBlanks(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// A line holds a whole number by the integer rule, blanks and tabs allowed
// around it and at most eleven digits; the caller checks the range, so that
// a number out of range is named as such.
std::optional<int64_t> wholeNumber(const std::string& rad)
{
    const std::string t = trimBlanks(rad);
    // The sign is not counted, so "-12345678901" is within the limit. Eleven digits always fit in
    // 64 bits, so a number such as 99999999999 reaches the caller's range check.
    const std::size_t tecken = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (t.size() - tecken > 11)
        return std::nullopt;
    return platform::parseInteger(t, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

}  // namespace

// Takes rad counted from 1, and the line must exist, since the index is not checked. Text that is
// no number and a number out of range give different messages, both carrying the line number.
int32_t pointsFileInteger(const std::vector<std::string>& rader, int rad, int64_t lagst, int64_t hogst, const char* vad)
{
    const auto v = wholeNumber(rader[rad - 1]);
    if (!v)
        throw PointsFileError(rad, "Rad " + std::to_string(rad) + " i poängfilen är inget heltal: \"" +
                                       platform::boundedOutsideText(rader[rad - 1]) + "\".");
    if (*v < lagst || *v > hogst)
        throw PointsFileError(rad, "Rad " + std::to_string(rad) + " i poängfilen: " + vad + " ska vara " +
                                       std::to_string(lagst) + " till " + std::to_string(hogst) + ", inte " +
                                       std::to_string(*v) + ".");
    // The range check above makes this cast lossless, provided the caller's limits themselves fit
    // in 32 bits.
    return static_cast<int32_t>(*v);
}

namespace {

int32_t readInteger(const std::vector<std::string>& rader, int rad, int64_t lagst, int64_t hogst, const char* vad)
{
    return pointsFileInteger(rader, rad, lagst, hogst, vad);
}

// Refuses infinities and NaN as well as unreadable text, but sets no limits on the size or sign of
// the number.
double readDecimal(const std::vector<std::string>& rader, int rad)
{
    const auto v = platform::parseDecimal(rader[rad - 1]);
    if (!v || !std::isfinite(*v))
        throw PointsFileError(rad, "Rad " + std::to_string(rad) + " i poängfilen är inget tal: \"" +
                                       platform::boundedOutsideText(rader[rad - 1]) + "\".");
    return *v;
}

}  // namespace

// Takes a snapshot by value; later changes to the condition do not reach the returned content.
PointsFileContent pointsFileOfCondition(int c)
{
    PointsFileContent f;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            f.Poang[L][n] = PoangVillkorPoang[L][n][c];
    f.SummaHogst = PoangVillkorSummaHogst[c];
    f.SummaLagst = PoangVillkorSummaLagst[c];
    f.ProduktHogst = PoangVillkorProduktHogst[c];
    f.ProduktLagst = PoangVillkorProduktLagst[c];
    f.SummaAktiv = PoangVillkorSummaAktiv[c];
    f.ProduktAktiv = PoangVillkorProduktAktiv[c];
    f.SummaKrav = PoangVillkorSummaKrav[c];
    f.ProduktKrav = PoangVillkorProduktKrav[c];
    f.Kommentar = platform::toSystemText(PoangVillkorKommentar[c], 40);
    return f;
}

// The order is the file format: 105 points, leg by leg, then nine lines numbered 106 to 114.
// Highest comes before lowest in both pairs of bounds.
std::vector<std::string> pointsFileLines(const PointsFileContent& f, const std::string& decimalSeparator)
{
    std::vector<std::string> r;
    r.reserve(PointsFileLineCount);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            r.push_back(std::to_string(f.Poang[L][n]));
    r.push_back(std::to_string(f.SummaHogst));
    r.push_back(std::to_string(f.SummaLagst));
    r.push_back(generalNumberFormat(f.ProduktHogst, decimalSeparator));
    r.push_back(generalNumberFormat(f.ProduktLagst, decimalSeparator));
    r.push_back(std::to_string(f.SummaAktiv));
    r.push_back(std::to_string(f.ProduktAktiv));
    r.push_back(std::to_string(f.SummaKrav));
    r.push_back(std::to_string(f.ProduktKrav));
    r.push_back(platform::toSystemText(f.Kommentar, 40));
    return r;
}

PointsFileContent readPointsFileLines(const std::vector<std::string>& rader)
{
    if (static_cast<int>(rader.size()) < PointsFileLineCount) {
        const int n = static_cast<int>(rader.size());
        throw PointsFileError(n + 1, "Poängfilen har " + std::to_string(n) + " rader; den ska ha " +
                                         std::to_string(PointsFileLineCount) + ".");
    }
    // Filled locally and returned only when every line has passed. An error therefore leaves the
    // global conditions untouched.
    PointsFileContent f;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            f.Poang[L][n] = readInteger(rader, 15 * (L - 1) + n, 0, 100, "poängen");
    f.SummaHogst = readInteger(rader, 106, 0, 500, "högsta summan");
    f.SummaLagst = readInteger(rader, 107, 0, 500, "lägsta summan");
    f.ProduktHogst = readDecimal(rader, 108);
    f.ProduktLagst = readDecimal(rader, 109);
    f.SummaAktiv = readInteger(rader, 110, 0, 1, "värdet");
    f.ProduktAktiv = readInteger(rader, 111, 0, 1, "värdet");
    f.SummaKrav = readInteger(rader, 112, 0, 1, "värdet");
    f.ProduktKrav = readInteger(rader, 113, 0, 1, "värdet");
    f.Kommentar = platform::toSystemText(rader[113], 40);
    return f;
}

// Writes bounds, switches and comment, but not the points in f.Poang. The combined flags in
// PoangVillkorAktiv are not updated either; recountActivePointConditions does that.
void storePointsFileValues(const PointsFileContent& f, int c)
{
    PoangVillkorSummaHogst[c] = f.SummaHogst;
    PoangVillkorSummaLagst[c] = f.SummaLagst;
    PoangVillkorProduktHogst[c] = f.ProduktHogst;
    PoangVillkorProduktLagst[c] = f.ProduktLagst;
    PoangVillkorSummaAktiv[c] = f.SummaAktiv;
    PoangVillkorProduktAktiv[c] = f.ProduktAktiv;
    PoangVillkorSummaKrav[c] = f.SummaKrav;
    PoangVillkorProduktKrav[c] = f.ProduktKrav;
    PoangVillkorKommentar[c] = platform::toSystemText(f.Kommentar, 40);
}

std::string generalNumberFormat(double v, const std::string& decimalSeparator)
{
    // Zero is handled first, so negative zero also gives "0"; the other special values have no
    // digits to take apart.
    if (v == 0 || !std::isfinite(v))
        return v == 0 ? "0" : (std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF"));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]xx
    std::string digits;
    const char* p = buf;
    // Collecting digits alone skips the decimal mark, whichever one the C locale makes snprintf
    // write. The loop stops at the 'e', where the exponent is read from.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exp = std::atoi(p + 1);
    // At least one digit is kept, which the substr calls below rely on.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string s = v < 0 ? "-" : "";
    // Plain notation covers 0.00001 up to below 1e15; 1e15 itself becomes "1E15".
    if (exp < 15 && std::fabs(v) >= 1e-5) {
        if (exp < 0) {
            s += "0" + decimalSeparator + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
        } else {
            const std::size_t integerDigits = static_cast<std::size_t>(exp) + 1;
            // Zeros stripped earlier are put back before the decimal point: 1500 has digits "15"
            // and exponent 3, so two zeros are added.
            if (digits.size() <= integerDigits) {
                s += digits + std::string(integerDigits - digits.size(), '0');
            } else {
                s += digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
            }
        }
    } else {
        s += digits.substr(0, 1);
        if (digits.size() > 1)
            s += decimalSeparator + digits.substr(1);
        s += "E" + std::to_string(exp);
    }
    return s;
}

// Turns points into shares of 100. The sum is taken first and each in[n] is read before ut[n] is
// written, so both may be the same array. If all are 0, the result is all 0.
void scaleTo100(const int32_t in[16], int32_t ut[16])
{
    int64_t s = 0;
    for (int n = 1; n <= 15; ++n)
        s += in[n];
    ut[0] = 0;
    for (int n = 1; n <= 15; ++n) {
        int64_t v =
            s > 0 ? platform::roundHalfEven<int64_t>(static_cast<double>(in[n]) * 100.0 / static_cast<double>(s)) : 0;
        // Keeps a horse with points from rounding down to none. Points 1 and 200 give 0.498 and
        // 99.502, stored as 1 and 100, so the total need not be exactly 100.
        if (v == 0 && in[n] > 0)
            v = 1;
        ut[n] = static_cast<int32_t>(v);
    }
}

// Gives each horse its position in the user's own order as points. Skipped entries leave a gap:
// with the order 5, 9, 2 and 9 not present, number 5 gets 1 and number 2 gets 3. Horses outside
// the order stay at 0.
void rankPoints(int L, int32_t ut[16])
{
    for (int n = 0; n <= 15; ++n)
        ut[n] = 0;
    for (int p = 1; p <= 15; ++p) {
        const int n = EgenOrdning[L][p];
        if (n >= 1 && n <= 15 && HastFinns[L][n] == 1)
            ut[n] = p;
    }
}

std::optional<std::string> productPayoutText(int c)
{
    const auto hi = productBound(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]);
    const auto lo = productBound(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]);
    // A bound of 0 or below gives no payout: the label is left as it was.
    if (!hi || !lo || *hi <= 0 || *lo <= 0)
        return std::nullopt;
    // The payout falls as the product rises, so the highest product gives the lower amount and is
    // written first. Bounds of 1.3e10 and 1.3e9 give "1000  -  10000 kr".
    return std::to_string(platform::roundHalfEven<int64_t>(1.3e13 / *hi)) + "  -  " +
           std::to_string(platform::roundHalfEven<int64_t>(1.3e13 / *lo)) + " kr";
}

// Needed after any change to the sum or product switches, for example after pastePointCondition,
// which leaves these derived values alone. A condition with both switches on counts once.
void recountActivePointConditions()
{
    int antal = 0;
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorAktiv[c] = (PoangVillkorSummaAktiv[c] == 1 || PoangVillkorProduktAktiv[c] == 1) ? 1 : 0;
        antal += PoangVillkorAktiv[c];
    }
    PoangVillkorAktivAntal = static_cast<uint8_t>(antal);
}

void copyPointCondition(int c)
{
    TPoangVillkorUrklipp& u = PoangVillkorUrklipp;
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            u.Poang[Lg][n] = PoangVillkorPoang[Lg][n][c];
    u.SummaHogst = PoangVillkorSummaHogst[c];
    u.SummaLagst = PoangVillkorSummaLagst[c];
    u.ProduktHogst = PoangVillkorProduktHogst[c];
    u.ProduktLagst = PoangVillkorProduktLagst[c];
    u.SummaAktiv = static_cast<uint8_t>(PoangVillkorSummaAktiv[c]);
    u.ProduktAktiv = static_cast<uint8_t>(PoangVillkorProduktAktiv[c]);
    u.SummaKrav = static_cast<uint8_t>(PoangVillkorSummaKrav[c]);
    u.ProduktKrav = static_cast<uint8_t>(PoangVillkorProduktKrav[c]);
    u.Kommentar = PoangVillkorKommentar[c];
    // Marks the clipboard as filled, which pastePointCondition requires.
    u.Giltig = 1;
}

// Returns false and changes nothing if no condition has been copied. The clipboard is kept, so one
// copy can be pasted into several conditions.
bool pastePointCondition(int c)
{
    const TPoangVillkorUrklipp& u = PoangVillkorUrklipp;
    if (u.Giltig != 1)
        return false;
    for (int Lg = 1; Lg <= 7; ++Lg)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[Lg][n][c] = u.Poang[Lg][n];
    PoangVillkorSummaHogst[c] = u.SummaHogst;
    PoangVillkorSummaLagst[c] = u.SummaLagst;
    PoangVillkorProduktHogst[c] = u.ProduktHogst;
    PoangVillkorProduktLagst[c] = u.ProduktLagst;
    PoangVillkorSummaAktiv[c] = u.SummaAktiv;
    PoangVillkorProduktAktiv[c] = u.ProduktAktiv;
    PoangVillkorSummaKrav[c] = u.SummaKrav;
    PoangVillkorProduktKrav[c] = u.ProduktKrav;
    PoangVillkorKommentar[c] = platform::toSystemText(u.Kommentar, 40);
    return true;
}

PointSumRange pointSumRange(int c)
{
    PointSumRange r;
    for (int Lg = 1; Lg <= 5; ++Lg) {
        // Start values are the opposite ends of the 0 to 100 scale, so the first marked horse
        // replaces them. Marked horses with 20 and 50 points add 50 to the highest sum and 20 to
        // the lowest.
        int mx = 0, mn = 100;
        bool markerad = false, produkt = false;
        for (int n = 1; n <= 15; ++n) {
            if (Rank[Lg][0][n] == 0)
                continue;
            markerad = true;
            const int p = PoangVillkorPoang[Lg][n][c];
            mx = std::max(mx, p);
            mn = std::min(mn, p);
            if (p > 0)
                produkt = true;
        }
        // Without this a leg with nothing marked would add its start value of 100 to the lowest
        // sum.
        if (!markerad)
            mx = mn = 0;
        r.highest += mx;
        r.lowest += mn;
        // A leg is listed only if a marked horse has points above 0. The count is raised before
        // use, so the list starts at index 1.
        if (produkt)
            r.productLeg[++r.productLegCount] = Lg;
    }
    return r;
}

}  // namespace sitrel
