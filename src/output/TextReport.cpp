/*
 * Builds the plain-text report of the system as lines of text from the global tables, and keeps
 * the rules for the range a user may ask for. textReportLines writes the heading, then lets the
 * add functions append their sections to one shared vector, each starting with its own blank
 * lines, and ends with the coupons or single rows of the range. EnkelraderFinns selects list,
 * limits and captions and wins when both system flags are set. The code writes to no table, so a
 * report mirrors their state at the moment of the call. Reading a file back is separate:
 * loadTextReport returns lines or notices, not system data.
 */
#include "output/TextReport.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "core/Globals.h"
#include "output/AtgFile.h"

#include <algorithm>

namespace sitrel {

namespace {

using Lines = std::vector<std::string>;

// Takes 64 bits so that the product of a coupon's legs goes through the same helper as the 32-bit
// counters.
std::string str(int64_t v) { return std::to_string(v); }

// An empty list becomes "-", so a group without members still shows something: 3 and 7 with
// separator "-" give "3-7", none gives "-". A caller that wants no text for an empty list has to
// test for that first, as reportReserveText does.
std::string joined(const std::vector<int>& values, const char* separator)
{
    if (values.empty())
        return "-";
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            s += separator;
        s += str(values[i]);
    }
    return s;
}

bool isSingleRows() { return EnkelraderFinns == 1; }

bool anySystem() { return KupongsystemFinns == 1 || EnkelraderFinns == 1; }

// One line per leg with its four groups. A start number belongs to group g when Rank[L][0][n]
// equals g, with 1 to 4 printed as A to D, so numbers 3 and 7 in group 1 of leg 1 begin the line
// "Avd 1   A:3-7". Numbers with another value there are left out.
void addMarks(Lines& out)
{
    out.emplace_back();
    out.emplace_back();
    out.emplace_back("Ranking");
    for (int L = 1; L <= 5; ++L) {
        std::string s = "Avd " + str(L);
        for (int g = 1; g <= 4; ++g) {
            std::vector<int> members;
            for (int n = 1; n <= 15; ++n)
                if (Rank[L][0][n] == g)
                    members.push_back(n);
            s += std::string("   ") + "ABCD"[g - 1] + ":" + joined(members, "-");
        }
        out.push_back(s);
    }
}

// Lists for each group the winner counts that are both permitted and possible; a count marked as
// impossible is dropped even when it is permitted.
void addWinners(Lines& out)
{
    out.emplace_back();
    out.emplace_back("Antal A-D vinnare");
    for (int g = 1; g <= 4; ++g) {
        std::vector<int> allowed;
        for (int n = 0; n <= 5; ++n) {
            // Group A's entries count the two pinned legs as well.
            const int k = g == 1 ? n + 2 : n;
            // For group A a printed count of 3 is looked up in row 5 of the tables, while for B to
            // D it is row 3. The number pushed is n and not k, so the report speaks of the five
            // open legs in every group.
            if (VinnareTillaten[k][g] != 0 && VinnareOmojlig[k][g] == 0)
                allowed.push_back(n);
        }
        out.push_back(std::string(1, "ABCD"[g - 1]) + ": " + joined(allowed, "-"));
    }
}

// Writes the conditions on the groups: per leg the letters that count as a hit, then the numbers
// of hits that are neither forbidden nor impossible.
void addAbcdConditions(Lines& out)
{
    out.emplace_back();
    out.emplace_back();
    out.push_back(AbcdVillkorAntal == 0 ? std::string("Villkor på ABCD finns ej.")
                                        : "Villkor på ABCD, " + str(AbcdVillkorAntal) + " st.");
    int i = 0;
    // Conditions may lie in scattered slots, so c walks the slots while i counts those in use. The
    // printed number is i: with slots 2 and 5 used, the report shows "Villkor 1" and "Villkor 2".
    // The walk ends as soon as AbcdVillkorAntal conditions are written.
    for (int c = 1; c <= MaxVillkor && i < AbcdVillkorAntal; ++c) {
        if (AbcdVillkorTraff[0][0][c] == 0)
            continue;
        ++i;
        out.emplace_back();
        out.push_back("Villkor " + str(i));
        for (int L = 1; L <= 5; ++L) {
            std::string letters;
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] != 0)
                    letters += "ABCD"[g - 1];
            out.push_back("Avd " + str(L) + ": " + (letters.empty() ? "-" : letters));
        }
        std::vector<int> allowed;
        for (int k = 0; k <= 5; ++k)
            if (AbcdVillkorForbjudet[k][c] == 0 && AbcdVillkorOmojligt[k][c] == 0)
                allowed.push_back(k);
        out.push_back("Tillåtna: " + joined(allowed, "-"));
    }
}

