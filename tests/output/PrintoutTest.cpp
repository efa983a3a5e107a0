// The system printout on recording canvases of A4 at 600 and 1200 dpi: the
// page measures, the refusals, copies, and where the sections stand.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "output/Printout.h"
#include "support/RecordingPrinter.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using platform::CanvasTarget;
using platform::RecordingCanvas;

namespace {

RecordingCanvas a4Fine() { return RecordingCanvas(9921, 14032, 210, 297, 1200); }

UtskriftVal tenPoint(int marginMm = 10)
{
    UtskriftVal v;
    v.font.name = "Arial";
    v.fontPoints = 10;
    v.teckenstorlek = 10;
    v.tmarginal = v.bmarginal = v.vmarginal = v.hmarginal = marginMm;
    return v;
}

std::vector<std::string> notices;
UtskriftUtfall print(RecordingCanvas& rec, const UtskriftVal& v, const UtskriftData& d = {})
{
    CanvasTarget t(rec);
    return printSystem(t, v, d, [](const std::string& s) { notices.push_back(s); });
}

const RecordingCanvas::Text* findStarting(const RecordingCanvas& rec, const QString& start)
{
    for (const auto& t : rec.texts)
        if (t.text.startsWith(start))
            return &t;
    return nullptr;
}

class Printout : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        notices.clear();
    }
};

}  // namespace

TEST_F(Printout, PageMeasuresOfTenPointsOnA4)
{
    RecordingCanvas rec = a4();
    CanvasTarget t(rec);
    UtskriftVal v = tenPoint();
    Sidmatt m = sidmatt(t, v);
    EXPECT_NEAR(m.pyv, 23.623, 0.001);
    EXPECT_NEAR(m.h, 93.004, 0.001);
    EXPECT_NEAR(m.e, 15.501, 0.001);
    EXPECT_EQ(m.s, 109);
    EXPECT_EQ(m.T, 236);
    EXPECT_EQ(m.B, 236);
    EXPECT_EQ(m.Lm, 236);
    EXPECT_EQ(m.N, 60);

    v.avstand = Radavstand::Liten;
    m = sidmatt(t, v);
    EXPECT_EQ(m.s, static_cast<int>(std::nearbyint(m.h)));
    v.avstand = Radavstand::ExtraStor;
    m = sidmatt(t, v);
    EXPECT_EQ(m.s, static_cast<int>(std::nearbyint(m.h * (1 + 1 / 1.4))));

    // Twice the resolution, twice the pixels per millimetre.
    RecordingCanvas fine = a4Fine();
    CanvasTarget tf(fine);
    const Sidmatt mf = sidmatt(tf, tenPoint());
    EXPECT_EQ(mf.s, 217);
    EXPECT_EQ(mf.T, 472);
    EXPECT_EQ(mf.N, 60);
}

TEST_F(Printout, SeventeenLinesAreRefusedEighteenPrinted)
{
    RecordingCanvas rec = a4();
    UtskriftVal v = tenPoint();
    v.tmarginal = v.bmarginal = 108;  // 17 lines
    {
        CanvasTarget t(rec);
        ASSERT_EQ(sidmatt(t, v).N, 17);
    }
    EXPECT_EQ(print(rec, v), UtskriftUtfall::ForLitenYta);
    EXPECT_TRUE(rec.jobs.empty());
    EXPECT_STREQ(TextForLitenSkrivyta, "För liten skrivyta. Ändra tecken/marg./pappersstorl");

    v.tmarginal = v.bmarginal = 106;  // 18 lines
    {
        CanvasTarget t(rec);
        ASSERT_EQ(sidmatt(t, v).N, 18);
    }
    EXPECT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    ASSERT_EQ(rec.jobs.size(), 1u);
    EXPECT_TRUE(rec.jobs[0].ended);
}

