// The point-condition editor "Poängvillkor" driven through its real controls:
// the main window's button, points, sums, products, copy and paste, the points
// file, the fills and the outside stake program.
#include "platform/system/Shell.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "conditions/CVillkor.h"
#include "conditions/Ordn.h"
#include "conditions/PoangFil.h"
#include "app/Huvf.h"
#include "app/Program.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

// Clicks and types in the point editor and its order view, then checks the controls, the global
// condition arrays and the files on disk against one another. openPointEditor() shows the window,
// ScrollBar1 picks the condition, and the test reads that condition's slot in the arrays. Replies
// to questions and file dialogs are pushed before the click that raises them, and what was shown
// is read afterwards through shownTexts() and dialogLog(). The editor drops a built system once
// per activation, so fakeBuiltSystem() comes before the step whose effect is checked.
class PointEditor : public test::ProgramFixture {
protected:
    // The point editor's drop leaves the row counts but writes the reduction
    // grade back to "0 %".
    static bool dropped()
    {
        return systemDropped(RowCounts::Left) && V65x->LReducgrad->text() == QStringLiteral("0 %");
    }

    // Writes the mark straight into the table, without going through a control. The tests use g
    // from 1 to 4, where 4 is D.
    static void markStartNumber(int leg, int nr, int g) { Rank[leg][0][nr] = static_cast<uint8_t>(g); }

    static QString folder() { return qs(test::testTempDir()); }

    // Binary mode keeps CR LF as the two bytes they are, so line endings can be compared on any
    // platform. A file that cannot be opened gives an empty string.
    static std::string readBytes(const QString& path)
    {
        std::ifstream in(toStd(path), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Opening truncates the file, so one path can serve several cases in a loop. The stream closes
    // when the function returns, and the bytes are on disk before the editor reads them.
    static void writeBytes(const QString& path, const std::string& bytes)
    {
        std::ofstream ut(toStd(path), std::ios::binary);
        ut << bytes;
    }
    // The points file writes its products with the system's decimal sign, so expected text must be
    // built with the same one.
    static QString dec() { return QLocale::system().decimalPoint(); }

    // Every field of condition c, for comparing before and after.
    static std::string conditionFields(int c)
    {
        std::ostringstream s;
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n)
                s << int(PoangVillkorPoang[L][n][c]) << ',';
        s << PoangVillkorSummaHogst[c] << ',' << PoangVillkorSummaLagst[c] << ',' << PoangVillkorProduktHogst[c] << ','
          << PoangVillkorProduktLagst[c] << ',' << PoangVillkorSummaAktiv[c] << ',' << PoangVillkorProduktAktiv[c]
          << ',' << PoangVillkorSummaKrav[c] << ',' << PoangVillkorProduktKrav[c] << ',' << PoangVillkorAktiv[c] << ','
          << PoangVillkorProduktHogstTal[c] << ',' << PoangVillkorProduktHogstNollor[c] << ','
          << PoangVillkorProduktLagstTal[c] << ',' << PoangVillkorProduktLagstNollor[c] << ','
          << PoangVillkorKommentar[c] << ',' << int(PoangVillkorAktivAntal);
        return s.str();
    }
    // A points file as bytes: 114 lines with CR LF.
    static std::string pointsFileBytes(const std::vector<std::string>& rader)
    {
        std::string b;
        for (const auto& r : rader)
            b += r + "\r\n";
        return b;
    }
    static std::vector<std::string> exampleLines()
    {
        std::vector<std::string> r;
        for (int i = 1; i <= 105; ++i)
            r.push_back(i <= 75 ? std::to_string((i * 7) % 101) : "0");
        const std::string d = toStd(dec());
        for (const std::string& s :
             {std::string("250"), std::string("40"), "1" + d + "5E16", "0" + d + "25", std::string("1"),
              std::string("1"), std::string("0"), std::string("1"), std::string("Streck - 100")})
            r.push_back(s);
        return r;
    }
};

TEST_F(PointEditor, ButtonTicksTheSwitchAndShowsTheEditorModeless)
{
    fakeBuiltSystem();
    TChansvillkor* f = openPointEditor();
    EXPECT_TRUE(V65x->VlkvinstchJA->isChecked());
    ASSERT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModalShowing());
    EXPECT_EQ(f->LVnr->text(), QStringLiteral("Villkor nr 1"));
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 0 st"));
    EXPECT_EQ(f->SEMax->text(), QStringLiteral("500"));
    EXPECT_EQ(f->Editmax->text(), QStringLiteral("100"));
    // A product bound is a whole number and a button for its zeros, three for each step of the
    // index. Button 4 means 12 zeros, so the default top is 100 * 10^12, the 100000000000000 that
    // SaveAndReadBack finds in its file.
    EXPECT_TRUE(f->Hnollor[4]->isChecked());
    EXPECT_TRUE(f->Lnollor[0]->isChecked());
    EXPECT_FALSE(f->KnappAngra->isEnabled());
}

