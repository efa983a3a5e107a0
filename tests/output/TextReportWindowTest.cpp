// The window "Textfil" driven as a player drives it: the report's lines in
// the memo, the range edits, save, load and copy, and its help window.
#include "platform/system/Clipboard.h"
#include "platform/text/Utf8.h"
#include "output/Txtfil.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

namespace fs = std::filesystem;

// Turns UTF-8 literals into the list type of the memo, so that expected lines can be written
// plainly with å, ä and ö.
QStringList qt(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << platform::qs(l);
    return out;
}

// Drives the program's own windows with clicks, while answers to file, font and message dialogs
// are queued beforehand. Files go into a folder of the tests' temporary directory.
class TextReportWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        dir = testTempDir() + "/text";
        fs::create_directories(dir);
    }

    // The same 12-row system as in the tests of the report lines. The prices go into the main
    // window's fields, since the report of this window takes them from there.
    void exampleSystem()
    {
        markExampleSystem();
        setGroupCoupons({{1, 1, 1, 1, 1}});
        SystemNamn = "Test";
        SystemDatum = "2014-02-06";
        RaderInomRamen = 12;
        RaderISystemet = 12;
        RaderOreducerat = 12;
        V65x->Prisrader->setText(QStringLiteral("12"));
        V65x->Prisavg->setText(QStringLiteral("2"));
        V65x->Pristot->setText(QStringLiteral("14"));
    }

    // Clicks the main window's button and returns the shared window object, which the caller does
    // not own. The window is not modal, so the click returns at once and the test can go on
    // working in it.
    TTextfil* open()
    {
        QTest::mouseClick(V65x->Button11, Qt::LeftButton);
        EXPECT_TRUE(Textfil->isVisible());
        EXPECT_FALSE(Textfil->isModalShowing());
        return Textfil;
    }

    std::string dir;
};

TEST_F(TextReportWindow, WithoutASystemShowsSoAndVisaDoesNothing)
{
    TTextfil* w = open();
    EXPECT_EQ(w->MemoTextfil->lines(), QStringList{QStringLiteral("Det finns inget system.")});
    EXPECT_EQ(w->EditKnr->text(), QStringLiteral("0"));
    EXPECT_EQ(w->EditKnr2->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("(totalt 0 kuponger)"));
    // The click must change neither the memo nor the range, and must show no message either.
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(w->MemoTextfil->lines(), QStringList{QStringLiteral("Det finns inget system.")});
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(TextReportWindow, OnlyCouponsWithChosenOrderReserves)
{
    exampleSystem();
    // Mode and orders are set before the window is opened and "Visa" clicked, as the report reads
    // them from the tables.
    ReservLage = ReservLageKod::ValdOrdning;
    rebuildReserveOrders();
    TTextfil* w = open();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Kupongnummer"));
    EXPECT_EQ(w->Endastkuponger->text(), QStringLiteral("Endast kuponger"));
    EXPECT_EQ(w->MemoTextfil->lines(), QStringList{QStringLiteral("Klicka på knappen \"Visa\".")});
    EXPECT_EQ(w->Label4->text(), QStringLiteral("(totalt 1 kuponger)"));
    EXPECT_EQ(w->EditKnr->text(), QStringLiteral("1"));
    EXPECT_EQ(w->EditKnr2->text(), QStringLiteral("1"));

    // Ticking the box does not fill the memo by itself; the text comes with the click on Button1.
    clickCheckBox(w->Endastkuponger);
    ASSERT_TRUE(w->Endastkuponger->isChecked());
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(w->MemoTextfil->lines(), qt({
                                           "Test  2014-02-06",
                                           "",
                                           "Storlek: 12 rader, 1 kuponger.",
                                           "Insats: 12 kr + avg. 2 kr = 14 kr.",
                                           "Inom ramen: 12 rader.",
                                           "Utvalda: 12 rader.",
                                           "",
                                           "",
                                           "Kupong 1",
                                           "Avd 1:  1 4 12    Res. 2, 3",
                                           "Avd 2:  2    Res. 1, 3",
                                           "Avd 3:  3 5    Res. 1, 2",
                                           "Avd 4:  7    Res. 1, 2",
                                           "Avd 5:  1 2    Res. 3, 4",
                                           "3x1x2x1x2 = 12 rader",
                                       }));
}

TEST_F(TextReportWindow, WholeReportReadsTheCompositionGrid)
{
    exampleSystem();
    // The first argument is the column: column 0 holds the composition and column 2 its
    // percentage, both in row 1. The report joins the two into one line.
    V65x->ABClista->setCells(0, 1, QStringLiteral(" 5  0  0  0"));
    V65x->ABClista->setCells(2, 1, QStringLiteral(" 100 %"));
    TTextfil* w = open();
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    const QStringList lines = w->MemoTextfil->lines();
    EXPECT_EQ(lines.value(0), QStringLiteral("Test  2014-02-06"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Ranking")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Avd 1   A:1-4-12   B:-   C:-   D:-")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" 5  0  0  0   100 %")))
        << platform::toStd(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(lines.back(), QStringLiteral("3x1x2x1x2 = 12 rader"));
}

