// The printout, paper-coupon and track windows driven as a player drives
// them, on a recording printer.
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "output/ATGfilin.h"
#include "output/AtgFile.h"
#include "output/Fyllakup.h"
#include "output/Skrivaut.h"
#include "output/Veljabanan.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "OutputFixture.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace sitrel;
using namespace sitrel::test;
using platform::RecordingCanvas;

namespace {

namespace fs = std::filesystem;

// Opens a window modally with `open` and runs body inside its loop.
void whileModal(platform::Form* window, const std::function<void()>& open, const std::function<void()>& body)
{
    // Set inside the timer callback and checked at the end, so a window that never became modal
    // fails the test and doesn't pass with its body unrun.
    bool ran = false;
    // The timer is set before open is called, because open doesn't return until the window closes.
    // A delay of 0 lets the callback fire as soon as the modal loop handles events. An ASSERT that
    // fails in body leaves just body, so closeForm still runs and the loop ends.
    QTimer::singleShot(0, window, [&] {
        ran = window->isModalShowing();
        body();
        window->closeForm();
    });
    open();
    EXPECT_TRUE(ran);
}

// A click through the window system, as the player's mouse gives it.
void windowClick(platform::Form* window, QWidget* control)
{
    // Sent to the native window, the click passes Qt's modality check; a click given directly to a
    // widget would get through even to a blocked window. The window must be on screen first, since
    // it has no handle before it is created, and the point must be in window coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, QPoint(5, 5)));
}

// Joins the running program's windows with a recording printer, so that the tests can press the
// real buttons and then read which jobs, lines and texts came out.
class PrintWindows : public ProgramFixture {
protected:
    // A4 in pixels at 600 dpi: 210 mm / 25.4 x 600 = 4961 and 297 mm / 25.4 x 600 = 7016. The
    // canvas is returned so that a test can inspect it or make it unavailable.
    RecordingCanvas* installPrinter() { return printers.install(4961, 7016, 210, 297, 600); }

    RecordingPrinter printers;
};

}  // namespace

// The track window is opened on top of a modal window and has to take mouse clicks there. Choices
// made in it must reach the globals and the labels of the coupon window once it closes.
TEST_F(PrintWindows, TrackWindowAnswersWhileThePaperCouponWindowIsModal)
{
    installPrinter();
    whileModal(
        Fyllikup, [] { QTest::mouseClick(V65x->Button2, Qt::LeftButton); },
        [] {
            QTest::mouseClick(Fyllikup->Button5, Qt::LeftButton);
            ASSERT_TRUE(Veljbana->isVisible());
            // The clicks below go through the native window, so it has to be exposed before the
            // first of them.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Veljbana));
            windowClick(Veljbana, Veljbana->Bana[28]);
            EXPECT_EQ(Veljbana->Edit2->text(), QStringLiteral("28"));
            windowClick(Veljbana, Veljbana->Dag[5]);
            EXPECT_EQ(Veljbana->veckodag(), 5);
            windowClick(Veljbana, Veljbana->Button2);
            EXPECT_FALSE(Veljbana->isVisible());
            // Closing the inner window must not end the modal loop of the outer one.
            EXPECT_TRUE(Fyllikup->isModalShowing());
        });
    EXPECT_EQ(Bankod, 28);
    EXPECT_EQ(BankodText, "28");
    EXPECT_EQ(Fyllikup->LBankod->text(), QStringLiteral("Bankod 28"));
    EXPECT_EQ(Fyllikup->Lbana->text(), QStringLiteral("Visby"));
    // Day 5 is Saturday, as days count from 0 for Monday.
    EXPECT_EQ(Fyllikup->Ldag->text(), QStringLiteral("Lördag"));
}