TEST_F(Printout, CopiesAreSeparateJobsAndNoneIsNothing)
{
    RecordingCanvas rec = a4();
    UtskriftVal v = tenPoint();
    v.kopior = 3;
    EXPECT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    ASSERT_EQ(rec.jobs.size(), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(rec.pageTexts(j, 1), rec.pageTexts(0, 1));

    RecordingCanvas none = a4();
    v.kopior = 0;
    EXPECT_EQ(print(none, v), UtskriftUtfall::IngaKopior);
    EXPECT_TRUE(none.jobs.empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(Printout, AWrongRangeIsRefusedOnlyWithCouponsTicked)
{
    setHorseCoupons({{{1}, {2}, {3}, {4}, {5}}});
    UtskriftVal v = tenPoint();
    v.valda = true;
    v.from = 5;
    v.to = 3;
    RecordingCanvas rec = a4();
    EXPECT_EQ(print(rec, v), UtskriftUtfall::FelKupongnummer);
    EXPECT_TRUE(rec.jobs.empty());
    v.avskrifter = false;
    EXPECT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    EXPECT_EQ(rec.jobs.size(), 1u);
}

TEST_F(Printout, HeaderLinesStandAtTheirLines)
{
    markExampleSystem();
    setGroupCoupons({{1, 1, 1, 1, 1}});
    RaderISystemet = 12;
    RaderOreducerat = 12;
    RaderInomRamen = 12;
    SystemNamn = "Lördag";
    SystemDatum = "DD";
    UtskriftData d;
    d.prisrader = "12";
    d.prisavg = "2";
    d.pristot = "14";
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, tenPoint(), d), UtskriftUtfall::Utskriven);
    EXPECT_TRUE(SystemDatum.empty());  // "DD" is cleared for good

    const auto* title = drawnText(rec, QStringLiteral("Lördag"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 236);
    EXPECT_EQ(title->y, 236);
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.height, static_cast<int>(std::nearbyint(1.3 * 93.004)));

    const struct {
        const char* text;
        double lines;
    } lines[] = {
        {"Storlek: 12 rader, 1 kuponger.", 1.5},
        {"Insats: 12 kr + avg. 2 kr = 14 kr.", 2.5},
        {"Inom ramen: 12 rader.", 3.7},
        {"Utvalda: 12 rader.", 4.7},
    };
    for (const auto& l : lines) {
        const auto* t = drawnText(rec, platform::qs(l.text));
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_EQ(t->x, 236);
        EXPECT_EQ(t->y, static_cast<int>(std::nearbyint(236 + l.lines * 109))) << l.text;
        EXPECT_FALSE(t->font.bold);
    }
    // Ranking below the header, the grid's rows from line 9, the winners beside.
    const auto* ranking = drawnText(rec, QStringLiteral("Ranking"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->y, 236 + static_cast<int>(std::nearbyint(5.5 * 109)) + 109);
    const auto* avd1 = drawnText(rec, QStringLiteral(" Avd 1"));
    ASSERT_NE(avd1, nullptr);
    EXPECT_EQ(avd1->y, 236 + 9 * 109);
    const auto* cell = drawnText(rec, QStringLiteral(" 1 4 12"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->y, avd1->y);
    const auto* vinnare = drawnText(rec, QStringLiteral("Vinnare"));
    ASSERT_NE(vinnare, nullptr);
    EXPECT_EQ(vinnare->y, 236 + static_cast<int>(std::nearbyint(6.5 * 109)));
    EXPECT_GT(vinnare->x, cell->x);
    // A group-coupon system prints no start-number, point or other sections.
    EXPECT_EQ(findStarting(rec, QStringLiteral("Villkor på startnr")), nullptr);
    EXPECT_EQ(findStarting(rec, QStringLiteral("Övriga villkor")), nullptr);
    // The coupon with its size line.
    EXPECT_NE(drawnText(rec, QStringLiteral("Kupong 1")), nullptr);
    EXPECT_NE(drawnText(rec, QStringLiteral("3x1x2x1x2 = 12 r")), nullptr);
}

TEST_F(Printout, WithoutASystemOnlyTitleAndFrameLine)
{
    RecordingCanvas rec = a4();
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.chanser = v.egenText = false;
    v.startnr = v.poeng = v.ovrigt = false;
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    EXPECT_EQ(rec.pageTexts(0, 1), (QStringList{QStringLiteral("Sitrel V5"), QStringLiteral("Inom ramen: 0 rader.")}));
}

TEST_F(Printout, SingleRowsLaidOutInColumns)
{
    std::vector<std::vector<int>> rows(23, std::vector<int>{1, 2, 3, 4, 5});
    rows[0] = {3, 5, 1, 7, 2};
    setSingleRows(rows);
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.chanser = v.egenText = v.procenten = v.startnr = false;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    const auto* first = drawnText(rec, QStringLiteral(" 3,5,1,7,2"));
    ASSERT_NE(first, nullptr);
    const auto* number = drawnText(rec, QStringLiteral("1."));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->font.bold);
    EXPECT_FALSE(first->font.bold);
    EXPECT_EQ(number->y, first->y);
    std::set<int> ys;
    int count = 0;
    for (const auto& t : rec.texts)
        if (t.text.startsWith(QLatin1Char(' ')) && t.text.contains(QLatin1Char(','))) {
            ys.insert(t.y);
            ++count;
        }
    EXPECT_EQ(count, 23);
    // Columns of the widest row on the printable width.
    CanvasTarget t(rec);
    t.setFont({"Arial", t.pointsToDevicePixels(10)});
    const int c = (4961 - 2 * 236) / t.textWidth("99999. 9,10,11,12,13,14,15   ");
    EXPECT_EQ(static_cast<int>(ys.size()), (23 + c - 1) / c);
}

TEST_F(Printout, CouponReservesByMode)
{
    markLeg(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    markLeg(2, 1, {14});
    for (int L = 3; L <= 5; ++L)
        markLeg(L, 1, {1});
    setHorseCoupons({{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {14}, {1}, {1}, {1}}});
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[L][k] = static_cast<uint8_t>(k);
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.chanser = v.egenText = v.startnr = v.poeng = v.ovrigt = false;
    const struct {
        TReservLage mode;
        const char* leg1;
        const char* leg2;
    } cases[] = {{2, "15", "1 2"}, {4, "15, 14", "15, 14"}};
    for (const auto& c : cases) {
        ReservLage = c.mode;
        RecordingCanvas rec = a4();
        ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
        const auto* reserv = drawnText(rec, QStringLiteral("Reserv"));
        ASSERT_NE(reserv, nullptr);
        EXPECT_EQ(reserv->font.height, static_cast<int>(std::nearbyint(0.9 * 93.004)));
        EXPECT_NE(drawnText(rec, platform::qs(c.leg1)), nullptr) << int(c.mode);
        EXPECT_NE(drawnText(rec, platform::qs(c.leg2)), nullptr) << int(c.mode);
    }
    ReservLage = 3;
    FastaReserver[1][1] = 0;
    FastaReserver[1][2] = 5;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    EXPECT_NE(drawnText(rec, QStringLiteral("0 5")), nullptr);
    ReservLage = 1;
    RecordingCanvas none = a4();
    ASSERT_EQ(print(none, v), UtskriftUtfall::Utskriven);
    EXPECT_EQ(drawnText(none, QStringLiteral("Reserv")), nullptr);
}

TEST_F(Printout, WinChancesWithoutACompositionPrintTheTitleOnly)
{
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.egenText = false;
    UtskriftData d;
    d.abclista = {{" 5  0  0  0", "  Nej "}, {" 4  1  0  0", "   0 %"}, {" 3  2  0  0", ""}};
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v, d), UtskriftUtfall::Utskriven);
    EXPECT_NE(drawnText(rec, QStringLiteral("Vinstchanser utan ev. tilläggsvillkor och reduc.")), nullptr);
    EXPECT_EQ(drawnText(rec, QStringLiteral("5 rätt")), nullptr);

    d.abclista.push_back({" 2  3  0  0", "  40 %"});
    RecordingCanvas one = a4();
    ASSERT_EQ(print(one, v, d), UtskriftUtfall::Utskriven);
    EXPECT_NE(drawnText(one, QStringLiteral("5 rätt")), nullptr);
    EXPECT_NE(drawnText(one, QStringLiteral(" 40 %")), nullptr);
}

TEST_F(Printout, RankingReachingTheBottomEndsTheCopyWithTheBox)
{
    for (int L = 1; L <= 5; ++L)
        markLeg(L, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    UtskriftVal v = tenPoint(0);
    v.tmarginal = v.bmarginal = 106;  // 18 lines
    v.kopior = 2;
    // A page just wide enough for the widest fixed line: every A cell splits
    // over two lines, so the grid reaches line 18.
    int w0 = 0;
    {
        RecordingCanvas probe = a4();
        CanvasTarget t(probe);
        t.setFont({"Arial", t.pointsToDevicePixels(10)});
        w0 = t.textWidth("   Avd 1:   1 2 3 4 5 6 7 8 9 10 11 12 13 14 15   ");
    }
    RecordingCanvas rec(w0 + 10, 7016, 100, 297, 600);
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    EXPECT_EQ(notices, std::vector<std::string>(2, TextForLitenSkrivyta));
    EXPECT_EQ(rec.jobs.size(), 2u);
    EXPECT_NE(drawnText(rec, QStringLiteral("För lite plats")), nullptr);
    EXPECT_EQ(drawnText(rec, QStringLiteral("Vinnare")), nullptr);
}

TEST_F(Printout, OwnTextRunsOverPages)
{
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.chanser = false;
    UtskriftData d;
    for (int i = 1; i <= 200; ++i)
        d.egenText.push_back("Rad " + std::to_string(i));
    d.egenFont.name = "Arial";
    d.egenPoints = 10;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v, d), UtskriftUtfall::Utskriven);
    const int K = static_cast<int>(std::nearbyint(10 * 7016.0 / 297 / 2.54));
    const int perPage = static_cast<int>(std::nearbyint((7016.0 - 236 - 236) / K));
    const auto* first = drawnText(rec, QStringLiteral("Rad 1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->page, 2);  // 200 lines do not fit below the header
    EXPECT_EQ(first->y, 236);
    const auto* next = drawnText(rec, platform::qs("Rad " + std::to_string(perPage + 1)));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 3);
    EXPECT_EQ(next->y, 236);
}

namespace {

// Where a text must stand: the first copy, its page, its top-left corner and
// whether it is bold. The failure names every place the text was drawn.
::testing::AssertionResult drawnAt(const RecordingCanvas& rec, const std::string& utf8, int page, int x, int y,
                                   bool bold = false)
{
    const QString text = platform::qs(utf8);
    std::string seen;
    for (const auto& t : rec.texts) {
        if (t.text != text || t.job != 0)
            continue;
        if (t.page == page && t.x == x && t.y == y && t.font.bold == bold)
            return ::testing::AssertionSuccess();
        seen += " [page " + std::to_string(t.page) + " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")" +
                (t.font.bold ? " bold" : "") + "]";
    }
    return ::testing::AssertionFailure() << '"' << utf8 << "\" expected on page " << page << " at (" << x << ", " << y
                                         << ")" << (bold ? " bold" : "")
                                         << "; drawn:" << (seen.empty() ? " nowhere" : seen);
}

// The measures the sections are laid out with, from a canvas of the same page.
struct Measures {
    RecordingCanvas probe;
    CanvasTarget t;
    Sidmatt m;
    int U;
    Measures(const RecordingCanvas& page, const UtskriftVal& v)
        : probe(page.pageWidth(), page.pageHeight(), page.pageWidthMm(), page.pageHeightMm(), page.dpi()),
          t(probe),
          m(sidmatt(t, v)),
          U(0)
    {
        t.setFont({"Arial", t.pointsToDevicePixels(v.fontPoints)});
        U = w(" ");
    }
    int w(const std::string& s) const { return t.textWidth(s); }
    int at(int base, double lines) const { return static_cast<int>(std::nearbyint(base + lines * m.s)); }
    // The left edge of a text centred between x1 and x2.
    int centred(int x1, int x2, const std::string& s) const
    {
        return x1 + static_cast<int>(std::nearbyint((x2 - x1 - w(s)) / 2.0));
    }
    int widestLetter() const { return std::max({w("A"), w("B"), w("C"), w("D")}); }
};

const std::string Kommentar40 = "Åke Öberg: ärlig kommentar, längsta möj.";

// A horse-coupon system with every condition family set, a few conditions
// each: ABCD conditions 1 and 4, start-number conditions 2 and 5 with group
// conditions 1 (members 2 and 5), 2 (members 1 to 100) and 3 (none), point
// conditions 3 (sum, the longest comment) and 7 (sum and product, Ta bort),
// and other rules of every kind.
void everyFamilySystem()
{
    markExampleSystem();
    setHorseCoupons({{{1, 4, 12}, {2}, {3, 5}, {7}, {1, 2}}});

    // Every count possible but count 5 of D; A's stored count 4 (two of the
    // five legs) and B's count 3 not allowed.
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g)
            VinnareOmojlig[k][g] = 0;
    VinnareOmojlig[5][4] = 1;
    VinnareTillaten[4][1] = 0;
    VinnareTillaten[3][2] = 0;

    AbcdVillkorAntal = 2;
    AbcdVillkorTraff[1][1][1] = AbcdVillkorTraff[2][2][1] = 1;                              // A in leg 1, B in leg 2
    AbcdVillkorTraff[3][3][4] = AbcdVillkorTraff[4][1][4] = AbcdVillkorTraff[5][4][4] = 1;  // C, A, D
    for (int k = 0; k <= 7; ++k) {
        AbcdVillkorOmojligt[k][1] = k > 2;
        AbcdVillkorOmojligt[k][4] = k > 3;
    }
    AbcdVillkorForbjudet[0][1] = 1;
    AbcdVillkorForbjudet[3][4] = 1;

    StartnrVillkorAktivAntal = 2;
    for (int c : {2, 5}) {
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        for (int k = 0; k <= 7; ++k)
            StartnrVillkorOmojligt[k][c] = k > 2;
    }
    for (auto [L, n] : {std::pair{1, 1}, {1, 4}, {3, 5}})
        StartnrVillkorMarkering[L][n][2] = 1;
    for (auto [L, n] : {std::pair{2, 2}, {2, 10}, {2, 15}, {5, 1}, {5, 2}})
        StartnrVillkorMarkering[L][n][5] = 1;
    StartnrVillkorForbjudet[0][2] = 1;
    StartnrVillkorForbjudet[2][5] = 1;
    StartnrVillkorKommentar[2] = Kommentar40;

    for (int g = 1; g <= 3; ++g)
        GruppvillkorAktiv[g] = 1;
    GruppvillkorMedlem[1][2] = GruppvillkorMedlem[1][5] = 1;
    for (int k = 1; k <= MaxVillkor; ++k)
        GruppvillkorMedlem[2][k] = 1;
    const uint8_t granser[6] = {1, 100, 3, 7, 0, 100};
    std::copy(granser, granser + 6, GruppvillkorGranser);

    PoangVillkorAktivAntal = 2;
    PoangVillkorAktiv[3] = PoangVillkorAktiv[7] = 1;
    PoangVillkorSummaAktiv[3] = 1;  // Krav 0..500 as at start-up
    PoangVillkorKommentar[3] = Kommentar40;
    PoangVillkorPoang[1][1][3] = 10;
    PoangVillkorPoang[1][4][3] = 100;
    PoangVillkorPoang[1][12][3] = 55;
    PoangVillkorPoang[3][5][3] = 20;
    PoangVillkorPoang[4][8][3] = 30;  // start number 8 is not marked in leg 4
    PoangVillkorSummaAktiv[7] = PoangVillkorProduktAktiv[7] = 1;
    PoangVillkorSummaKrav[7] = PoangVillkorProduktKrav[7] = 0;
    PoangVillkorSummaLagst[7] = 10;
    PoangVillkorSummaHogst[7] = 20;
    PoangVillkorProduktLagstTal[7] = 5;
    PoangVillkorProduktLagstNollor[7] = 3;
    PoangVillkorPoang[2][2][7] = 9;

    OvrigaForbjudetAntal[3][0] = OvrigaForbjudetAntal[3][2] = 1;
    OvrigaForbjudetAntal[12][1] = OvrigaForbjudetAntal[12][5] = 1;
    for (int n : {1, 2, 3})
        OvrigaGruppMedlem[n][2] = 1;
    OvrigaGruppKrav[2] = 1;
    OvrigaGruppLagst[2] = 1;
    OvrigaGruppHogst[2] = 2;
    OvrigaGruppMedlem[10][5] = OvrigaGruppMedlem[15][5] = 1;
    OvrigaGruppTaBort[5] = 1;
    OvrigaGruppLagst[5] = 0;
    OvrigaGruppHogst[5] = 1;
    OvrigaLika[2] = OvrigaLika[4] = 1;
    OvrigaUdda[0] = OvrigaUdda[5] = 1;
    OvrigaPar[1] = 1;
    OvrigaPar[3] = 2;
}

}  // namespace