TEST_F(TextReportWindow, RangeEditsKeepValuesWithinTheList)
{
    exampleSystem();
    // Replaces the single coupon of the example with 150 equal ones, enough to pass the limit of
    // 100.
    std::vector<std::vector<int>> codes(150, {1, 1, 1, 1, 1});
    setGroupCoupons(codes);
    TTextfil* w = open();
    EXPECT_EQ(w->Label4->text(), QStringLiteral("(totalt 150 kuponger)"));
    EXPECT_EQ(w->EditKnr2->text(), QStringLiteral("100"));

    // The cases build on one another: a refused text puts back the last accepted value. "151"
    // falls back to 100, but "-1" falls back to 150, because "150" was accepted just before.
    // Reordering them changes the expected values.
    const struct {
        const char* typed;
        const char* shown;
        int value;
    } cases[] = {{"a", "100", 100}, {"151", "100", 100}, {"150", "150", 150}, {"-1", "150", 150}, {"0", "0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->EditKnr2->setText(platform::qs(c.typed));
        EXPECT_EQ(w->EditKnr2->text(), platform::qs(c.shown));
        // The edit and the number behind it must agree, also after a refused text.
        EXPECT_EQ(TextfilTill, c.value);
    }
    // Typed key by key over the old text: a letter puts the number back.
    typeOver(w->EditKnr, QStringLiteral("x"));
    EXPECT_EQ(w->EditKnr->text(), QStringLiteral("1"));
    // Four characters are the most that can be typed.
    EXPECT_EQ(w->EditKnr->maxLength(), 4);

    // Over the limit: refused, the memo stays.
    w->EditKnr2->setText(QStringLiteral("101"));
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Högst 100 kuponger i taget. Ändra!")});
    EXPECT_EQ(w->MemoTextfil->lines(), QStringList{QStringLiteral("Klicka på knappen \"Visa\".")});
    // From here the range is 1 to 100 again, exactly the limit, so the same click now fills the
    // memo.
    w->EditKnr2->setText(QStringLiteral("100"));
    clickCheckBox(w->Endastkuponger);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    // Coupon 100 present and 101 absent shows that the last number is included and the list stops
    // there.
    EXPECT_TRUE(w->MemoTextfil->lines().contains(QStringLiteral("Kupong 100")));
    EXPECT_FALSE(w->MemoTextfil->lines().contains(QStringLiteral("Kupong 101")));

    // The next activation sets the range anew.
    reactivate(w);
    // Both values happen to equal those typed before, so this fixes the starting range after an
    // activation.
    EXPECT_EQ(w->EditKnr->text(), QStringLiteral("1"));
    EXPECT_EQ(w->EditKnr2->text(), QStringLiteral("100"));
}

TEST_F(TextReportWindow, SingleRowsTakeTheirOwnCaptions)
{
    setSingleRows({{3, 5, 1, 12, 7}, {1, 1, 1, 1, 1}});
    TTextfil* w = open();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Radnummer"));
    EXPECT_EQ(w->Endastkuponger->text(), QStringLiteral("Endast rader"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("(totalt 2 rader)"));
    clickCheckBox(w->Endastkuponger);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    const QStringList lines = w->MemoTextfil->lines();
    ASSERT_GE(lines.size(), 2);
    // The rows close the text, one per line. Their five legs are filled up with 1 in legs 6 and 7.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("1. 3-5-1-12-7-1-1"));
    EXPECT_EQ(lines.back(), QStringLiteral("2. 1-1-1-1-1-1-1"));
}

TEST_F(TextReportWindow, SaveWritesTheMemoAndAsksBeforeOverwriting)
{
    exampleSystem();
    TTextfil* w = open();
    clickCheckBox(w->Endastkuponger);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    // Kept before saving, so that the file is compared with what the memo showed.
    const QStringList shown = w->MemoTextfil->lines();

    // The answer has to be queued before the click, which opens the file dialog and uses it. The
    // name has no extension, and the file is expected as rapport.txt.
    platform::pushFileAnswer(platform::qs(dir + "/rapport"));
    QTest::mouseClick(w->Spara, Qt::LeftButton);
    const std::string path = dir + "/rapport.txt";
    std::string expected;
    // Every line ends with CR and LF, the last one included, and the text is written as UTF-8.
    for (const QString& l : shown)
        expected += platform::toStd(l) + "\r\n";
    EXPECT_EQ(fileBytes(path), expected);
    // The dialog keeps the full name, with the extension that was added.
    EXPECT_EQ(platform::toStd(w->SaveDialog1.fileName), path);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    EXPECT_EQ(platform::dialogLog()[0].text, QStringLiteral("Textfil (*.txt)|*.txt"));

    // Once more: the question, and No keeps the file.
    {
        // The temporary stream is closed at the end of the statement, so the old text is on disk
        // before the next save begins.
        std::ofstream(path) << "gammal";
    }
    // The .doc is replaced with .txt, so the choice meets the existing file and the question is
    // asked. Both answers are queued in the order they are used: file first, then No.
    platform::pushFileAnswer(platform::qs(dir + "/rapport.doc"));
    platform::pushAnswer(platform::Answer::No);
    QTest::mouseClick(w->Spara, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska filen rapport.txt skrivas över?")});
    EXPECT_EQ(fileBytes(path), "gammal");
}

TEST_F(TextReportWindow, LoadReadsAnyTextFileOrSaysWhy)
{
    TTextfil* w = open();
    const std::string path = dir + "/annat.txt";
    {
        // The byte E4 is "ä" in the Windows Latin code page but not valid UTF-8 here. Loading must
        // therefore also take files not written by this window.
        std::ofstream(path, std::ios::binary) << "R\xe4ttat\r\nandra raden\r\n";
    }
    platform::pushFileAnswer(platform::qs(dir + "/annat"));
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_EQ(w->MemoTextfil->lines(), qt({"Rättat", "andra raden"}));
    EXPECT_EQ(platform::dialogLog()[0].kind, platform::DialogKind::OpenFile);

    // Empties the log so that the entries below count from this load: 0 is the file dialog and 1
    // the first message.
    platform::clearDialogLog();
    platform::pushFileAnswer(platform::qs(dir + "/saknas.txt"));
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(), (QStringList{platform::qs("Filen " + dir + "/saknas.txt finns ej."),
                                                   QStringLiteral("Sstemet kunde inte läsas in.")}));
    EXPECT_EQ(platform::dialogLog()[1].kind, platform::DialogKind::Information);
    // A failed load leaves the text of the earlier one in the memo.
    EXPECT_EQ(w->MemoTextfil->lines(), qt({"Rättat", "andra raden"}));
}

// The fill of a chosen file can take more than half a second: the hourglass
// shows while the memo takes the text, the arrow is back after it.
TEST_F(TextReportWindow, LoadShowsTheHourglassWhileTheMemoFills)
{
    TTextfil* w = open();
    const std::string path = dir + "/lang.txt";
    {
        std::ofstream(path, std::ios::binary) << "en rad\r\nen till\r\n";
    }
    std::vector<Qt::CursorShape> whileFilling;
    // Heard only within this test: the window outlives it.
    const QObject listening;
    // The signal is handled directly while the memo is being filled, so the cursor is read at that
    // moment and not after the load. No override cursor is noted as the arrow, which would fail
    // the check below.
    QObject::connect(w->MemoTextfil, &QPlainTextEdit::textChanged, &listening, [&] {
        const QCursor* c = QApplication::overrideCursor();
        whileFilling.push_back(c ? c->shape() : Qt::ArrowCursor);
    });
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_EQ(w->MemoTextfil->lines(), qt({"en rad", "en till"}));
    // Without this the loop would pass when no change of text had been heard at all.
    ASSERT_FALSE(whileFilling.empty());
    for (const Qt::CursorShape shape : whileFilling)
        EXPECT_EQ(shape, Qt::WaitCursor);
    // A null override cursor means that each one set during the load was also taken away.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TextReportWindow, CopyPutsTheTextOnTheClipboard)
{
    TTextfil* w = open();
    w->MemoTextfil->setLines(qt({"första", "andra"}));
    // Emptied first, so that text left from an earlier copy cannot make the check pass.
    platform::setClipboardText(QString());
    QTest::mouseClick(w->Button4, Qt::LeftButton);
    // Button4 copies the whole memo. The lines are joined by a line feed, with none after the
    // last.
    EXPECT_EQ(platform::clipboardText(), QStringLiteral("första\nandra"));

    QTextCursor c = w->MemoTextfil->textCursor();
    // The first call sets the anchor at 0 and the second moves the cursor to 4 while keeping it,
    // which selects four characters: "förs". Button5 copies just that selection.
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    w->MemoTextfil->setTextCursor(c);
    QTest::mouseClick(w->Button5, Qt::LeftButton);
    EXPECT_EQ(platform::clipboardText(), QStringLiteral("förs"));
}

TEST_F(TextReportWindow, FontAndInfoAndTillbaka)
{
    TTextfil* w = open();
    const QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    // Queued before the click, as the font dialog takes its answer from the queue.
    platform::pushFontAnswer(chosen);
    QTest::mouseClick(w->Button6, Qt::LeftButton);
    EXPECT_EQ(w->MemoTextfil->font().family(), chosen.family());
    EXPECT_EQ(w->MemoTextfil->font().pointSize(), 14);

    bool modal = false;
    // Queued before the click on Button7, because the help window is modal and has to be closed
    // while that click is still being handled. Starting modal as false makes the test fail if this
    // never runs.
    QTimer::singleShot(0, txtInfo, [&] {
        modal = txtInfo->isModalShowing();
        QTest::mouseClick(txtInfo->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(w->Button7, Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(txtInfo->isVisible());
    const QString info = txtInfo->Memo1->toPlainText();
    // Key phrases stand for the help text, so that its other wording can change without breaking
    // the test.
    for (const char* point : {"ordbehandlingsprogram", "Internet", "100 kuponger", "första och den sista kupongen",
                              "vilken textfil (*.txt) som helst"})
        EXPECT_TRUE(info.contains(platform::qs(point))) << point;

    // Closes the window "Textfil" itself; it is hidden, and the shared object can be opened again.
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