// Works like the ABCD section, but a slot counts as used by its own flag and the heading's total
// comes from a separate counter. The two have to agree for the heading to match the conditions
// listed under it.
void addStartNumberConditions(Lines& out)
{
    out.emplace_back();
    out.emplace_back();
    out.push_back(StartnrVillkorAnvandAntal == 0 ? std::string("Villkor på startnr finns ej")
                                                 : "Villkor på startnr, " + str(StartnrVillkorAnvandAntal) + " st");
    int i = 0;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAnvand[c] == 0)
            continue;
        ++i;
        out.emplace_back();
        out.push_back("Villkor " + str(i) + " på startnr.  " + StartnrVillkorKommentar[c]);
        // Legs with at least one marked number. A row can hit at most once per leg, so this is
        // also the highest hit count worth listing: with marks in three legs, only 0 to 3 are
        // tested below.
        int legsMarked = 0;
        for (int L = 1; L <= 5; ++L) {
            std::string s = "Avd " + str(L) + ":";
            bool any = false;
            for (int n = 1; n <= 15; ++n) {
                if (StartnrVillkorMarkering[L][n][c] != 0) {
                    s += "  " + str(n);
                    any = true;
                }
            }
            if (any)
                ++legsMarked;
            else
                s += "  -";
            out.push_back(s);
        }
        std::string allowed = "Tillåtna:";
        for (int k = 0; k <= legsMarked; ++k)
            if (StartnrVillkorForbjudet[k][c] == 0)
                allowed += "  " + str(k);
        out.push_back(allowed);
    }
}

// A product bound as the report writes it, "tal*10^nollor" (no "*10^0").
std::string productBoundText(int32_t number, int32_t zeros)
{
    return str(number) + (zeros > 0 ? "*10^" + str(zeros) : "");
}

// Writes the point conditions in use, numbered in order of appearance and not by slot. Each has
// its points per leg, followed by the bounds on the row's sum and product where those parts are
// switched on.
void addPointConditions(Lines& out)
{
    out.emplace_back();
    out.emplace_back();
    out.push_back(PoangVillkorAktivAntal == 0
                      ? std::string("Villkor på vinstchanser/poäng finns ej")
                      : "Villkor på vinstchanser/poäng, " + str(PoangVillkorAktivAntal) + " st");
    int i = 0;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (PoangVillkorAktiv[c] != 1)
            continue;
        ++i;
        out.emplace_back();
        out.push_back("Villkor " + str(i) + " på vinstchanser/poäng.  " + PoangVillkorKommentar[c]);
        for (int L = 1; L <= 5; ++L) {
            std::string s = "Avd " + str(L) + ":";
            bool any = false;
            for (int n = 1; n <= 15; ++n) {
                const int p = PoangVillkorPoang[L][n][c];
                // Points of a number without a group are left out even if the table still holds
                // them, so the line shows just the numbers that are ranked in that leg.
                if (p > 0 && Rank[L][0][n] != 0) {
                    s += "  " + str(n) + "-" + str(p) + " p";
                    any = true;
                }
            }
            if (!any)
                s += "  -";
            out.push_back(s);
        }
        // The sum and product parts are independent of each other, so a condition may print both
        // lines, one or none. The same two bounds are read as an allowed or a forbidden interval
        // depending on the Krav value.
        if (PoangVillkorSummaAktiv[c] == 1)
            out.push_back(std::string(PoangVillkorSummaKrav[c] == 1 ? "Tillåten radsumma: " : "Förbjuden radsumma: ") +
                          str(PoangVillkorSummaLagst[c]) + " - " + str(PoangVillkorSummaHogst[c]));
        if (PoangVillkorProduktAktiv[c] == 1)
            out.push_back(
                std::string(PoangVillkorProduktKrav[c] == 1 ? "Tillåten radprodukt: " : "Förjuden radprodukt: ") +
                productBoundText(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]) + " - " +
                productBoundText(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]));
    }
}