TEST_F(PointEditor, PointFieldsStoreColourAndDropTheSystemOncePerActivation)
{
    markStartNumber(1, 3, 4);  // start number 3 of leg 1 in D
    markStartNumber(1, 5, 1);
    TChansvillkor* f = openPointEditor();
    // A marked start number without points is white, and an unmarked one has the window colour.
    // Points turn the marked one silver further down.
    EXPECT_EQ(f->vch[1][3]->lineEdit()->palette().color(QPalette::Base), clWhite);
    EXPECT_EQ(f->vch[1][4]->lineEdit()->palette().color(QPalette::Base), clConditionWindow);

    fakeBuiltSystem();
    // 150 is above the top of 100 and is cut in the field as well as in the array.
    typeInto(f->vch[1][3], QStringLiteral("150"));
    EXPECT_EQ(f->vch[1][3]->text(), QStringLiteral("100"));
    EXPECT_EQ(PoangVillkorPoang[1][3][1], 100);
    // A number too long for any integer is as far above the range: the top too.
    typeInto(f->vch[1][3], QStringLiteral("99999999999"));
    EXPECT_EQ(f->vch[1][3]->text(), QStringLiteral("100"));
    EXPECT_EQ(PoangVillkorPoang[1][3][1], 100);
    EXPECT_TRUE(dropped());
    EXPECT_EQ(f->vch[1][3]->lineEdit()->palette().color(QPalette::Base), clSilver);
    // Points on an unmarked start number keep the window colour.
    typeInto(f->vch[1][4], QStringLiteral("30"));
    EXPECT_EQ(f->vch[1][4]->lineEdit()->palette().color(QPalette::Base), clConditionWindow);
    typeInto(f->vch[1][5], QStringLiteral("10"));
    EXPECT_EQ(f->Legstaverde->text(), QStringLiteral("10"));
    EXPECT_EQ(f->Hogstaverde->text(), QStringLiteral("100"));
    // One leg has points, so one leg label shows and no Lp label follows it. With five such legs
    // Lp[1] to Lp[4] show, as FillsFromStakesOrderAndNumbers checks.
    EXPECT_TRUE(f->L[1]->isVisible());
    EXPECT_EQ(f->L[1]->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->L[2]->isVisible());
    EXPECT_FALSE(f->Lp[1]->isVisible());

    // Later changes in the same activation drop nothing more.
    fakeBuiltSystem();
    typeInto(f->vch[1][5], QStringLiteral("20"));
    EXPECT_TRUE(systemKept());
    // Emptying a field stores 0.
    typeInto(f->vch[1][5], QString());
    EXPECT_EQ(PoangVillkorPoang[1][5][1], 0);

    // "Antal rader" re-arms the drop.
    QTest::mouseClick(f->Button3, Qt::LeftButton);
    fakeBuiltSystem();
    typeInto(f->vch[2][1], QStringLiteral("5"));
    EXPECT_TRUE(dropped());
}

TEST_F(PointEditor, SumsProductsAndSwitches)
{
    TChansvillkor* f = openPointEditor();
    // The sum field keeps the typed 600 on screen while 500 is stored, unlike the point fields,
    // which rewrite their text to the stored value.
    typeInto(f->SEMin, QStringLiteral("600"));
    EXPECT_EQ(f->SEMin->text(), QStringLiteral("600"));
    EXPECT_EQ(PoangVillkorSummaLagst[1], 500);

    // An emptied product bound gets its 100 back as soon as the text changes, without the field
    // being left.
    f->Editmax->setText(QString());
    EXPECT_EQ(f->Editmax->text(), QStringLiteral("100"));
    f->Editmax->setText(QStringLiteral("5"));
    EXPECT_EQ(PoangVillkorProduktHogstTal[1], 5);
    QTest::mouseClick(f->Hnollor[1], Qt::LeftButton);
    // The array holds the number of zeros, 3, and not the index of the button.
    EXPECT_EQ(PoangVillkorProduktHogstNollor[1], 3);

    QTest::mouseClick(f->Button10, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorSummaKrav[1], 0);
    EXPECT_TRUE(f->SummastatusT->isVisible());
    EXPECT_FALSE(f->SummastatusK->isVisible());

    // Two active switches on the same condition still count as one active condition.
    f->CBSummaaktiv->setChecked(true);
    f->CBProduktaktiv->setChecked(true);
    EXPECT_EQ(PoangVillkorAktiv[1], 1);
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));
    EXPECT_EQ(V65x->Lvchvlk->text(), QStringLiteral("1"));

    // Scrolling loads condition 2 without storing into it or dropping.
    fakeBuiltSystem();
    f->ScrollBar1->setPosition(2);
    EXPECT_TRUE(systemKept());
    EXPECT_EQ(PoangVillkorAktuellt, 2);
    EXPECT_EQ(f->LVnr->text(), QStringLiteral("Villkor nr 2"));
    EXPECT_EQ(f->Editmax->text(), QStringLiteral("100"));
    EXPECT_TRUE(f->Hnollor[4]->isChecked());
    EXPECT_FALSE(f->CBSummaaktiv->isChecked());
    // Condition 1 has 500 here, so the 0 shows that loading condition 2 did not store the old
    // field into it.
    EXPECT_EQ(PoangVillkorSummaLagst[2], 0);
    f->CBSummaaktiv->setChecked(true);
    EXPECT_EQ(V65x->Lvchvlk->text(), QStringLiteral("2"));
}

