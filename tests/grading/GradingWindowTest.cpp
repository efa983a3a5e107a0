// The grading window on the running program: "Rätta" from the main window,
// winners, scratched horses, payouts and the reserve order entered by
// clicks and typing, the grading shown, the result file written and
// compared whole, the printout on the recording canvas, the next leg.
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "output/Skrivaut.h"
#include "grading/Chans.h"
#include "grading/EkonomiU.h"
#include "grading/GradingTexts.h"
#include "grading/Nestaavd.h"
#include "grading/Rettar2.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"
#include "GradingFixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace sitrel::test {
using sitrel::test::fileBytes;

namespace {

using namespace platform;

// Works the grading window by clicks and typing and reads back its labels, colours, global tables,
// files and recorded print output. A test lays a system into the tables, calls open, enters
// winners, scratched horses or payouts, and then calls grade. The print and result file buttons
// need a grading that still holds, which Rattad = 1 shows. Answers to dialogs are queued before
// the click that raises them. Window and engine share the global tables, so tests set reserves
// there directly and check there what a click entered. The coupon below has 2 * 1 * 3 * 1 * 1 = 6
// rows.
const LegSets CouponA = {{{}, {1, 2}, {3}, {4, 5, 6}, {7}, {8}}};

class GradingWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        recording = printers.install();
    }

    // "Rätta" on the main window.
    void open()
    {
        // Pending events are handled before returning, so that the test looks at the window after
        // the work its opening has queued.
        QTest::mouseClick(V65x->Button5, Qt::LeftButton);
        QApplication::processEvents();
    }
    TRetta2& w() { return *Retta2; }
    void clickWinners(std::array<int, 5> winners)
    {
        // A 0 means no click for that leg, so a winner already entered there stays.
        for (int L = 1; L <= 5; ++L)
            if (winners[static_cast<std::size_t>(L - 1)] != 0)
                pressLabel(w().rr[L][winners[static_cast<std::size_t>(L - 1)]]);
    }
    void typePayout(int k, const QString& text)
    {
        // Typing and leaving the field are separate steps, because typing alone already voids a
        // grading. The formatted text is read after the field is left.
        typeOver(w().Utd[k], text);
        leave(w().Utd[k]);
    }
    void grade() { QTest::mouseClick(w().Button1, Qt::LeftButton); }

    RecordingPrinter printers;
    // This is the canvas from SetUp. A test that installs another must use the pointer which that
    // call returns.
    RecordingCanvas* recording = nullptr;
};

TEST_F(GradingWindow, NoSystemIsRefusedAfterTheGridAndLabelsAreReset)
{
    // A winner entered while a system existed, then the system gone and the
    // horse regrouped: "Rätta" still prepares the window, then refuses.
    groupCouponOfA(CouponA);
    open();
    pressLabel(w().rr[2][3]);
    // Fuchsia is the colour of a winner in group A, and aqua, expected further down, that of group
    // C.
    ASSERT_EQ(w().rr[2][3]->color(), clFuchsia);
    w().closeForm();
    markStartNumber(2, 303);  // start number 3 of leg 2 to C
    // groupCouponOfA has already set EnkelraderFinns to 0, so now neither kind of system exists.
    KupongsystemFinns = 0;
    clearDialogLog();

    // These are leftovers of an earlier grading: the flag, two counts and a grid of 3 rows without
    // its heading. Opening must clear them and bring back 6 rows with the heading, although it
    // ends in a refusal.
    Rattad = 1;
    w().N[5]->setText(QStringLiteral("1 st"));
    w().N[7]->setText(QStringLiteral("2 st"));
    w().Rettlista->setRowCount(3);
    w().Rettlista->setCells(0, 1, QStringLiteral("   1"));
    w().Rettlista->setCells(0, 0, QString());
    open();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Det finns inget system att rätta.")});
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(Rattad, 0);
    EXPECT_EQ(text(w().N[5]), "");
    EXPECT_EQ(text(w().N[7]), "");
    EXPECT_EQ(w().Rettlista->rowCount(), 6);
    EXPECT_EQ(platform::toStd(w().Rettlista->cells(0, 1)), "");
    EXPECT_EQ(platform::toStd(w().Rettlista->cells(0, 0)), "  Kup");
    EXPECT_EQ(w().rr[2][3]->color(), clAqua) << "the winner repainted in its present group";
    EXPECT_EQ(RattRad[2], 3);
}