// A group counts when it both has a rule, required or removed, and holds at least one start
// number. addOtherRules uses this test for the heading as well as for the lines, which keeps the
// two in step.
bool numberGroupSet(int g)
{
    if (OvrigaGruppKrav[g] == 0 && OvrigaGruppTaBort[g] == 0)
        return false;
    for (int n = 1; n <= 15; ++n)
        if (OvrigaGruppMedlem[n][g] != 0)
            return true;
    return false;
}

// True when start number n has a forbidden count from 0 to 7; a number without one gets no line in
// the table.
bool forbiddenCountsOf(int n)
{
    for (int k = 0; k <= 7; ++k)
        if (OvrigaForbjudetAntal[n][k] != 0)
            return true;
    return false;
}

// Goes through the tables first to learn which kinds of rule exist, since one line replaces the
// whole section when there are none. After that each kind is written only if it was found.
void addOtherRules(Lines& out)
{
    bool forbidden = false;
    for (int n = 1; n <= 15; ++n)
        forbidden = forbidden || forbiddenCountsOf(n);
    bool groups = false;
    for (int g = 1; g <= 20; ++g)
        groups = groups || numberGroupSet(g);
    bool lika = false;
    bool udda = false;
    for (int k = 0; k <= 7; ++k) {
        lika = lika || (k >= 1 && OvrigaLika[k] == 1);
        udda = udda || OvrigaUdda[k] == 1;
    }
    bool anyFlag = lika || udda || OvrigaLika[0] != 0;
    bool pairs = false;
    for (int p = 1; p <= 3; ++p)
        pairs = pairs || OvrigaPar[p] != 0;

    out.emplace_back();
    out.emplace_back();
    if (!(forbidden || groups || anyFlag || pairs)) {
        out.emplace_back("Övriga villkor på startnr finns ej");
        return;
    }
    out.emplace_back("Övriga villkor på startnr");
    if (forbidden) {
        out.emplace_back("Nr  Förbjudna antal");
        for (int n = 1; n <= 15; ++n) {
            if (!forbiddenCountsOf(n))
                continue;
            // One-digit numbers get a leading space so that the counts line up under the heading.
            std::string s = (n < 10 ? " " : "") + str(n) + "   ";
            for (int k = 0; k <= 7; ++k)
                if (OvrigaForbjudetAntal[n][k] != 0)
                    s += str(k) + "  ";
            out.push_back(s);
        }
    }
    if (groups) {
        if (forbidden)
            out.emplace_back();
        for (int g = 1; g <= 20; ++g) {
            if (!numberGroupSet(g))
                continue;
            std::string s = "Nr  ";
            for (int n = 1; n <= 15; ++n)
                if (OvrigaGruppMedlem[n][g] != 0)
                    s += str(n) + "  ";
            // The required form is tested first, so a group with both flags set is printed as
            // "Krav".
            s += OvrigaGruppKrav[g] != 0 ? "  Krav " : "  Tar bort ";
            s += str(OvrigaGruppLagst[g]) + "-" + str(OvrigaGruppHogst[g]);
            out.push_back(s);
        }
    }
    if (lika) {
        std::string s = "Förbjudet antal lika nr:";
        for (int k = 1; k <= 7; ++k)
            if (OvrigaLika[k] == 1)
                s += " " + str(k);
        out.push_back(s);
    }
    if (udda) {
        std::string s = "Förbjudet antal udda nr:";
        for (int k = 0; k <= 7; ++k)
            if (OvrigaUdda[k] == 1)
                s += " " + str(k);
        out.push_back(s);
    }
    for (int p = 1; p <= 3; ++p) {
        if (OvrigaPar[p] == 1)
            out.push_back("Raderna har exakt " + str(p) + " par.");
        else if (OvrigaPar[p] == 2)
            out.push_back("Rader med exakt " + str(p) + " par har tagits bort.");
    }
}

