// The start-list window's files, printout and export driven through its
// buttons, and the small windows around it: the per-leg pop-ups, the
// proposition window, the per-leg start-list windows of the main window, the
// comment window and the instructions.
#include "platform/print/Printer.h"
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "startlists/HN.h"
#include "startlists/Kommtxt.h"
#include "startlists/Prop.h"
#include "startlists/StartListOrder.h"
#include "startlists/Startl.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace sitrel;
using namespace sitrel::platform;

using sitrel::test::fileBytes;
using sitrel::test::tempPath;

namespace {

// Compares by prefix, so a check can stop where the interesting part of a message ends. It passes
// when any of the logged messages begins with the text, whatever else was shown before or after
// it.
bool shown(const QString& text)
{
    const QStringList t = shownTexts();
    return std::any_of(t.begin(), t.end(), [&](const QString& s) { return s.startsWith(text); });
}

// The tests set the shared start-list globals directly, press the real buttons, and then read the
// globals, the labels, the files or the recorded printout. Answers to dialogs are queued before
// the click that asks for them.
class StartListWindows : public test::ProgramFixture {
protected:
    // Fills legs 1 to 5 only, with 15 horses each; legs 6 and 7 keep what they had. Stakes fall
    // and odds rise with the start number, so the orderings are easy to tell apart: horse 1 has 15
    // % and 1,50, horse 15 has 1 % and 15,50.
    static void fullStartList()
    {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n) {
                HastFinns[L][n] = 1;
                HastNamn[L][n] = std::to_string(n) + " Häst " + std::to_string(L) + "-" + std::to_string(n);
                StreckProcent[L][n] = 16 - n;
                StreckText[L][n] = std::to_string(16 - n) + "%";
                // Odds are kept as hundredths beside their text: horse 4 gets 450 and "4,50". The
                // export and the printout are checked against the number, not the text.
                OddsTal[L][n] = 100 * n + 50;
                OddsText[L][n] = std::to_string(n) + ",50";
            }
        // Set together with the rows. Tests that also want the answer given without a start list
        // press the button before they call this helper.
        StartlistaInlast = 1;
    }
    static void process()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A recording printer of v = 10 pixels a millimetre and the given height.
    RecordingCanvas* recordingPrinter(int heightMm)
    {
        // 2000 pixels on 200 mm and 10 * heightMm pixels on heightMm give the same scale both
        // ways. Each call hands back the canvas to inspect, so a test that changes the paper must
        // take the new pointer.
        return printers.install(2000, 10 * heightMm, 200, heightMm, 254);
    }

    // Held by the fixture so that the canvases it hands out can be read until the test ends.
    test::RecordingPrinter printers;
};

// ---- own order

TEST_F(StartListWindows, OwnOrderSavedAndReadBackThroughTheButtons)
{
    fullStartList();
    Data->showModeless();
    // The first index is the leg, the second the place, and the value is the start number: in leg
    // 1 horse 2 goes first and horse 1 second.
    EgenOrdning[1][1] = 2;
    EgenOrdning[1][2] = 1;
    const std::string base = tempPath("min ordning.txt");
    pushFileAnswer(qs(base));
    QTest::mouseClick(Data->SparaKnapp, Qt::LeftButton);
    const std::string path = tempPath("min ordning.odg");
    ASSERT_TRUE(std::filesystem::exists(path)) << "the extension is forced";
    // One start number a line, ended by CR LF, beginning with leg 1: three bytes for place 1 and
    // three for place 2.
    EXPECT_EQ(fileBytes(path).substr(0, 6), "2\r\n1\r\n");

    // Answering No keeps the file.
    EgenOrdning[1][1] = 1;
    EgenOrdning[1][2] = 2;
    pushFileAnswer(qs(path));
    // The questions come in this order: first the file name, then whether to overwrite. The
    // answers are queued the same way.
    pushAnswer(Answer::No);
    QTest::mouseClick(Data->SparaKnapp, Qt::LeftButton);
    EXPECT_TRUE(shown(QStringLiteral("Ska filen min ordning.odg skrivas över?")));
    // The order in memory is 1, 2 by now, so finding 2, 1 still in the file proves that nothing
    // was written.
    EXPECT_EQ(fileBytes(path).substr(0, 6), "2\r\n1\r\n");

    // "Nr" puts the identity back; "Hämta" shows the file's order.
    QTest::mouseClick(Data->Button3, Qt::LeftButton);
    pushFileAnswer(qs(tempPath("min ordning")));
    // The queued name has no extension, yet the .odg file saved above is the one read.
    QTest::mouseClick(Data->HemtaKnapp, Qt::LeftButton);
    EXPECT_EQ(EgenOrdning[1][1], 2);
    // Rows are indexed by start number and RadPosition by place, so horse 2 standing at place 1
    // shows the loaded order on screen and not just in the array.
    EXPECT_EQ(Data->Row[1][2]->y(), RadPosition[1]);
    EXPECT_EQ(Data->Row[1][1]->y(), RadPosition[2]);
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("egen"));
    // Loading shows the own order and names it in the label, but leaves this flag at 0.
    EXPECT_EQ(EgenOrdningAktiv, 0);
}