// The product bounds take five digits; typed in full they show whole, from
// the first digit to the last, in the fonts this machine has.
TEST_F(PointEditor, FiveDigitProductBoundsShowWhole)
{
    TChansvillkor* f = openPointEditor();
    // The text can be right while digits are cut off at the edge of the field, so two checks of
    // what is visible follow the comparison.
    for (Edit* e : {f->Editmax, f->Editmin}) {
        typeOver(e, QStringLiteral("99999"));
        leave(e);
        EXPECT_EQ(e->text(), QStringLiteral("99999")) << toStd(e->objectName());
        EXPECT_TRUE(lineEditShowsWhole(e, e->text())) << toStd(e->objectName());
        EXPECT_TRUE(drawsLikeARoomyEdit(e)) << toStd(e->objectName());
    }
    EXPECT_EQ(PoangVillkorProduktHogstTal[1], 99999);
    EXPECT_EQ(PoangVillkorProduktLagstTal[1], 99999);
    // The fields keep their place and size.
    EXPECT_EQ(f->Editmax->geometry(), QRect(48, 52, 36, 22));
    EXPECT_EQ(f->Editmin->geometry(), QRect(48, 76, 36, 22));
}

TEST_F(PointEditor, CopyPasteDeleteAndClearAll)
{
    TChansvillkor* f = openPointEditor();
    f->ScrollBar1->setPosition(3);
    typeInto(f->vch[2][4], QStringLiteral("17"));
    f->CBProduktaktiv->setChecked(true);
    f->Edit1->setText(QStringLiteral("trean"));
    f->Editmin->setText(QStringLiteral("7"));  // the whole numbers are not copied
    // Copies condition 3, the one on screen. The scrolling that follows picks where the paste
    // goes, so the copy has to come first.
    QTest::mouseClick(f->Button8, Qt::LeftButton);

    f->ScrollBar1->setPosition(7);
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[2][4][7], 17);
    EXPECT_EQ(PoangVillkorProduktAktiv[7], 1);
    EXPECT_EQ(PoangVillkorKommentar[7], "trean");
    EXPECT_EQ(PoangVillkorProduktLagstTal[7], 1);
    EXPECT_EQ(f->vch[2][4]->text(), QStringLiteral("17"));
    // The paste brings the active switch along, so conditions 3 and 7 both count, here and in the
    // main window.
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 2 st"));
    EXPECT_EQ(V65x->Lvchvlk->text(), QStringLiteral("2"));

    QTest::mouseClick(f->Button1, Qt::LeftButton);  // "Radera" condition 7
    EXPECT_EQ(PoangVillkorPoang[2][4][7], 0);
    EXPECT_EQ(PoangVillkorKommentar[7], "");
    EXPECT_EQ(PoangVillkorKommentar[3], "trean");
    EXPECT_EQ(PoangVillkorAktivAntal, 1);
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 1 st"));

    // "0" answered No changes nothing.
    fakeBuiltSystem();
    // The question is asked and answered inside the click, so the answer must be waiting before
    // it.
    pushAnswer(Answer::No);
    QTest::mouseClick(f->Nollaradvlk, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Ska vi ta bort alla villkor på chans/poäng?"));
    EXPECT_EQ(PoangVillkorPoang[2][4][3], 17);
    EXPECT_TRUE(systemKept());
    pushAnswer(Answer::Yes);
    QTest::mouseClick(f->Nollaradvlk, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[2][4][3], 0);
    EXPECT_EQ(PoangVillkorProduktAktiv[3], 0);
    EXPECT_EQ(PoangVillkorKommentar[3], "");
    // Clearing all takes the points, the switches and the comment, but the whole number 7 of the
    // lowest product stays.
    EXPECT_EQ(PoangVillkorProduktLagstTal[3], 7);
    EXPECT_EQ(PoangVillkorAktivAntal, 0);
    EXPECT_EQ(V65x->Lvchvlk->text(), QStringLiteral("0"));
}