// Takes over the main window's grid text as it stands and filters out the compositions that have
// nothing left to show.
void addWinChances(Lines& out, const std::vector<CompositionCells>& rows)
{
    out.emplace_back();
    out.emplace_back();
    out.emplace_back("Vinstchanser utan ev. tilläggsvillkor och reduc.");
    out.emplace_back("  A B C D    7 rätt");
    for (const auto& r : rows) {
        // The empty test must come first: compare with start position 1 throws on an empty string.
        // Characters 1 to 3 are matched against a right-aligned zero, so "   0" is skipped while "
        // 12" is kept.
        if (r.kvar.empty() || r.kvar == "  Nej " || r.kvar.compare(1, 3, "  0") == 0)
            continue;
        out.push_back(r.composition + "  " + r.kvar);
    }
}

// Covers all seven legs, unlike the condition sections, which stop at leg 5. Numbers with no
// percentage are left out. textReportLines adds this section for single rows only.
void addDrawPercentages(Lines& out)
{
    out.emplace_back();
    for (int L = 1; L <= 7; ++L) {
        std::string s = "Avd " + str(L) + ":";
        for (int n = 1; n <= 15; ++n)
            if (HastProcent[L][n] > 0)
                s += "  " + str(n) + "-" + str(HastProcent[L][n]) + " %";
        out.push_back(s);
    }
}

// Each round clears the lowest set bit, so the loop runs once per start number in the set: 10110
// becomes 10100, 10000 and then 0, which gives 3. The cast is needed because the arithmetic is
// done in int.
int countOf(StartNumberSet s)
{
    int k = 0;
    for (; s != 0; s = static_cast<StartNumberSet>(s & (s - 1)))
        ++k;
    return k;
}

void addCoupons(Lines& out, int32_t from, int32_t to)
{
    out.emplace_back();
    // The range is cut to the coupons that exist and to the table size, so a from of 0 starts at
    // coupon 1. A from above to gives no coupons.
    for (int32_t l = std::max(from, 1); l <= std::min(to, std::min(AntalValdaKuponger, MaxKuponger)); ++l) {
        // l is the position among the kept coupons and is what the reader sees; c is the coupon's
        // own index, which couponLegSet needs.
        const int c = ValdaKuponger[l];
        out.emplace_back();
        out.push_back("Kupong " + str(l));
        int64_t product = 1;
        std::string rowLine;
        for (int L = 1; L <= 5; ++L) {
            const StartNumberSet s = couponLegSet(c, L);
            std::string line = "Avd " + str(L) + ": ";
            // Start number n is held in bit n - 1, so number 1 is the lowest bit.
            for (int n = 1; n <= 15; ++n)
                if ((s >> (n - 1) & 1u) != 0)
                    line += " " + str(n);
            line += reportReserveText(L, s);
            out.push_back(line);
            const int k = countOf(s);
            // The coupon's rows are the product of the numbers played per leg. Legs with 2, 1, 3,
            // 1 and 4 numbers give the line "2x1x3x1x4 = 24 rader".
            product *= k;
            rowLine += str(k);
            if (L < 5)
                rowLine += "x";
        }
        out.push_back(rowLine + " = " + str(product) + (product <= 1 ? " rad" : " rader"));
    }
}

