#include "systemfile/SystemFileFormat.h"

#include <algorithm>
#include <charconv>

namespace sitrel {

namespace {

// ---------------------------------------------------------------------------
// Writing

class LineWriter {
public:
    explicit LineWriter(std::vector<std::string>& lines) : m_lines(lines) {}

    void number(int64_t v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        m_lines.emplace_back(buf, r.ptr);
    }
    // A text on one line: a CR or LF inside it would end the value early,
    // and a longer text than the reader takes would make the file unreadable.
    void text(const std::string& t, std::size_t maxChars = SystemFileMaxLineChars)
    {
        std::string& s = m_lines.emplace_back(t.size() > maxChars ? platform::cutToChars(t, maxChars) : t);
        std::replace(s.begin(), s.end(), '\r', ' ');
        std::replace(s.begin(), s.end(), '\n', ' ');
    }
    void textOr(const std::string& t, const char* ifEmpty) { text(t.empty() ? std::string(ifEmpty) : t); }

private:
    std::vector<std::string>& m_lines;
};

int bana()
{
    // AktuellBana is 1..11 by every writer of it.
    return std::clamp<int32_t>(AktuellBana, 1, 11);
}

// Blocks 2 to 4: the stakes with their texts, the row share per horse, the
// stakes of the chosen track slot.
void writeStakes(LineWriter& w, const TBanaData& slot)
{
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            w.number(StreckProcent[L][n]);
            w.text(StreckText[L][n]);
        }
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            w.number(ProcentPerHast[L][n]);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            w.number(slot.StreckProcent[L][n]);
}

// Blocks 5 to 7: the payout interval, the system's name and date, the
// captions and headings.
void writeHeadings(LineWriter& w, const SystemFileControls& controls, const TBanaData& slot)
{
    w.text("Synlig utd");
    w.number(UtdelningLagst);
    w.number(UtdelningHogst);
    w.text(controls.utdelningAktiv ? "Aktiv" : "Ej aktiv");
    w.textOr(SystemNamn, "NN");
    w.textOr(SystemDatum, "DD");
    w.text(controls.mainCaption);
    w.text(controls.dataCaption);
    w.text(slot.Huvud);
    w.text(StartlistaRubrik);
    w.text(slot.Omsattning);
}

// Block 8: the start list of legs 1 to 5.
void writeStartList(LineWriter& w, const TBanaData& slot)
{
    for (int L = 1; L <= 5; ++L) {
        w.text(PropRader[L][1]);
        for (int n = 1; n <= 15; ++n) {
            w.number(StartStruken[L][n]);
            w.text(slot.Namn2[L][n]);
            w.text(HastNamn[L][n]);
            w.text(KuskNamn[L][n]);
            w.text(OddsText[L][n]);
            w.text(StreckText[L][n]);
            w.number(HastFinns[L][n]);
        }
    }
}

// Block 9: the built system's kind and counts. Without a coupon system
// AntalKuponger is set to 0 first.
void writeSystemCounts(LineWriter& w, bool couponSystem)
{
    if (!couponSystem)
        AntalKuponger = 0;
    w.text(couponSystem ? "Systemfinns" : "Systemfinnsej");
    w.number(KupongTyp);
    w.number(AntalKuponger);
    w.number(RaderInomRamen);
    w.number(RaderISystemet);
    w.number(RaderUtanTillaggsvillkor);
    w.number(RaderGodkanda);
    w.number(AntalValdaKuponger);
    w.number(AbcNejAntal);
}

// Blocks 10 and 11: the marks, the winners per group.
void writeMarksAndWinners(LineWriter& w)
{
    for (int L = 1; L <= 7; ++L)
        for (int r = 0; r <= 4; ++r)
            for (int e = 0; e <= 15; ++e)
                w.number(Rank[L][r][e]);
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g) {
            w.number(VinnareTillaten[k][g]);
            w.number(VinnareOmojlig[k][g]);
        }
}

// Blocks 12 and 13: the compositions' tables, and the composition list as
// the grid shows it.
void writeCompositions(LineWriter& w, const SystemFileControls& controls)
{
    for (int k = 1; k <= AbcAntal; ++k)
        w.number(AbcNej[k]);
    for (int k = 1; k <= AbcAntal; ++k)
        w.number(AbcSparadeTal[k]);
    for (int k = 1; k <= AbcAntal; ++k)
        w.number(AbcRader[k]);
    for (int k = 1; k <= AbcAntal; ++k)
        w.number(AbcRaderKvar[k]);
    for (int k = 1; k <= AbcAntal; ++k)
        w.number(AbcListaIndex[k]);
    // The grid lists its compositions under the heading, so the filled
    // cells of column 0 are the heading and m compositions.
    int filled = 0;
    for (int r = 0; r <= AbcAntal; ++r)
        if (!controls.abcLista[r][0].empty())
            ++filled;
    const int m = std::max(filled - 1, 0);
    w.number(m);
    for (int r = 0; r <= m; ++r)
        for (int col = 0; col <= 2; ++col)
            w.text(controls.abcLista[r][col], SystemFileMaxCellChars);
}