TEST_F(GradingWindow, GroupCouponGradedWithPayoutAndSavedAsResultFile)
{
    groupCouponOfA(CouponA);
    open();
    ASSERT_TRUE(w().isVisible());
    EXPECT_EQ(w().Rettlista->rowCount(), 6);
    // The column comes first and row 0 is the heading, so this is the heading of column 2.
    EXPECT_EQ(platform::toStd(w().Rettlista->cells(2, 0)), "     5 r");
    clickWinners({2, 3, 5, 7, 8});
    typePayout(5, QStringLiteral("12345"));
    EXPECT_EQ(platform::toStd(w().Utd[5]->text()), "   12345");
    grade();
    // Leg 1 is right in one of two horses, leg 3 in one of three and the others in every row: 1
    // row of five, 2 + 1 = 3 rows of four and 2 rows of three.
    EXPECT_EQ(text(w().N[5]), "1 st");
    EXPECT_EQ(text(w().N[4]), "3");
    EXPECT_EQ(text(w().N[3]), "2");
    EXPECT_EQ(text(w().N[0]), "0");
    EXPECT_EQ(text(w().Vinstnr1), "Kupongnr 1");
    EXPECT_EQ(platform::toStd(w().VinstSummaEdit->text()), "   12345");
    EXPECT_EQ(platform::toStd(w().Rettlista->cells(0, 1)), "      1");
    EXPECT_EQ(platform::toStd(w().Rettlista->cells(2, 1)), "       1");
    EXPECT_FALSE(w().Reservin->isVisible());

    QTemporaryDir dir;
    // The name is chosen with .doc, but the file is written with .txt in its place.
    const std::string chosen = platform::toStd(dir.filePath(QStringLiteral("resultat.doc")));
    pushFileAnswer(platform::qs(chosen));
    QTest::mouseClick(w().Button7, Qt::LeftButton);
    const std::string path = platform::toStd(dir.filePath(QStringLiteral("resultat.txt")));
    // Bytes are compared, not decoded text: lines end in CR LF, and ä and á are the single bytes
    // E4 and E1.
    EXPECT_EQ(fileBytes(path),
              "Sitrel V75\r\n\r\nStorlek: 6 rader, 1 kuponger.\r\n\r\n"
              "R\xE4tt rad: 2, 3, 5, 7, 8, 0, 0\r\n\r\n"
              "   7 r\xE4tt: 0 st  \xE1 0 kr\r\n   6 r\xE4tt: 0 st  \xE1 0 kr\r\n"
              "   5 r\xE4tt: 1 st  \xE1 12345 kr\r\n\r\n   Vinst:    12345 kr.\r\n\r\n"
              "Kup 1:   1 femma\r\n");

    // A second save asks before the file is replaced; No leaves it.
    pushFileAnswer(platform::qs(chosen));
    pushAnswer(Answer::No);
    // The file is cut to 3 bytes so that its size tells whether it was written again.
    std::filesystem::resize_file(path, 3);
    QTest::mouseClick(w().Button7, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Ska filen resultat.txt skrivas över?"));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST_F(GradingWindow, ActivationTakesTheSystemPrintoutsFont)
{
    QFont chosen = platform::pointFont(QStringLiteral("Courier New"), 12, true);
    // The font is set before the window opens, since it is taken over on activation.
    Skriva->FontDialog1 = chosen;
    groupCouponOfA(CouponA);
    open();
    ASSERT_TRUE(w().isVisible());
    EXPECT_EQ(w().FontDialogV75res.family(), chosen.family());
    EXPECT_EQ(w().FontDialogV75res.pointSize(), 12);
    EXPECT_TRUE(w().FontDialogV75res.bold());
}

TEST_F(GradingWindow, EkonomiOpensTheLedger)
{
    groupCouponOfA(CouponA);
    open();
    // Checked before the click, or a ledger that was already open would pass the test.
    ASSERT_FALSE(Ekonomi->isVisible());
    QTest::mouseClick(w().Button8, Qt::LeftButton);
    EXPECT_TRUE(Ekonomi->isVisible());
}

TEST_F(GradingWindow, ScratchedHorseTakesItsFixedReserve)
{
    groupCouponOfA(CouponA);
    ReservLage = ReservLageKod::FastaReserver;
    FastaReserver[3][1] = 4;
    FastaReserver[3][2] = 7;
    open();
    pressLabel(w().st[3][5]);
    EXPECT_EQ(text(w().st[3][5]), "5");
    clickWinners({2, 3, 4, 7, 8});
    grade();
    // The entry of 5 goes to 4, so leg 3 stands for 4, 4 and 6 and two of three are right: 2 rows
    // of five, 1 + 2 = 3 rows of four and 1 row of three. With two top rows no coupon number is
    // named.
    EXPECT_EQ(text(w().N[5]), "2 st");
    EXPECT_EQ(text(w().N[4]), "3");
    EXPECT_EQ(text(w().N[3]), "1");
    EXPECT_EQ(text(w().Vinstnr1), "");
    EXPECT_TRUE(w().Reservin->isVisible());

    // A second click takes the scratch back and empties the result.
    pressLabel(w().st[3][5]);
    EXPECT_EQ(text(w().st[3][5]), "");
    EXPECT_EQ(Strukna[3][5], 0);
    EXPECT_EQ(text(w().N[5]), "");
    EXPECT_FALSE(w().Reservin->isVisible());
    EXPECT_EQ(Rattad, 0);
}

TEST_F(GradingWindow, WinnerClicksMarkMoveClearAndFollowInTheChanceWindow)
{
    groupCouponOfA(CouponA);
    open();
    pressLabel(w().rr[1][2]);
    EXPECT_EQ(text(w().rr[1][2]), "2");
    EXPECT_EQ(w().rr[1][2]->color(), clFuchsia);
    EXPECT_EQ(text(Chans->rr[1][2]), "2");
    // A leg has one winner, so the click on 9 also clears 2, in this window and in the chance
    // window.
    pressLabel(w().rr[1][9]);
    EXPECT_EQ(text(w().rr[1][2]), "");
    EXPECT_EQ(w().rr[1][2]->color(), clWhite);
    EXPECT_EQ(text(w().rr[1][9]), "9");
    EXPECT_EQ(w().rr[1][9]->color(), clWhite) << "an unmarked horse";
    EXPECT_EQ(RattRad[1], 9);
    EXPECT_EQ(text(Chans->rr[1][2]), "");
    EXPECT_EQ(text(Chans->rr[1][9]), "9");
    // The right button takes the winner back in both windows and in both tables, RattRad and
    // ChansRattRad.
    pressLabel(w().rr[1][9], Qt::RightButton);
    EXPECT_EQ(RattRad[1], 0);
    EXPECT_EQ(text(w().rr[1][9]), "");
    EXPECT_EQ(text(Chans->rr[1][9]), "");
    EXPECT_EQ(ChansRattRad[1], 0);
}

TEST_F(GradingWindow, RegroupedWinnerIsRepaintedByTheMainWindowsButton)
{
    groupCouponOfA(CouponA);
    open();
    pressLabel(w().rr[2][3]);
    ASSERT_EQ(w().rr[2][3]->color(), clFuchsia);
    markStartNumber(2, 303);  // start number 3 of leg 2 to C
    open();
    EXPECT_EQ(w().rr[2][3]->color(), clAqua);
    EXPECT_EQ(text(w().rr[2][3]), "3");
    EXPECT_EQ(Chans->rr[2][3]->color(), clFuchsia) << "the chance window keeps its colour";
}

TEST_F(GradingWindow, PayoutEntryKeepsTheLastGoodValue)
{
    groupCouponOfA(CouponA);
    open();
    typePayout(5, QStringLiteral("250"));
    EXPECT_EQ(platform::toStd(w().Utd[5]->text()), "     250");
    EXPECT_EQ(platform::toStd(Chans->Utd[5]->text()), "     250");
    EXPECT_EQ(KlassUtdelning[5], 250);
    // Letters, 100000001 and a negative number are all refused, and both the field and the table
    // keep 250.
    for (const char* bad : {"abc", "100000001", "-5"}) {
        typePayout(5, qs(bad));
        EXPECT_EQ(platform::toStd(w().Utd[5]->text()), "     250") << bad;
        EXPECT_EQ(KlassUtdelning[5], 250) << bad;
    }
    // Typing after a grading empties the winnings but keeps the counts.
    clickWinners({2, 3, 5, 7, 8});
    grade();
    ASSERT_EQ(Rattad, 1);
    ASSERT_FALSE(w().VinstSummaEdit->text().isEmpty());
    // The field is not left here: the change of text is enough to set Rattad to 0, and the print
    // and save buttons then refuse.
    typeOver(w().Utd[5], QStringLiteral("1"));
    EXPECT_EQ(Rattad, 0);
    EXPECT_TRUE(w().VinstSummaEdit->text().isEmpty());
    EXPECT_EQ(text(w().N[5]), "1 st");
    QTest::mouseClick(w().Button3, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Rätta innan resultatet kan skrivas ut."));
    QTest::mouseClick(w().Button7, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Rätta innan resultatet kan sparas."));
}

TEST_F(GradingWindow, ReserveOrderClicksOnTheLabels)
{
    groupCouponOfA(CouponA);
    open();
    // Place 3 goes from 3 to 4 and place 4 takes the 3. The same place in leg 2 must not move.
    QTest::mouseClick(w().Turo[1][3], Qt::LeftButton);
    QStringList shown;
    for (int p = 1; p <= 6; ++p)
        shown << w().Turo[1][p]->text();
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("1 2 4 3 5 6"));
    EXPECT_EQ(w().Turo[2][3]->text(), QStringLiteral("3"));
    EXPECT_EQ(Turordning[1][4], 3);
}

TEST_F(GradingWindow, ActivationEmptiesTheResultButKeepsTheEntries)
{
    groupCouponOfA(CouponA);
    open();
    clickWinners({2, 3, 5, 7, 8});
    grade();
    ASSERT_EQ(text(w().N[5]), "1 st");
    // Winners are entries and survive activation. The counts are derived from them and have to be
    // formed by a new grading.
    reactivate(&w());
    EXPECT_EQ(text(w().N[5]), "");
    EXPECT_EQ(Rattad, 0);
    EXPECT_EQ(RattRad[3], 5);
    EXPECT_EQ(text(w().rr[3][5]), "5");
}

TEST_F(GradingWindow, NextLegShowsEachHorsesRows)
{
    groupCouponOfA(CouponA);
    open();
    clickWinners({2, 3, 0, 0, 0});
    // The next leg is known only after a grading, so the button is disabled until then.
    EXPECT_FALSE(w().Knappnesta->isEnabled());
    grade();
    ASSERT_TRUE(w().Knappnesta->isEnabled());
    QTest::mouseClick(w().Knappnesta, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Nesta->isVisible());
    // Called directly, so that the check does not depend on the window system sending an
    // activation.
    Nesta->FormActivate();
    // With 2 and 3 as winners the best class is 2 and leg 3 is next. Each of its horses 4, 5 and 6
    // would lift one row to 3 correct.
    EXPECT_EQ(text(Nesta->Rubrik), "Antal rader med 3 rätt efter 3 avd.");
    for (int h = 1; h <= 15; ++h)
        EXPECT_EQ(text(Nesta->r[h]), h >= 4 && h <= 6 ? "1" : "") << h;
    // Leaving the grading window by this button must take the next leg's window down as well.
    QTest::mouseClick(w().Button2, Qt::LeftButton);
    EXPECT_FALSE(Nesta->isVisible());
    EXPECT_FALSE(w().isVisible());
}

TEST_F(GradingWindow, PrintoutOnTheRecordingCanvas)
{
    groupCouponOfA(CouponA);
    open();
    clickWinners({2, 3, 5, 7, 8});
    typePayout(5, QStringLiteral("12345"));
    grade();
    QTest::mouseClick(w().Button3, Qt::LeftButton);
    ASSERT_EQ(recording->jobs.size(), 1u);
    EXPECT_TRUE(recording->jobs[0].ended);
    const QStringList page = recording->pageTexts(0, 1);
    // A class is drawn as three texts, its label, count and payout. Seven correct is therefore at
    // 3 to 5 and five correct at 9 to 11, the indices used below.
    EXPECT_EQ(page, (QStringList{QStringLiteral("Sitrel V65"), QStringLiteral("Storlek: 6 rader, 1 kuponger."),
                                 QStringLiteral("Rätt rad: 2, 3, 5, 7, 8, 0, 0"), QStringLiteral("7 rätt:  "),
                                 QStringLiteral("0 st  á"), QStringLiteral("0 kr"), QStringLiteral("6 rätt:  "),
                                 QStringLiteral("0 st  á"), QStringLiteral("0 kr"), QStringLiteral("5 rätt:  "),
                                 QStringLiteral("1 st  á"), QStringLiteral("12345 kr"),
                                 QStringLiteral("Vinst:    12345 kr."), QStringLiteral("Kup 1:   1 femma")}));
    const auto& t = recording->texts;
    // The title in bold; the counts and payouts end in one column each.
    EXPECT_TRUE(t[0].font.bold);
    EXPECT_FALSE(t[1].font.bold);
    const int mm = recording->pageHeight() / recording->pageHeightMm();
    // The top margin is 20 millimetres. It is worked out in floating point, since the whole number
    // mm has lost its fraction.
    const int T = static_cast<int>(std::nearbyint(20.0 * recording->pageHeight() / recording->pageHeightMm()));
    EXPECT_EQ(t[0].y, T);
    EXPECT_GT(mm, 0);
    // Only the digits are measured, not the words after them, so this is where the number ends. 0
    // and 12345 must end in the same column although they start apart.
    const auto right = [&](int i, const QString& digits) {
        return t[static_cast<std::size_t>(i)].x + recording->textWidth(digits);
    };
    EXPECT_EQ(right(4, QStringLiteral("0")), right(10, QStringLiteral("1")));
    EXPECT_EQ(right(5, QStringLiteral("0")), right(11, QStringLiteral("12345")));
}

TEST_F(GradingWindow, PrintoutContinuesOnFurtherPages)
{
    std::vector<std::array<int, 5>> rows(60, {1, 1, 1, 1, 1});
    singleRows(rows);
    open();
    clickWinners({1, 1, 1, 1, 1});
    grade();
    EXPECT_EQ(text(w().N[5]), "60 st");
    QTest::mouseClick(w().Button3, Qt::LeftButton);
    ASSERT_EQ(recording->jobs.size(), 1u);
    EXPECT_GE(recording->jobs[0].pages, 2);
    const QStringList second = recording->pageTexts(0, 2);
    ASSERT_FALSE(second.isEmpty());
    const QString firstOnPage2 = second.front();
    EXPECT_TRUE(firstOnPage2.startsWith(QStringLiteral("Rad "))) << platform::toStd(firstOnPage2);
    int y2 = -1;
    int y1 = -1;
    // Takes the height of the first text on page 2 and that of the title on page 1; -1 means not
    // found yet.
    for (const auto& t : recording->texts) {
        if (t.page == 2 && y2 < 0)
            y2 = t.y;
        if (t.page == 1 && t.text == QStringLiteral("Sitrel V65"))
            y1 = t.y;
    }
    const double e =
        recording->fontSize() * (static_cast<double>(recording->pageHeight()) / recording->pageHeightMm()) / 2.54;
    const int LH = static_cast<int>(std::nearbyint(e + e / 6));
    EXPECT_EQ(y2, y1 + LH) << "one line height below the top margin";
    EXPECT_EQ(text(w().Visaantal), "60 vinstrader");
}

TEST_F(GradingWindow, TooSmallAPageIsRefused)
{
    groupCouponOfA(CouponA);
    open();
    clickWinners({2, 3, 5, 7, 8});
    grade();
    // A page so tall in millimetres that a line has no height.
    printers.install(4760, 6779, 201, 1000000);
    // 6779 pixels over 1000000 millimetres give about 0.007 pixels a millimetre, so the line
    // height rounds to 0.
    QTest::mouseClick(w().Button3, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("För liten skrivyta. Välj mindre tecken."));
    // A font so large that fewer than 14 lines fit.
    RecordingCanvas* b = printers.install();
    b->setFontSize(200);
    QTest::mouseClick(w().Button3, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("För liten skrivyta. Välj mindre tecken."));
    // The room is checked before a print job begins, so a refusal leaves no empty job behind.
    EXPECT_TRUE(b->jobs.empty());
}

TEST_F(GradingWindow, OrientationIsRememberedFromCloseToActivation)
{
    groupCouponOfA(CouponA);
    open();
    printer().setOrientation(Orientation::Landscape);
    w().closeForm();
    EXPECT_EQ(RattningStaende, 0);
    // Portrait is set while the window is closed, so the landscape found after opening must come
    // from the stored value.
    printer().setOrientation(Orientation::Portrait);
    open();
    EXPECT_EQ(printer().orientation(), Orientation::Landscape);
    // Without an available printer closing stores 1 for portrait, although landscape was set last.
    recording->setAvailable(false);
    w().closeForm();
    EXPECT_EQ(RattningStaende, 1);
}

TEST_F(GradingWindow, SaveRoundWritesTheSystemAndMarksTheRound)
{
    groupCouponOfA(CouponA);
    open();
    QTemporaryDir dir;
    // The name is given without an extension, and the file gets .V5.
    pushFileAnswer(dir.filePath(QStringLiteral("omgang")));
    QTest::mouseClick(w().Button9, Qt::LeftButton);
    EXPECT_EQ(OmgangSparad, 1);
    EXPECT_TRUE(std::filesystem::exists(platform::toStd(dir.filePath(QStringLiteral("omgang.V5")))));
    EXPECT_EQ(SystemSparat, 1);
}

TEST_F(GradingWindow, CreationWorkClearsScratchedHorses)
{
    Strukna[2][4] = 1;
    // The creation work is run by hand with a scratched horse already in the table, which it must
    // clear.
    w().FormCreate();
    EXPECT_EQ(Strukna[2][4], 0);
}

TEST_F(GradingWindow, RecountEmptiesTheChanceResults)
{
    Chans->Lch[6]->setText(QStringLiteral("0,5"));
    Chans->Lsumverde->setText(QStringLiteral("12"));
    // A click on a marking cell of the main window changes the system, so chance results planted
    // above no longer belong to it and must go.
    pressCell(1, 1, 1);
    EXPECT_EQ(text(Chans->Lch[6]), "");
    EXPECT_EQ(text(Chans->Lsumverde), "");
}

}  // namespace
}  // namespace sitrel::test