TEST_F(Printout, ConditionSectionsOfEveryFamily)
{
    everyFamilySystem();
    UtskriftVal v = tenPoint();
    v.chanser = v.procenten = v.avskrifter = v.egenText = false;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    const Measures k(rec, v);
    const Sidmatt& m = k.m;
    const int s = m.s, T = m.T, Lm = m.Lm, U = k.U;
    const int pageW = rec.pageWidth(), bottom = rec.pageHeight() - m.B;

    // The ranking grid (group A only) and the winners box beside it.
    const int xA = Lm + k.w("   Avd 5:  "), X3 = k.w("   ");
    const int xE = xA + k.w(" 1 4 12") + X3 + 2 * (k.w(" A") + X3) + k.w(" A") + U;
    const int xV = xE + U + k.w("AAAA"), yV = T + static_cast<int>(std::nearbyint(6.5 * s));
    ASSERT_TRUE(drawnAt(rec, "Vinnare", 1, xV, yV, true));
    const int wl = k.widestLetter();
    {
        const int c0 = xV + U, cw = X3 + wl;
        const char* letters[] = {"A", "B", "C", "D"};
        const std::vector<int> hidden[] = {{2}, {3}, {}, {5}};  // per group, the digits not shown
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(std::string("winners of ") + letters[g]);
            EXPECT_TRUE(
                drawnAt(rec, letters[g], 1, k.centred(c0 + g * cw, c0 + (g + 1) * cw, letters[g]), k.at(yV, 1.5)));
            for (int n = 0; n <= 5; ++n) {
                const std::string d = std::to_string(n);
                EXPECT_EQ(static_cast<bool>(drawnAt(rec, d, 1, k.centred(c0 + g * cw, c0 + (g + 1) * cw, d),
                                                    k.at(yV, 2.5 + (5 - n)))),
                          std::count(hidden[g].begin(), hidden[g].end(), n) == 0)
                    << "digit " << n;
            }
        }
    }
    int o = std::max(T + 14 * s, yV + static_cast<int>(std::nearbyint(8.5 * s)));

    // ABCD conditions: two boxes beside the winners box, the label column
    // with the first only.
    {
        const int cw = k.w("  ") + wl, bw5 = 5 * cw;
        int x = xV + 2 * U + 4 * wl + 4 * X3 + k.w("AAAA");
        const int y = yV;
        ASSERT_GE((pageW - m.R - (x + U + k.w(" Avd 5  "))) / bw5, 2) << "both boxes fit beside the winners";
        EXPECT_TRUE(drawnAt(rec, "Villkor på ABCD, 2 st", 1, x, y, true));
        const struct {
            int c;
            std::vector<std::pair<int, const char*>> ticks;  // leg, letter
            std::vector<int> counts;
        } boxes[] = {{1, {{1, "A"}, {2, "B"}}, {1, 2}}, {4, {{3, "C"}, {4, "A"}, {5, "D"}}, {0, 1, 2}}};
        for (const auto& b : boxes) {
            SCOPED_TRACE("ABCD condition " + std::to_string(b.c));
            const int M = x + U, N0 = M + k.w(" Avd 5  "), E = N0 + bw5, N4 = N0 + 4 * cw;
            if (b.c == 1) {
                for (int L = 1; L <= 5; ++L)
                    EXPECT_TRUE(drawnAt(rec, "Avd " + std::to_string(L), 1,
                                        k.centred(M, N0, "Avd " + std::to_string(L)), k.at(y, L + 1.5)));
            }
            EXPECT_TRUE(drawnAt(rec, std::to_string(b.c), 1, k.centred(N0, E, std::to_string(b.c)), k.at(y, 1.5)));
            for (const auto& [L, letter] : b.ticks) {
                const int g = letter[0] - 'A';
                EXPECT_TRUE(
                    drawnAt(rec, letter, 1, k.centred(N0 + g * cw, N0 + (g + 1) * cw, letter), k.at(y, L + 1.5)));
            }
            for (int c = 0; c <= 5; ++c) {
                const bool shown = std::count(b.counts.begin(), b.counts.end(), c) > 0;
                EXPECT_EQ(static_cast<bool>(drawnAt(rec, std::to_string(c), 1, k.centred(N4, E, std::to_string(c)),
                                                    k.at(y, 7.5 - c))),
                          shown)
                    << "count " << c;
            }
            x += bw5;
        }
        o = std::max(o, y + static_cast<int>(std::nearbyint(8.5 * s)) - m.W);
    }

    // Start-number conditions 2 and 5 in boxes side by side, the label
    // column once, each box as wide as its widest leg text.
    {
        int y = o + s;
        EXPECT_TRUE(drawnAt(rec, "Villkor på startnr, 2 st aktiva", 1, Lm, y, true));
        y += static_cast<int>(std::nearbyint(1.5 * s));
        const int M = Lm + U;
        int x = M + k.w("  Avd 5  ");
        for (int L = 1; L <= 5; ++L)
            EXPECT_TRUE(drawnAt(rec, " Avd " + std::to_string(L), 1, M + U, k.at(y, L)));
        const struct {
            int c;
            std::array<std::string, 6> legs;
            std::vector<int> counts;
        } boxes[] = {{2, {"", " 1  4  ", " ", " 5  ", " ", " "}, {1, 2}},
                     {5, {"", " ", " 2  10  15  ", " ", " ", " 1  2  "}, {0, 1}}};
        for (const auto& b : boxes) {
            SCOPED_TRACE("start-number condition " + std::to_string(b.c));
            int sw = 0;
            for (int L = 1; L <= 5; ++L)
                sw = std::max(sw, k.w(b.legs[L]));
            sw += k.w("  ");
            const int bw = k.w(" 5 ") + sw;
            EXPECT_TRUE(drawnAt(rec, std::to_string(b.c), 1, k.centred(x, x + bw, std::to_string(b.c)), y));
            for (int L = 1; L <= 5; ++L)
                EXPECT_TRUE(drawnAt(rec, b.legs[L], 1, x + U, k.at(y, L))) << "leg " << L;
            for (int c = 0; c <= 5; ++c)
                EXPECT_EQ(static_cast<bool>(drawnAt(rec, std::to_string(c), 1, x + sw + U, k.at(y, 6 - c))),
                          std::count(b.counts.begin(), b.counts.end(), c) > 0)
                    << "count " << c;
            x += bw;
        }
        o = static_cast<int>(std::nearbyint(9 * s + y - m.W));
    }

    // Group conditions: members listed, the line broken before it would pass
    // the right margin; the highest bound no more than the members.
    {
        int y = o + s;
        EXPECT_TRUE(drawnAt(rec, "Gruppvillkor 1", 1, Lm, y, true));
        EXPECT_TRUE(drawnAt(rec, "Startnrvillkor: 2, 5", 1, Lm, y + s));
        EXPECT_TRUE(drawnAt(rec, "Krav: 1-2 av 2", 1, Lm, y + 2 * s));
        y += 4 * s;
        EXPECT_TRUE(drawnAt(rec, "Gruppvillkor 2", 1, Lm, y, true));
        y += s;
        std::string line = "Startnrvillkor: ";
        int lines = 0;
        for (int n = 1; n <= MaxVillkor; ++n) {
            line += (n == 1 ? "" : ", ") + std::to_string(n);
            if (k.w(line + ", 100 ") > pageW - Lm - m.R) {
                EXPECT_TRUE(drawnAt(rec, line, 1, Lm, y));
                y += s;
                line.clear();
                ++lines;
            }
        }
        EXPECT_GE(lines, 2) << "the hundred members take several lines";
        EXPECT_TRUE(drawnAt(rec, line, 1, Lm, y));
        EXPECT_TRUE(drawnAt(rec, "Krav: 3-7 av 100", 1, Lm, y + s));
        y += 3 * s;
        EXPECT_TRUE(drawnAt(rec, "Gruppvillkor 3", 1, Lm, y, true));
        EXPECT_TRUE(drawnAt(rec, "Startnrvillkor: ", 1, Lm, y + s));
        EXPECT_TRUE(drawnAt(rec, "Krav: 0-0 av 0", 1, Lm, y + 2 * s));
        o = y + 3 * s;
    }

    // Point conditions, numbered 1 and 2 in their order, each with its
    // table of the marked horses' points.
    int page = 1;
    {
        int y = o + s;
        EXPECT_TRUE(drawnAt(rec, "Villkor på chansvärdering/poäng, 2 st aktiva", 1, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.2 * s + y));
        const int e = static_cast<int>(std::nearbyint(9.5 * s));
        const int M = Lm + U, N = M + k.w("  Avd 5  "), cw = k.w(" 100");
        const struct {
            std::string line;
            std::vector<std::array<int, 3>> shown;  // leg, start number, points
            std::vector<std::array<int, 2>> hidden;
        } conditions[] = {
            {"Villkor nr 1.   Radsumma: 0-500   . " + Kommentar40,
             {{1, 1, 10}, {1, 4, 100}, {1, 12, 55}, {3, 5, 20}},
             {{4, 8}}},
            {"Villkor nr 2.   Radsumma: ej 10-20   Radprodukt: ej 5*10^3 - 100*10^12. ", {{2, 2, 9}}, {}},
        };
        for (int n = 1; n <= 2; ++n) {
            const auto& c = conditions[n - 1];
            SCOPED_TRACE("point condition " + std::to_string(n));
            if (n > 1)
                y += static_cast<int>(std::nearbyint(9 * s));
            if (y + e + 2 * s > bottom) {
                ++page;
                y = T;
            }
            EXPECT_TRUE(drawnAt(rec, c.line, page, Lm, y, true));
            y += static_cast<int>(std::nearbyint(1.5 * s));
            for (int nr : {1, 15})
                EXPECT_TRUE(drawnAt(rec, std::to_string(nr), page,
                                    k.centred(N + (nr - 1) * cw, N + nr * cw, std::to_string(nr)), y));
            EXPECT_TRUE(drawnAt(rec, " Avd 5", page, M + U, k.at(y, 5)));
            for (const auto& [L, nr, p] : c.shown)
                EXPECT_TRUE(drawnAt(rec, std::to_string(p), page,
                                    k.centred(N + (nr - 1) * cw, N + nr * cw, std::to_string(p)), k.at(y, L)));
            for (const auto& [L, nr] : c.hidden)
                EXPECT_FALSE(drawnAt(rec, "30", page, k.centred(N + (nr - 1) * cw, N + nr * cw, "30"), k.at(y, L)));
        }
        o = static_cast<int>(std::nearbyint(8 * s + y - m.W));
    }

    // Other rules, on a new page when the title, the heading and the
    // numbers with forbidden counts do not fit.
    {
        int y = o + s;
        const int nF = 2;
        if (y + (nF + 3) * s > bottom) {
            ++page;
            y = T;
        }
        EXPECT_TRUE(drawnAt(rec, "Övriga villkor på startnr", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.3 * s + y));
        EXPECT_TRUE(drawnAt(rec, "Nr  Förbjudna antal", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.1 * s + y));
        EXPECT_TRUE(drawnAt(rec, " 3", page, Lm, y));
        EXPECT_TRUE(drawnAt(rec, " 0 2", page, Lm + k.w("Nr  "), y));
        EXPECT_TRUE(drawnAt(rec, "12", page, Lm, y + s));
        EXPECT_TRUE(drawnAt(rec, " 1 5", page, Lm + k.w("Nr  "), y + s));
        y += 2 * s;
        y = static_cast<int>(std::nearbyint(0.2 * s + y));
        EXPECT_TRUE(drawnAt(rec, "Nr", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.1 * s + y));
        EXPECT_TRUE(drawnAt(rec, "1  2  3    Krav 1-2", page, Lm, y));
        EXPECT_TRUE(drawnAt(rec, "10  15    Ta bort 0-1", page, Lm, y + s));
        y += 2 * s;
        const char* rest[] = {"Förbjudet antal lika nr: 2 4", "Förbjudet antal udda nr: 0 5",
                              "Raderna har exakt 1 par.", "Rader med exakt 3 par har tagits bort."};
        for (const char* line : rest) {
            EXPECT_TRUE(drawnAt(rec, line, page, Lm, y));
            y += s;
        }
    }
    EXPECT_EQ(rec.jobs[0].pages, page);
    // A start-number condition's comment is not printed; a point condition's is.
    EXPECT_EQ(drawnText(rec, platform::qs(Kommentar40)), nullptr);
}