// Blocks 15 and 16: the ABCD conditions.
void writeAbcdConditions(LineWriter& w)
{
    for (int L = 0; L <= 7; ++L)
        for (int g = 0; g <= 4; ++g)
            for (int c = 0; c <= MaxVillkor; ++c)
                w.number(AbcdVillkorTraff[L][g][c]);
    // Condition 0 has no impossible flag; "0" holds its place.
    for (int k = 0; k <= 7; ++k)
        for (int c = 0; c <= MaxVillkor; ++c) {
            w.number(AbcdVillkorForbjudet[k][c]);
            if (c == 0)
                w.text("0");
            else
                w.number(AbcdVillkorOmojligt[k][c]);
        }
}

// Blocks 17 and 18: the reserve mode and the reserves of every leg.
void writeReserves(LineWriter& w)
{
    w.number(ReservLage);
    for (int L = 1; L <= 7; ++L)
        w.text(ReservNyAvd[L] == 1 ? "Ja" : "Nej");
    for (int L = 1; L <= 7; ++L) {
        for (int p = 1; p <= 15; ++p) {
            w.number(ReservPlats[L][p]);
            w.number(ReservNr[L][p]);
            w.number(ReservOrdning[L][p]);
        }
        w.number(FastaReserver[L][1]);
        w.number(FastaReserver[L][2]);
    }
}

// Block 21: the start-number conditions in use.
void writeStartNumberConditions(LineWriter& w)
{
    w.number(StartnrVillkorAnvandAntal);
    if (StartnrVillkorAnvandAntal <= 0)
        return;
    for (int c = 1; c <= MaxVillkor; ++c)
        w.number(StartnrVillkorAnvand[c]);
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAnvand[c] != 1)
            continue;
        for (int k = 0; k <= 7; ++k)
            w.number(StartnrVillkorForbjudet[k][c]);
        for (int k = 0; k <= 7; ++k)
            w.number(StartnrVillkorOmojligt[k][c]);
        for (int L = 0; L <= 7; ++L)
            for (int n = 0; n <= 15; ++n)
                w.number(StartnrVillkorMarkering[L][n][c]);
    }
}

// Block 22: the point conditions, their sums and points for those in use.
void writePointConditions(LineWriter& w)
{
    bool inUse[MaxVillkor + 1] = {};
    for (int c = 1; c <= MaxVillkor; ++c)
        inUse[c] = pointConditionInUse(c);
    w.number(PoangVillkorAktivAntal);
    for (int c = 1; c <= MaxVillkor; ++c)
        w.number(PoangVillkorAktiv[c]);
    for (int c = 1; c <= MaxVillkor; ++c)
        w.number(inUse[c] ? 1 : 0);
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (!inUse[c])
            continue;
        w.number(PoangVillkorSummaHogst[c]);
        w.number(PoangVillkorSummaLagst[c]);
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                w.number(PoangVillkorPoang[L][n][c]);
    }
}

// Block 23: the forbidden counts and number groups of the other rules.
void writeOtherRuleGroups(LineWriter& w)
{
    for (int n = 1; n <= 15; ++n)
        for (int k = 0; k <= 7; ++k)
            w.number(OvrigaForbjudetAntal[n][k]);
    for (int n = 1; n <= 15; ++n)
        for (int g = 1; g <= 20; ++g)
            w.number(OvrigaGruppMedlem[n][g]);
    for (int g = 1; g <= 20; ++g) {
        w.number(OvrigaGruppHogst[g]);
        w.number(OvrigaGruppLagst[g]);
        w.number(OvrigaGruppKrav[g]);
        w.number(OvrigaGruppTaBort[g]);
    }
    w.number(OvrigaGruppAntal);
}

// Block 24: the switches and product bounds of every condition, and the
// equal, odd and pair rules.
void writeConditionSwitches(LineWriter& w)
{
    for (int c = 1; c <= MaxVillkor; ++c) {
        w.number(PoangVillkorSummaAktiv[c]);
        w.number(PoangVillkorProduktAktiv[c]);
        w.number(PoangVillkorSummaKrav[c]);
        w.number(PoangVillkorProduktKrav[c]);
        w.number(PoangVillkorProduktLagstTal[c]);
        w.number(PoangVillkorProduktHogstTal[c]);
        w.number(PoangVillkorProduktLagstNollor[c]);
        w.number(PoangVillkorProduktHogstNollor[c]);
        w.number(StartnrVillkorAktiv[c]);
    }
    for (int k = 1; k <= 7; ++k)
        w.number(OvrigaLika[k]);
    for (int k = 0; k <= 7; ++k)
        w.number(OvrigaUdda[k]);
    for (int k = 1; k <= 3; ++k)
        w.number(OvrigaPar[k]);
}