// Writes one numbered line per row with the start numbers of all seven legs joined by "-". The
// range is cut in the same way as for coupons, here against AntalEnkelrader and MaxRader.
void addSingleRows(Lines& out, int32_t from, int32_t to)
{
    out.emplace_back();
    for (int32_t k = std::max(from, 1); k <= std::min(to, std::min(AntalEnkelrader, MaxRader)); ++k) {
        std::string s = str(k) + ". ";
        for (int L = 1; L <= 7; ++L) {
            if (L > 1)
                s += "-";
            s += str(RadTabell[L][k]);
        }
        out.push_back(s);
    }
}

}  // namespace

// Chooses the reserves by the mode in ReservLage. Fixed reserves depend on the leg alone; the
// other modes also look at s, the numbers already played, and a mode not listed gives no text.
std::string reportReserveText(int L, StartNumberSet s)
{
    switch (ReservLage) {
    case ReservLageKod::FastaReserver:
        return "    Res. " + str(FastaReserver[L][1]) + ", " + str(FastaReserver[L][2]);
    case ReservLageKod::ValdOrdning:
        if (KupongTyp == 1) {
            // Group coupons take the first free start numbers of the order
            // and fall back to nothing.
            std::vector<int> free;
            // Stops at two reserves. With 3 and 5 played and the order 5, 8, 3, 1, the result is
            // "Res. 8, 1". The range test on n comes before the shift, since a shift by a negative
            // count is undefined.
            for (int k = 1; k <= 15 && free.size() < 2; ++k) {
                const int n = ReservOrdning[L][k];
                if (n >= 1 && n <= 15 && (s >> (n - 1) & 1u) == 0)
                    free.push_back(n);
            }
            // Needed because joined would turn an empty list into "-".
            if (free.empty())
                return {};
            return "    Res. " + joined(free, ", ");
        }
        // Other coupon types with a chosen order leave the choice to ValjReserver, just as the
        // next mode does.
        [[fallthrough]];
    case ReservLageKod::NarmastLagre: {
        const TReservVal r = ValjReserver(L, s);
        return "    Res. " + str(r.R1) + ", " + str(r.R2);
    }
    default:
        return {};
    }
}

std::vector<std::string> textReportLines(const TextReportInput& input)
{
    Lines out;
    if (!anySystem())
        return out;
    const bool single = isSingleRows();

    // "NN" and "DD" count as not filled in: the name then gives way to the program's title, and
    // the date is left out.
    const bool namedSystem = !SystemNamn.empty() && SystemNamn != "NN";
    std::string first = namedSystem ? SystemNamn : "Sitrel V5";
    if (!SystemDatum.empty() && SystemDatum != "DD")
        first += "  " + SystemDatum;
    out.push_back(first);
    out.emplace_back();
    if (single) {
        out.push_back("Storlek: " + str(AntalEnkelrader) + " rader");
    } else {
        std::string size = "Storlek: " + str(RaderISystemet) + " rader, " + str(AntalValdaKuponger) + " kuponger.";
        // The reduction is mentioned only when it removed rows, so a system marked as reduced but
        // still at full size shows no percentage.
        if (SystemReducerat == 1 && RaderISystemet < RaderOreducerat)
            size += " Reducerat " + str(Reduceringsgrad) + " %.";
        out.push_back(size);
        out.push_back("Insats: " + input.priceRows + " kr + avg. " + input.priceFees + " kr = " + input.priceTotal +
                      " kr.");
    }
    out.push_back("Inom ramen: " + str(RaderInomRamen) + " rader.");
    if (!single)
        out.push_back("Utvalda: " + str(RaderOreducerat) + " rader.");

    // Ticking the "only" box drops the sections on marks and conditions; the heading above and the
    // list below remain.
    if (!input.onlyList) {
        addMarks(out);
        addWinners(out);
        addAbcdConditions(out);
        addStartNumberConditions(out);
        addPointConditions(out);
        addOtherRules(out);
        addWinChances(out, input.compositions);
        if (single)
            addDrawPercentages(out);
    }

    if (single)
        addSingleRows(out, input.from, input.to);
    else
        addCoupons(out, input.from, input.to);
    return out;
}