TEST_F(StartListWindows, BadOwnOrderFileIsRefusedWithItsLineAndChangesNothing)
{
    fullStartList();
    Data->showModeless();
    const std::string path = tempPath("trasig.odg");
    std::vector<std::string> lines;
    // A complete file has 7 * 15 = 105 lines, leg after leg. Here every leg first gets the plain
    // order 1 to 15, so the one line changed below is the only error.
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            lines.push_back(std::to_string(p));
    lines[20] = "2";  // leg 2, place 6: a second 2
    writeTextLines(path, lines);
    // Choosing the stake order first gives the label a text other than "egen", so a refused load
    // that still changed the label would be noticed.
    QTest::mouseClick(Data->Button2, Qt::LeftButton);  // "Streck"
    int before[8][16];
    // Copies all 8 * 16 = 128 cells, row and column 0 included, so that a load which stored some
    // lines before meeting the bad one fails the comparison below.
    std::copy(&EgenOrdning[0][0], &EgenOrdning[0][0] + 8 * 16, &before[0][0]);
    pushFileAnswer(qs(path));
    QTest::mouseClick(Data->HemtaKnapp, Qt::LeftButton);
    EXPECT_TRUE(shown(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" kunde inte läsas. Rad 21")));
    EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 8 * 16, &EgenOrdning[0][0]));
    EXPECT_EQ(Data->Lordning->text(), QStringLiteral("streck"));

    clearDialogLog();
    pushFileAnswer(qs(tempPath("saknas.odg")));
    QTest::mouseClick(Data->HemtaKnapp, Qt::LeftButton);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Filen ") + qs(tempPath("saknas.odg")) + QStringLiteral(" finns ej.")});
}

// ---- points file

std::vector<std::string> pointsFile(int lines, const std::string& comment = "Favoriter")
{
    // Builds the file in its full length and cuts it afterwards: 105 points, eight further values
    // and the comment make 114 lines.
    std::vector<std::string> v;
    for (int i = 1; i <= 105; ++i)
        v.push_back(std::to_string(i % 50));
    for (const char* s : {"500", "0", "1E14", "0", "0", "0", "1", "1"})
        v.emplace_back(s);
    v.push_back(comment);
    // Asking for 113 lines drops just the comment, the smallest way to make the file too short.
    // Asking for more than 114 would add empty lines at the end.
    v.resize(static_cast<std::size_t>(lines));
    return v;
}

