#pragma once
// A system state with every family of the file in use, laid straight into
// the tables (no window), and a load view that only records what the load
// hands to the windows.

#include "core/Globals.h"
#include "systemfile/FileLayout.h"
#include "systemfile/SystemFileFormat.h"
#include "systemfile/SystemFileLoad.h"
#include "support/TableMarks.h"

#include <string>
#include <vector>

namespace sitrel::test {

inline constexpr const char* Heading0 = " A  B  C  D";
inline constexpr const char* Heading1 = "  Rader";
inline constexpr const char* Heading2 = " Kvar";

// The controls of a program with nothing built: the list's heading only.
inline SystemFileControls emptyControls()
{
    SystemFileControls c;
    c.mainCaption = "Sitrel för V5 version 20,2";
    c.abcLista[0] = {Heading0, Heading1, Heading2};
    return c;
}

// Every family in use. With coupons, block 9 says "Systemfinns" and K = 4;
// with single rows the header is "V5 v9 mr" and N = 3.
inline SystemFileControls richSystem(bool coupons, bool singleRows, FileShape& shape)
{
    freshTables();
    abcdCondition(1, 2, {1, 2}, {0});
    markedSystem({{{}, {0, 2, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 0, 1}, {0, 2, 0, 0, 0}, {0, 1, 1, 0, 0}}});
    VinnareTillaten[3][2] = 0;
    AbcNej[5] = 1;
    AbcNejAntal = 1;
    AbcSparadeTal[7] = 12;
    // The recount of the families above, so the counts agree with them.
    RaknaGruppRadVikt();
    RaknaVinnareOK();
    RaknaInteNejOchHastar();
    RaknaAbcdVillkorOchRader();

    // Each condition marks a single start number in leg 1: condition 3 marks number 1, condition 7
    // number 2. One marked leg can give 0 or 1 hits, so 2 to 7 are set as impossible, and with 0
    // forbidden only exactly one hit is left.
    for (int c : {3, 7}) {
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorMarkering[1][c == 3 ? 1 : 2][c] = 1;
        StartnrVillkorForbjudet[0][c] = 1;
        for (int k = 2; k <= 7; ++k)
            StartnrVillkorOmojligt[k][c] = 1;
        StartnrVillkorOmojligt[0][c] = StartnrVillkorOmojligt[1][c] = 0;
    }
    // Used and active are counted apart, and both counts come to 2 from different sets: 3 and 7
    // are used, 3 and 50 are active. The recounts above do not cover these hand-set values, so
    // keep the counts in step when a condition is added.
    StartnrVillkorAnvandAntal = 2;
    StartnrVillkorAktiv[3] = 1;
    StartnrVillkorAktiv[50] = 1;  // active, marks nothing: not used
    StartnrVillkorAktivAntal = 2;
    PoangVillkorPoang[1][1][2] = 50;
    PoangVillkorPoang[2][3][2] = 100;
    // With 50 and 100 points given out, a row can sum to 0, 50, 100 or 150, and of these only 0
    // lies outside 40 to 300.
    PoangVillkorSummaAktiv[2] = 1;
    PoangVillkorSummaLagst[2] = 40;
    PoangVillkorSummaHogst[2] = 300;
    PoangVillkorAktiv[2] = 1;
    PoangVillkorProduktAktiv[9] = 1;  // no points, product test on: in use
    PoangVillkorProduktHogstTal[9] = 25;
    PoangVillkorProduktHogstNollor[9] = 6;
    PoangVillkorAktiv[9] = 1;
    PoangVillkorAktivAntal = 2;
    OvrigaForbjudetAntal[3][2] = 1;
    OvrigaGruppMedlem[4][1] = 1;
    OvrigaGruppKrav[1] = 1;
    OvrigaGruppHogst[1] = 3;
    OvrigaGruppAntal = 1;
    OvrigaLika[2] = 1;
    OvrigaUdda[3] = 1;
    OvrigaPar[2] = 2;
    GruppvillkorMedlem[1][3] = 1;
    GruppvillkorValbar[1][3] = 1;
    GruppvillkorMedlem[2][7] = 1;  // ticked, disabled: a "b" key
    GruppvillkorValbar[2][7] = 0;
    // Each limit is held twice, as a number here and as text below; change both together.
    GruppvillkorGranser[0] = 1;
    GruppvillkorGranser[1] = 2;
    GruppvillkorGransText[0] = "1";
    GruppvillkorGransText[1] = "2";
    GruppvillkorAktiv[1] = 1;
    StartnrVillkorKommentar[3] = "Favoriter";
    PoangVillkorKommentar[2] = "Poäng";
    UtdelningLagst = 500;
    UtdelningHogst = 900000;

    HastNamn[1][1] = "Järvsöfaks";
    KuskNamn[1][1] = "Kusk Ett";
    OddsText[1][1] = "2,35";
    StreckText[1][1] = "35";
    StreckProcent[1][1] = 35;
    StreckProcent[2][4] = 100;
    ProcentPerHast[1][1] = 42;
    // Slot 11 is the one AktuellBana points to when no teletext track is selected.
    BanaData[11].StreckProcent[1][1] = 35;
    BanaData[11].Namn2[1][1] = "JÄRVSÖFAKS";
    BanaData[11].Huvud = "Solvalla";
    BanaData[11].Omsattning = "Omsättning 1 000 000 kr";
    StartlistaRubrik = "V5 Solvalla";
    PropRader[1][1] = "Lopp 1";
    StartStruken[1][2] = 1;
    for (int n = 1; n <= 3; ++n)
        HastFinns[1][n] = 1;
    SystemNamn = "Mitt system";
    SystemDatum = "2024-05-04";
    ReservLage = ReservLageKod::FastaReserver;
    // Place 1 gets 15, place 8 gets 8 and place 15 gets 1, so each start number stands exactly
    // once in the order.
    for (int p = 1; p <= 15; ++p)
        ReservOrdning[1][p] = static_cast<uint8_t>(16 - p);
    FastaReserver[1][1] = 4;
    FastaReserver[1][2] = 5;
    ReservNyAvd[2] = 1;

    SystemFileControls c = emptyControls();
    c.mainCaption = "Sitrel för V5 version 20,2          2024-05-04          https://sitrel.example";
    c.dataCaption = "Startlistor, insatsfördelning och odds";
    c.utdelningAktiv = true;
    c.vlkStartnr = true;
    c.vlkVinstch = true;
    c.abcLista[1] = {" 5  0  0  0", "        2", " 100 %"};
    c.abcLista[2] = {" 4  1  0  0", "       12", "  Nej "};

    // Clears whatever the caller's shape held, so one variable can serve several calls; K and N
    // keep their defaults unless a branch below sets them.
    shape = FileShape{};
    shape.m = 2;
    shape.u = 2;
    shape.p = 2;
    if (coupons) {
        KupongsystemFinns = 1;
        AntalKuponger = 4;
        // Coupon 2 is left out of the four, which gives the 3 chosen ones counted below. In the
        // price texts the third is the sum of the first two, 10 + 8 = 18.
        KupongMed[1] = 1;
        KupongMed[2] = 0;
        KupongMed[3] = 1;
        KupongMed[4] = 1;
        AntalValdaKuponger = 3;
        c.pris = {"10", "8", "18"};
        shape.K = 4;
        shape.couponSystem = true;
    }
    if (singleRows) {
        EnkelraderFinns = 1;
        Rattningskod = 4711;
        HastPoang[1][1] = 60;
        HastProcent[1][1] = 55;
        AvdPoangSumma[1] = 60;
        AntalEnkelrader = 3;
        // Column 0 is filler so that L can run from 1. The copy turns the table round: the third
        // row's 15 in leg 1 lands in RadTabell[1][3]. Legs 6 and 7 hold start number 1 in all
        // three rows.
        const int rows[3][8] = {{0, 1, 2, 3, 4, 5, 1, 1}, {0, 2, 2, 2, 2, 2, 1, 1}, {0, 15, 1, 4, 1, 1, 1, 1}};
        for (int r = 1; r <= 3; ++r)
            for (int L = 1; L <= 7; ++L)
                RadTabell[L][r] = rows[r - 1][L];
        shape.singleRows = true;
        shape.N = 3;
    }
    return c;
}

// A load view that records what the load hands to the windows and does
// nothing else; a coupon rebuild is left out.
class RecordingView : public SystemFileLoadView {
public:
    SystemFileControls shown = emptyControls();
    std::vector<std::string> calls;
    std::vector<std::string> messages;