namespace {

// A system whose condition boxes outrun a short page: ten ABCD conditions,
// three start-number conditions with every start number of leg 1 marked (the
// widest boxes), the three group conditions, two point conditions and every
// one of the twenty number groups.
void crossingSystem()
{
    markExampleSystem();
    setHorseCoupons({{{1, 4, 12}, {2}, {3, 5}, {7}, {1, 2}}});

    AbcdVillkorAntal = 10;
    for (int c = 1; c <= 10; ++c) {
        AbcdVillkorTraff[(c - 1) % 5 + 1][1][c] = 1;
        for (int k = 0; k <= 7; ++k)
            AbcdVillkorOmojligt[k][c] = k > 1;
        AbcdVillkorForbjudet[0][c] = 1;
    }

    StartnrVillkorAktivAntal = 3;
    for (int c = 1; c <= 3; ++c) {
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        for (int n = 1; n <= 15; ++n)
            StartnrVillkorMarkering[1][n][c] = 1;
        StartnrVillkorMarkering[2][2][c] = 1;
        StartnrVillkorForbjudet[0][c] = 1;
        for (int k = 0; k <= 7; ++k)
            StartnrVillkorOmojligt[k][c] = k > 2;
    }
    for (int g = 1; g <= 3; ++g)
        GruppvillkorAktiv[g] = 1;
    GruppvillkorMedlem[1][1] = GruppvillkorMedlem[2][2] = GruppvillkorMedlem[3][1] = GruppvillkorMedlem[3][2] = 1;

    PoangVillkorAktivAntal = 2;
    for (int c = 1; c <= 2; ++c) {
        PoangVillkorAktiv[c] = PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorPoang[1][1][c] = static_cast<uint8_t>(10 * c);
    }

    OvrigaForbjudetAntal[5][1] = 1;
    for (int g = 1; g <= 20; ++g) {
        OvrigaGruppMedlem[(g - 1) % 15 + 1][g] = 1;
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppHogst[g] = 1;
    }
}

// 190 by 110 mm at 600 dpi: 19 lines of 10 points.
RecordingCanvas shortPage() { return RecordingCanvas(4488, 2599, 190, 110, 600); }

}  // namespace