// Block 25 of a single-row system: the grading code, the points and
// percentages per horse, and the rows.
void writeSingleRows(LineWriter& w)
{
    w.number(Rattningskod);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            w.number(HastPoang[L][n]);
            w.number(HastProcent[L][n]);
        }
    for (int L = 1; L <= 7; ++L)
        w.number(AvdPoangSumma[L]);
    const int32_t N = std::clamp<int32_t>(AntalEnkelrader, 0, MaxRader);
    w.number(N);
    for (int32_t r = 1; r <= N; ++r)
        for (int L = 1; L <= 7; ++L)
            w.number(RadTabell[L][r]);
}

// Block 26: the three group conditions.
void writeGroupConditions(LineWriter& w)
{
    for (int n = 1; n <= MaxVillkor; ++n)
        for (int g = 1; g <= 3; ++g) {
            const bool a = GruppvillkorValbar[g][n] == 1 && GruppvillkorMedlem[g][n] == 1;
            w.text((a ? "a" : "b") + std::to_string(g) + std::to_string(n));
        }
    for (int i = 0; i < 6; ++i)
        w.number(GruppvillkorGranser[i]);
    for (int g = 1; g <= 3; ++g) {
        w.text(GruppvillkorGransText[2 * (g - 1)]);
        w.text(GruppvillkorGransText[2 * (g - 1) + 1]);
        w.text(std::to_string(g) + (GruppvillkorAktiv[g] == 1 ? " aktiv" : " ej aktiv"));
    }
}

}  // namespace

bool pointConditionInUse(int c)
{
    if (PoangVillkorSummaAktiv[c] == 1 || PoangVillkorProduktAktiv[c] == 1)
        return true;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            if (PoangVillkorPoang[L][n][c] > 0)
                return true;
    return false;
}

std::vector<std::string> systemFileLines(const SystemFileControls& controls)
{
    std::vector<std::string> lines;
    const bool singleRows = EnkelraderFinns == 1;
    lines.reserve(11000 + (singleRows ? 220 + 7 * static_cast<std::size_t>(std::max<int32_t>(AntalEnkelrader, 0)) : 0) +
                  static_cast<std::size_t>(std::max<int32_t>(AntalKuponger, 0)));
    LineWriter w(lines);
    const TBanaData& slot = BanaData[bana()];

    // 1
    w.text(singleRows ? SystemFileHeaderSingleRows : SystemFileHeaderCoupons);
    writeStakes(w, slot);
    writeHeadings(w, controls, slot);
    writeStartList(w, slot);
    const bool couponSystem = KupongsystemFinns == 1;
    writeSystemCounts(w, couponSystem);
    const int32_t K = std::clamp<int32_t>(AntalKuponger, 0, MaxKuponger);
    writeMarksAndWinners(w);
    writeCompositions(w, controls);
    // 14
    for (int c = 1; c <= K; ++c)
        w.number(KupongMed[c]);
    writeAbcdConditions(w);
    writeReserves(w);
    // 19
    if (couponSystem)
        for (const std::string& p : controls.pris)
            w.text(p);
    // 20
    w.text(controls.vlkStartnr ? "JA" : "NEJ");
    w.text(controls.vlkVinstch ? "JA" : "NEJ");
    w.text(controls.vlkOvrigt ? "JA" : "NEJ");
    writeStartNumberConditions(w);
    writePointConditions(w);
    writeOtherRuleGroups(w);
    writeConditionSwitches(w);
    if (singleRows)
        writeSingleRows(w);
    writeGroupConditions(w);
    // 27
    for (int c = 1; c <= MaxVillkor; ++c) {
        w.textOr(StartnrVillkorKommentar[c], "0");
        w.textOr(PoangVillkorKommentar[c], "0");
    }
    // 28
    w.text(controls.mainCaption);
    w.text(controls.dataCaption);
    return lines;
}

// ---------------------------------------------------------------------------
// Reading

std::string SystemFileRefusal::message() const
{
    switch (kind) {
    case Kind::NotASystem:
        return "Filen är inget system för V5: " + fault + ".";
    case Kind::OtherVersion:
        return TextSystemNotLoaded;
    case Kind::CutOff:
        return "Filen är avkortad: " + fault + ", så systemet i den är inte helt. Det har inte lästs in.";
    case Kind::Damaged:
        break;
    }
    return std::string(TextSystemNotLoaded) + "\nRad " + std::to_string(line) + ": " + fault + ".";
}

