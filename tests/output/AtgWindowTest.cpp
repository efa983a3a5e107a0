// The window "ATG-fil" driven as a player drives it: the files it writes
// compared whole, byte for byte, and its questions and refusals.
#include "platform/text/Utf8.h"
#include "output/ATGfilin.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <QApplication>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace sitrel;
using namespace sitrel::test;

namespace {

namespace fs = std::filesystem;

// Drives the ATG-fil window with mouse clicks and typed text, then compares the files it leaves in
// a per-test folder with exact text, line counts and sizes. A test normally calls open(), which
// types the race day, and then saveAs(), which queues the dialog answers and clicks the save
// button. Besides the files, the tests watch shared program state: SpelDatum and BankodText, which
// the window fills in on its way to saving, and the path kept in the main window's save dialog.
// The queued answers and the dialog log stand in for the player, so answers must be pushed before
// the click that uses them.
const char* const IssuerLine = "<issuer company=\"Sitrel\" version=\"20.1\" product=\"Sitrel for V5\">";

class AtgWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        markExampleSystem();
        // One coupon, using group 1 in each of the five legs. Tests that need another number of
        // coupons call this again before open(), because the window shows the count in its label.
        setGroupCoupons({{1, 1, 1, 1, 1}});
        dir = testTempDir() + "/spel";
        fs::create_directories(dir);
    }

    // Opens the window from the main window and types the race day.
    TATGFilform* open(const QString& date = QStringLiteral("2014-02-06"))
    {
        // Goes through the main window's button rather than showing the form directly, so the
        // window's own opening steps run. It must come up without being modal.
        QTest::mouseClick(V65x->LATGfil, Qt::LeftButton);
        EXPECT_TRUE(ATGFilform->isVisible());
        EXPECT_FALSE(ATGFilform->isModalShowing());
        typeOver(ATGFilform->Edit1, date);
        return ATGFilform;
    }

    // "Spara filen" with the save dialog answered by this path (and the
    // overwrite question, when asked, by `overwrite`).
    void saveAs(const std::string& path, std::optional<platform::Answer> overwrite = std::nullopt)
    {
        // The click below runs the whole save before it returns, so both answers have to be
        // waiting already: first the path, then the reply to the overwrite question if one is
        // expected.
        platform::pushFileAnswer(platform::qs(path));
        if (overwrite)
            platform::pushAnswer(*overwrite);
        QTest::mouseClick(ATGFilform->Button1, Qt::LeftButton);
    }

    // The one coupon file in the folder.
    std::string xmlFile() const
    {
        // Returns the first .xml name in sorted order, or an empty string when there is none.
        // Callers check the number of files first, so that the name found is the one just written.
        for (const auto& name : filesInDir())
            if (name.ends_with(".xml"))
                return dir + "/" + name;
        return {};
    }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order; sorting lets tests compare the list
        // with a literal one.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