// On a page of 19 lines every family's boxes reach a page end: each box that
// would pass the bottom margin starts the next page at the top margin, and
// the titles the rules repeat come again there.
TEST_F(Printout, ConditionBoxesCrossingThePageEnd)
{
    crossingSystem();
    UtskriftVal v = tenPoint();
    v.chanser = v.procenten = v.avskrifter = v.egenText = false;
    RecordingCanvas rec = shortPage();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    const Measures k(rec, v);
    const Sidmatt& m = k.m;
    ASSERT_EQ(m.N, 19);
    const int s = m.s, T = m.T, Lm = m.Lm, U = k.U;
    const int pageW = rec.pageWidth(), bottom = rec.pageHeight() - m.B;
    const auto lines = [&](double n) { return static_cast<int>(std::nearbyint(n * s)); };

    const int xA = Lm + k.w("   Avd 5:  "), X3 = k.w("   ");
    const int xE = xA + k.w(" 1 4 12") + X3 + 2 * (k.w(" A") + X3) + k.w(" A") + U;
    const int xV = xE + U + k.w("AAAA"), yV = T + lines(6.5);
    const int wl = k.widestLetter();
    int o = std::max(T + 14 * s, yV + lines(8.5));
    int page = 1;

    // ABCD: beside the winners box while they fit, then a new line at the
    // left margin, on a new page when the line would pass the bottom.
    {
        const int cw = k.w("  ") + wl, bw5 = 5 * cw, eh = lines(7.5), labelW = k.w(" Avd 5  ");
        int x = xV + 2 * U + 4 * wl + 4 * X3 + k.w("AAAA"), y = yV;
        const int q = (pageW - m.R - (x + U + labelW)) / bw5, f = (pageW - m.R - Lm) / bw5;
        ASSERT_FALSE((q < 10 && f >= 10) || q < 10 % f) << "the first boxes stand beside the winners box";
        bool firstOfLine = true, crossed = false;
        for (int c = 1; c <= 10; ++c) {
            SCOPED_TRACE("ABCD condition " + std::to_string(c));
            const int N0 = x + U + labelW;
            if (firstOfLine) {
                EXPECT_TRUE(drawnAt(rec, c == 1 ? "Villkor på ABCD, 10 st" : "Villkor på ABCD", page, x, y, true));
            }
            EXPECT_TRUE(
                drawnAt(rec, std::to_string(c), page, k.centred(N0, N0 + bw5, std::to_string(c)), k.at(y, 1.5)));
            firstOfLine = false;
            o = std::max(o, y + lines(8.5) - m.W);
            x += bw5;
            // The next box's columns would end at x + U + labelW + bw5; the
            // fixture keeps that and x + bw5 on the same side of the margin.
            ASSERT_EQ(x + bw5 > pageW - m.R, x + U + labelW + bw5 > pageW - m.R);
            if (c < 10 && x + bw5 > pageW - m.R) {
                x = Lm;
                y = o + s;
                firstOfLine = true;
                if (y + eh > bottom) {
                    ++page;
                    y = T;
                    o = static_cast<int>(std::nearbyint(8.5 * s + T - m.W));
                    crossed = true;
                }
            }
        }
        EXPECT_TRUE(crossed);
    }

    // Start-number conditions: the third wide box goes to a new line, and
    // to a new page with the title again when that line would not fit.
    {
        const std::string wide = " 1  2  3  4  5  6  7  8  9  10  11  12  13  14  15  ";
        const int e = lines(9.5), M = Lm + U, N = M + k.w("  Avd 5  ");
        const int bw = k.w(" 5 ") + k.w(wide) + k.w("  ");
        int y = o + s;
        if (y + e + 2 * s > bottom) {
            ++page;
            y = T;
        }
        EXPECT_TRUE(drawnAt(rec, "Villkor på startnr, 3 st aktiva", page, Lm, y, true));
        y += lines(1.5);
        for (int c = 1; c <= 2; ++c) {
            const int x = N + (c - 1) * bw;
            EXPECT_TRUE(drawnAt(rec, std::to_string(c), page, k.centred(x, x + bw, std::to_string(c)), y));
            EXPECT_TRUE(drawnAt(rec, wide, page, x + U, k.at(y, 1)));
        }
        ASSERT_GT(N + 3 * bw, pageW - m.R) << "the third box does not fit beside the second";
        y = y + e + s;
        bool crossed = false;
        if (y + e + s > bottom) {
            ++page;
            y = T;
            EXPECT_TRUE(drawnAt(rec, "Villkor på startnr, 3 st aktiva", page, Lm, y, true));
            y += lines(1.5);
            crossed = true;
        }
        EXPECT_TRUE(crossed);
        EXPECT_TRUE(drawnAt(rec, " Avd 1", page, M + U, k.at(y, 1)));
        EXPECT_TRUE(drawnAt(rec, "3", page, k.centred(N, N + bw, "3"), y));
        EXPECT_TRUE(drawnAt(rec, wide, page, N + U, k.at(y, 1)));
        o = static_cast<int>(std::nearbyint(9 * s + y - m.W));
    }

    // Group conditions: one that would not have five lines left begins a page.
    {
        const char* members[] = {"Startnrvillkor: 1", "Startnrvillkor: 2", "Startnrvillkor: 1, 2"};
        bool crossed = false;
        for (int g = 1; g <= 3; ++g) {
            int y = o + s;
            if (o + 5 * s > bottom) {
                ++page;
                y = T;
                crossed = true;
            }
            EXPECT_TRUE(drawnAt(rec, "Gruppvillkor " + std::to_string(g), page, Lm, y, true));
            EXPECT_TRUE(drawnAt(rec, members[g - 1], page, Lm, y + s));
            o = y + 3 * s;
        }
        EXPECT_TRUE(crossed);
    }

    // Point conditions: each table needs its block and two lines more.
    {
        const int e = lines(9.5);
        int y = o + s;
        EXPECT_TRUE(drawnAt(rec, "Villkor på chansvärdering/poäng, 2 st aktiva", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.2 * s + y));
        int breaks = 0;
        for (int n = 1; n <= 2; ++n) {
            if (n > 1)
                y += lines(9);
            if (y + e + 2 * s > bottom) {
                ++page;
                y = T;
                ++breaks;
            }
            EXPECT_TRUE(
                drawnAt(rec, "Villkor nr " + std::to_string(n) + ".   Radsumma: 0-500   . ", page, Lm, y, true));
            y += lines(1.5);
        }
        EXPECT_GE(breaks, 1);
        o = static_cast<int>(std::nearbyint(8 * s + y - m.W));
    }

    // Other rules: the twenty number groups run over the page end, where
    // their heading "Nr" comes again.
    {
        int y = o + s;
        if (y + 4 * s > bottom) {
            ++page;
            y = T;
        }
        EXPECT_TRUE(drawnAt(rec, "Övriga villkor på startnr", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.3 * s + y));
        y = static_cast<int>(std::nearbyint(1.1 * s + y));
        EXPECT_TRUE(drawnAt(rec, " 5", page, Lm, y));
        EXPECT_TRUE(drawnAt(rec, " 1", page, Lm + k.w("Nr  "), y));
        y += s;
        y = static_cast<int>(std::nearbyint(0.2 * s + y));
        if (y + 6 * s > bottom) {
            ++page;
            y = T;
        }
        EXPECT_TRUE(drawnAt(rec, "Nr", page, Lm, y, true));
        y = static_cast<int>(std::nearbyint(1.1 * s + y));
        bool crossed = false;
        for (int g = 1; g <= 20; ++g) {
            if (y + s > bottom) {
                ++page;
                y = T;
                EXPECT_TRUE(drawnAt(rec, "Nr", page, Lm, y, true));
                y = static_cast<int>(std::nearbyint(1.1 * s + y));
                crossed = true;
            }
            EXPECT_TRUE(drawnAt(rec, std::to_string((g - 1) % 15 + 1) + "    Krav 0-1", page, Lm, y)) << "group " << g;
            y += s;
        }
        EXPECT_TRUE(crossed);
    }
    EXPECT_EQ(rec.jobs[0].pages, page);

    // Five boxes fit a full line but not beside the winners box: they start
    // a line of their own at the left margin, here on the next page.
    for (int c = 6; c <= 10; ++c)
        AbcdVillkorTraff[(c - 1) % 5 + 1][1][c] = 0;
    AbcdVillkorAntal = 5;
    RecordingCanvas five = shortPage();
    ASSERT_EQ(print(five, v), UtskriftUtfall::Utskriven);
    EXPECT_TRUE(drawnAt(five, "Villkor på ABCD, 5 st", 2, Lm, T, true));
    const int N05 = Lm + U + k.w(" Avd 5  ") + 4 * 5 * (k.w("  ") + wl);
    EXPECT_TRUE(drawnAt(five, "5", 2, k.centred(N05, N05 + 5 * (k.w("  ") + wl), "5"), k.at(T, 1.5)));
}