TEST_F(PrintWindows, AnInvalidBankCodeKeepsTheTrackWindowOpen)
{
    Veljbana->showModeless();
    // 0 and 100 lie just outside the codes of one or two digits; the other two are no numbers at
    // all.
    for (const char* typed : {"0", "100", "abc", ""}) {
        // Emptied in each round, so the comparison below proves exactly one message for each
        // refused code.
        platform::clearDialogLog();
        Veljbana->Edit2->setText(platform::qs(typed));
        // A refused close returns false and leaves the window standing, so the player can mend the
        // code.
        EXPECT_FALSE(Veljbana->closeForm()) << typed;
        EXPECT_TRUE(Veljbana->isVisible());
        EXPECT_EQ(platform::shownTexts(),
                  QStringList{QStringLiteral("Ogiltig bankod. Välj bana eller skriv bankoden med 2 siffror.")});
    }
    // None of the four refused codes got through to the global or to the label.
    EXPECT_EQ(Bankod, 0);
    EXPECT_EQ(Fyllikup->LBankod->text(), QStringLiteral("Bankod 99"));
    Veljbana->Edit2->setText(QStringLiteral("05"));
    EXPECT_TRUE(Veljbana->closeForm());
    // The text is read as a number, so the leading zero is gone from the label.
    EXPECT_EQ(Fyllikup->LBankod->text(), QStringLiteral("Bankod 5"));
    EXPECT_EQ(Fyllikup->Lbana->text(), QStringLiteral("Solvalla"));
    // No day was ticked in this test, which leaves day 0, Monday.
    EXPECT_EQ(Fyllikup->Ldag->text(), QStringLiteral("Måndag"));
}

// The track window and the coupon-file window show the one table of tracks:
// the same captions and codes in the same three columns of eleven, and a
// tick writes the code as two digits into either window's edit.
TEST_F(PrintWindows, BothTrackPanelsShowTheOneTableOfTracks)
{
    Veljbana->showModeless();
    ATGFilform->showModeless();
    // Walks the table in its own order, since that order decides the place of each button. Index
    // 11, for example, is column 1, row 0: (140, 28) in the track window and (112, 24) in the
    // coupon-file window.
    for (std::size_t i = 0; i < AtgTracks.size(); ++i) {
        const AtgTrack& t = AtgTracks[i];
        SCOPED_TRACE(t.name);
        const QString name = QStringLiteral("RadioButton%1").arg(t.code);
        // Padded to two digits with a zero, so code 5 is expected as "05".
        const QString code = QStringLiteral("%1").arg(t.code, 2, 10, QLatin1Char('0'));
        const int column = static_cast<int>(i / 11);
        const int row = static_cast<int>(i % 11);

        // Here the buttons are looked up by track code, while the coupon-file window keeps its
        // buttons by position in the table. A table entry without a button would be null, hence
        // the ASSERT before it is used.
        platform::RadioButton* paper = Veljbana->Bana[t.code];
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->objectName(), name);
        EXPECT_EQ(paper->text(), platform::qs(t.name));
        EXPECT_EQ(paper->pos(), QPoint(12 + 128 * column, 28 + 20 * row));
        paper->setChecked(true);
        EXPECT_EQ(Veljbana->Edit2->text(), code);

        platform::RadioButton* file = ATGFilform->trackButtons[i];
        EXPECT_EQ(file->objectName(), name);
        EXPECT_EQ(file->text(), platform::qs(t.name));
        EXPECT_EQ(file->pos(), QPoint(8 + 104 * column, 24 + 21 * row));
        file->setChecked(true);
        EXPECT_EQ(ATGFilform->Edit2->text(), code);
    }
}

// A refused code is mended by a click on the track already ticked, as a click
// on any other track would.
TEST_F(PrintWindows, AClickOnTheTickedTrackRefillsARefusedCode)
{
    Veljbana->showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Veljbana));
    windowClick(Veljbana, Veljbana->Bana[28]);
    ASSERT_TRUE(Veljbana->Bana[28]->isChecked());
    for (const char* typed : {"ab", "", "0"}) {
        platform::clearDialogLog();
        Veljbana->Edit2->setText(platform::qs(typed));
        windowClick(Veljbana, Veljbana->Button2);
        // The next click needs a window on screen, so a failure here stops the test.
        ASSERT_TRUE(Veljbana->isVisible()) << typed;
        EXPECT_EQ(platform::shownTexts().size(), 1) << typed;
        windowClick(Veljbana, Veljbana->Bana[28]);
        EXPECT_TRUE(Veljbana->Bana[28]->isChecked());
        EXPECT_EQ(Veljbana->Edit2->text(), QStringLiteral("28")) << typed;
    }
    platform::clearDialogLog();
    // The same button that was refused three times now closes the window, as the refilled code is
    // valid.
    windowClick(Veljbana, Veljbana->Button2);
    EXPECT_FALSE(Veljbana->isVisible());
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    EXPECT_EQ(Bankod, 28);
    EXPECT_EQ(Fyllikup->Lbana->text(), QStringLiteral("Visby"));
}