    void resetShown() override { calls.push_back("reset"); }
    void headerTaken(bool) override { calls.push_back("header"); }
    void VisaOreduceratProcent() override { calls.push_back("VisaOreduceratProcent"); }
    void payoutIntervalRead(bool aktiv) override { shown.utdelningAktiv = aktiv; }
    void nameAndDateRead() override {}
    void captionsRead(const std::string& m, const std::string& d) override
    {
        shown.mainCaption = m;
        shown.dataCaption = d;
    }
    void summaryRead() override {}
    void marksRead() override {}
    void compositionListRead(const SystemFileContent& f) override
    {
        // Row 0, the heading, is copied too. Rows past abcListade are emptied, so a shorter list
        // leaves nothing behind from a longer one.
        for (int r = 0; r <= AbcAntal; ++r)
            shown.abcLista[r] = r <= f.abcListade ? f.abcLista[r] : std::array<std::string, 3>{};
    }
    void abcdConditionsRead() override {}
    // The flags of a built system fall here, and again in pointEditorFilled. A load that is to end
    // with a built system must set them after both calls.
    void switchesRead(bool a, bool b, bool c) override
    {
        shown.vlkStartnr = a;
        shown.vlkVinstch = b;
        shown.vlkOvrigt = c;
        // As the real switches do: a change drops the built system.
        KupongsystemFinns = EnkelraderFinns = SystemSparat = 0;
        RaderISystemet = 0;
    }
    void singleRowsRead(bool) override {}
    void groupConditionsRead() override {}
    void recounted() override { calls.push_back("recounted"); }
    void conditionCountsShown() override {}
    void pointEditorFilled() override { KupongsystemFinns = EnkelraderFinns = SystemSparat = 0; }
    void pointEditorHeadingShown() override {}
    void message(const std::string& text) override { messages.push_back(text); }
    void VisaReservOrdning() override { calls.push_back("VisaReservOrdning"); }
    void countLabelsSet() override {}
    void rebuildCoupons(uint8_t) override { calls.push_back("rebuild"); }
    void keptCouponsShown() override {}
    void startListOrdered() override { calls.push_back("ordered"); }
};

inline SystemFileParse parseBytes(const std::string& bytes)
{
    // Reading from memory lets a test pass bytes that no save would write, such as an empty text
    // or a line cut short.
    auto reader = platform::TextLineReader::fromBytes(bytes);
    return parseSystemFile(reader);
}

inline SystemFileParse parseLines(const std::vector<std::string>& lines) { return parseBytes(joinLines(lines)); }

}  // namespace sitrel::test
