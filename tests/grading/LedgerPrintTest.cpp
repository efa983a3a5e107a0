// The ledger printout's layout on the recording canvas: headings on every
// page, the rows one a line below them, empty rows left out, the page turn
// only when another row comes, a too narrow page, and a page too small.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "grading/LedgerPrint.h"
#include "support/RecordingPrinter.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitrel {
namespace {

using platform::RecordingCanvas;
using test::drawnText;

const platform::PrintFont RowFont{"Courier New", 80, false, false, false, false};

// The rows given, each with its number as the date and a note.
LedgerCells rows(const std::vector<int>& numbers)
{
    LedgerCells c;
    for (int r : numbers) {
        c[ledgerIndex(r, 1)] = "2024-05-" + std::to_string(r);
        c[ledgerIndex(r, 5)] = "rad " + std::to_string(r);
    }
    return c;
}

std::vector<int> firstRows(int count)
{
    std::vector<int> v;
    for (int r = 1; r <= count; ++r)
        v.push_back(r);
    return v;
}

struct Printed {
    LedgerPrintOutcome outcome;
    int narrowCalls = 0;
};

Printed print(RecordingCanvas& canvas, const LedgerCells& cells, int points)
{
    platform::CanvasTarget target(canvas);
    Printed out;
    out.outcome = printLedger(target, cells, points, RowFont, [&out] { ++out.narrowCalls; });
    return out;
}

// 10 pixels a millimetre down and 20 across: the margins are 100 and 200
// pixels, 12 points give a line of round(12 * 10 / 2.54 * 7 / 6) = 55 pixels.
constexpr int PageTop = 100;
constexpr int PageLeft = 200;
constexpr int Pitch = 55;

struct PageCase {
    const char* name;
    int heightPx, heightMm;  // 10 pixels a millimetre
    int rowCount;
    int rowsPerPage;  // the page's lines less the heading and one spare
};

class LedgerPageEnd : public ::testing::TestWithParam<PageCase> {};

TEST_P(LedgerPageEnd, RowsFillEachPageUnderTheHeadingsAndTurnOnlyForAnotherRow)
{
    const PageCase& pc = GetParam();
    RecordingCanvas canvas(4000, pc.heightPx, 200, pc.heightMm, 600);
    canvas.setFontSize(12);
    const Printed p = print(canvas, rows(firstRows(pc.rowCount)), 12);
    ASSERT_EQ(p.outcome, LedgerPrintOutcome::Printed);
    ASSERT_EQ(canvas.jobs.size(), 1u);
    EXPECT_TRUE(canvas.jobs[0].ended);
    const int pages = (pc.rowCount + pc.rowsPerPage - 1) / pc.rowsPerPage;
    EXPECT_EQ(canvas.jobs[0].pages, pages);
    for (int page = 1; page <= pages; ++page) {
        const QStringList texts = canvas.pageTexts(0, page);
        ASSERT_GE(texts.size(), 5);
        EXPECT_EQ(texts.mid(0, 5),
                  (QStringList{QStringLiteral("Datum"), QStringLiteral("Insats"), QStringLiteral("Vinst"),
                               QStringLiteral("Saldo"), QStringLiteral("Anteckningar")}));
    }
    for (int r = 1; r <= pc.rowCount; ++r) {
        const auto* t = drawnText(canvas, QStringLiteral("rad %1").arg(r));
        ASSERT_NE(t, nullptr) << r;
        EXPECT_EQ(t->page, (r - 1) / pc.rowsPerPage + 1) << r;
        EXPECT_EQ(t->y, PageTop + ((r - 1) % pc.rowsPerPage + 1) * Pitch) << r;
        const auto* date = drawnText(canvas, platform::qs("2024-05-" + std::to_string(r)));
        ASSERT_NE(date, nullptr) << r;
        EXPECT_EQ(date->x, PageLeft);
        EXPECT_EQ(date->y, t->y);
        EXPECT_GT(t->x, date->x);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, LedgerPageEnd,
                         ::testing::Values(
                             // 2340 / 55.1 gives 42 lines: 40 rows a page.
                             PageCase{"FullPageStaysOnePage", 2540, 254, 40, 40},
                             PageCase{"OneMoreRowTurnsThePage", 2540, 254, 41, 40},
                             PageCase{"ThreePages", 2540, 254, 100, 40},
                             // 170 / 55.1 gives 3 lines: the smallest page, a row each.
                             PageCase{"SmallestPageHoldsOneRow", 370, 37, 3, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(LedgerPrint, EmptyRowsAreLeftOutAndTheRowsCloseUp)
{
    RecordingCanvas canvas(4000, 2540, 200, 254, 600);
    canvas.setFontSize(12);
    ASSERT_EQ(print(canvas, rows({3, 50, 100}), 12).outcome, LedgerPrintOutcome::Printed);
    EXPECT_EQ(canvas.jobs.at(0).pages, 1);
    const int ys[] = {PageTop + Pitch, PageTop + 2 * Pitch, PageTop + 3 * Pitch};
    const int numbers[] = {3, 50, 100};
    for (int i = 0; i < 3; ++i) {
        const auto* t = drawnText(canvas, QStringLiteral("rad %1").arg(numbers[i]));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->y, ys[i]);
    }
    // Five cells a printed row, empty ones too, under the five headings.
    EXPECT_EQ(canvas.texts.size(), 5u + 3u * 5u);
}

TEST(LedgerPrint, RowsAreDrawnInTheFontGiven)
{
    RecordingCanvas canvas(4000, 2540, 200, 254, 600);
    canvas.setFontSize(12);
    print(canvas, rows({1}), 12);
    const auto* t = drawnText(canvas, QStringLiteral("rad 1"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(t->font.height, 80);
}

struct RefusalCase {
    const char* name;
    int heightPx, heightMm, points;
};

class LedgerTooSmall : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LedgerTooSmall, NothingIsDrawnAndTheFontStays)
{
    const RefusalCase& rc = GetParam();
    RecordingCanvas canvas(4000, rc.heightPx, 200, rc.heightMm, 600);
    canvas.setFontSize(12);
    const auto before = canvas.font();
    const Printed p = print(canvas, rows({1, 2}), rc.points);
    EXPECT_EQ(p.outcome, LedgerPrintOutcome::TooLittleRoom);
    EXPECT_TRUE(canvas.jobs.empty());
    EXPECT_TRUE(canvas.texts.empty());
    EXPECT_EQ(canvas.font().name, before.name);
    EXPECT_EQ(canvas.font().height, before.height);
}

INSTANTIATE_TEST_SUITE_P(Pages, LedgerTooSmall,
                         ::testing::Values(
                             // 160 / 55.1 gives 2 lines: the heading and no row.
                             RefusalCase{"TwoLines", 360, 36, 12},
                             // A page with no size in millimetres gives no line pitch.
                             RefusalCase{"NoMillimetres", 2540, 0, 12}, RefusalCase{"ZeroPoints", 2540, 254, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(LedgerPrint, ANarrowPageIsSaidOnceAndStillPrinted)
{
    RecordingCanvas wide(4000, 2540, 200, 254, 600);
    EXPECT_EQ(print(wide, rows({1}), 12).narrowCalls, 0);

    RecordingCanvas narrow(300, 2540, 3, 254, 600);
    const Printed p = print(narrow, rows({1}), 12);
    EXPECT_EQ(p.outcome, LedgerPrintOutcome::Printed);
    EXPECT_EQ(p.narrowCalls, 1);
    EXPECT_NE(drawnText(narrow, QStringLiteral("rad 1")), nullptr);
}

}  // namespace
}  // namespace sitrel