// Opens the coupon window three times: without a system, with one and after it was dropped. The
// canvas stays the same throughout, so the job count runs on: 1 after the test coupon, 2 after the
// real coupon, and still 2 at the end.
TEST_F(PrintWindows, PaperCouponsPrintTheRangeAndRefuseADroppedSystem)
{
    RecordingCanvas* rec = installPrinter();
    whileModal(
        Fyllikup, [] { QTest::mouseClick(V65x->Button2, Qt::LeftButton); },
        [&] {
            EXPECT_EQ(Fyllikup->GroupBox1->title(), QStringLiteral(" 0 kuponger "));
            QTest::mouseClick(Fyllikup->Knappskriv, Qt::LeftButton);
            EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det finns inga kuponger att visa.")});
            EXPECT_TRUE(rec->jobs.empty());
            QTest::mouseClick(Fyllikup->Button4, Qt::LeftButton);  // the test coupon needs no system
            EXPECT_EQ(rec->jobs.size(), 1u);
        });
    // Built while the window is closed; the next opening has to bring the coupon count in the
    // title up to date.
    exampleCouponSystem();
    SystemNamn = "Lördag";
    whileModal(
        Fyllikup, [] { QTest::mouseClick(V65x->Button2, Qt::LeftButton); },
        [&] {
            EXPECT_EQ(Fyllikup->GroupBox1->title(), QStringLiteral(" 1 kuponger "));
            // A first position after the last prints nothing.
            platform::clearDialogLog();
            Fyllikup->Skrivfromkup->setText(QStringLiteral("2"));
            QTest::mouseClick(Fyllikup->Knappskriv, Qt::LeftButton);
            EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("     Kupongnumren??     ")});
            // Still only the test coupon: the range 2 to 1 was refused before a job began.
            EXPECT_EQ(rec->jobs.size(), 1u);
            Fyllikup->Skrivfromkup->setText(QStringLiteral("1"));
            QTest::mouseClick(Fyllikup->Knappskriv, Qt::LeftButton);
        });
    ASSERT_EQ(rec->jobs.size(), 2u);
    // The system's name becomes the title of the print job.
    EXPECT_EQ(rec->jobs[1].title, QStringLiteral("Lördag"));
    EXPECT_TRUE(rec->jobs[1].ended);
    // A dropped system: the kept list still holds the coupon, but nothing prints.
    KupongsystemFinns = 0;
    platform::clearDialogLog();
    whileModal(
        Fyllikup, [] { QTest::mouseClick(V65x->Button2, Qt::LeftButton); },
        [] { QTest::mouseClick(Fyllikup->Knappskriv, Qt::LeftButton); });
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det finns inga kuponger att visa.")});
    EXPECT_EQ(rec->jobs.size(), 2u);
}