TEST_F(PointEditor, SaveAndReadBack)
{
    TChansvillkor* f = openPointEditor();
    typeInto(f->vch[1][1], QStringLiteral("45"));
    typeInto(f->vch[5][15], QStringLiteral("100"));
    typeInto(f->SEMax, QStringLiteral("250"));
    f->CBSummaaktiv->setChecked(true);
    f->Edit1->setText(QStringLiteral("Åtta hästar"));
    // The name is given with .txt, and the editor saves under .str instead; the two names let the
    // test see that no .txt file appears.
    const QString val = folder() + QStringLiteral("/system.txt");
    const QString fil = folder() + QStringLiteral("/system.str");
    pushFileAnswer(val);
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(fil));
    EXPECT_FALSE(QFile::exists(val));
    const std::string bytes = readBytes(fil);
    EXPECT_EQ(bytes.substr(0, 4), "45\r\n");
    // The end of the file in order: sum 250 and 0, product 10^14 and 0, active 1 and 0, Krav 1 and
    // 1, then the comment. Its letters are single bytes, C5 for Å and E4 for ä, not UTF-8 pairs.
    // Each hex escape ends where it should because t and s are no hex digits.
    EXPECT_NE(bytes.find("\r\n250\r\n0\r\n100000000000000\r\n0\r\n1\r\n0\r\n1\r\n1\r\n\xC5tta h\xE4star\r\n"),
              std::string::npos);

    // Into condition 9, whose product whole numbers stay.
    f->ScrollBar1->setPosition(9);
    f->Editmin->setText(QStringLiteral("3"));
    pushFileAnswer(fil);
    QTest::mouseClick(f->Button7, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[1][1][9], 45);
    EXPECT_EQ(PoangVillkorPoang[5][15][9], 100);
    EXPECT_EQ(PoangVillkorSummaHogst[9], 250);
    EXPECT_EQ(PoangVillkorSummaAktiv[9], 1);
    EXPECT_EQ(PoangVillkorKommentar[9], "Åtta hästar");
    // The file holds the finished product bounds but has no line for their whole number, so the 3
    // typed above survives the reading.
    EXPECT_EQ(PoangVillkorProduktLagstTal[9], 3);
    EXPECT_EQ(f->vch[1][1]->text(), QStringLiteral("45"));
    EXPECT_TRUE(f->CBSummaaktiv->isChecked());
    EXPECT_EQ(f->Laktiva->text(), QStringLiteral("aktiva: 2 st"));

    // Saving over the file asks; No leaves it as it was.
    typeInto(f->vch[1][1], QStringLiteral("46"));
    pushFileAnswer(fil);
    pushAnswer(Answer::No);
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Ska filen system.str skrivas över?"));
    EXPECT_EQ(readBytes(fil), bytes);
}

TEST_F(PointEditor, AFileReadAndSavedAgainIsTheSameByteForByte)
{
    TChansvillkor* f = openPointEditor();
    const QString in = folder() + QStringLiteral("/in.str");
    const QString ut = folder() + QStringLiteral("/ut.str");
    const std::string bytes = pointsFileBytes(exampleLines());
    writeBytes(in, bytes);
    pushFileAnswer(in);
    QTest::mouseClick(f->Button7, Qt::LeftButton);
    // Shows that the exponent form was really read, so that the equal bytes below cannot come from
    // a product that was skipped.
    EXPECT_EQ(PoangVillkorProduktHogst[1], 1.5e16);
    pushFileAnswer(ut);
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    EXPECT_EQ(readBytes(ut), bytes);
}

TEST_F(PointEditor, BadFilesAreRefusedWithoutAnyChange)
{
    TChansvillkor* f = openPointEditor();
    typeInto(f->vch[3][3], QStringLiteral("12"));
    f->Edit1->setText(QStringLiteral("före"));
    // The snapshot is taken after the edits, so the cases below compare against a condition that
    // has both a point and a comment to lose.
    const std::string fore = conditionFields(1);
    const QString fil = folder() + QStringLiteral("/dalig.str");

    // The cases hit different kinds of line: 40 is a point (leg 3, start number 10), 106 the
    // highest sum, 108 the highest product with a wrong decimal sign, and 112 a switch that takes
    // 0 or 1. Rows are counted from 1, as in the file.
    const struct {
        int rad;  // 0: only 113 lines
        const char* text;
    } fall[] = {{0, ""}, {40, "x"}, {106, "abc"}, {108, "1;5"}, {112, "7"}};
    for (const auto& fl : fall) {
        auto rader = exampleLines();
        if (fl.rad == 0)
            rader.pop_back();
        else
            rader[fl.rad - 1] = fl.text;
        writeBytes(fil, pointsFileBytes(rader));
        clearDialogLog();
        fakeBuiltSystem();
        pushFileAnswer(fil);
        QTest::mouseClick(f->Button7, Qt::LeftButton);
        // Stops the test here if there is no second entry, since the next lines index it.
        ASSERT_EQ(dialogLog().size(), 2u) << fl.rad;  // the file dialog, then the error box
        EXPECT_EQ(dialogLog()[1].kind, DialogKind::Exception);
        EXPECT_TRUE(dialogLog()[1].text.contains(fil)) << toStd(dialogLog()[1].text);
        EXPECT_EQ(conditionFields(1), fore) << fl.rad;
        EXPECT_EQ(f->vch[3][3]->text(), QStringLiteral("12"));
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("före"));
        EXPECT_TRUE(systemKept());
    }

    // A file that does not exist.
    clearDialogLog();
    // The .txt ending is replaced by .str when reading too, so the message names saknas.str. A
    // missing file gives a plain information box, not the error box of a bad one.
    pushFileAnswer(folder() + QStringLiteral("/saknas.txt"));
    QTest::mouseClick(f->Button7, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Filen ") + folder() + QStringLiteral("/saknas.str finns ej."));
    EXPECT_EQ(dialogLog().back().kind, DialogKind::Information);
    EXPECT_EQ(conditionFields(1), fore);
}