TEST_F(AtgWindow, CreationSetsTodayAndTheBankCodeText)
{
    // The form the window asks for (åååå-mm-dd), also where the desktop's short
    // date reads otherwise ("14 Dec 2026" under the C locale).
    const std::string today = platform::toStd(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(SpelDatum, today);
    EXPECT_EQ(platform::toStd(ATGFilform->Edit1->text()), today);
    // The global and the field differ on purpose here: the field already shows 05, but BankodText
    // keeps its starting value until a save takes the code over. ExampleFileByteForByte sees it
    // become 05.
    EXPECT_EQ(BankodText, "1");
    EXPECT_EQ(ATGFilform->Edit2->text(), QStringLiteral("05"));
    EXPECT_TRUE(ATGFilform->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->isChecked());
    EXPECT_TRUE(ATGFilform->RBV5->isChecked());
    EXPECT_TRUE(ATGFilform->RadioButton1->isChecked());
}

TEST_F(AtgWindow, ExampleFileByteForByte)
{
    TATGFilform* w = open();
    EXPECT_EQ(w->labelalla->text(), QStringLiteral("alla kuponger, 1 st"));
    saveAs(dir + "/lordag");

    const std::string path = dir + "/lordag-A914.xml";
    const std::string bytes = fileBytes(path);
    // The marks string has one character per start number, counted from the left: leg 1 reads
    // 100100000001000, so numbers 1, 4 and 12 are played. The player typed just "lordag"; the
    // window added the check digits A914 and the ending.
    EXPECT_EQ(bytes, crlfLines({
                         IssuerLine,
                         "<betcoupons>",
                         "<v5Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">",
                         "<leg legno=\"1\" marks=\"100100000001000\" />",
                         "<leg legno=\"2\" marks=\"010000000000000\" />",
                         "<leg legno=\"3\" marks=\"001010000000000\" />",
                         "<leg legno=\"4\" marks=\"000000100000000\" />",
                         "<leg legno=\"5\" marks=\"110000000000000\" />",
                         "</v5Coupon>",
                         "</betcoupons>",
                         "</issuer>",
                     }));
    // Eleven lines hold 388 characters, and each ends in CR LF, the last one included: 388 + 22 =
    // 410. A lost final line end would give 408.
    EXPECT_EQ(bytes.size(), 410u);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"lordag-A914.xml"});  // no companion file
    EXPECT_EQ(SpelDatum, "2014-02-06");
    EXPECT_EQ(BankodText, "05");
    EXPECT_EQ(platform::toStd(V65x->SaveDialogFil.fileName), path);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(AtgWindow, ReserveModesGiveTheirCheckDigits)
{
    // Each leg with reserves is 14 characters longer than one without (55 against 41), so five
    // legs add 70 and 410 becomes 480. Different contents give different check digits, so the
    // three modes write three separate files, and the mode without reserves gives the same name as
    // the plain example.
    const struct {
        TReservLage mode;
        const char* file;
        std::size_t size;
        const char* leg1;
    } cases[] = {
        {ReservLageKod::ValdOrdning, "lordag-9AF4.xml", 480,
         "<leg legno=\"1\" marks=\"100100000001000\"  r1=\"2\" r2=\"3\"/>"},
        {ReservLageKod::FastaReserver, "lordag-8BF3.xml", 480,
         "<leg legno=\"1\" marks=\"100100000001000\"  r1=\"1\" r2=\"2\"/>"},
        {ReservLageKod::IngaReserver, "lordag-A914.xml", 410, "<leg legno=\"1\" marks=\"100100000001000\" />"},
    };
    rebuildReserveOrders();
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The mode is changed while the window stays open, so each save has to read ReservLage
        // afresh instead of a value kept from opening.
        ReservLage = c.mode;
        saveAs(dir + "/lordag");
        const auto lines = platform::splitLines(fileBytes(dir + "/" + c.file));
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[3], c.leg1);
        EXPECT_EQ(fileBytes(dir + "/" + c.file).size(), c.size);
    }
}

TEST_F(AtgWindow, FrameOnlyAndSingleRow)
{
    KupongsystemFinns = 0;  // a dropped system: its kept list is not written
    TATGFilform* w = open();
    EXPECT_EQ(w->labelalla->text(), QStringLiteral("alla kuponger, 0 st"));
    saveAs(dir + "/tom");
    EXPECT_EQ(fileBytes(dir + "/tom-F979.xml"), crlfLines({IssuerLine, "<betcoupons>", "</betcoupons>", "</issuer>"}));

    // One row with one number per leg: 3 in leg 1 and 7 in leg 5. These come back below as a
    // single mark in position 3 of lines[3] and in position 7 of lines[7].
    setSingleRows({{3, 5, 1, 12, 7}});
    // The window was already open when the row was set, so it is activated again before the label
    // is expected to go from 0 to 1.
    reactivate(w);
    EXPECT_EQ(w->labelalla->text(), QStringLiteral("alla kuponger, 1 st"));
    saveAs(dir + "/rad");
    const auto lines = platform::splitLines(fileBytes(dir + "/rad-7844.xml"));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[3], "<leg legno=\"1\" marks=\"001000000000000\" />");
    EXPECT_EQ(lines[7], "<leg legno=\"5\" marks=\"000000100000000\" />");
}

TEST_F(AtgWindow, TwoCouponsRangeRenumberedV4AndCompanion)
{
    setGroupCoupons({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}});
    TATGFilform* w = open();
    EXPECT_EQ(w->labelalla->text(), QStringLiteral("alla kuponger, 4 st"));
    // The upper end of the range cannot be set past the number of coupons.
    EXPECT_EQ(w->SpinEdit2->maxValue(), 4);

    // Positions 3 to 4 as coupons 1 and 2, with the companion file.
    QTest::mouseClick(w->RadioButton2, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(w->RadioButton2->isChecked());
    typeInto(w->SpinEdit1, QStringLiteral("3"));
    typeInto(w->SpinEdit2, QStringLiteral("4"));
    w->CBAndroid->setChecked(true);  // hidden: ticked by code
    saveAs(dir + "/par");
    ASSERT_EQ(filesInDir().size(), 2u);
    const auto lines = platform::splitLines(fileBytes(xmlFile()));
    // The frame takes 4 lines and each V5 coupon 7 (start, five legs, end), so two coupons make 4
    // + 2 × 7 = 18. The second coupon therefore starts at index 9. The ids are counted from 1
    // again although positions 3 and 4 were chosen.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[2], "<v5Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(lines[9], "<v5Coupon couponid=\"2\" date=\"2014-02-06\" trackcode=\"05\" betmultiplier=\"1\">");
    const auto companion = platform::splitLines(fileBytes(dir + "/par-Andr.S05"));
    ASSERT_EQ(companion.size(), 16u);
    // The companion starts with the number of coupons and goes straight on to the first leg line,
    // the same text as in the coupon file.
    EXPECT_EQ(companion[0], "2");
    EXPECT_EQ(companion[1], lines[3]);
    EXPECT_EQ(companion.back(), "</issuer>");

    // V4: four legs of twenty marks.
    w->CBAndroid->setChecked(false);
    w->RBV4->setChecked(true);
    // Empties the folder so that xmlFile() cannot pick up the V5 file, then creates it again
    // because a save into a folder that does not exist fails.
    fs::remove_all(dir);
    fs::create_directories(dir);
    saveAs(dir + "/v4");
    ASSERT_EQ(filesInDir().size(), 1u);
    const auto v4 = platform::splitLines(fileBytes(xmlFile()));
    // The range 3 to 4 is still set, so there are again two coupons, now of 6 lines each: 4 + 2 ×
    // 6 = 16. The closing tag of the first comes at index 7.
    ASSERT_EQ(v4.size(), 16u);
    // rfind with position 0 can match just at the start, so this checks the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(v4[2].rfind("<v4Coupon couponid=\"1\"", 0), 0u);
    EXPECT_EQ(v4[3], "<leg legno=\"1\" marks=\"10010000000100000000\" />");
    EXPECT_EQ(v4[7], "</v4Coupon>");
}