// The coupon list in memory outlives its system: after a drop and after a
// single-row build the window offers no coupons, and "Skriv" begins no job
// (horse coupons would read strokes out of the single rows now in RadTabell).
namespace {
// Builds a system with five horse coupons, leaves it by way of the callback, and then tries to
// print. Called from two tests that differ just in how the system is lost.
void expectNoCouponsOffered(const RecordingCanvas* rec, const std::function<void()>& leaveTheCouponSystem)
{
    markExampleSystem();
    setHorseCoupons({{{1}, {2}, {3}, {7}, {1}},
                     {{4}, {2}, {3}, {7}, {1}},
                     {{12}, {2}, {3}, {7}, {1}},
                     {{1}, {2}, {5}, {7}, {2}},
                     {{4}, {2}, {5}, {7}, {2}}});
    rebuildReserveOrders();
    leaveTheCouponSystem();
    // These two conditions make the case: no coupon system, yet five coupons in the list. If
    // either didn't hold, the checks below would prove nothing about the old list.
    ASSERT_EQ(KupongsystemFinns, 0);
    ASSERT_EQ(AntalValdaKuponger, 5) << "the old list stays in memory";
    platform::clearDialogLog();
    whileModal(
        Fyllikup, [] { QTest::mouseClick(V65x->Button2, Qt::LeftButton); },
        [] {
            EXPECT_EQ(Fyllikup->GroupBox1->title(), QStringLiteral(" 0 kuponger "));
            EXPECT_EQ(Fyllikup->Skrivfromkup->text(), QStringLiteral("1"));
            // From 1 to 0 is an empty range, so the window itself offers nothing to print.
            EXPECT_EQ(Fyllikup->Skrivtomkup->text(), QStringLiteral("0"));
            // Even a range typed over the old list prints nothing.
            Fyllikup->Skrivtomkup->setText(QStringLiteral("5"));
            QTest::mouseClick(Fyllikup->Knappskriv, Qt::LeftButton);
        });
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Det finns inga kuponger att visa.")});
    // Jobs, lines and texts are checked apart, so that something drawn outside a job would also be
    // found.
    EXPECT_TRUE(rec->jobs.empty());
    EXPECT_TRUE(rec->lines.empty());
    EXPECT_TRUE(rec->texts.empty());
}
}  // namespace

TEST_F(PrintWindows, PaperCouponsOfferNothingAfterADrop)
{
    // A single pressed cell changes the marks and so drops the coupon system.
    expectNoCouponsOffered(installPrinter(), [] { pressCell(1, 1, 9); });
}

TEST_F(PrintWindows, PaperCouponsOfferNothingAfterASingleRowBuild)
{
    // Two rows with one start number for each of the five legs, both taken from the example's
    // marks.
    expectNoCouponsOffered(installPrinter(), [] { setSingleRows({{1, 2, 3, 7, 1}, {4, 2, 5, 7, 2}}); });
}

TEST_F(PrintWindows, PrintoutWindowPrintsAndSaysSoWithoutAPrinter)
{
    // The canvas is installed but reports itself unavailable, which stands for a computer without
    // a printer.
    installPrinter()->setAvailable(false);
    exampleCouponSystem();
    whileModal(
        Skriva, [] { QTest::mouseClick(V65x->Button3, Qt::LeftButton); },
        [] {
            EXPECT_EQ(Skriva->LabelNKup->text(), QStringLiteral("Totalt 1 kup."));
            EXPECT_EQ(Skriva->KnappValdaKup->text(), QStringLiteral("Fr o m kupnr"));
            QTest::mouseClick(Skriva->Button2, Qt::LeftButton);
        });
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ingen skrivare är installerad.")});

    // A new canvas that is available takes the place of the first, and its job list starts empty.
    RecordingCanvas* rec = installPrinter();
    platform::clearDialogLog();
    whileModal(
        Skriva, [] { QTest::mouseClick(V65x->Button3, Qt::LeftButton); },
        [] {
            Skriva->NKopiorEdit->setText(QStringLiteral("2"));
            QTest::mouseClick(Skriva->Button2, Qt::LeftButton);
        });
    EXPECT_TRUE(platform::shownTexts().isEmpty());
    // Two copies come out as two jobs, not as one job with doubled pages.
    ASSERT_EQ(rec->jobs.size(), 2u);
    EXPECT_TRUE(rec->pageTexts(0, 1).contains(QStringLiteral("3x1x2x1x2 = 12 r")));
    // "Kuponger, rader" with a range backwards is refused.
    whileModal(
        Skriva, [] { QTest::mouseClick(V65x->Button3, Qt::LeftButton); },
        [] {
            Skriva->KnappValdaKup->setChecked(true);
            Skriva->FromkupEdit->setText(QStringLiteral("5"));
            Skriva->TomkupEdit->setText(QStringLiteral("3"));
            QTest::mouseClick(Skriva->Button2, Qt::LeftButton);
        });
    // The log was last emptied before the successful printout, which gave no message, so this one
    // stems from the backwards range 5 to 3.
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Kupongnumren är fel. Ändra!")});
    EXPECT_EQ(rec->jobs.size(), 2u);
}

