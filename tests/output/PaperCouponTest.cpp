// The paper coupon: where the grid's boxes and figures land on A4 at 600 and
// 1200 dpi, which boxes a coupon flags, and the settings file.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "output/CouponSettings.h"
#include "output/PaperCoupon.h"
#include "output/PrintSettings.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace sitrel;
using namespace sitrel::test;
using platform::CanvasTarget;
using platform::RecordingCanvas;

namespace {

namespace fs = std::filesystem;

// The example system as one group coupon, chosen-order reserves.
void exampleCoupon()
{
    // The marks must exist before coupons are read from them, and the example multiplies out to 3
    // x 1 x 2 x 1 x 2 = 12 rows, the figure the printing test expects at the end.
    exampleCouponSystem();
    ReservLage = 2;
}

// Turns the box array, indexed row first, into (column, row) pairs, the argument order of
// KupongGeometri::box. A pair such as {21, 5} is therefore column 21, row 5; swapping the two
// would make the sets below compare the wrong boxes.
std::set<std::pair<int, int>> flagged(const KupongRutor& g)
{
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < KupongRader; ++r)
        for (int c = 0; c < KupongKolumner; ++c)
            if (g.box[r][c])
                out.insert({c, r});
    return out;
}

class PaperCoupon : public OutputTest {};

}  // namespace

// Builds a fresh KupongGeometri after each change, with the other settings back at their start
// values, so that a shift can be laid to one setting. At 600 dpi box (21, 4) has x = 2203 for its
// column plus 236 for the margin, 2439 in all; the two parts are rounded separately.
TEST_F(PaperCoupon, GridCellPositionsAndTheirCorrections)
{
    RecordingCanvas rec = a4();
    CanvasTarget t(rec);
    KupongInstallning s;
    EXPECT_EQ(KupongGeometri(t, s).box(21, 4), (KupongGeometri::Punkt{2439, 834}));
    // The wider grid moves x by 14 pixels, from 2439 to 2453, and must leave y at 834.
    s.bredd = 1610;
    EXPECT_EQ(KupongGeometri(t, s).box(21, 4), (KupongGeometri::Punkt{2453, 834}));
    s = {};
    // The skew acts the other way round: at column 21 it lifts y from 834 to 820 while x stays
    // put.
    s.vrid = 10;
    EXPECT_EQ(KupongGeometri(t, s).box(21, 4), (KupongGeometri::Punkt{2439, 820}));
    // With every setting at its start value each box is its nominal point.
    s = {};
    const KupongGeometri g(t, s);
    EXPECT_EQ(g.box(0, 0), (KupongGeometri::Punkt{236, 236}));
    EXPECT_EQ(g.strokeLength(), 94);
    // The centre point moves the middle of the grid most, its edges not at all.
    s.justerS = 50;
    const KupongGeometri moved(t, s);
    EXPECT_EQ(moved.box(0, 0), g.box(0, 0));
    EXPECT_GT(moved.box(18, 4).x, g.box(18, 4).x);

    RecordingCanvas fine(9921, 14032, 210, 297, 1200);
    CanvasTarget tf(fine);
    const KupongGeometri gf(tf, KupongInstallning{});
    // Column and margin are rounded one by one and then added: 4405 + 472 = 4877. That is not
    // twice the 600 dpi value of 2439, so positions have to be worked out from the page's own
    // pixel size, not scaled up from another resolution.
    EXPECT_EQ(gf.box(21, 4).x, static_cast<int>(std::nearbyint(21 * 4.44 * 9921 / 210.0)) +
                                   static_cast<int>(std::nearbyint(100 * 9921 / 210.0 / 10)));
    // 188.98 rounds to 189, again not the double of 94.
    EXPECT_EQ(gf.strokeLength(), static_cast<int>(std::nearbyint(40 * 14032 / 297.0 / 10)));
}