TEST_F(AtgWindow, ProposedPathAcceptedAddsSecondCheckDigits)
{
    open();
    saveAs(dir + "/lordag");
    // The dialog proposes the path written; accepting it adds digits again.
    saveAs(platform::toStd(V65x->SaveDialogFil.fileName));
    // The contents are unchanged, so the same digits A914 are added once more. The longer name
    // sorts first because '-' comes before '.' in ASCII. As the name is new, no overwrite question
    // is asked.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"lordag-A914-A914.xml", "lordag-A914.xml"}));
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(AtgWindow, ExistingFileIsOverwrittenOnlyAfterYes)
{
    const std::string path = dir + "/lordag-A914.xml";
    {
        std::ofstream(path) << "gammal";
    }
    open();

    // The typed ending is not doubled: lordag.xml becomes lordag-A914.xml. The question must be
    // about that final name, since that is the file at risk, not the one typed.
    saveAs(dir + "/lordag.xml", platform::Answer::No);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska filen lordag-A914.xml skrivas över?")});
    EXPECT_EQ(fileBytes(path), "gammal");

    // With the companion ticked, a save has two files to write, which shows whether the answer No
    // holds back both.
    ATGFilform->CBAndroid->setChecked(true);
    platform::clearDialogLog();
    saveAs(dir + "/lordag", platform::Answer::No);
    EXPECT_FALSE(fs::exists(dir + "/lordag-Andr.S05"));  // No writes neither file

    saveAs(dir + "/lordag", platform::Answer::Yes);
    EXPECT_EQ(fileBytes(path).size(), 410u);
    EXPECT_TRUE(fs::exists(dir + "/lordag-Andr.S05"));
}

TEST_F(AtgWindow, InvalidBankCodeStopsBeforeAnything)
{
    TATGFilform* w = open();
    // Values just outside the range 1 to 99, letters, an empty field and a digit followed by a
    // space. The last shows that the text is not trimmed before it is checked.
    for (const char* typed : {"0", "100", "ab", "", "5 "}) {
        SCOPED_TRACE(typed);
        platform::clearDialogLog();
        typeOver(w->Edit2, platform::qs(typed));
        // There is nothing to type for the empty case, so the field is cleared directly.
        if (*typed == '\0')
            w->Edit2->clear();
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        ASSERT_EQ(platform::dialogLog().size(), 1u);  // no save dialog
        EXPECT_EQ(platform::dialogLog()[0].text, QStringLiteral("Ogiltig bankod."));
        // A refused code must leave the global at its starting value.
        EXPECT_EQ(BankodText, "1");
    }
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(AtgWindow, ReversedRangeIsRefusedAfterTheCodeIsTaken)
{
    setGroupCoupons({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}});
    TATGFilform* w = open();
    // A single digit is accepted and padded: 7 is stored as 07. That it is stored at all, although
    // the save is then refused for the range 2 to 1, fixes the order of the checks: code first,
    // range afterwards.
    typeOver(w->Edit2, QStringLiteral("7"));
    QTest::mouseClick(w->RadioButton2, Qt::LeftButton, {}, QPoint(6, 6));
    typeInto(w->SpinEdit1, QStringLiteral("2"));
    typeInto(w->SpinEdit2, QStringLiteral("1"));
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    ASSERT_EQ(platform::dialogLog().size(), 1u);
    EXPECT_EQ(platform::dialogLog()[0].text, QStringLiteral("Skriva från - till? Ändra!"));
    EXPECT_EQ(BankodText, "07");
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(AtgWindow, TrackButtonSetsTheCodeWrittenInTheFile)
{
    TATGFilform* w = open();
    QRadioButton* aby = w->findChild<QRadioButton*>(QStringLiteral("RadioButton6"));
    ASSERT_NE(aby, nullptr);
    EXPECT_EQ(aby->text(), QStringLiteral("Åby"));
    QTest::mouseClick(aby, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("06"));
    saveAs(dir + "/aby");
    ASSERT_EQ(filesInDir().size(), 1u);
    const auto lines = platform::splitLines(fileBytes(xmlFile()));
    EXPECT_EQ(lines[2], "<v5Coupon couponid=\"1\" date=\"2014-02-06\" trackcode=\"06\" betmultiplier=\"1\">");
}

TEST_F(AtgWindow, DateIsEscapedInTheFileOnly)
{
    open(QStringLiteral("6/2 \"<&"));
    saveAs(dir + "/datum");
    ASSERT_EQ(filesInDir().size(), 1u);
    const auto lines = platform::splitLines(fileBytes(xmlFile()));
    // The quote, the less-than sign and the ampersand would break the attribute, so they are
    // written as entities. The global keeps the text as typed; escaping it there would escape it
    // twice at the next save.
    EXPECT_EQ(lines[2], "<v5Coupon couponid=\"1\" date=\"6/2 &quot;&lt;&amp;\" trackcode=\"05\" betmultiplier=\"1\">");
    EXPECT_EQ(SpelDatum, "6/2 \"<&");
}

TEST_F(AtgWindow, CancelledDialogWritesNothingButTakesTheDate)
{
    open(QStringLiteral("2014-03-01"));
    // The answer stands for closing the save dialog without a choice. The date has been taken by
    // then, so it stays changed even though nothing is written.
    platform::pushAnswer(platform::Answer::Cancel);
    QTest::mouseClick(ATGFilform->Button1, Qt::LeftButton);
    EXPECT_TRUE(filesInDir().empty());
    EXPECT_EQ(SpelDatum, "2014-03-01");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AtgWindow, FailedWriteIsReportedAndTheCursorRestored)
{
    open();
    // The folder "saknas" is not created, so opening the file fails. The message names the full
    // path with check digits; just its start is compared, leaving room for text that follows.
    saveAs(dir + "/saknas/lordag");
    const QStringList shown = platform::shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(platform::qs("Filen " + dir + "/saknas/lordag-A914.xml kunde inte sparas.")))
        << platform::toStd(shown[0]);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The dialog remembers a path after a successful save, as the example test shows. After a
    // failure it must not propose a file that does not exist.
    EXPECT_TRUE(V65x->SaveDialogFil.fileName.isEmpty());
}

TEST_F(AtgWindow, HiddenBankCodeButtonsOpenTheSetDocuments)
{
    TATGFilform* w = open();
    // isVisibleTo asks whether the control itself is hidden, whatever the state of the windows
    // around it.
    EXPECT_FALSE(w->Button3->isVisibleTo(w));
    EXPECT_FALSE(w->Button4->isVisibleTo(w));
    EXPECT_FALSE(w->CBAndroid->isVisibleTo(w));

    setEnvironment("SITREL_BANKCODE_DOC_1", nullptr);
    setEnvironment("SITREL_BANKCODE_DOC_2", nullptr);
    // The buttons are hidden, so click() triggers them from code instead of a mouse event. With no
    // address set, nothing may be opened.
    w->Button3->click();
    w->Button4->click();
    EXPECT_TRUE(platform::shellLog().empty());

    setEnvironment("SITREL_BANKCODE_DOC_1", "https://example.org/nordiska.pdf");
    setEnvironment("SITREL_BANKCODE_DOC_2", "https://example.org/svenska.pdf");
    w->Button3->click();
    w->Button4->click();
    ASSERT_EQ(platform::shellLog().size(), 2u);
    EXPECT_EQ(platform::shellLog()[0].kind, platform::ShellAction::Kind::OpenUrl);
    EXPECT_EQ(platform::shellLog()[0].target, QStringLiteral("https://example.org/nordiska.pdf"));
    EXPECT_EQ(platform::shellLog()[1].target, QStringLiteral("https://example.org/svenska.pdf"));
}

TEST_F(AtgWindow, TillbakaClosesAndKeepsTheControls)
{
    TATGFilform* w = open(QStringLiteral("2014-05-05"));
    typeOver(w->Edit2, QStringLiteral("44"));
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Opened again by the button alone, since open() would type a date over the one being checked.
    QTest::mouseClick(V65x->LATGfil, Qt::LeftButton);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("2014-05-05"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("44"));
}

}  // namespace