TEST_F(PointEditor, HostileFilesGetOneBoundedMessageAndChangeNothing)
{
    TChansvillkor* f = openPointEditor();
    typeInto(f->vch[3][3], QStringLiteral("12"));
    const std::string fore = conditionFields(1);
    const QString fil = folder() + QStringLiteral("/fientlig.str");
    const QString lases = QStringLiteral(" kunde inte läsas. ");

    // Takes the line number counted from 1 and leaves the other 113 lines valid, so the message
    // can only be about the line put in.
    auto withLine = [](int rad, const std::string& text) {
        auto r = exampleLines();
        r[rad - 1] = text;
        return pointsFileBytes(r);
    };
    // The NUL text needs its length of 4, or the string would end at the first NUL. Its literal is
    // split because "\05" in one piece would be read as a single octal escape. In the message the
    // NULs show as blanks: "4 5 ".
    const struct {
        const char* what;
        std::string bytes;
        QString box;  // the whole text, or empty when checked by its parts
    } fall[] = {
        {"ten times the largest file, all line feeds", std::string(10 * sitrel::PointsFileMaxBytes, '\n'),
         QStringLiteral("Filen ") + fil + lases + QStringLiteral("Filen är större än 65536 byte.")},
        {"a line with NUL bytes (UTF-16 without a byte-order mark)",
         withLine(5, std::string("4\0"
                                 "5\0",
                                 4)),
         QStringLiteral("Filen ") + fil + lases + QStringLiteral("Rad 5 i poängfilen är inget heltal: \"4 5 \".")},
        {"a line of 60000 characters", withLine(108, std::string(60000, '9') + "x"), QString()},
    };
    for (const auto& fl : fall) {
        SCOPED_TRACE(fl.what);
        writeBytes(fil, fl.bytes);
        clearDialogLog();
        pushFileAnswer(fil);
        QTest::mouseClick(f->Button7, Qt::LeftButton);
        ASSERT_EQ(dialogLog().size(), 2u);
        const QString box = dialogLog()[1].text;
        // Counts the phrase, so an error wrapped twice on its way to the box would be caught.
        EXPECT_EQ(box.count(QStringLiteral("kunde inte läsas")), 1) << toStd(box);
        if (!fl.box.isEmpty()) {
            EXPECT_EQ(box, fl.box);
        } else {
            // The file and the line are named; the line itself is cut.
            EXPECT_TRUE(box.startsWith(QStringLiteral("Filen ") + fil + lases + QStringLiteral("Rad 108 ")));
            EXPECT_TRUE(box.endsWith(QStringLiteral("\u2026\"."))) << toStd(box.right(20));
            // The faulty line is 60001 characters long, but the message may grow with the path
            // alone, by fewer than 300 characters beyond it.
            EXPECT_LT(box.size(), fil.size() + 300);
        }
        EXPECT_EQ(conditionFields(1), fore);
        EXPECT_EQ(f->vch[3][3]->text(), QStringLiteral("12"));
    }
}

TEST_F(PointEditor, ALongPathIsSavedAndReadWhole)
{
    TChansvillkor* f = openPointEditor();
    typeInto(f->vch[2][6], QStringLiteral("37"));
    // A folder deep enough that the whole path passes 200 characters.
    const QString djup = folder() + QStringLiteral("/") + QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(djup));
    const QString lang = djup + QStringLiteral("/") + QString(90, QLatin1Char('n'));
    ASSERT_GT(lang.size(), 200);
    clearDialogLog();
    pushFileAnswer(lang + QStringLiteral(".txt"));
    QTest::mouseClick(f->Button6, Qt::LeftButton);
    ASSERT_EQ(dialogLog().size(), 1u);  // the save dialog alone: no error, no question
    ASSERT_TRUE(QFile::exists(lang + QStringLiteral(".str")));
    // Line 21 holds leg 2, start number 6.
    std::string fore20;
    for (int i = 0; i < 20; ++i)
        fore20 += "0\r\n";
    // The twenty lines before it take 3 bytes each, so the 37 is expected at byte 60, followed by
    // its CR LF.
    EXPECT_EQ(readBytes(lang + QStringLiteral(".str")).substr(0, fore20.size() + 4), fore20 + "37\r\n");
    // A name cut short would leave a second .str file, or a differently named one, in the folder.
    EXPECT_EQ(QDir(djup).entryList({QStringLiteral("*.str")}).size(), 1);

    // Reads into condition 6, where nothing was typed, so the 37 can only come from the file.
    f->ScrollBar1->setPosition(6);
    pushFileAnswer(lang + QStringLiteral(".str"));
    QTest::mouseClick(f->Button7, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[2][6][6], 37);
}