// Prints one coupon on a recording canvas, then looks for strokes at the points a separate
// KupongGeometri gives for the same target and start settings. The strokes are checked by place
// and the figures by text and order, so a change in the order of drawing texts fails here too.
TEST_F(PaperCoupon, ExampleCouponPrintsItsStrokesAndFigures)
{
    exampleCoupon();
    Bankod = 5;
    RecordingCanvas rec = a4();
    CanvasTarget t(rec);
    KupongUtskrift job;
    job.from = 1;
    job.to = 1;
    job.total = 1;
    job.bankod = 5;
    // The weekday comes through a callback, so a fixed answer keeps the result independent of the
    // day the test is run. Days count from 0 for Monday, and day d lands in column 13 + d of row
    // 10: 5 gives column 18.
    job.weekday = [] { return 5; };  // Saturday
    job.title = "Lördag";
    job.font = {"Arial", t.pointsToDevicePixels(10)};
    ASSERT_TRUE(printPaperCoupons(t, job));
    ASSERT_EQ(rec.jobs.size(), 1u);
    EXPECT_EQ(rec.jobs[0].title, QStringLiteral("Lördag"));
    ASSERT_FALSE(rec.lines.empty());
    for (const auto& l : rec.lines) {
        // Equal x at both ends means an upright stroke, and 94 is the stroke length at 600 dpi.
        EXPECT_EQ(l.x1, l.x2);
        EXPECT_EQ(l.y2 - l.y1, 94);
        EXPECT_EQ(l.penWidth, 10);
    }
    const KupongGeometri g(t, KupongInstallning{});
    // A stroke belongs to a box when its upper end is exactly the box point. There is no
    // tolerance, so a rounding difference of one pixel counts as a missing stroke.
    const auto strokeAt = [&](int c, int r) {
        const auto p = g.box(c, r);
        for (const auto& l : rec.lines)
            if (l.x1 == p.x && l.y1 == p.y)
                return true;
        return false;
    };
    EXPECT_TRUE(strokeAt(0, 0));    // leg 1 start number 1
    // Start numbers run four to a row within a leg: 12 - 1 = 11 gives row 11 / 4 = 2 and column 11
    // % 4 = 3.
    EXPECT_TRUE(strokeAt(3, 2));    // leg 1 start number 12
    EXPECT_TRUE(strokeAt(18, 10));  // Saturday
    // The digits of the bank code run upwards, row 9 - digit, so 0 sits in row 9 and 5 in row 4.
    EXPECT_TRUE(strokeAt(21, 9));   // bank code tens 0
    EXPECT_TRUE(strokeAt(22, 4));   // bank code units 5
    // Row 4 in the tens column would be the digit 5, which shows that tens and units are not mixed
    // up.
    EXPECT_FALSE(strokeAt(21, 4));
    QStringList figures;
    for (const auto& txt : rec.texts)
        figures << txt.text;
    // Five counts, one for each leg, and last their product, 3 x 1 x 2 x 1 x 2 = 12 rows.
    EXPECT_EQ(figures, (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                                    QStringLiteral("2"), QStringLiteral("12")}));
    // Counts under their legs, in order from left to right.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_LT(rec.texts[i - 1].x, rec.texts[i].x);
    const int rowsY = g.nominalY(3.95);
    EXPECT_EQ(rec.texts[5].y, rowsY);
    EXPECT_EQ(rec.texts[5].x, g.nominalX(18.5));  // 12 rows: half a column right
}