// The stake distribution of a single-row system: a column per start number,
// each share right-aligned in it, no text for a share of 0; the single rows
// follow nine lines below its top.
TEST_F(Printout, StakeDistributionOfSingleRows)
{
    setSingleRows({{1, 3, 1, 1, 15}, {2, 3, 1, 1, 15}});
    EnkelradProcent[1][1] = 40;
    EnkelradProcent[1][2] = 60;
    EnkelradProcent[2][3] = 100;
    EnkelradProcent[5][15] = 7;
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.chanser = v.egenText = v.startnr = false;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    const Measures k(rec, v);
    const int s = k.m.s, Lm = k.m.Lm, U = k.U;
    const int y = k.m.T + static_cast<int>(std::nearbyint(5.5 * s)) + s;
    EXPECT_TRUE(
        drawnAt(rec, "Systemets streckfördelning [%]", 1, Lm, y - static_cast<int>(std::nearbyint(0.3 * s)), true));
    const int S = k.w("100"), M0 = Lm + k.w("   Avd 5:  "), cw = 2 * U + S;
    for (int n : {1, 9, 10, 15})
        EXPECT_TRUE(drawnAt(rec, std::to_string(n), 1, k.centred(M0 + (n - 1) * cw, M0 + n * cw, std::to_string(n)),
                            k.at(y, 1)));
    const struct {
        int leg, nr;
        const char* text;
    } shares[] = {{1, 1, "40"}, {1, 2, "60"}, {2, 3, "100"}, {5, 15, "7"}};
    for (const auto& c : shares) {
        EXPECT_TRUE(drawnAt(rec, " Avd " + std::to_string(c.leg), 1, Lm + k.w("  "), k.at(y, 1 + c.leg)));
        EXPECT_TRUE(drawnAt(rec, c.text, 1, M0 + (c.nr - 1) * cw + U + S - k.w(c.text), k.at(y, 1 + c.leg)));
    }
    EXPECT_EQ(drawnText(rec, QStringLiteral("0")), nullptr);
    const int o = y + 9 * s;
    EXPECT_TRUE(drawnAt(rec, "Enkelrader", 1, Lm, o + s - static_cast<int>(std::nearbyint(0.1 * s)), true));
}