// Tests single rows before coupons, in line with the other functions here, and gives 0 without a
// system. In that case 0 is the only range value textReportRangeValue can accept.
int32_t textReportListSize()
{
    if (EnkelraderFinns == 1)
        return AntalEnkelrader;
    if (KupongsystemFinns == 1)
        return AntalValdaKuponger;
    return 0;
}

// Without a system from and to stay 0. Otherwise the range starts at 1 and ends at the list size
// or the limit, whichever is lower: 250 coupons give 1 to 100, so the suggested range passes
// textReportLimitRefusal.
TextReportSetup textReportSetup()
{
    TextReportSetup s;
    s.singleRows = EnkelraderFinns == 1;
    s.system = anySystem();
    s.rangeHeading = s.singleRows ? "Radnummer" : "Kupongnummer";
    s.onlyCaption = s.singleRows ? "Endast rader" : "Endast kuponger";
    if (!s.system) {
        s.memoText = IngetSystemText;
        s.totalText = "(totalt 0 kuponger)";
        return s;
    }
    s.memoText = KlickaVisaText;
    s.from = 1;
    if (s.singleRows) {
        s.totalText = "(totalt " + str(AntalEnkelrader) + " rader)";
        s.to = std::min(TextReportMaxRows, AntalEnkelrader);
    } else {
        s.totalText = "(totalt " + str(AntalValdaKuponger) + " kuponger)";
        s.to = std::min(TextReportMaxCoupons, AntalValdaKuponger);
    }
    return s;
}

// Zero is accepted although positions start at 1; the list functions raise it to 1. With 120
// coupons and a previous value of 12, typing 121 gives 12 back.
int32_t textReportRangeValue(std::string_view text, int32_t previous)
{
    const auto v = platform::parseInteger(text);
    if (!v || *v < 0 || *v > textReportListSize())
        return previous;
    return *v;
}

std::optional<std::string> textReportLimitRefusal(int32_t from, int32_t to)
{
    // Both ends are included, so 1 to 100 is 100 coupons and passes, while 1 to 101 is refused.
    // The sum is done in 64 bits so that it cannot overflow.
    const int64_t span = int64_t{to} - from + 1;
    if (EnkelraderFinns == 1) {
        if (span > TextReportMaxRows)
            return std::string("Högst 500 rader i taget. Ändra!");
    } else if (span > TextReportMaxCoupons) {
        // The numbers in these two messages are written out, so they must be changed together with
        // TextReportMaxCoupons and TextReportMaxRows.
        return std::string("Högst 100 kuponger i taget. Ändra!");
    }
    return std::nullopt;
}

std::string textReportPath(const std::string& chosen) { return platform::replaceExtension(chosen, ".txt"); }

TextReportLoad loadTextReport(const std::string& chosen)
{
    TextReportLoad r;
    // The extension is replaced before the file is looked for, so the notice names the path that
    // was really tried and not the one chosen.
    const std::string path = textReportPath(chosen);
    if (!platform::fileExists(path)) {
        r.notices = {"Filen " + path + " finns ej.", "Sstemet kunde inte läsas in."};
        return r;
    }
    try {
        r.lines = platform::readTextLines(path, TextReportReadLimits);
        // Set only after the read has succeeded. A FileReadError leaves loaded false and lines
        // empty, with the error's text as the single notice; other exceptions go on to the caller.
        r.loaded = true;
    } catch (const platform::FileReadError& e) {
        r.notices = {e.text()};
    }
    return r;
}

}  // namespace sitrel