TEST_F(PointEditor, FillsFromStakesOrderAndNumbers)
{
    for (int n = 1; n <= 15; ++n)
        markStartNumber(1, n, 1);
    TChansvillkor* f = openPointEditor();

    // Without stakes: the message and no change.
    fakeBuiltSystem();
    QTest::mouseClick(f->Button5, Qt::LeftButton);
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Läs först in strecken till programmet."));
    EXPECT_TRUE(systemKept());
    f->Button16->click();  // hidden "Streck - 100", pressed by code
    EXPECT_EQ(shownTexts().back(), QStringLiteral("Läs in startlistan. Sedan kan vi beräkna streck-100"));
    EXPECT_TRUE(systemKept());

    // The flag tells the editor that stakes have been read; until now both buttons answered with a
    // message.
    StreckFinns = 1;
    StreckProcent[1][1] = 45;
    StreckProcent[1][2] = 30;
    StreckProcent[1][3] = 25;
    StreckProcent[2][1] = 1;
    StreckProcent[2][2] = 2;
    // An old comment is put in so that the fill can be seen to clear it.
    f->Edit1->setText(QStringLiteral("gammal"));
    QTest::mouseClick(f->Button5, Qt::LeftButton);
    EXPECT_EQ(f->vch[1][1]->text(), QStringLiteral("45"));
    EXPECT_EQ(PoangVillkorPoang[1][3][1], 25);
    EXPECT_EQ(f->LabelS[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(PoangVillkorKommentar[1], "");
    EXPECT_EQ(f->Edit1->text(), QString());
    // The fill also copies the stakes into the data of the current track.
    EXPECT_EQ(BanaData[AktuellBana].StreckProcent[1][2], 30);
    // This is the system planted before the two refusals: they kept it, and the first real fill
    // drops it.
    EXPECT_TRUE(dropped());

    f->Button16->click();
    // Leg 2 has stakes 1 and 2, a total of 3. Scaled to 100 they are 33.3 and 66.7, rounded to 33
    // and 67.
    EXPECT_EQ(PoangVillkorPoang[2][1][1], 33);
    EXPECT_EQ(PoangVillkorPoang[2][2][1], 67);
    EXPECT_EQ(PoangVillkorKommentar[1], "Streck - 100");

    // "Rank": the start-list order; a start number without a horse gets 0.
    for (int p = 1; p <= 15; ++p)
        EgenOrdning[1][p] = 16 - p;
    HastFinns[1][15] = 1;
    HastFinns[1][14] = 1;
    HastFinns[1][1] = 1;
    QTest::mouseClick(f->Button15, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[1][15][1], 1);
    EXPECT_EQ(PoangVillkorPoang[1][14][1], 2);
    EXPECT_EQ(PoangVillkorPoang[1][1][1], 15);
    EXPECT_EQ(PoangVillkorPoang[1][2][1], 0);
    EXPECT_EQ(PoangVillkorPoang[2][1][1], 0);
    EXPECT_EQ(PoangVillkorKommentar[1], "Rank");

    // "Nr": legs 1..5 get the start numbers; every horse of leg 1 is marked.
    for (int L = 2; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, n, 2);
    QTest::mouseClick(f->Button17, Qt::LeftButton);
    EXPECT_EQ(f->vch[4][12]->text(), QStringLiteral("12"));
    // 1 + 2 + ... + 15 = 120 in one leg. Over the five legs the lowest row is 5 * 1 = 5 and the
    // highest 5 * 15 = 75.
    EXPECT_EQ(f->LabelS[5]->text(), QStringLiteral("120"));
    EXPECT_EQ(f->Legstaverde->text(), QStringLiteral("5"));
    EXPECT_EQ(f->Hogstaverde->text(), QStringLiteral("75"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("Startnummer"));
    for (int j = 1; j <= 4; ++j)
        EXPECT_TRUE(f->Lp[j]->isVisible()) << j;
    EXPECT_FALSE(f->Lp[5]->isVisible());
}

TEST_F(PointEditor, HundredAndUndo)
{
    TChansvillkor* f = openPointEditor();
    for (int n = 1; n <= 3; ++n)
        typeInto(f->vch[1][n], QStringLiteral("1"));
    typeInto(f->vch[2][1], QStringLiteral("1"));
    typeInto(f->vch[2][2], QStringLiteral("100"));
    f->Edit1->setText(QStringLiteral("egen"));
    // Each leg is scaled to 100 by itself and rounded number by number. Leg 1 becomes 33 + 33 + 33
    // = 99, and the missing point is not handed out. In leg 2, 1 and 100 of 101 become 1 and 99.
    QTest::mouseClick(f->KnappS100, Qt::LeftButton);
    EXPECT_EQ(f->vch[1][1]->text(), QStringLiteral("33"));
    EXPECT_EQ(f->LabelS[1]->text(), QStringLiteral("99"));
    EXPECT_EQ(PoangVillkorPoang[2][1][1], 1);
    EXPECT_EQ(PoangVillkorPoang[2][2][1], 99);
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("Summa 100"));
    ASSERT_TRUE(f->KnappAngra->isEnabled());

    // Undo brings back the points and the comment together, and one use spends it.
    QTest::mouseClick(f->KnappAngra, Qt::LeftButton);
    EXPECT_EQ(PoangVillkorPoang[1][1][1], 1);
    EXPECT_EQ(PoangVillkorPoang[2][2][1], 100);
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("egen"));
    EXPECT_FALSE(f->KnappAngra->isEnabled());

    QTest::mouseClick(f->KnappS100, Qt::LeftButton);
    // Scrolling away forgets the undo, even when the same condition is shown again.
    f->ScrollBar1->setPosition(2);
    f->ScrollBar1->setPosition(1);
    EXPECT_FALSE(f->KnappAngra->isEnabled());
}

TEST_F(PointEditor, PayoutLabelNeedsPositiveBounds)
{
    TChansvillkor* f = openPointEditor();
    // The payout display depends on this exact comment, so it must be set before the bounds are
    // tried.
    f->Edit1->setText(QStringLiteral("Streck - 100"));
    // The lowest bound's whole number is 0: no division by it, the label stays.
    f->Editmin->setText(QStringLiteral("0"));
    f->Editmax->setText(QStringLiteral("13"));
    // isHidden() reads the label's own state, while isVisible() would also be false if a parent
    // were hidden.
    EXPECT_TRUE(f->Labellegstakr->isHidden());
    f->Editmin->setText(QStringLiteral("-5"));
    EXPECT_TRUE(f->Labellegstakr->isHidden());
    f->Editmin->setText(QStringLiteral("5"));
    QTest::mouseClick(f->Lnollor[1], Qt::LeftButton);  // 5000
    QTest::mouseClick(f->Hnollor[2], Qt::LeftButton);  // 13 * 10^6
    EXPECT_FALSE(f->Labellegstakr->isHidden());
    // Both amounts are 200 times their bound: 5 * 10^3 gives 1000000 and 13 * 10^6 gives
    // 2600000000.
    EXPECT_EQ(f->Labellegstakr->text(), QStringLiteral("1000000  -  2600000000 kr"));
    // Another comment: no payout display.
    f->Edit1->setText(QStringLiteral("annat"));
    f->Editmax->setText(QStringLiteral("26"));
    // The old text stays under another comment. A recalculation with 26 would have doubled the
    // upper amount to 5200000000.
    EXPECT_EQ(f->Labellegstakr->text(), QStringLiteral("1000000  -  2600000000 kr"));
}

TEST_F(PointEditor, OutsideStakeProgramOnlyFromTheSetting)
{
    TChansvillkor* f = openPointEditor();
    // Clears the variable first, so a value set on the machine running the tests cannot reach the
    // editor.
    setEnvironment("SITREL_STAKE_PROGRAM", nullptr);
    f->Button4->click();
    EXPECT_TRUE(shellLog().empty());

    setEnvironment("SITREL_STAKE_PROGRAM", "hamta-streck");  // not absolute: refused
    f->Button4->click();
    EXPECT_TRUE(shellLog().empty());

    setEnvironment("SITREL_STAKE_PROGRAM", "/opt/streck/hamta");
    f->Button4->click();
    ASSERT_EQ(shellLog().size(), 1u);
    EXPECT_EQ(shellLog()[0].kind, ShellAction::Kind::StartProgram);
    EXPECT_EQ(shellLog()[0].target, QStringLiteral("/opt/streck/hamta"));
    EXPECT_TRUE(shellLog()[0].arguments.isEmpty());
    // The environment belongs to the whole process, so the setting is removed before other tests
    // run.
    setEnvironment("SITREL_STAKE_PROGRAM", nullptr);
}

TEST_F(PointEditor, ActivationAfterALoadStartsAtConditionOne)
{
    TChansvillkor* f = openPointEditor();
    f->ScrollBar1->setPosition(5);
    f->closeForm();
    EXPECT_FALSE(f->isVisible());
    // Sets the globals as a load does, while the scroll bar is still at 5. The flag asks the next
    // activation to start at condition 1, and the activation clears it so that this happens once.
    PoangVillkorAktuellt = 1;
    PoangVillkorBorjaOm = 1;
    openPointEditor();
    EXPECT_EQ(f->ScrollBar1->position(), 1);
    EXPECT_EQ(PoangVillkorAktuellt, 1);
    EXPECT_EQ(PoangVillkorBorjaOm, 0);
    EXPECT_EQ(f->LVnr->text(), QStringLiteral("Villkor nr 1"));
}

TEST_F(PointEditor, OrderViewListsALegByPoints)
{
    TChansvillkor* f = openPointEditor();
    f->ScrollBar1->setPosition(4);
    // Number 5 is typed before number 2 with the same 40 points, so the list order below cannot
    // come from the order of typing.
    typeInto(f->vch[2][5], QStringLiteral("40"));
    typeInto(f->vch[2][2], QStringLiteral("40"));
    typeInto(f->vch[2][9], QStringLiteral("20"));
    typeInto(f->vch[3][1], QStringLiteral("7"));
    typeInto(f->vch[3][2], QStringLiteral("1"));
    f->Button14->click();  // "Ordning", outside the window
    TOrdningsf* o = Ordningsf;
    ASSERT_TRUE(o->isVisible());
    EXPECT_EQ(o->Edit1->text(), QStringLiteral("4"));
    EXPECT_EQ(o->rubrik->text(), QStringLiteral("Välj avd."));
    // "Stäng" lies whole inside the 114 x 408 client area, below the edit.
    EXPECT_LE(o->Button2->y() + o->Button2->height(), 408);
    EXPECT_GE(o->Button2->y(), o->Edit1->y() + o->Edit1->height());

    QTest::mouseClick(o->Button3, Qt::LeftButton);  // leg 2
    EXPECT_EQ(o->rubrik->text(), QStringLiteral("Avd 2"));
    // Highest points first, and equal points by start number: 2 and 5 with 40, then 9 with 20,
    // then those with 0 from number 1 on.
    const QString nr[] = {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("1"),
                          QStringLiteral("3")};
    const QString poang[] = {QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("0"),
                             QStringLiteral("0")};
    // The share is the points over the leg's total, here 100. A number with 0 points gets neither
    // a share nor a percent sign.
    const QString andel[] = {QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral(""),
                             QStringLiteral("")};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(o->rn[k]->text(), nr[k - 1]) << k;
        EXPECT_EQ(o->rs[k]->text(), poang[k - 1]) << k;
        EXPECT_EQ(o->p[k]->text(), andel[k - 1]) << k;
        EXPECT_EQ(o->w[k]->text(), andel[k - 1].isEmpty() ? QString() : QStringLiteral("%")) << k;
    }
    EXPECT_EQ(o->LSumma->text(), QStringLiteral("100"));

    QTest::mouseClick(o->Button4, Qt::LeftButton);  // leg 3: 87.5 and 12.5
    // 7 of 8 is 87.5 and 1 of 8 is 12.5. Halves go to the even neighbour, 88 and 12, so the two
    // still make 100.
    EXPECT_EQ(o->p[1]->text(), QStringLiteral("88"));
    EXPECT_EQ(o->p[2]->text(), QStringLiteral("12"));
    QTest::mouseClick(o->Button8, Qt::LeftButton);  // leg 7: all 0
    EXPECT_EQ(o->rn[15]->text(), QStringLiteral("15"));
    EXPECT_EQ(o->LSumma->text(), QStringLiteral("0"));
    // A leg whose total is 0 has no shares to work out, so they stay blank, and the numbers come
    // in plain order.
    EXPECT_EQ(o->p[1]->text(), QString());

    // Read as every typed number is: blanks before it and a sign are taken,
    // a blank after the digits is no number.
    for (const char* fel : {"0", "101", "x", "", "-1", "7 ", "1x"}) {
        // Conditions run from 1 to 100. Anything else is refused at once and the field goes back
        // to the last good number, 4.
        o->Edit1->setText(qs(fel));
        EXPECT_EQ(o->Edit1->text(), QStringLiteral("4")) << fel;
    }
    for (const auto& [typed, shown] : {std::pair{"100", "100"}, std::pair{" 7", "7"}, std::pair{"+9", "9"}}) {
        o->Edit1->setText(qs(typed));
        EXPECT_EQ(o->Edit1->text(), qs(shown)) << typed;
    }
    o->Edit1->setText(QStringLiteral("05"));
    EXPECT_EQ(o->Edit1->text(), QStringLiteral("5"));
    // A new condition empties the total until a leg is chosen again.
    EXPECT_EQ(o->LSumma->text(), QString());

    // The view keeps its own condition while open; reopening takes the editor's.
    f->ScrollBar1->setPosition(8);
    // The window is still open, so showing it again keeps condition 5 although the editor now
    // stands on 8. After it has been closed, the button hands over the 8.
    o->showModeless();
    EXPECT_EQ(o->OrdningVillkorNr, 5);
    QTest::mouseClick(o->Button2, Qt::LeftButton);
    EXPECT_EQ(OrdningsfOppet, 0);
    f->Button14->click();
    EXPECT_EQ(o->Edit1->text(), QStringLiteral("8"));
}