namespace {

// The sections whose first line looks ahead for the room the section needs.
enum class LookAhead { StartNumbers, GroupCondition, OtherRules };

// The ranking grid of the example system (group A only), then one section:
// a start-number condition, the same with group condition 1 holding it, or
// other rules with three start numbers of forbidden counts.
void lookAheadSystem(LookAhead section, UtskriftVal& v)
{
    markExampleSystem();
    setHorseCoupons({{{1, 4, 12}, {2}, {3, 5}, {7}, {1, 2}}});
    v.vinnare = v.villkor = v.poeng = v.chanser = v.procenten = v.avskrifter = v.egenText = false;
    v.startnr = section != LookAhead::OtherRules;
    v.ovrigt = section == LookAhead::OtherRules;
    StartnrVillkorAktivAntal = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
    StartnrVillkorMarkering[1][4][1] = 1;
    StartnrVillkorForbjudet[0][1] = 1;
    if (section == LookAhead::GroupCondition) {
        GruppvillkorAktiv[1] = 1;
        GruppvillkorMedlem[1][1] = 1;
    }
    OvrigaForbjudetAntal[3][0] = OvrigaForbjudetAntal[5][1] = OvrigaForbjudetAntal[12][2] = 1;
}

// An A4-shaped page at 600 dpi of the given height in pixels.
RecordingCanvas pageOfHeight(int heightPx)
{
    return RecordingCanvas(4961, heightPx, 210, static_cast<int>(std::lround(heightPx * 297.0 / 7016)), 600);
}

}  // namespace