TEST_F(StartListWindows, PointsFileCasesGiveTheirMessages)
{
    Data->showModeless();
    // Cancel: nothing at all.
    pushAnswer(Answer::Cancel);
    // The points box starts disabled, and only a file that was read in full enables it. Every
    // failing case below checks that it stays so.
    QTest::mouseClick(Data->Button12, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_FALSE(Data->CBPoeng->isEnabled());

    // Missing file.
    pushFileAnswer(qs(tempPath("saknas")));
    // The name is given without an extension, and the message shows it with .str added.
    QTest::mouseClick(Data->Button12, Qt::LeftButton);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Filen ") + qs(tempPath("saknas.str")) + QStringLiteral(" finns ej.")});
    EXPECT_FALSE(Data->CBPoeng->isEnabled());

    // Too short, or a bad point: the message, no change.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    std::vector<std::string> bad = pointsFile(114);
    bad[60] = "abc";
    const Case refused[] = {{"kort.str", pointsFile(113)}, {"fel.str", bad}};
    for (const Case& c : refused) {
        clearDialogLog();
        writeTextLines(tempPath(c.name), c.lines);
        pushFileAnswer(qs(tempPath(c.name)));
        QTest::mouseClick(Data->Button12, Qt::LeftButton);
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Poängen kunde inte läsas in.")}) << c.name;
        EXPECT_EQ(DataPoang[1][1], 0) << c.name;
        EXPECT_EQ(PoangFilInlast, 0) << c.name;
        EXPECT_FALSE(Data->CBPoeng->isEnabled()) << c.name;
    }

    // A good file.
    clearDialogLog();
    writeTextLines(tempPath("bra.str"), pointsFile(114));
    pushFileAnswer(qs(tempPath("bra.str")));
    QTest::mouseClick(Data->Button12, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(DataPoang[1][7], 7);
    EXPECT_EQ(DataPoang[7][15], 105 % 50);
    EXPECT_TRUE(Data->CBPoeng->isEnabled());
    // The comment on the last line of the file becomes the caption.
    EXPECT_EQ(Data->Pfil->text(), QStringLiteral("Favoriter"));
    EXPECT_EQ(Data->Po[1][7]->text(), QStringLiteral("7"));
}

// ---- export

TEST_F(StartListWindows, CsvAsksFirstForAStartListAndBeforeOverwriting)
{
    Data->showModeless();
    QTest::mouseClick(Data->Button15, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Läs in startlistan först!")});

    fullStartList();
    // The quotes inside the name make the export double them, as the row looked for below shows.
    HastNamn[1][1] = "1 Kalle \"Snabb\"";
    const std::string path = tempPath("export.csv");
    pushFileAnswer(qs(tempPath("export")));
    QTest::mouseClick(Data->Button15, Qt::LeftButton);
    const std::string bytes = fileBytes(path);
    // The 21 bytes are two whole lines, 7 and 14 bytes with their CR LF. The ä is the single byte
    // E4, so the file is not UTF-8, where it would take two bytes.
    EXPECT_EQ(bytes.substr(0, 21), "\"\",\"\"\r\n\"\",\"H\xE4mtad \"\r\n");
    // Horse 1 has stake 16 - 1 = 15 and odds 100 + 50 = 150. Numbers are quoted like text, and an
    // empty cell is written as a pair of quotes.
    EXPECT_NE(bytes.find("\"1\",\"1 Kalle \"\"Snabb\"\"\",\"15\",\"150\",\"0\",\"\"\r\n"), std::string::npos);
    // The last 22 bytes are four lines of 7, 4, 7 and 4 bytes, which fixes the blank rows at the
    // end and the final CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 22), "\"\",\"\"\r\n\"\"\r\n\"\",\"\"\r\n\"\"\r\n");

    pushFileAnswer(qs(path));
    pushAnswer(Answer::No);
    // With the name changed, a second export would give other bytes, so equal bytes prove that the
    // answer No stopped the writing.
    HastNamn[1][1] = "ändrad";
    QTest::mouseClick(Data->Button15, Qt::LeftButton);
    EXPECT_EQ(fileBytes(path), bytes);
}

// ---- printout

TEST_F(StartListWindows, PrintoutNeedsAStartListAndRoomFor25Lines)
{
    RecordingCanvas* rec = recordingPrinter(132);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    // The font dialog decides the size for the printout, and the line step and the number of lines
    // a page holds follow from it.
    pushFontAnswer(arial);
    QTest::mouseClick(Data->Button14, Qt::LeftButton);
    EXPECT_EQ(Data->UtskriftTeckenstorlek, 10);

    QTest::mouseClick(Data->Button13, Qt::LeftButton);
    // The missing start list is reported even though this paper is also too short; the room is
    // complained about only once there is something to print.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Det finns inget att skriva ut.")});

    // 1320 pixels less 2 x 100 margin over a step of 10 * 10 / 2.54 * 7/6: 24 lines.
    fullStartList();
    clearDialogLog();
    QTest::mouseClick(Data->Button13, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Texten får inte plats")});
    EXPECT_TRUE(rec->jobs.empty());

    // 1350 pixels less the margins leave 1150, and 1150 / 45.9 is just over 25, so three
    // millimetres more paper turn the refusal into a printout.
    rec = recordingPrinter(135);  // 25 lines
    clearDialogLog();
    QTest::mouseClick(Data->Button13, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    ASSERT_EQ(rec->jobs.size(), 1u);
    EXPECT_TRUE(rec->jobs[0].ended);
    // The page heading takes three of the 25 lines. The 22 left hold one leg of 17 but not two, so
    // five legs need five pages.
    EXPECT_EQ(rec->jobs[0].pages, 5) << "17 lines a leg, one leg a page";
}

TEST_F(StartListWindows, PrintoutLayout)
{
    RecordingCanvas* rec = recordingPrinter(287);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    pushFontAnswer(arial);
    QTest::mouseClick(Data->Button14, Qt::LeftButton);
    fullStartList();
    StartlistaRubrik = "Solvalla";
    // The first ten characters are "Lopp 3 Täv", which puts the split in the middle of a word. The
    // heading of leg 2 has only six characters and so has no plain part.
    PropRader[1][1] = "Lopp 3 Tävling 2140 m";
    PropRader[2][1] = "Lopp 4";
    StartStruken[1][3] = 1;
    Data->showModeless();
    // Number order puts horse n on the nth line of its leg, which the positions below rely on.
    QTest::mouseClick(Data->Button3, Qt::LeftButton);  // "Nr"
    test::clickCheckBox(Data->CBOdds);
    ASSERT_TRUE(Data->CBOdds->isChecked());
    ASSERT_TRUE(Data->CBStreck->isChecked());
    // The click above concerns the odds box alone. The other boxes are asserted as they stand
    // because they decide which column titles are expected.
    ASSERT_TRUE(Data->CBStr100->isChecked());
    ASSERT_FALSE(Data->CBPoeng->isChecked());

    QTest::mouseClick(Data->Button13, Qt::LeftButton);
    ASSERT_EQ(rec->jobs.size(), 1u);
    const auto find = [&](const QString& text) { return test::drawnText(*rec, text); };
    const double h = 10 * 10 / 2.54;
    // h is 10 points in pixels, 39.37, and a sixth is added between lines: 45.93, rounded to a
    // step of 46.
    const int g = static_cast<int>(std::nearbyint(h + h / 6));
    const int t = 100, l = 100;
    ASSERT_NE(find(QStringLiteral("Solvalla")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Solvalla"))->y, t);

    // The leg heading split at its tenth character: bold, then plain.
    const auto* boldPart = find(QStringLiteral("Lopp 3 Täv"));
    const auto* rest = find(QStringLiteral("ling 2140 m"));
    ASSERT_NE(boldPart, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(boldPart->font.bold);
    EXPECT_FALSE(rest->font.bold);
    EXPECT_EQ(boldPart->x, l);
    EXPECT_GT(rest->x, l);
    EXPECT_EQ(boldPart->y, t + 3 * g);
    const auto* shortHeading = find(QStringLiteral("Lopp 4"));
    ASSERT_NE(shortHeading, nullptr);
    EXPECT_TRUE(shortHeading->font.bold);

    // The scratched horse's line struck through, the next one not.
    const auto* struck = find(QStringLiteral("3 Häst 1-3"));
    const auto* next = find(QStringLiteral("4 Häst 1-4"));
    ASSERT_NE(struck, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(struck->font.strikeOut);
    EXPECT_FALSE(next->font.strikeOut);
    EXPECT_EQ(struck->y, t + 6 * g);
    // The column titles in their order, stake and odds right-aligned under them.
    const auto* streck = find(QStringLiteral("Streck"));
    const auto* str100 = find(QStringLiteral("Str100"));
    const auto* odds = find(QStringLiteral("Odds"));
    ASSERT_TRUE(streck && str100 && odds);
    EXPECT_EQ(find(QStringLiteral("Poäng")), nullptr);
    EXPECT_LT(streck->x, str100->x);
    EXPECT_LT(str100->x, odds->x);
    // Looks at everything drawn on horse 4's line for the odds of a horse 1, which would mean that
    // the odds column had slipped against the names.
    for (const auto& x : rec->texts) {
        if (x.y != next->y || x.page != next->page)
            continue;
        if (x.text == QStringLiteral("150"))
            ADD_FAILURE() << "leg 1 horse 1 odds on horse 4's line";
    }
    const auto* oddsOf4 = find(QStringLiteral("450"));
    ASSERT_NE(oddsOf4, nullptr);
    EXPECT_EQ(oddsOf4->y, next->y);
    // A right-aligned number starts at or to the right of its title's left edge when it is no
    // wider than the title. The 1 subtracted lets the two edges coincide.
    EXPECT_GT(oddsOf4->x, odds->x - 1);
}

// ---- pop-ups

TEST_F(StartListWindows, LegButtonsToggleOnePopupAtATime)
{
    Data->showModeless();
    QTest::mouseClick(Data->Kavd[6], Qt::LeftButton);
    EXPECT_TRUE(F66->isVisible());
    // The flag for the leg follows the pop-up's visibility when the leg buttons are used, both on
    // opening and on closing.
    EXPECT_EQ(AvdFonsterOppet[6], 1);
    EXPECT_TRUE(F66->borderlessToolWindow());
    EXPECT_TRUE(F66->stayOnTop());
    QTest::mouseClick(Data->Kavd[6], Qt::LeftButton);
    EXPECT_FALSE(F66->isVisible());
    EXPECT_EQ(AvdFonsterOppet[6], 0);
    QTest::mouseClick(Data->Kavd[6], Qt::LeftButton);
    QTest::mouseClick(Data->Kavd[7], Qt::LeftButton);
    // Opening leg 7 has to close leg 6 and clear its flag as well; a flag left at 1 would disagree
    // with what is on screen.
    EXPECT_FALSE(F66->isVisible());
    EXPECT_TRUE(F77->isVisible());
    EXPECT_EQ(AvdFonsterOppet[6], 0);
    EXPECT_EQ(AvdFonsterOppet[7], 1);
    EXPECT_EQ(F77->pos(), Data->pos() + QPoint(333, 32));

    // The window moved: a mouse move over it brings the pop-up along.
    Data->move(Data->pos() + QPoint(40, 10));
    QTest::mouseMove(Data->client(), QPoint(300, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the position can be checked at once,
    // without running the event loop.
    QApplication::sendEvent(Data->client(), &move);
    EXPECT_EQ(F77->pos(), Data->pos() + QPoint(333, 32));
}

TEST_F(StartListWindows, LegHeadersShowTheirOwnLegsWithoutAFlag)
{
    Data->showModeless();
    // Pressing this label opens neither of the first two pop-ups, so leg 1 is absent from the
    // table of headers below.
    test::pressLabel(Data->Label22);
    for (TLegPopup* p : {static_cast<TLegPopup*>(F11), static_cast<TLegPopup*>(F22)})
        EXPECT_FALSE(p->isVisible());
    struct Case {
        Label* header;
        TLegPopup* popup;
    };
    const Case cases[] = {{Data->Lavd2, F22}, {Data->Label23, F33}, {Data->Label24, F44}, {Data->Label25, F55}};
    for (const Case& c : cases) {
        QTest::mouseClick(c.header, Qt::LeftButton);
        EXPECT_TRUE(c.popup->isVisible()) << toStd(c.header->objectName());
        // Unlike the leg buttons, the headers show the pop-up and leave its flag at 0.
        EXPECT_EQ(AvdFonsterOppet[c.popup->leg()], 0);
        // Hidden directly, since no flag was set, so that each header is tried with the previous
        // pop-up gone.
        c.popup->hide();
    }
}

TEST_F(StartListWindows, PopupShowsTheLegInTheRowsOrder)
{
    fullStartList();
    for (int n = 1; n <= 15; ++n)
        StreckProcent[3][n] = 0;
    // Only two stakes are left, 1 and 7, with the sum 8. Their shares are 12.5 and 87.5 per cent,
    // shown as 12 and 88: a half goes to the even number, and the two still add up to 100.
    StreckProcent[3][1] = 1;
    StreckProcent[3][2] = 7;
    // Points are stored but the box stays unticked, so the empty label below comes from the box
    // and not from missing data.
    DataPoang[3][2] = 40;
    Data->showModeless();
    QTest::mouseClick(Data->Button2, Qt::LeftButton);  // "Streck": 2 first, then 1
    QTest::mouseClick(Data->Kavd[3], Qt::LeftButton);
    ASSERT_TRUE(F33->isVisible());
    EXPECT_EQ(F33->LSP[1]->text(), QStringLiteral("12 %"));
    EXPECT_EQ(F33->LSP[2]->text(), QStringLiteral("88 %"));
    EXPECT_EQ(F33->LSP[3]->text(), QStringLiteral("0 %"));
    EXPECT_EQ(F33->Label1to15[2]->text(), QStringLiteral("2 Häst 3-2  "));
    // The stake text is still 16 - 2 = 14 from the helper, because only the numbers were changed
    // above. The share and the stake label thus come from different arrays.
    EXPECT_EQ(F33->LS[2]->text(), QStringLiteral("14%"));
    EXPECT_EQ(F33->LO[2]->text(), QString()) << "odds only while the odds box is ticked";
    EXPECT_EQ(F33->LP[2]->text(), QString()) << "points only while the points box is ticked";
    // Place 1 at 29 - 1, place 2 at 58 - 1, inside the one-pixel margin.
    EXPECT_EQ(F33->Label1to15[2]->y(), 1 + 28);
    // The labels are indexed by start number, not by place: horse 1 stands second because its
    // stake is the lower one.
    EXPECT_EQ(F33->Label1to15[1]->y(), 1 + 57);
    EXPECT_EQ(F33->LSP[1]->y(), 1 + 57);

    // A double click does nothing in leg 3; its "X" closes it.
    QTest::mouseDClick(F33->Label1to15[4], Qt::LeftButton);
    EXPECT_TRUE(F33->isVisible());
    QTest::mouseClick(F33->Label21, Qt::LeftButton);
    EXPECT_FALSE(F33->isVisible());
    EXPECT_EQ(AvdFonsterOppet[3], 0);
}

TEST_F(StartListWindows, PopupsCloseByDoubleClickOnlyInLegsOneAndTwo)
{
    Data->showModeless();
    QTest::mouseClick(Data->Kavd[1], Qt::LeftButton);
    QTest::mouseDClick(F11->Label1to15[5], Qt::LeftButton);
    EXPECT_FALSE(F11->isVisible());
    EXPECT_EQ(AvdFonsterOppet[1], 0);

    QTest::mouseClick(Data->Kavd[2], Qt::LeftButton);
    // The double click lands on the window's own surface this time, not on a name label, and
    // closes the pop-up all the same.
    QTest::mouseDClick(F22->client(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(F22->isVisible());
    EXPECT_EQ(AvdFonsterOppet[2], 0);
    // Closing leg 2 this way also affects the main start-list window, whose row and header
    // positions are checked here.
    EXPECT_EQ(Data->Row[2][1]->x(), 126) << "the start-list window re-laid";
    EXPECT_EQ(Data->Lavd2->x(), 150);

    // Leg 5: a single click on the "X" does not close, a double click does.
    QTest::mouseClick(Data->Kavd[5], Qt::LeftButton);
    QTest::mouseClick(F55->Label21, Qt::LeftButton);
    EXPECT_TRUE(F55->isVisible());
    QTest::mouseDClick(F55->Label21, Qt::LeftButton);
    EXPECT_FALSE(F55->isVisible());

    // The close box closes on a release of any button.
    QTest::mouseClick(Data->Kavd[6], Qt::LeftButton);
    QTest::mouseClick(F66->Shape1, Qt::RightButton);
    EXPECT_FALSE(F66->isVisible());
    EXPECT_EQ(AvdFonsterOppet[6], 0);
}

// ---- propositions

TEST_F(StartListWindows, PropositionWindowShowsUpToEightLines)
{
    Data->showModeless();
    // Ten lines are stored in every round, so the count alone decides how many are shown, and text
    // beyond it must not leak into the labels.
    for (int i = 1; i <= 10; ++i)
        PropRader[3][i] = "Rad " + std::to_string(i);
    struct Case {
        int count;
        std::vector<const char*> expected;  // Label1..Label8
    };
    const Case cases[] = {
        {0, {"", "", "", "", "", "", "", ""}},
        {5, {"Rad 1", "Rad 2", "Rad 3", "Rad 4", "Rad 5", "", "", ""}},
        {8, {"Rad 1", "Rad 2", "Rad 3", "Rad 4", "Rad 5", "Rad 6", "Rad 7", "Rad 8"}},
        {10, {"Rad 1", "Rad 2", "Rad 3", "Rad 4", "Rad 5", "Rad 6", "Rad 7", "Rad 8"}},
    };
    for (const Case& c : cases) {
        PropAntal[3] = static_cast<uint8_t>(c.count);
        Data->PButtonClick(3);
        ASSERT_TRUE(Proppen->isVisible()) << c.count;
        EXPECT_EQ(PropFonsterOppet, 1);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(Proppen->Label[i]->text(), qs(c.expected[static_cast<std::size_t>(i - 1)]))
                << c.count << " " << i;
        // The seventh label is given its text, as the loop above checks, but stays hidden even
        // when there are eight lines or more.
        EXPECT_FALSE(Proppen->Label[7]->isVisible());
        // The window has to be closed before the next round, since another "P" while it is open
        // would close it and show nothing.
        QTest::mouseClick(Proppen->Button1, Qt::LeftButton);  // "Stäng"
        EXPECT_FALSE(Proppen->isVisible());
        EXPECT_EQ(PropFonsterOppet, 0);
    }
    // A second "P" closes instead of showing the other leg.
    Data->PButtonClick(1);
    Data->PButtonClick(3);
    EXPECT_FALSE(Proppen->isVisible());
    Data->PButtonClick(3);
    EXPECT_TRUE(Proppen->isVisible());
}

// ---- per-leg start-list windows

TEST_F(StartListWindows, StartlistaColumnsFollowTheSignalShapes)
{
    // Before a start list: the three message lines.
    QTest::mouseClick(V65x->Button25, Qt::LeftButton);
    ASSERT_TRUE(Startlista7->isVisible());
    EXPECT_EQ(Startlista7->h[1]->text(), QStringLiteral("För att se startlistan måste"));
    EXPECT_EQ(Startlista7->h[3]->text(), QStringLiteral("till programmet."));
    // The message lines start at the left edge, while the hint shown when all shapes are red
    // starts at 20.
    EXPECT_EQ(Startlista7->h[1]->x(), 0);
    Startlista7->hide();

    fullStartList();
    StartStruken[3][2] = 1;
    TStartlista* w = Startlista3;
    struct Case {
        bool stake, odds, horse;
        int s, o, n, h;  // lefts; -1 hidden
    };
    // Visible columns are packed from the left. The stake column takes 33 pixels, the odds 26 and
    // the number 18, which gives 0, 33, 59 and 77. Without the odds the number moves to 33 and the
    // name to 33 + 18 = 51.
    const Case cases[] = {
        {true, true, true, 0, 33, 59, 77},
        {false, true, true, -1, 0, 26, 44},
        {true, false, true, 0, -1, 33, 51},
    };
    for (const Case& c : cases) {
        // Lime means that the column is wanted and red that it is not.
        V65x->Signalstreck->setBrushColor(c.stake ? clLime : clRed);
        V65x->Signalodds->setBrushColor(c.odds ? clLime : clRed);
        V65x->Signalhest->setBrushColor(c.horse ? clLime : clRed);
        // The window is hidden and shown again in each round, so the columns are laid out anew
        // from the colours just set.
        w->hide();
        w->showModeless();
        // The first and the last row stand for all fifteen.
        for (int k : {1, 15}) {
            EXPECT_EQ(w->s[k]->isVisibleTo(w), c.s >= 0);
            EXPECT_EQ(w->o[k]->isVisibleTo(w), c.o >= 0);
            if (c.s >= 0) {
                EXPECT_EQ(w->s[k]->x(), c.s);
            }
            if (c.o >= 0) {
                EXPECT_EQ(w->o[k]->x(), c.o);
            }
            EXPECT_EQ(w->n[k]->x(), c.n);
            EXPECT_EQ(w->h[k]->x(), c.h);
        }
    }
    EXPECT_EQ(w->s[1]->text(), QStringLiteral("15 %"));
    EXPECT_EQ(w->o[2]->text(), QStringLiteral("Str")) << "a scratched horse";
    EXPECT_TRUE(w->o[2]->isHidden()) << "the last case hides the odds";
    EXPECT_EQ(w->h[2]->text(), QStringLiteral("2 Häst 3-2"));
    EXPECT_TRUE(w->h[2]->font().strikeOut());
    EXPECT_EQ(w->h[2]->fontColor(), clRed);
    EXPECT_FALSE(w->h[3]->font().strikeOut());
    EXPECT_EQ(w->pos(), V65x->pos() + QPoint(228, 138));

    // All three red: the hint from Left 20.
    V65x->Signalstreck->setBrushColor(clRed);
    V65x->Signalodds->setBrushColor(clRed);
    V65x->Signalhest->setBrushColor(clRed);
    w->hide();
    w->showModeless();
    EXPECT_EQ(w->h[1]->text(), QStringLiteral("Klicka på streck, odds eller häst."));
    EXPECT_EQ(w->h[1]->x(), 20);
    EXPECT_EQ(w->n[1]->x(), 0);
}

TEST_F(StartListWindows, SignalShapesToggleOnPressAndAvd6OpensItsWindow)
{
    // A press without a release is enough to toggle the shape, and a second press takes it back to
    // red.
    QTest::mousePress(V65x->Signalodds, Qt::LeftButton);
    EXPECT_EQ(V65x->Signalodds->brushColor(), clLime);
    QTest::mousePress(V65x->Signalodds, Qt::LeftButton);
    EXPECT_EQ(V65x->Signalodds->brushColor(), clRed);
    QTest::mouseClick(V65x->Button24, Qt::LeftButton);
    EXPECT_TRUE(Startlista6->isVisible());
    EXPECT_EQ(Startlista6->windowTitle(), QStringLiteral("Avd 6"));
}

// ---- comment window

TEST_F(StartListWindows, CommentSavedAndLoadedByteForByte)
{
    Kommentar->showModeless();
    Kommentar->Memo1->setPlainText(QStringLiteral("Första raden\nAndra: \"citat\"\n\nSista"));
    pushFileAnswer(qs(tempPath("anteckning")));
    QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
    const std::string first = fileBytes(tempPath("anteckning.kom"));
    // The ö is written as the single byte F6, line breaks become CR LF, the empty line is kept,
    // and the last line gets its CR LF too.
    EXPECT_EQ(first, "F\xF6rsta raden\r\nAndra: \"citat\"\r\n\r\nSista\r\n");
    // Saving a note also writes this second file, from which loading takes the font.
    EXPECT_TRUE(std::filesystem::exists(Datamapp + "inst.kmo"));

    QTest::mouseClick(Kommentar->Button3, Qt::LeftButton);  // "Rensa"
    EXPECT_TRUE(Kommentar->Memo1->toPlainText().isEmpty());
    pushFileAnswer(qs(tempPath("anteckning.kom")));
    QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
    pushFileAnswer(qs(tempPath("igen.kom")));
    QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
    // Loading and saving again gives the same bytes, so the final CR LF does not grow into an
    // extra empty line on each round.
    EXPECT_EQ(fileBytes(tempPath("igen.kom")), first);

    // No to the overwrite question writes neither file.
    std::filesystem::remove(Datamapp + "inst.kmo");
    pushFileAnswer(qs(tempPath("igen.kom")));
    pushAnswer(Answer::No);
    // Another text in the window would change the file if it were written, so equal bytes show
    // that No was obeyed.
    Kommentar->Memo1->setPlainText(QStringLiteral("annat"));
    QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
    EXPECT_EQ(fileBytes(tempPath("igen.kom")), first);
    EXPECT_FALSE(std::filesystem::exists(Datamapp + "inst.kmo"));
}

TEST_F(StartListWindows, CommentLoadTakesTheFontAndKeepsTheNoteUntilAFileIsRead)
{
    // The lines are the font name, the size and four style words. A word beginning with "ej" (not)
    // turns its style off, so this font is italic but not bold.
    writeTextLines(Datamapp + "inst.kmo", {"Arial", "12", "ejFet", "Kursiv", "ejUnderstruken", "ejGenomstruken"});
    Kommentar->Memo1->setPlainText(QStringLiteral("min text"));
    pushAnswer(Answer::Cancel);
    QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
    EXPECT_EQ(Kommentar->Memo1->toPlainText(), QStringLiteral("min text")) << "a cancelled dialog keeps the note";
    // The font is taken from the file even though the dialog was cancelled; only the text depends
    // on a note being read.
    EXPECT_TRUE(Kommentar->Memo1->font().italic());
    EXPECT_FALSE(Kommentar->Memo1->font().bold());
    EXPECT_EQ(Kommentar->Memo1->font().pointSize(), 12);

    // The size is not a number and the last three lines are absent. The size then becomes 10, as
    // checked below, instead of staying at 12.
    writeTextLines(Datamapp + "inst.kmo", {"Arial", "x", "Fet"});
    pushFileAnswer(qs(tempPath("finns-inte")));
    QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
    EXPECT_EQ(Kommentar->Memo1->font().pointSize(), 10);
    EXPECT_EQ(Kommentar->Memo1->toPlainText(), QStringLiteral("min text"));
    // The log was not cleared in this test, so the exact list also shows that the cancelled load
    // gave no message.
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Filen ") + qs(tempPath("finns-inte.kom")) + QStringLiteral(" finns ej.")});
}

// ---- instructions

TEST_F(StartListWindows, InstructionsWindowOpensFromHurGorMan)
{
    Data->showModeless();
    QTest::mouseClick(Data->Button25, Qt::LeftButton);
    ASSERT_TRUE(ATGBrowser->isVisible());
    EXPECT_EQ(ATGBrowser->windowTitle(), QStringLiteral("Hämta startlistor till V5"));
    EXPECT_EQ(ATGBrowser->Label1->text(), QStringLiteral("Hämtning av startlistor"));
    EXPECT_TRUE(ATGBrowser->Memo4->isReadOnly());
    const QString text = ATGBrowser->Memo4->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Inläsning av startlistor")));
    // These are the words a reader has to recognise on screen when following the steps, so they
    // are looked for one by one and not as a whole text.
    for (const char* term :
         {"Populär", "Detaljerad", "Visa alla avdelningar", "Anpassa", "Häst/Kusk", "V5%", "TREND%", "V-ODDS", "CTRL-A",
          "CTRL-C", "Urklipp", "Startlistor", "Läs in startlistor", "Gruppmarkering", "Visa"})
        EXPECT_TRUE(text.contains(qs(term))) << term;
    EXPECT_TRUE(ATGBrowser->stayOnTop());
}

}  // namespace