TEST_F(PointEditor, HelpWindowsAndScreenshots)
{
    // Spreads the marks 2, 3, 4, 1 and so on over the first eight numbers, so the screenshot has
    // all four in it.
    for (int n = 1; n <= 8; ++n)
        markStartNumber(1, n, 1 + n % 4);
    TChansvillkor* f = openPointEditor();
    typeInto(f->vch[1][2], QStringLiteral("30"));
    typeInto(f->vch[1][3], QStringLiteral("12"));
    QTest::mouseClick(f->Button12, Qt::LeftButton);
    ASSERT_TRUE(InfoChans->isVisible());
    EXPECT_EQ(InfoChans->windowTitle(), QStringLiteral("Information till chansvärdering, poäng och streckfördelning"));
    // The exact line counts, here and for the payout help, catch a text that has lost or gained a
    // line.
    EXPECT_EQ(InfoChans->Memo1->lines().size(), 67);
    EXPECT_TRUE(InfoChans->Memo1->isReadOnly());
    f->Button18->click();
    ASSERT_TRUE(Infoutdelning->isVisible());
    EXPECT_EQ(Infoutdelning->Memo1->lines().size(), 21);
    f->Button14->click();
    QTest::mouseClick(Ordningsf->Button1, Qt::LeftButton);

    // The pictures are saved for a person to look at; nothing compares them.
    f->grab().save(shotFile("pts-chansvillkor.png"));
    Ordningsf->grab().save(shotFile("pts-ordningsf.png"));
    InfoChans->grab().save(shotFile("pts-infochans.png"));
    Infoutdelning->grab().save(shotFile("pts-infoutdelning.png"));
    QTest::mouseClick(InfoChans->Button1, Qt::LeftButton);
    EXPECT_FALSE(InfoChans->isVisible());
}

}  // namespace