namespace {

struct Refused {
    std::size_t line;
    std::string fault;
    bool cutOff = false;
};

constexpr const char* NotAFlag = "värdet ska vara 0 eller 1";
constexpr const char* Percent = "värdet ska ligga mellan 0 och 100";

std::string between(int64_t lo, int64_t hi)
{
    return "värdet ska ligga mellan " + std::to_string(lo) + " och " + std::to_string(hi);
}

// An optional "-" and digits, within 32 bits; nothing else.
std::optional<int32_t> strictInteger(std::string_view s)
{
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        i = 1;
    if (i == s.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

class Cursor {
public:
    explicit Cursor(platform::TextLineReader& r) : m_r(r) {}

    std::size_t lineNumber() const { return m_r.lineNumber(); }

    // The part of the system read next, named as the player knows it, for
    // a file that ends before it is whole.
    void part(const char* name)
    {
        m_part = name;
        m_partFirst = m_r.lineNumber() + 1;
    }

    std::string_view line()
    {
        std::string_view l;
        if (!m_r.next(l)) {
            const std::size_t missing = m_r.lineNumber() + 1;
            throw Refused{missing,
                          "den tar slut efter rad " + std::to_string(m_r.lineNumber()) +
                              (missing == m_partFirst ? ", före " : ", mitt i ") + m_part,
                          true};
        }
        checkLength(l);
        return l;
    }
    // The line just read is whole: a file cut inside its last line lacks
    // the line end every line is written with. An editor's end-of-file byte
    // (Ctrl-Z) may close the file in its place.
    void needLineEnd()
    {
        if (!m_r.lineEnded() && !m_endByte)
            throw Refused{m_r.lineNumber(),
                          "dess sista rad, rad " + std::to_string(m_r.lineNumber()) + ", slutar utan radslut", true};
    }
    bool tryLine(std::string_view& l)
    {
        if (!m_r.next(l))
            return false;
        checkLength(l);
        return true;
    }

    // A value refused on a line without its line end is a value cut short:
    // the file was cut off there, whatever the value's own fault.
    [[noreturn]] void refuse(std::string fault)
    {
        if (!m_afterBlocks)
            needLineEnd();
        throw Refused{m_r.lineNumber(), std::move(fault)};
    }
    // After the last block: what stands there is no value cut short.
    void blocksRead() { m_afterBlocks = true; }

    int32_t integer()
    {
        const auto v = strictInteger(line());
        if (!v)
            refuse("ett heltal väntades");
        return *v;
    }
    int32_t ranged(int32_t lo, int32_t hi)
    {
        const int32_t v = integer();
        if (v < lo || v > hi)
            refuse(between(lo, hi));
        return v;
    }
    int32_t percent()
    {
        const int32_t v = integer();
        if (v < 0 || v > 100)
            refuse(Percent);
        return v;
    }
    uint8_t flag()
    {
        const int32_t v = integer();
        if (v != 0 && v != 1)
            refuse(NotAFlag);
        return static_cast<uint8_t>(v);
    }
    // A byte table keeps the low eight bits of what stands.
    uint8_t byte() { return static_cast<uint8_t>(static_cast<uint32_t>(integer()) & 0xFFu); }
    std::string text() { return std::string(line()); }
    // A text of at most maxChars characters.
    std::string boundedText(std::size_t maxChars)
    {
        std::string_view l = line();
        if (charCount(l) > maxChars)
            refuse("texten är längre än " + std::to_string(maxChars) + " tecken");
        return std::string(l);
    }
    bool keyword(std::string_view k) { return line() == k; }
    void skip() { line(); }

private:
    static std::size_t charCount(std::string_view l)
    {
        std::size_t n = 0;
        for (const char c : l)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return n;
    }
    void checkLength(std::string_view l)
    {
        // A line too long is no line cut short.
        if (l.size() > SystemFileMaxLineChars && charCount(l) > SystemFileMaxLineChars)
            throw Refused{m_r.lineNumber(), "raden är längre än " + std::to_string(SystemFileMaxLineChars) + " tecken"};
        m_endByte = !l.empty() && l.back() == '\x1A';
    }

    platform::TextLineReader& m_r;
    const char* m_part = "";
    std::size_t m_partFirst = 0;
    bool m_afterBlocks = false;
    bool m_endByte = false;  // the line last read ends in the end-of-file byte
};

void readMarks(Cursor& in, SystemFileContent& f)
{
    in.part("markeringarna");
    for (int L = 1; L <= 7; ++L) {
        TRankAvd& leg = f.rank[L];
        // Row 0: the reserved byte, then the group of each start number.
        leg.rad[0][0] = in.byte();
        int count[5] = {};
        for (int n = 1; n <= 15; ++n) {
            const int32_t g = in.integer();
            if (g < 0 || g > 4)
                in.refuse("gruppen ska vara 0, 1, 2, 3 eller 4");
            if (L >= 6 && g != (n == 1 ? 1 : 0))
                in.refuse("avdelning 6 och 7 ska ha startnummer 1 i grupp A och inget annat");
            leg.rad[0][n] = static_cast<uint8_t>(g);
            ++count[g];
        }
        // Rows 1..4: the count of the group, then its member flags, both as
        // the groups of row 0 give them.
        for (int g = 1; g <= 4; ++g) {
            const int32_t antal = in.integer();
            if (antal != count[g])
                in.refuse("antalet i gruppen stämmer inte med märkningen");
            leg.rad[g][0] = static_cast<uint8_t>(antal);
            for (int n = 1; n <= 15; ++n) {
                const int32_t med = in.integer();
                if (med != (leg.rad[0][n] == g ? 1 : 0))
                    in.refuse("gruppens flagga stämmer inte med märkningen");
                leg.rad[g][n] = static_cast<uint8_t>(med);
            }
        }
    }
}

// Fifteen values of one leg that must be an arrangement of 1..15: the
// slots of the reserve labels.
void readArrangementValue(Cursor& in, uint16_t& seen, uint8_t& out)
{
    const int32_t v = in.integer();
    if (v < 1 || v > 15 || (seen & (1u << v)) != 0)
        in.refuse("reservplatserna ska vara talen 1 till 15, vart och ett en gång per avdelning");
    seen = static_cast<uint16_t>(seen | (1u << v));
    out = static_cast<uint8_t>(v);
}

// Fifteen start numbers of one leg's reserve labels or order: each of 1..15
// at most once; 0, a label without a horse, as often as it stands.
void readReserveNumber(Cursor& in, uint16_t& seen, uint8_t& out)
{
    const int32_t v = in.integer();
    if (v < 0 || v > 15 || (v > 0 && (seen & (1u << v)) != 0))
        in.refuse("reservtabellen får ha varje startnummer 1 till 15 högst en gång per avdelning");
    if (v > 0)
        seen = static_cast<uint16_t>(seen | (1u << v));
    out = static_cast<uint8_t>(v);
}

int32_t productZeros(Cursor& in)
{
    const int32_t v = in.integer();
    if (v != 0 && v != 3 && v != 6 && v != 9 && v != 12)
        in.refuse("antalet nollor ska vara 0, 3, 6, 9 eller 12");
    return v;
}

// Blocks 2 to 4: the stakes with their texts, the row share per horse, the
// stakes of the track slot.
void readStakes(Cursor& in, SystemFileContent& f)
{
    in.part("streckprocenten");
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            f.streckProcent[L][n] = in.percent();
            f.streckText[L][n] = in.text();
        }
    in.part("andelen rader per häst");
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            f.procentPerHast[L][n] = in.percent();
    in.part("banans streckprocent");
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            f.banaStreckProcent[L][n] = in.percent();
}

// Blocks 5 to 7: the payout interval, the system's name and date, the
// captions and headings.
void readHeadings(Cursor& in, SystemFileContent& f)
{
    in.part("utdelningsintervallet");
    in.skip();
    f.utdelningLagst = in.integer();
    f.utdelningHogst = in.integer();
    f.utdelningAktiv = in.keyword("Aktiv");
    in.part("systemets namn och datum");
    const std::string namn = in.text();
    f.namn = namn == "NN" ? std::string() : cutToChars(namn, 50);
    const std::string datum = in.text();
    f.datum = datum == "DD" ? std::string() : cutToChars(datum, 50);
    in.part("fönstrens rubriker");
    f.mainCaption = in.text();
    f.dataCaption = in.text();
    f.huvud = in.text();
    f.rubrik = in.text();
    f.omsattning = in.text();
}

// Block 8: the start list of legs 1 to 5.
void readStartList(Cursor& in, SystemFileContent& f)
{
    in.part("startlistan");
    for (int L = 1; L <= 5; ++L) {
        f.propRad[L] = in.text();
        for (int n = 1; n <= 15; ++n) {
            f.struken[L][n] = in.flag();
            f.namn2[L][n] = in.text();
            f.hastNamn[L][n] = in.text();
            f.kuskNamn[L][n] = in.text();
            f.oddsText[L][n] = in.text();
            f.banaStreckText[L][n] = in.text();
            f.finns[L][n] = in.flag();
        }
    }
}

// Block 9: the built system's kind and counts.
void readSystemCounts(Cursor& in, SystemFileContent& f)
{
    in.part("systemets antal rader och kuponger");
    f.systemFinns = in.keyword("Systemfinns");
    const int32_t typ = in.integer();
    if (typ != 0 && typ != 1)
        in.refuse("kupongtypen ska vara 0 eller 1");
    f.kupongTyp = static_cast<uint8_t>(typ);
    f.antalKuponger = in.ranged(0, MaxKuponger);
    f.raderInomRamen = in.integer();
    f.raderISystemet = in.integer();
    f.raderUtanTillaggsvillkor = in.integer();
    f.raderGodkanda = in.integer();
    f.antalValdaKuponger = in.ranged(0, MaxKuponger);
    f.abcNejAntal = static_cast<uint8_t>(in.ranged(0, AbcAntal));
}

// Blocks 11 to 13: the winners per group, the compositions' tables and the
// composition list as the grid showed it.
void readWinnersAndCompositions(Cursor& in, SystemFileContent& f)
{
    in.part("vinnarna per grupp");
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g) {
            f.vinnareTillaten[k][g] = in.flag();
            f.vinnareOmojlig[k][g] = in.flag();
        }
    in.part("fördelningarnas tabeller");
    for (int k = 1; k <= AbcAntal; ++k)
        f.abcNej[k] = in.flag();
    for (int k = 1; k <= AbcAntal; ++k)
        f.abcSparadeTal[k] = in.integer();
    for (int k = 1; k <= AbcAntal; ++k)
        f.abcRader[k] = in.integer();
    for (int k = 1; k <= AbcAntal; ++k)
        f.abcRaderKvar[k] = in.integer();
    for (int k = 1; k <= AbcAntal; ++k)
        f.abcListaIndex[k] = static_cast<uint8_t>(in.ranged(0, AbcAntal));
    in.part("fördelningslistan");
    f.abcListade = in.ranged(0, AbcAntal);
    for (int r = 0; r <= f.abcListade; ++r)
        for (int col = 0; col <= 2; ++col)
            f.abcLista[r][col] = in.boundedText(SystemFileMaxCellChars);
}

// Blocks 15 and 16: the ABCD conditions.
void readAbcdConditions(Cursor& in, SystemFileContent& f)
{
    in.part("ABCD-villkoren");
    // Leg 0 and group 0 hold no hit flag; [0][0][c] is a count the recount
    // reads only as "not 0".
    for (int L = 0; L <= 7; ++L)
        for (int g = 0; g <= 4; ++g)
            for (int c = 0; c <= MaxVillkor; ++c)
                f.abcdVillkorTraff[L][g][c] = (L == 0 || g == 0 || c == 0) ? in.byte() : in.flag();
    // Entry 0 of each count is unused, and its second line a placeholder.
    for (int k = 0; k <= 7; ++k)
        for (int c = 0; c <= MaxVillkor; ++c) {
            if (c == 0) {
                f.abcdVillkorForbjudet[k][0] = in.byte();
                in.skip();
            } else {
                f.abcdVillkorForbjudet[k][c] = in.flag();
                f.abcdVillkorOmojligt[k][c] = in.flag();
            }
        }
}

// Blocks 17 and 18: the reserve mode and the reserves of every leg.
void readReserves(Cursor& in, SystemFileContent& f)
{
    in.part("reserverna");
    f.reservLage = in.byte();
    for (int L = 1; L <= 7; ++L)
        f.reservNyAvd[L] = in.keyword("Ja") ? 1 : 0;
    for (int L = 1; L <= 7; ++L) {
        uint16_t plats = 0, nr = 0, ordning = 0;
        for (int p = 1; p <= 15; ++p) {
            readArrangementValue(in, plats, f.reservPlats[L][p]);
            readReserveNumber(in, nr, f.reservNr[L][p]);
            readReserveNumber(in, ordning, f.reservOrdning[L][p]);
        }
        f.fastaReserver[L][1] = static_cast<uint8_t>(in.ranged(0, 15));
        f.fastaReserver[L][2] = static_cast<uint8_t>(in.ranged(0, 15));
    }
}

// Block 21: the start-number conditions in use; a condition the file does
// not list stays cleared.
void readStartNumberConditions(Cursor& in, SystemFileContent& f)
{
    in.part("villkoren på startnummer");
    for (int k = 0; k <= 7; ++k)
        for (int c = 1; c <= MaxVillkor; ++c)
            f.startnrVillkorOmojligt[k][c] = 1;
    f.startnrVillkorAnvandAntal = in.ranged(0, MaxVillkor);
    if (f.startnrVillkorAnvandAntal <= 0)
        return;
    for (int c = 1; c <= MaxVillkor; ++c)
        f.startnrVillkorAnvand[c] = in.flag();
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (f.startnrVillkorAnvand[c] == 0)
            continue;
        for (int k = 0; k <= 7; ++k)
            f.startnrVillkorForbjudet[k][c] = in.flag();
        for (int k = 0; k <= 7; ++k)
            f.startnrVillkorOmojligt[k][c] = in.flag();
        for (int L = 0; L <= 7; ++L)
            for (int n = 0; n <= 15; ++n)
                f.startnrVillkorMarkering[L][n][c] = (L == 0 || n == 0) ? in.byte() : in.flag();
    }
}