TEST_F(PaperCoupon, TrackWeekdayAndReserveBoxes)
{
    // Gives each leg the plain reserve order 1, 2, 3 and so on, so the expected reserves can be
    // worked out by hand from the numbers played.
    for (int L = 1; L <= 7; ++L)
        for (int k = 1; k <= 15; ++k)
            ReservOrdning[L][k] = static_cast<uint8_t>(k);
    KupongData d;
    d.bankod = 47;
    d.veckodag = 4;
    ReservLage = 1;
    auto f = flagged(couponBoxes(KupongSort::Ny, d));
    // Code 47 is 9 - 4 = row 5 for the tens and 9 - 7 = row 2 for the units; weekday 4 is column
    // 13 + 4 = 17.
    EXPECT_TRUE(f.count({21, 5}) && f.count({22, 2}) && f.count({17, 10}));
    d.bankod = 0;
    f = flagged(couponBoxes(KupongSort::Ny, d));
    // Code 0 still flags two boxes, the digit 0 in both columns, and does not leave the code
    // blank.
    EXPECT_TRUE(f.count({21, 9}) && f.count({22, 9}));

    // In the first case leg 2 starts at column 4. With 1, 2 and 3 played, the next in order are 4
    // and 5: 4 is box (4 + 3, 5) and 5 is box (4 + 0, 6), since reserves begin at row 5 and run
    // four to a row. The box in row 9 belongs to the order of the two.
    const struct {
        TReservLage mode;
        int leg;
        std::vector<int> played;
        std::set<std::pair<int, int>> boxes;  // reserve and order boxes of the leg
    } cases[] = {
        {2, 2, {1, 2, 3}, {{7, 5}, {4, 6}, {5, 9}}},
        {4, 1, {15}, {{1, 8}, {2, 8}, {1, 9}}},
        {1, 1, {1}, {}},
    };
    for (const auto& c : cases) {
        ReservLage = c.mode;
        KupongData k;
        for (int n : c.played)
            k.legs[c.leg] |= startNumberBit(n);
        // Keeps just the reserve and order rows, 5 to 9, inside the four columns of the leg, so
        // boxes for the played numbers or other parts of the coupon don't disturb the comparison.
        std::set<std::pair<int, int>> got;
        for (const auto& b : flagged(couponBoxes(KupongSort::Ny, k)))
            if (b.second >= 5 && b.second <= 9 && b.first >= 4 * (c.leg - 1) && b.first < 4 * c.leg &&
                !(b.second == 9 && b.first >= 21))
                got.insert(b);
        EXPECT_EQ(got, c.boxes) << int(c.mode);
    }
    ReservLage = 3;
    FastaReserver[1][1] = 9;
    FastaReserver[1][2] = 3;
    EXPECT_EQ(paperCouponReserves(1, 0).pair, true);
    auto fixed = flagged(couponBoxes(KupongSort::Ny, KupongData{}));
    // Number 9 is box (0, 7) and 3 is box (2, 5). With 9 before 3 the order box is column 2, where
    // 4 before 5 above used the second column of its leg.
    EXPECT_TRUE(fixed.count({0, 7}) && fixed.count({2, 5}) && fixed.count({2, 9}));
    // A 0 means no second reserve. The first is still flagged, but with a single reserve there is
    // no order to mark, so neither order box may be set.
    FastaReserver[1][2] = 0;
    fixed = flagged(couponBoxes(KupongSort::Ny, KupongData{}));
    EXPECT_TRUE(fixed.count({0, 7}));
    EXPECT_FALSE(fixed.count({1, 9}) || fixed.count({2, 9}));
    // The short coupon: two columns a leg, no reserves.
    KupongData s;
    // With two columns a leg, leg 5 starts at column 8, and 15 - 1 = 14 gives row 14 / 2 = 7,
    // column 0 of the leg.
    s.legs[5] = startNumberBit(15);
    EXPECT_TRUE(flagged(couponBoxes(KupongSort::UtanReserv, s)).count({8, 7}));
}

