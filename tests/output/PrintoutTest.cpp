// The system printout on recording canvases of A4 at 600 and 1200 dpi: the
// page measures, the refusals, copies, and where the sections stand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "core/Globals.h"
#include "output/Printout.h"
#include "platform/CanvasTarget.h"
#include "platform/Printer.h"

using namespace sitrel;
using namespace sitrel::test;
using platform::CanvasTarget;
using platform::RecordingCanvas;

namespace {

RecordingCanvas a4() { return RecordingCanvas(4961, 7016, 210, 297, 600); }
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

const RecordingCanvas::Text* find(const RecordingCanvas& rec, const QString& text)
{
    for (const auto& t : rec.texts)
        if (t.text == text)
            return &t;
    return nullptr;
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

    const auto* title = find(rec, QStringLiteral("Lördag"));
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
        const auto* t = find(rec, QString::fromUtf8(l.text));
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_EQ(t->x, 236);
        EXPECT_EQ(t->y, static_cast<int>(std::nearbyint(236 + l.lines * 109))) << l.text;
        EXPECT_FALSE(t->font.bold);
    }
    // Ranking below the header, the grid's rows from line 9, the winners beside.
    const auto* ranking = find(rec, QStringLiteral("Ranking"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->y, 236 + static_cast<int>(std::nearbyint(5.5 * 109)) + 109);
    const auto* avd1 = find(rec, QStringLiteral(" Avd 1"));
    ASSERT_NE(avd1, nullptr);
    EXPECT_EQ(avd1->y, 236 + 9 * 109);
    const auto* cell = find(rec, QStringLiteral(" 1 4 12"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->y, avd1->y);
    const auto* vinnare = find(rec, QStringLiteral("Vinnare"));
    ASSERT_NE(vinnare, nullptr);
    EXPECT_EQ(vinnare->y, 236 + static_cast<int>(std::nearbyint(6.5 * 109)));
    EXPECT_GT(vinnare->x, cell->x);
    // A group-coupon system prints no start-number, point or other sections.
    EXPECT_EQ(findStarting(rec, QStringLiteral("Villkor på startnr")), nullptr);
    EXPECT_EQ(findStarting(rec, QStringLiteral("Övriga villkor")), nullptr);
    // The coupon with its size line.
    EXPECT_NE(find(rec, QStringLiteral("Kupong 1")), nullptr);
    EXPECT_NE(find(rec, QStringLiteral("3x1x2x1x2 = 12 r")), nullptr);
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
    const auto* first = find(rec, QStringLiteral(" 3,5,1,7,2"));
    ASSERT_NE(first, nullptr);
    const auto* number = find(rec, QStringLiteral("1."));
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
        const auto* reserv = find(rec, QStringLiteral("Reserv"));
        ASSERT_NE(reserv, nullptr);
        EXPECT_EQ(reserv->font.height, static_cast<int>(std::nearbyint(0.9 * 93.004)));
        EXPECT_NE(find(rec, QString::fromUtf8(c.leg1)), nullptr) << int(c.mode);
        EXPECT_NE(find(rec, QString::fromUtf8(c.leg2)), nullptr) << int(c.mode);
    }
    ReservLage = 3;
    FastaReserver[1][1] = 0;
    FastaReserver[1][2] = 5;
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v), UtskriftUtfall::Utskriven);
    EXPECT_NE(find(rec, QStringLiteral("0 5")), nullptr);
    ReservLage = 1;
    RecordingCanvas none = a4();
    ASSERT_EQ(print(none, v), UtskriftUtfall::Utskriven);
    EXPECT_EQ(find(none, QStringLiteral("Reserv")), nullptr);
}

TEST_F(Printout, WinChancesWithoutACompositionPrintTheTitleOnly)
{
    UtskriftVal v = tenPoint();
    v.rank = v.vinnare = v.villkor = v.egenText = false;
    UtskriftData d;
    d.abclista = {{" 5  0  0  0", "  Nej "}, {" 4  1  0  0", "   0 %"}, {" 3  2  0  0", ""}};
    RecordingCanvas rec = a4();
    ASSERT_EQ(print(rec, v, d), UtskriftUtfall::Utskriven);
    EXPECT_NE(find(rec, QStringLiteral("Vinstchanser utan ev. tilläggsvillkor och reduc.")), nullptr);
    EXPECT_EQ(find(rec, QStringLiteral("5 rätt")), nullptr);

    d.abclista.push_back({" 2  3  0  0", "  40 %"});
    RecordingCanvas one = a4();
    ASSERT_EQ(print(one, v, d), UtskriftUtfall::Utskriven);
    EXPECT_NE(find(one, QStringLiteral("5 rätt")), nullptr);
    EXPECT_NE(find(one, QStringLiteral(" 40 %")), nullptr);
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
    EXPECT_NE(find(rec, QStringLiteral("För lite plats")), nullptr);
    EXPECT_EQ(find(rec, QStringLiteral("Vinnare")), nullptr);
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
    const auto* first = find(rec, QStringLiteral("Rad 1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->page, 2);  // 200 lines do not fit below the header
    EXPECT_EQ(first->y, 236);
    const auto* next = find(rec, QString::fromStdString("Rad " + std::to_string(perPage + 1)));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 3);
    EXPECT_EQ(next->y, 236);
}