// Block 22: the point conditions; one not in use keeps the cleared sums 0
// and 500.
void readPointConditions(Cursor& in, SystemFileContent& f)
{
    in.part("poängvillkoren");
    for (int c = 1; c <= MaxVillkor; ++c)
        f.poangVillkorSummaHogst[c] = 500;
    f.poangVillkorAktivAntal = static_cast<uint8_t>(in.ranged(0, MaxVillkor));
    for (int c = 1; c <= MaxVillkor; ++c)
        f.poangVillkorAktiv[c] = in.flag();
    uint8_t inUse[MaxVillkor + 1] = {};
    for (int c = 1; c <= MaxVillkor; ++c)
        inUse[c] = in.flag();
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (inUse[c] != 1)
            continue;
        f.poangVillkorSummaHogst[c] = in.integer();
        f.poangVillkorSummaLagst[c] = in.integer();
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                f.poangVillkorPoang[L][n][c] = static_cast<uint8_t>(in.percent());
    }
}

// Block 23: the forbidden counts and number groups of the other rules.
void readOtherRuleGroups(Cursor& in, SystemFileContent& f)
{
    in.part("de övriga reglerna för startnummer");
    for (int n = 1; n <= 15; ++n)
        for (int k = 0; k <= 7; ++k)
            f.ovrigaForbjudetAntal[n][k] = in.flag();
    for (int n = 1; n <= 15; ++n)
        for (int g = 1; g <= 20; ++g)
            f.ovrigaGruppMedlem[n][g] = in.flag();
    for (int g = 1; g <= 20; ++g) {
        f.ovrigaGruppHogst[g] = in.byte();
        f.ovrigaGruppLagst[g] = in.byte();
        f.ovrigaGruppKrav[g] = in.flag();
        f.ovrigaGruppTaBort[g] = in.flag();
    }
    f.ovrigaGruppAntal = static_cast<uint8_t>(in.ranged(0, 20));
}