TEST_F(PaperCoupon, ADroppedSystemAndAWrongRangePrintNothing)
{
    exampleCoupon();
    KupongsystemFinns = 0;
    RecordingCanvas rec = a4();
    CanvasTarget t(rec);
    KupongUtskrift job;
    job.from = 1;
    job.to = 1;
    EXPECT_FALSE(printPaperCoupons(t, job));
    // Single rows built since: the old coupon list is no coupon system.
    EnkelraderFinns = 1;
    EXPECT_FALSE(printPaperCoupons(t, job));
    EnkelraderFinns = 0;
    KupongsystemFinns = 1;
    // From 2 to 1 is a range backwards. The refusal has to come before a print job is begun, or
    // the canvas would have recorded an empty job.
    job.from = 2;
    EXPECT_FALSE(printPaperCoupons(t, job));
    EXPECT_TRUE(rec.jobs.empty());
    // The test coupon needs no system.
    printTestCoupon(t, job);
    // The job passed in still holds the refused range, so this also shows that the test coupon
    // pays no heed to it.
    ASSERT_EQ(rec.jobs.size(), 1u);
    EXPECT_EQ(rec.jobs[0].title, QStringLiteral("Testkupong"));
    QStringList texts;
    for (const auto& x : rec.texts)
        texts << x.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("1536")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kup. 1")));
}

TEST_F(PaperCoupon, TrackNames)
{
    EXPECT_STREQ(banaNamn(1), "Rikstoto");
    EXPECT_STREQ(banaNamn(5), "Solvalla");
    EXPECT_STREQ(banaNamn(7), "Jägersro Trav");
    EXPECT_STREQ(banaNamn(99), "Breeders Crown");
    // An unknown code gives an empty string, not a null pointer; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(banaNamn(0), "");
}

// ---- the two settings files ----

TEST(PrintSettingsFiles, WrittenFilesReadBackByteForByte)
{
    // The process number in the name keeps test programs running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("sitrel-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The file name is joined straight on to the folder, so the closing slash is needed.
    const std::string folder = dir.string() + "/";

    SkrivInstallning p;
    p.rank = false;
    p.egenText = false;
    p.tmarginal = 12;
    p.hmarginal = 999;
    p.avstand = Radavstand::Liten;
    p.fontName = "Liberation Sans";
    p.fontSize = 11;
    p.portrait = false;
    p.kursiv = true;
    saveSkrivInst(folder, p);
    const std::string first = fileBytes(folder + SkrivInstNamn);
    const SkrivInstRead r = loadSkrivInst(folder, SkrivInstallning{});
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.settings, p);
    // Saving what was just read and comparing bytes catches a loss that comparing the structs
    // would miss, such as a changed line ending or spelling.
    saveSkrivInst(folder, r.settings);
    EXPECT_EQ(fileBytes(folder + SkrivInstNamn), first);
    // Lines end in CR LF, and a choice that is off is written with "ej" before its word: 6 + 2 + 5
    // = 13 characters.
    EXPECT_EQ(first.substr(0, 13), "ejRank\r\nChans");

    KupongInstallning k;
    k.tmarginal = 2000;
    k.bredd = 1500;
    k.justerS = -50;
    k.vrid = 20;
    k.sort = KupongSort::MedReserv;
    k.sparatTal = 7;
    k.numrera = true;
    k.fet = true;
    saveKupongInst(folder, k);
    const std::string kfirst = fileBytes(folder + KupongInstNamn);
    const KupongInstRead kr = loadKupongInst(folder, KupongInstallning{});
    EXPECT_TRUE(kr.complete);
    EXPECT_EQ(kr.settings, k);
    saveKupongInst(folder, kr.settings);
    EXPECT_EQ(fileBytes(folder + KupongInstNamn), kfirst);
    // The checks above are EXPECTs and let the test run on, so the folder is removed even when one
    // of them fails.
    fs::remove_all(dir);
}