// The hint beside "Skrivare" says how a PDF file comes about as the printer
// stands: where none is installed "Skriv" asks for the file itself; once a
// printer or a file is chosen in the printer dialog, or where a printer is
// installed, the dialog offers the PDF file. The hint stands whole.
TEST_F(PrintWindows, ThePdfHintSaysHowAPdfFileComesAbout)
{
    struct Case {
        const char* what;
        bool printersInstalled;
        bool chosenInTheDialog;
        bool skrivAsks;
    };
    const Case cases[] = {
        {"no printer installed", false, false, true},
        {"no printer, a file chosen in the printer dialog", false, true, false},
        {"a printer installed", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new canvas, so the file chosen in the second case can't carry over into
        // the third.
        printers.installCanvas(std::make_unique<platform::QPrinterCanvas>(c.printersInstalled));
        QString hint;
        bool whole = false;
        whileModal(
            Skriva, [] { QTest::mouseClick(V65x->Button3, Qt::LeftButton); },
            [&] {
                if (c.chosenInTheDialog) {
                    // The answer must be queued before the click, because the dialog takes it
                    // while the click is being handled.
                    platform::pushAnswer(platform::Answer::Ok);
                    QTest::mouseClick(Skriva->Button3, Qt::LeftButton);
                }
                // Read while the window is still open, after the dialog has had its chance to
                // change the hint; the checks wait until it is closed.
                hint = Skriva->LabelPdf->text();
                whole = platform::captionShowsWhole(Skriva->LabelPdf);
            });
        EXPECT_EQ(hint.contains(QStringLiteral("\"Skriv\" frågar efter")), c.skrivAsks) << platform::toStd(hint);
        // The opposite of the check above, so in each case exactly one of the two wordings may
        // appear.
        EXPECT_EQ(hint.contains(QStringLiteral("\"Skrivare\"")), !c.skrivAsks) << platform::toStd(hint);
        EXPECT_TRUE(whole) << platform::toStd(hint);
    }
}

TEST_F(PrintWindows, SavedSettingsAreReadAtTheNextStart)
{
    installPrinter();
    // The values differ from those set before the re-read below, so a setting that was not saved
    // or not read shows up.
    Skriva->Kollarank->setChecked(false);
    Skriva->tmarginal->setText(QStringLiteral("15"));
    Skriva->litetavstand->setChecked(true);
    QTest::mouseClick(Skriva->SparaKnapp, Qt::LeftButton);
    Fyllikup->VridN->setText(QStringLiteral("-7"));
    Fyllikup->Numrerakupong->setChecked(true);
    QTest::mouseClick(Fyllikup->Knappspara, Qt::LeftButton);
    ASSERT_TRUE(fs::exists(Datamapp + "ninst.pap"));
    ASSERT_TRUE(fs::exists(Datamapp + "ninstV75.kup"));

    // Puts the controls back to other values first. Without this the checks would pass even if
    // FormCreate read nothing.
    Skriva->Kollarank->setChecked(true);
    Skriva->tmarginal->setText(QStringLiteral("0"));
    Skriva->normalavstand->setChecked(true);
    Fyllikup->VridN->setText(QStringLiteral("0"));
    Fyllikup->Numrerakupong->setChecked(false);
    // Running FormCreate again stands in for the next start of the program, since that is where
    // the settings files are read.
    Skriva->FormCreate();
    Fyllikup->FormCreate();
    EXPECT_FALSE(Skriva->Kollarank->isChecked());
    EXPECT_EQ(Skriva->tmarginal->value(), 15);
    EXPECT_TRUE(Skriva->litetavstand->isChecked());
    EXPECT_EQ(Fyllikup->VridN->value(), -7);
    EXPECT_TRUE(Fyllikup->Numrerakupong->isChecked());

    // A damaged coupon settings file: the fallback margins.
    std::ofstream(Datamapp + "ninstV75.kup", std::ios::binary) << "250\r\n300\r\nhög\r\n";
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before it is read. Its margins 250 and 300 are valid, but the third line is no number, and
    // so both fall back to 100.
    Fyllikup->FormCreate();
    EXPECT_EQ(Fyllikup->tmarginalK->value(), 100);
    EXPECT_EQ(Fyllikup->vmarginalK->value(), 100);
}