// Block 24: the switches and product bounds of every condition, and the
// equal, odd and pair rules.
void readConditionSwitches(Cursor& in, SystemFileContent& f)
{
    in.part("villkorens inställningar");
    for (int c = 1; c <= MaxVillkor; ++c) {
        f.poangVillkorSummaAktiv[c] = in.flag();
        f.poangVillkorProduktAktiv[c] = in.flag();
        f.poangVillkorSummaKrav[c] = in.flag();
        f.poangVillkorProduktKrav[c] = in.flag();
        f.poangVillkorProduktLagstTal[c] = in.integer();
        f.poangVillkorProduktHogstTal[c] = in.integer();
        f.poangVillkorProduktLagstNollor[c] = productZeros(in);
        f.poangVillkorProduktHogstNollor[c] = productZeros(in);
        f.startnrVillkorAktiv[c] = in.flag();
    }
    for (int k = 1; k <= 7; ++k)
        f.ovrigaLika[k] = in.flag();
    for (int k = 0; k <= 7; ++k)
        f.ovrigaUdda[k] = in.flag();
    for (int k = 1; k <= 3; ++k)
        f.ovrigaPar[k] = in.ranged(0, 2);
}

// Block 25 of a single-row system: the grading code, the points and
// percentages per horse, and the rows.
void readSingleRows(Cursor& in, SystemFileContent& f)
{
    in.part("enkelraderna");
    f.rattningskod = in.integer();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            f.hastPoang[L][n] = static_cast<uint8_t>(in.percent());
            f.hastProcent[L][n] = static_cast<uint8_t>(in.percent());
        }
    for (int L = 1; L <= 7; ++L)
        f.avdPoangSumma[L] = in.integer();
    f.antalEnkelrader = in.ranged(0, SystemFileMaxRows);
    f.rader.resize(static_cast<std::size_t>(f.antalEnkelrader) * 7);
    uint8_t* row = f.rader.data();
    for (int32_t r = 0; r < f.antalEnkelrader; ++r, row += 7) {
        for (int L = 0; L < 5; ++L) {
            const int32_t v = in.integer();
            if (v < 1 || v > 15)
                in.refuse("startnumret ska ligga mellan 1 och 15");
            row[L] = static_cast<uint8_t>(v);
        }
        for (int L = 5; L < 7; ++L) {
            if (in.integer() != 1)
                in.refuse("avdelning 6 och 7 ska ha startnummer 1");
            row[L] = 1;
        }
    }
}