// Each look-ahead at its exact edge. The ranking grid ends 14 lines below
// the top margin; a section begins a line below what stands above it and
// needs, before the page end: the start-number boxes their 9.5 lines and
// two more, a group condition five lines below the boxes' end, the other
// rules a line for each start number with forbidden counts and three more.
// Each page is cut so that the room below the section's first line is
// exactly that (the section stays) or a pixel less (the section starts the
// next page, at the top margin): a look-ahead a line too short or too long
// puts the section on the wrong page.
TEST_F(Printout, SectionsLookAheadToTheirExactRoom)
{
    struct Case {
        LookAhead section;
        bool fits;  // the room is exactly what the section needs, else a pixel less
        int pageHeight;
    };
    const Case cases[] = {
        {LookAhead::StartNumbers, true, 3363},   {LookAhead::StartNumbers, false, 3362},
        {LookAhead::GroupCondition, true, 3788}, {LookAhead::GroupCondition, false, 3787},
        {LookAhead::OtherRules, true, 2740},     {LookAhead::OtherRules, false, 2739},
    };
    const char* names[] = {"start-number boxes", "group condition", "other rules"};
    const char* titles[] = {"Villkor på startnr, 1 st aktiv", "Gruppvillkor 1", "Övriga villkor på startnr"};
    // The room below the lowest line the section needs, and where its first line stands when it fits.
    const auto room = [](LookAhead section, const RecordingCanvas& rec, const Sidmatt& m, int& firstLine) {
        const int s = m.s, bottom = rec.pageHeight() - m.B;
        const auto lines = [&](double n) { return static_cast<int>(std::nearbyint(n * s)); };
        firstLine = m.T + 15 * s;  // the line below the ranking grid's end
        switch (section) {
        case LookAhead::StartNumbers:
            return bottom - (firstLine + lines(9.5) + 2 * s);
        case LookAhead::GroupCondition: {
            // The start-number boxes above it stay on the first page.
            if (firstLine + lines(9.5) + 2 * s > bottom)
                return -1000000;
            const int o = static_cast<int>(std::nearbyint(9 * s + firstLine + lines(1.5) - m.W));
            firstLine = o + s;
            return bottom - (o + 5 * s);
        }
        case LookAhead::OtherRules:
            return bottom - (firstLine + (3 + 3) * s);
        }
        return 0;
    };
    for (const Case& c : cases) {
        const int sec = static_cast<int>(c.section);
        SCOPED_TRACE(std::string(names[sec]) + (c.fits ? " fitting exactly" : " a pixel short"));
        initialiseTables();
        UtskriftVal v = tenPoint();
        lookAheadSystem(c.section, v);
        RecordingCanvas rec = pageOfHeight(c.pageHeight);
        const Measures k(rec, v);
        int y = 0;
        const int r = room(c.section, rec, k.m, y);
        ASSERT_EQ(r, c.fits ? 0 : -1) << "the page cut of this case";
        ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
        if (c.fits)
            EXPECT_TRUE(drawnAt(rec, titles[sec], 1, k.m.Lm, y, true));
        else
            EXPECT_TRUE(drawnAt(rec, titles[sec], 2, k.m.Lm, k.m.T, true));
    }
}
