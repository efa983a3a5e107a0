// The ledger window: save and load through the dialogs, the cases that keep
// the grid, and the print on the recording canvas.
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "grading/EkonomiU.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace sitrel;
using namespace sitrel::platform;
using sitrel::test::RecordingPrinter;

namespace {

const QString TooSmall = QStringLiteral("För liten skrivyta. Välj mindre tecken.");
const QString NarrowPageText = QStringLiteral("För liten skrivyta. Ändra tecken/pappersstorl");

// Drives the window by calling its button handlers directly. Each answer a dialog will need is
// queued beforehand with pushFileAnswer, pushAnswer or pushFontAnswer, in the order the dialogs
// come up; a dialog with no answer queued counts as cancelled. Messages land in shownTexts(), and
// the print lands on the canvas rec points to. Row and column numbers in type and cell count from
// 1, as in the ledger file.
class LedgerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dialog log and answer script are shared by the whole test program, so what an earlier
        // test left is cleared before the window is made.
        setTestMode(true);
        clearDialogLog();
        clearScript();
        // 10 pixels per millimetre down and 20 across; 12 points give
        // f = 12 * 10 / 2.54, a pitch of round(f + f / 6) = 55 and
        // L = trunc((2540 - 2 * 100) / (f + f / 6)) = 42 lines a page.
        rec = printers.install(4000, 2540, 200, 254, 600);
        printer().setFontSize(12);
        window = std::make_unique<TEkonomi>();
    }

    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + qs(name); }
    static std::string bytesOf(const QString& p)
    {
        std::ifstream in(toStd(p), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void writeLines(const QString& p, int count)
    {
        std::ofstream out(toStd(p), std::ios::binary);
        for (int i = 1; i <= count; ++i)
            out << "rad " << i << "\r\n";
    }
    // Typed into a cell as the player does, through the grid's editor path.
    void type(int row, int col, const QString& text)
    {
        auto* m = window->StringGrid1->model();
        // The model takes row before column, while StringGrid1->cell below takes column before
        // row. A failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(m->setData(m->index(row - 1, col - 1), text, Qt::EditRole));
    }
    QString cell(int row, int col) const { return window->StringGrid1->cell(col - 1, row - 1); }

    QTemporaryDir dir;
    RecordingPrinter printers;
    // Set in SetUp to the first canvas; a test that installs another does not move it.
    RecordingCanvas* rec = nullptr;
    // Declared last, so the window is destroyed before the printer and the directory it used.
    std::unique_ptr<TEkonomi> window;
};

TEST_F(LedgerWindow, SavesAsEkoAndLoadsBackTheSameCells)
{
    type(1, 1, QStringLiteral("2024-05-01"));
    type(1, 2, QStringLiteral("100"));
    type(3, 5, QStringLiteral("no\r\nte"));  // a pasted line break is dropped
    EXPECT_EQ(cell(3, 5), QStringLiteral("note"));

    pushFileAnswer(file("bok.txt"));
    window->Button3Click();
    // The name's .txt gives way to .eko. 1017 bytes are 500 line ends of 2 bytes plus 10, 3 and 4
    // for the three cells; the dropped line break adds none.
    EXPECT_EQ(bytesOf(file("bok.eko")).size(), 1017u);
    EXPECT_FALSE(QFile::exists(file("bok.txt")));

    // Both cells are changed after the save, so the load has to replace a filled cell and empty
    // one the file holds as blank.
    type(1, 1, QStringLiteral("annat"));
    type(50, 4, QStringLiteral("x"));
    pushFileAnswer(file("bok"));
    window->Button2Click();
    EXPECT_EQ(cell(1, 1), QStringLiteral("2024-05-01"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("100"));
    EXPECT_EQ(cell(3, 5), QStringLiteral("note"));
    EXPECT_EQ(cell(50, 4), QString());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(LedgerWindow, OverwriteAsksWithTheBareNameAndNoWritesNothing)
{
    writeLines(file("gammal.eko"), 500);
    type(2, 2, QStringLiteral("50"));
    // The file answer comes first, the reply to the overwrite question second.
    pushFileAnswer(file("gammal.eko"));
    pushAnswer(Answer::No);
    window->Button3Click();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Ska filen gammal.eko skrivas över?")});
    EXPECT_EQ(bytesOf(file("gammal.eko")).substr(0, 7), "rad 1\r\n");

    pushFileAnswer(file("gammal.eko"));
    pushAnswer(Answer::Yes);
    window->Button3Click();
    // 500 empty lines make 1000 bytes and the 50 in row 2 adds 2; nothing of the old text is left.
    EXPECT_EQ(bytesOf(file("gammal.eko")).size(), 1002u);
}

TEST_F(LedgerWindow, LoadsTheFirstFiveHundredLinesOfALongerFile)
{
    writeLines(file("lang.eko"), 600);
    pushFileAnswer(file("lang.eko"));
    window->Button2Click();
    EXPECT_EQ(cell(1, 1), QStringLiteral("rad 1"));
    EXPECT_EQ(cell(100, 5), QStringLiteral("rad 500"));
}

TEST_F(LedgerWindow, CancelMissingAndShortFilesKeepTheGrid)
{
    type(7, 3, QStringLiteral("kvar"));
    writeLines(file("kort.eko"), 499);
    const QString missing = file("saknas.eko");
    struct Case {
        // Run just before the click, since an answer queued earlier would be taken by the
        // cancelled case.
        std::function<void()> answer;
        QString message;
    };
    const Case cases[] = {
        {[] {}, QString()},  // the dialog cancelled
        {[&] { pushFileAnswer(missing); }, QStringLiteral("Filen ") + missing + QStringLiteral(" finns ej.")},
        {[&] { pushFileAnswer(file("kort.eko")); },
         QStringLiteral("Filen ") + file("kort.eko") +
             QStringLiteral(" kunde inte läsas. Den har 499 rader, men en ekonomifil har 500.")},
    };
    for (const Case& c : cases) {
        clearDialogLog();
        c.answer();
        window->Button2Click();
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(cell(7, 3), QStringLiteral("kvar"));
        // A short file loaded in part would put rad 1 here.
        EXPECT_EQ(cell(1, 1), QString());
    }
}

TEST_F(LedgerWindow, PrintBreaksAfterLMinusTwoRowsAndRepeatsTheHeading)
{
    for (int r = 1; r <= 100; ++r)
        if (r != 57)
            type(r, 1, QStringLiteral("d%1").arg(r));
    window->Button4Click();
    ASSERT_EQ(rec->jobs.size(), 1u);
    EXPECT_EQ(rec->jobs[0].pages, 3);  // 99 rows: 40, 40, 19
    const QStringList heading = {QStringLiteral("Datum"), QStringLiteral("Insats"), QStringLiteral("Vinst"),
                                 QStringLiteral("Saldo"), QStringLiteral("Anteckningar")};
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(rec->pageTexts(0, page).mid(0, 5), heading) << page;
    EXPECT_EQ(rec->pageTexts(0, 1).size(), 5 + 40 * 5);
    EXPECT_EQ(rec->pageTexts(0, 2).size(), 5 + 40 * 5);
    EXPECT_EQ(rec->pageTexts(0, 3).size(), 5 + 19 * 5);
    // Page 1 ends with d40, so d41 opens page 2 after the five headings. Without row 57, d58 is
    // the 57th row printed and stands 16 rows below d41.
    EXPECT_EQ(rec->pageTexts(0, 2)[5], QStringLiteral("d41"));
    EXPECT_EQ(rec->pageTexts(0, 2)[5 + 16 * 5], QStringLiteral("d58"));  // the empty row 57 takes no line

    // Heading on the top margin, rows one pitch apart, columns from the left margin.
    for (const auto& t : rec->texts) {
        if (t.page != 1)
            continue;
        if (t.text == QStringLiteral("Datum")) {
            EXPECT_EQ(t.y, 100);
            EXPECT_EQ(t.x, 200);
        }
        if (t.text == QStringLiteral("d40")) {
            EXPECT_EQ(t.y, 100 + 40 * 55);
        }
    }
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(LedgerWindow, OneNoteIsOnePageOfTwoLines)
{
    type(57, 5, QStringLiteral("bara en rad"));
    window->Button4Click();
    ASSERT_EQ(rec->jobs.size(), 1u);
    EXPECT_EQ(rec->jobs[0].pages, 1);
    const QStringList texts = rec->pageTexts(0, 1);
    // Five headings and five cells, four of them empty; the note is the last. Row 57 is the first
    // printed, at 100 + 55.
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts[9], QStringLiteral("bara en rad"));
    for (const auto& t : rec->texts)
        if (t.text == QStringLiteral("bara en rad")) {
            EXPECT_EQ(t.y, 155);
        }
}

TEST_F(LedgerWindow, NarrowPageIsNoticedAndPrintedAllTheSame)
{
    pushFontAnswer(QFont(QStringLiteral("Arial"), 40));
    window->Button5Click();  // the printer now holds the 40 point font
    // Back to the size SetUp gives, at which other tests print without a notice.
    printer().setFontSize(12);
    type(1, 1, QStringLiteral("x"));
    window->Button4Click();
    EXPECT_EQ(shownTexts(), QStringList{NarrowPageText});
    ASSERT_EQ(rec->jobs.size(), 1u);
    EXPECT_EQ(rec->pageTexts(0, 1).size(), 10);
}

TEST_F(LedgerWindow, PitchOfZeroRefusesThePrint)
{
    // 0.0254 pixels per millimetre: an 8 point line is well under half a pixel.
    printers.install(4000, 2540, 200, 100000, 600);
    // 8 * 0.0254 / 2.54 = 0.08, and with a sixth added 0.093, which rounds to a pitch of 0.
    printer().setFontSize(8);
    type(1, 1, QStringLiteral("x"));
    window->Button4Click();
    EXPECT_EQ(shownTexts(), QStringList{TooSmall});
}

TEST_F(LedgerWindow, FontChoiceGoesToThePrinterEvenWhenCancelled)
{
    window->Button5Click();  // cancelled: the dialog's font stays MS Sans Serif 8 pt
    // SetUp left 12 points on the printer, so the 8 shows that the dialog's font was handed over
    // despite the cancel.
    EXPECT_EQ(printer().font().name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(printer().fontSize(), 8);
}

// On a machine without a printer the ledger, which has no printer button of
// its own, prints to the PDF file asked for at "Skriv".
TEST_F(LedgerWindow, WithoutAPrinterSkrivWritesThePdfFileAskedFor)
{
    printers.installCanvas(std::make_unique<QPrinterCanvas>(false));
    type(1, 1, QStringLiteral("2026-12-15"));
    type(1, 2, QStringLiteral("96"));
    // No extension is given; the file is looked for below as ekonomi.pdf.
    pushFileAnswer(dir.filePath(QStringLiteral("ekonomi")));
    window->Button4Click();
    EXPECT_TRUE(shownTexts().isEmpty()) << toStd(shownTexts().join(QLatin1Char('|')));
    QFile pdf(dir.filePath(QStringLiteral("ekonomi.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    pushAnswer(Answer::Cancel);  // cancelled: nothing printed, nothing said
    window->Button4Click();
    EXPECT_TRUE(shownTexts().isEmpty());
    // An answer left over would mean that the dialog never asked.
    EXPECT_EQ(pendingAnswers(), 0);
}

// Uses the program's own ledger window, Ekonomi, instead of one made by the test, so that showing
// and closing act on the same object.
class LedgerInProgram : public test::ProgramFixture {};

TEST_F(LedgerInProgram, ShowLedgerKeepsTheEntriesBetweenShowings)
{
    ASSERT_NE(Ekonomi, nullptr);
    showLedger();
    EXPECT_TRUE(Ekonomi->isVisible());
    EXPECT_FALSE(Ekonomi->isModalShowing());
    EXPECT_EQ(Ekonomi->windowTitle(), QStringLiteral("Ekonomi"));
    Ekonomi->StringGrid1->setCell(0, 0, QStringLiteral("2024-05-01"));
    // Button 1 hides the window and does not destroy it, so the second showing still has the cell.
    Ekonomi->Button1Click();
    EXPECT_FALSE(Ekonomi->isVisible());
    showLedger();
    EXPECT_EQ(Ekonomi->StringGrid1->cell(0, 0), QStringLiteral("2024-05-01"));
}

}  // namespace