// Block 26: the three group conditions.
void readGroupConditions(Cursor& in, SystemFileContent& f)
{
    in.part("gruppvillkoren");
    for (int n = 1; n <= MaxVillkor; ++n)
        for (int g = 1; g <= 3; ++g) {
            const std::string key = "a" + std::to_string(g) + std::to_string(n);
            f.gruppvillkorMedlem[g][n] = in.line() == key ? 1 : 0;
        }
    for (int i = 0; i < 6; ++i)
        f.gruppvillkorGranser[i] = in.byte();
    for (int g = 1; g <= 3; ++g) {
        f.gruppvillkorGransText[2 * (g - 1)] = in.text();
        f.gruppvillkorGransText[2 * (g - 1) + 1] = in.text();
        f.gruppvillkorAktiv[g] = in.line() == std::to_string(g) + " aktiv" ? 1 : 0;
    }
}

// Block 27: the comments.
void readComments(Cursor& in, SystemFileContent& f)
{
    in.part("villkorens kommentarer");
    for (int c = 1; c <= MaxVillkor; ++c)
        for (std::string* k : {&f.startNumberConditionComment[c], &f.poangVillkorKommentar[c]}) {
            const std::string_view l = in.line();
            *k = l == "0" ? std::string() : cutToChars(l, 40);
        }
}

// Block 28 holds the captions again, which the load does not use, but a
// file without them, or whose last one stops short of its line end, was cut
// off and may have lost more than that. Nothing may follow it: a file with
// more lines (two systems in one, a damaged end) is not the system it seems
// to be. Empty or blank lines are no more lines, and an editor's
// end-of-file byte (Ctrl-Z) may close the file; they count against the
// file's line bound.
void readEnd(Cursor& in)
{
    in.part("fönstrens rubriker i slutet av filen");
    in.skip();
    in.skip();
    in.needLineEnd();
    in.blocksRead();
    std::string_view l;
    bool ended = false;
    while (in.tryLine(l)) {
        if (in.lineNumber() > SystemFileMaxLines)
            in.refuse("filen har fler än " + std::to_string(SystemFileMaxLines) + " rader");
        const auto text = l.find_first_not_of(" \t");
        const bool blank = text == std::string_view::npos;
        const bool endByte = !blank && l.substr(text) == "\x1A";
        if (ended || !(blank || endByte))
            in.refuse("filen fortsätter efter sista blocket");
        ended = endByte;
    }
}