TEST(PrintSettingsFiles, DamagedPrintoutSettingsKeepWhatWasRead)
{
    SkrivInstallning start;
    start.fontName = "Start";
    start.fontSize = 9;
    std::vector<std::string> lines = skrivInstLines(SkrivInstallning{});
    lines[0] = "ejRank";
    lines[6] = "tio";    // a margin that is no number gives 0
    lines[7] = "5000";   // held to 999
    lines[10] = "bred";  // an unknown spacing word changes nothing
    lines[11] = "Courier";
    lines[12] = "12,5";  // the size ends the reading
    const SkrivInstRead r = readSkrivInst(lines, start);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.sizeRead);
    // Lines before the bad size keep their effect although the file counts as incomplete.
    EXPECT_FALSE(r.settings.rank);
    EXPECT_EQ(r.settings.tmarginal, 0);
    EXPECT_EQ(r.settings.bmarginal, 999);
    EXPECT_EQ(r.settings.avstand, Radavstand::Normal);
    EXPECT_EQ(r.settings.fontName, "Courier");
    // "12,5" is not taken as 12: the size stays at the caller's 9.
    EXPECT_EQ(r.settings.fontSize, 9);
    // More than the format allows reads nothing.
    EXPECT_EQ(readSkrivInstBytes(std::string(SkrivInstMaxBytes + 1, 'a'), start).settings, start);
}

TEST(PrintSettingsFiles, DamagedCouponSettingsGiveTheFallback)
{
    KupongInstallning start;
    start.tmarginal = 300;
    start.vmarginal = 400;
    start.fontSize = 12;
    std::vector<std::string> lines = kupongInstLines(KupongInstallning{});
    lines[2] = "1600";  // height held to 680
    lines[7] = "ny ";   // a kind with a blank changes nothing
    lines.pop_back();   // no line 20
    KupongInstallning expected = start;
    expected.tmarginal = 100;
    expected.vmarginal = 100;
    const KupongInstRead r = readKupongInst(lines, start);
    EXPECT_FALSE(r.complete);
    // The height comes from the file, held to its limit, while the margins become the fixed 100
    // and not the caller's 300 and 400. An incomplete file thus gives a mixture of values read and
    // fallback values.
    EXPECT_EQ(r.settings.hojd, 680);
    EXPECT_EQ(r.settings.tmarginal, 100);
    EXPECT_EQ(r.settings.vmarginal, 100);
    EXPECT_EQ(r.settings.fontSize, 10);
    EXPECT_EQ(r.settings.vrid, 0);
    // A size above what the font dialog offers is held to 14.
    lines = kupongInstLines(KupongInstallning{});
    lines[9] = "40";
    EXPECT_EQ(readKupongInst(lines, start).settings.fontSize, 14);
    // Garbage in the first line: the fallback at once.
    const KupongInstRead g = readKupongInstBytes("\xff\xfe\x00garbage", start);
    EXPECT_EQ(g.settings.tmarginal, 100);
    EXPECT_EQ(g.settings.fontSize, 10);
}

TEST_F(PaperCoupon, RenderedIntoAnImageTheStrokesAreInk)
{
    exampleCoupon();
    platform::ImageCanvas img(1240, 1754, 210, 297);  // A4 at 150 dpi
    CanvasTarget t(img);
    KupongUtskrift job;
    job.from = job.to = job.total = 1;
    job.weekday = [] { return 5; };
    job.settings.tjocklek = 3;
    job.font = {"Arial", t.pointsToDevicePixels(10)};
    ASSERT_TRUE(printPaperCoupons(t, job));
    ASSERT_EQ(img.pages.size(), 1u);
    const KupongGeometri g(t, job.settings);
    const auto p = g.box(18, 10);  // Saturday
    // Samples the middle of the stroke, away from its ends, and asks for darker than half grey, so
    // softened edges don't matter. The neighbouring box must be pure white.
    EXPECT_LT(qGray(img.pages[0].pixel(p.x, p.y + g.strokeLength() / 2)), 128);
    const auto empty = g.box(19, 10);
    EXPECT_EQ(qGray(img.pages[0].pixel(empty.x, empty.y + g.strokeLength() / 2)), 255);
    // An aborted job leaves no page behind.
    t.beginDoc();
    t.abortDoc();
    EXPECT_EQ(img.pages.size(), 1u);
}