// Blocks 2 to 28, in the order they stand.
void readBlocks(Cursor& in, SystemFileContent& f)
{
    readStakes(in, f);
    readHeadings(in, f);
    readStartList(in, f);
    readSystemCounts(in, f);
    // 10
    readMarks(in, f);
    readWinnersAndCompositions(in, f);
    // 14
    in.part("kupongerna");
    for (int c = 1; c <= f.antalKuponger; ++c)
        f.kupongMed[c] = in.flag();
    readAbcdConditions(in, f);
    readReserves(in, f);
    // 19
    in.part("priset");
    if (f.systemFinns)
        for (int i = 0; i < 3; ++i)
            in.skip();
    // 20
    in.part("valen av tilläggsvillkor");
    f.vlkStartnr = in.keyword("JA");
    f.vlkVinstch = in.keyword("JA");
    f.vlkOvrigt = in.keyword("JA");
    readStartNumberConditions(in, f);
    readPointConditions(in, f);
    readOtherRuleGroups(in, f);
    readConditionSwitches(in, f);
    if (f.singleRows)
        readSingleRows(in, f);
    readGroupConditions(in, f);
    readComments(in, f);
    readEnd(in);
}

// Why a file whose first line is no header of a system is no system, as
// far as its first line with anything on it shows: a system's file is text
// in the code page, or after a byte-order mark, and begins with its header.
std::string notASystemReason(platform::TextLineReader& reader, bool any, std::string_view first)
{
    if (!any)
        return "den är tom";
    const auto blank = [](std::string_view l) { return l.find_first_not_of(" \t") == std::string_view::npos; };
    std::string_view l = first;
    while (blank(l))
        if (!reader.next(l))
            return "den har bara tomma rader";
    if (l.substr(0, 4) ==
        "\x7F"
        "ELF")
        return "den är ett program (en ELF-fil), ingen text";
    // Text in UTF-16 without its byte-order mark: every other byte 0. A
    // line ends at the byte 13 or 10 of its line end, so one in big-endian
    // order ends in the 0 before it.
    const auto utf16 = [l](std::size_t zeroAt) {
        for (std::size_t i = 0; i < l.size(); ++i)
            if ((l[i] == '\0') != (i % 2 == zeroAt))
                return false;
        return l.size() >= 2;
    };
    if (utf16(1) || utf16(0))
        return "den är text i UTF-16 utan byteordningsmärke (BOM), som programmet bara läser med ett sådant märke";
    // Zero bytes alone, as a file whose room was given but whose bytes were
    // never written holds them.
    const auto zeros = [](std::string_view z) { return z.find_first_not_of('\0') == std::string_view::npos; };
    if (zeros(l)) {
        bool only = true;
        while (only && reader.next(l))
            only = zeros(l);
        if (only)
            return "den innehåller bara byte med värdet 0, ingen text";
        return "den innehåller binära data, ingen text";
    }
    if (std::any_of(l.begin(), l.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7F'; }))
        return "den innehåller binära data, ingen text";
    return std::string("dess första rad är varken \"") + SystemFileHeaderCoupons + "\" eller \"" +
           SystemFileHeaderSingleRows + "\"";
}

// A first line that is no header: the header of another version of the
// format ("V5 v8 ur"), or no system at all.
SystemFileRefusal headerRefusal(platform::TextLineReader& reader, bool any, std::string_view first)
{
    using Kind = SystemFileRefusal::Kind;
    constexpr std::string_view versionHeader = "V5 v";
    if (first.substr(0, versionHeader.size()) == versionHeader) {
        const std::string_view rest = first.substr(versionHeader.size());
        const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        if (digits > 0 && rest.substr(0, digits) != "9" && (digits == rest.size() || rest[digits] == ' '))
            return SystemFileRefusal{Kind::OtherVersion, 1, {}};
    }
    return SystemFileRefusal{Kind::NotASystem, 1, notASystemReason(reader, any, first)};
}

}  // namespace

SystemFileParse parseSystemFile(platform::TextLineReader& reader)
{
    SystemFileParse out;
    Cursor in(reader);
    std::string_view first;
    const bool any = reader.next(first);
    if (!any || (first != SystemFileHeaderSingleRows && first != SystemFileHeaderCoupons)) {
        out.refusal = headerRefusal(reader, any, first);
        return out;
    }
    auto f = std::make_unique<SystemFileContent>();
    f->singleRows = first == SystemFileHeaderSingleRows;
    try {
        readBlocks(in, *f);
    } catch (const Refused& r) {
        using Kind = SystemFileRefusal::Kind;
        out.refusal = SystemFileRefusal{r.cutOff ? Kind::CutOff : Kind::Damaged, r.line, r.fault};
        return out;
    }
    out.content = std::move(f);
    return out;
}

}  // namespace sitrel
