// The window "Egen text": its two files in the data folder, "Läs in" with
// its fallbacks, the column width, the comments of the conditions and the
// clipboard.
#include "platform/print/Printer.h"
#include "platform/saves/TextFile.h"
#include "platform/system/Clipboard.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "output/Skrivaut.h"
#include "output/xtratext.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

namespace fs = std::filesystem;

class OwnTextWindow : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        w = Egentext;
        ASSERT_NE(w, nullptr);
        w->show();  // opened modal by the printout; shown plainly here
        settingsPath = Datamapp + "inst1.mmo";
        textPath = Datamapp + "inst2.mmo";
    }

    void press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int memoCentre() const { return w->Memo1->x() * 2 + w->Memo1->width(); }

    TEgentext* w = nullptr;
    std::string settingsPath;
    std::string textPath;
};

TEST_F(OwnTextWindow, StartsCentredWithItsTextAndFont)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Egen text"));
    EXPECT_EQ(w->Memo1->lines(), QStringList{QStringLiteral("Plats för egen text.")});
    EXPECT_EQ(w->Memo1->width(), 285);
    EXPECT_EQ(w->Memo1->x(), 138);  // round((560 - 285) / 2), half to even
    EXPECT_EQ(w->FontDialogMemo, OwnTextFont{});
    EXPECT_EQ(w->Memo1->font().pointSize(), 8);
}

// "Läs in" of the largest own text takes about half a second: the hourglass
// shows from the press while the memo is emptied and filled, the arrow is
// back after it.
TEST_F(OwnTextWindow, ReadShowsTheHourglassWhileTheMemoFills)
{
    writeBytes(settingsPath, "DejaVu Sans\r\n12\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n300\r\n");
    writeBytes(textPath, "Rad ett\r\nRad tv\xe5\r\n");
    std::vector<Qt::CursorShape> whileFilling;
    // Heard only within this test: the window outlives it.
    const QObject listening;
    QObject::connect(w->Memo1, &QPlainTextEdit::textChanged, &listening, [&] {
        const QCursor* c = QApplication::overrideCursor();
        whileFilling.push_back(c ? c->shape() : Qt::ArrowCursor);
    });
    press(w->Lesain);
    EXPECT_EQ(w->Memo1->lines(), (QStringList{QStringLiteral("Rad ett"), QStringLiteral("Rad två")}));
    ASSERT_GE(whileFilling.size(), 2u);  // emptied, then filled
    for (const Qt::CursorShape shape : whileFilling)
        EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// "Läs in" of a large own text answers at once and puts the rest in from
// the event loop; a button pressed meanwhile works on the whole text.
TEST_F(OwnTextWindow, ButtonsPressedWhileALargeTextIsReadTakeTheWholeText)
{
    StartnrVillkorKommentar[3] = "tre";
    const std::string settings =
        "DejaVu Sans\r\n10\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n400\r\n";
    std::string bytes;
    QStringList lines;
    for (int i = 1; i <= 40000; ++i) {
        bytes += "Rad " + std::to_string(i) + "\r\n";
        lines << QStringLiteral("Rad %1").arg(i);
    }
    const auto untilRead = [&] {
        for (int turns = 0; w->Memo1->filling() && turns < 100000; ++turns)
            QApplication::processEvents();
        return !w->Memo1->filling();
    };
    const struct {
        const char* what;
        QPushButton* button;
        QStringList after;
        bool savedWhole;
    } cases[] = {
        {"Spara", w->Spara, lines, true},
        {"Radera allt", w->Radera, {}, false},
        {"Klistra in kommentarer", w->Button1,
         lines.mid(0, lines.size() - 1) << lines.back() + QStringLiteral("Villkor på startnr.  3:tre   "), false},
        {"Läs in once more", w->Lesain, lines, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(settingsPath, settings);
        writeBytes(textPath, bytes);
        press(w->Lesain);
        ASSERT_TRUE(w->Memo1->filling());
        EXPECT_LT(w->Memo1->document()->blockCount(), lines.size());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass goes as the window answers";
        writeBytes(textPath, "");
        if (c.button == w->Lesain)
            writeBytes(textPath, bytes);
        press(c.button);
        ASSERT_TRUE(untilRead());
        EXPECT_EQ(w->Memo1->lines(), c.after);
        if (c.savedWhole) {
            EXPECT_EQ(fileBytes(textPath), bytes);
        }
    }
}

TEST_F(OwnTextWindow, SaveAndReadBackInTheDataFolder)
{
    // Work elsewhere: the files must not go to the current directory.
    const std::string elsewhere = testTempDir() + "/cwd";
    fs::create_directories(elsewhere);
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);

    writeBytes(settingsPath, "DejaVu Sans\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n300\r\n");
    writeBytes(textPath, "Rad ett\r\nRad tv\xe5\r\n");
    press(w->Lesain);
    EXPECT_EQ(w->Memo1->width(), 300);
    EXPECT_EQ(w->Memo1->x(), 130);
    EXPECT_EQ(w->Memo1->lines(), (QStringList{QStringLiteral("Rad ett"), QStringLiteral("Rad två")}));
    EXPECT_TRUE(w->Memo1->font().bold());
    EXPECT_TRUE(w->Memo1->font().italic());
    EXPECT_EQ(w->Memo1->font().pointSize(), 12);

    fs::remove(settingsPath);
    fs::remove(textPath);
    press(w->Spara);
    EXPECT_EQ(fileBytes(settingsPath),
              "DejaVu Sans\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n300\r\n");
    EXPECT_EQ(fileBytes(textPath), "Rad ett\r\nRad tv\xe5\r\n");
    EXPECT_FALSE(fs::exists(elsewhere + "/inst1.mmo"));
    EXPECT_FALSE(fs::exists(elsewhere + "/inst2.mmo"));
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(OwnTextWindow, ChosenFontAndWrappedLinesAreSavedAsShown)
{
    platform::pushFontAnswer(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    press(w->Tecken);
    EXPECT_EQ(w->FontDialogMemo.name, "DejaVu Sans");
    EXPECT_EQ(w->FontDialogMemo.points, 10);
    EXPECT_TRUE(w->FontDialogMemo.bold);

    w->Memo1->setPlainText(
        QStringLiteral("ett två tre fyra fem sex sju åtta nio tio elva tolv tretton fjorton "
                       "femton sexton sjutton arton nitton tjugo"));
    const QStringList shown = w->Memo1->displayedLines();
    ASSERT_GT(shown.size(), 1);  // wrapped at the memo's width
    press(w->Spara);
    std::string expected;
    for (const QString& l : shown)
        expected += platform::encodeCp1252(platform::toStd(l)) + "\r\n";
    EXPECT_EQ(fileBytes(textPath), expected);
    const auto settings = platform::splitLines(fileBytes(settingsPath));
    ASSERT_EQ(settings.size(), 7u);
    EXPECT_EQ(settings[2], "Fet");
    EXPECT_EQ(settings[3], "ejKursiv");
    EXPECT_EQ(settings[6], "285");
}

// Sixty pasted paragraphs, many times taller than the memo: "Spara" writes
// and "Skriv" of the printout prints each paragraph broken at the memo's
// width, out of view as in view, not as one long line.
TEST_F(OwnTextWindow, ATextManyTimesTallerThanTheMemoIsSavedAndPrintedAsShown)
{
    QString paragraph;
    while (paragraph.size() < 250)
        paragraph += QStringLiteral("travhäst ");
    paragraph = paragraph.trimmed();
    constexpr int Paragraphs = 60;
    w->Memo1->clear();
    platform::setClipboardText(QStringList(Paragraphs, paragraph).join(QLatin1Char('\n')));
    press(w->Klistra);
    QApplication::processEvents();
    ASSERT_EQ(w->Memo1->lines().size(), Paragraphs);

    const QStringList shown = w->Memo1->displayedLines();
    ASSERT_EQ(shown.size() % Paragraphs, 0) << shown.size() << " lines";
    const qsizetype k = shown.size() / Paragraphs;
    ASSERT_GT(k, 3);
    EXPECT_EQ(shown.mid(0, k).join(u' '), paragraph);
    for (qsizetype i = k; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], shown[i % k]) << "line " << i;

    press(w->Spara);
    std::vector<std::string> saved;
    for (const std::string& line : platform::splitLines(fileBytes(textPath)))
        saved.push_back(platform::decodeCp1252(line));
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(shown.size()));
    for (qsizetype i = 0; i < shown.size(); ++i)
        ASSERT_EQ(saved[static_cast<std::size_t>(i)], platform::toStd(shown[i])) << "line " << i;

    RecordingPrinter printers;
    const platform::RecordingCanvas* printed = printers.install();
    exampleCouponSystem();
    Skriva->Kollatext->setChecked(true);
    Skriva->Button2Click();
    QStringList ownText;
    for (const auto& t : printed->texts)
        if (t.text.startsWith(QStringLiteral("travhäst")))
            ownText << t.text;
    EXPECT_EQ(ownText, shown);
}

// What the memo takes from a paste, shown wrapped at the narrowest width the
// memo can have and at the widest: every soft break ends a line of the file,
// and "Spara" writes them all, "Läs in" gives them back as shown, and they
// save again as they were.
TEST_F(OwnTextWindow, APastedTextIsSavedAndReadBackWholeAtEveryWidth)
{
    QString paragraph;
    while (paragraph.size() < 250)
        paragraph += QStringLiteral("travhäst ");
    paragraph.truncate(250);
    QString words;
    while (words.size() < qsizetype(OwnTextMaxLineChars))
        words += QStringLiteral("sulky ");
    words.truncate(qsizetype(OwnTextMaxLineChars));
    // The largest paste: full lines up to the megabyte, CR LF counted.
    QStringList largest(104, words);
    largest << words.left(8366);
    const struct {
        const char* what;
        QString paste;
        int width;  // as "Läs in" sets it: 100 is brought up to the narrowest, 145
    } cases[] = {
        {"2,000 paragraphs of 250 characters, narrowest", QStringList(2000, paragraph).join(u'\n'), 100},
        {"2,000 paragraphs of 250 characters, widest", QStringList(2000, paragraph).join(u'\n'), 9000},
        {"the largest paste, narrowest", largest.join(u'\n'), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(settingsPath, "Arial\r\n8\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n" +
                                     std::to_string(c.width) + "\r\n");
        writeBytes(textPath, "\r\n");
        press(w->Lesain);
        const int width = w->Memo1->width();
        EXPECT_EQ(width, c.width < 145 ? 145 : 515);
        platform::setClipboardText(c.paste);
        press(w->Klistra);
        ASSERT_TRUE(platform::shownTexts().isEmpty()) << "taken";
        const QStringList shown = w->Memo1->displayedLines();
        if (c.width < 145) {
            EXPECT_GT(shown.size(), qsizetype(OwnTextMaxLines)) << "wrapped past the lines a paste takes";
        }

        press(w->Spara);
        EXPECT_TRUE(platform::shownTexts().isEmpty());
        const std::string saved = fileBytes(textPath);
        std::string expected;
        for (const QString& l : shown)
            expected += platform::encodeCp1252(platform::toStd(l)) + "\r\n";
        ASSERT_EQ(saved, expected);

        press(w->Radera);
        press(w->Lesain);
        EXPECT_EQ(w->Memo1->width(), width);
        ASSERT_EQ(w->Memo1->lines(), shown) << "read back whole";
        EXPECT_EQ(w->Memo1->displayedLines(), shown);
        press(w->Spara);
        EXPECT_TRUE(platform::shownTexts().isEmpty());
        EXPECT_EQ(fileBytes(textPath), saved) << "and saved again as it was";
    }
}

// The round before the file's bound was raised saved and read any number of
// lines within its megabyte: such a file reads whole.
TEST_F(OwnTextWindow, AnOlderFileOfTwentyThousandLinesReads)
{
    writeBytes(settingsPath, "Arial\r\n9\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n285\r\n");
    std::string bytes;
    QStringList lines;
    for (int i = 1; i <= 20000; ++i) {
        bytes += "Rad " + std::to_string(i) + " p\xE5 v\xE4gen\r\n";
        lines << QStringLiteral("Rad %1 på vägen").arg(i);
    }
    writeBytes(textPath, bytes);
    press(w->Lesain);
    EXPECT_EQ(w->FontDialogMemo.points, 9);
    EXPECT_EQ(w->Memo1->lines(), lines);
    EXPECT_TRUE(platform::dialogLog().empty());
}

// Typed text beyond what the file holds would be saved but never read back:
// "Spara" says so, and both files and the text stay as they were.
TEST_F(OwnTextWindow, TypedTextBeyondWhatTheFileHoldsIsNotSaved)
{
    const QString line(qsizetype(OwnTextMaxLineChars), QLatin1Char('x'));
    QStringList lines(qsizetype(OwnTextMaxFileChars / OwnTextMaxLineChars), line);
    lines << QString(qsizetype(OwnTextMaxFileChars % OwnTextMaxLineChars) + 1, QLatin1Char('x'));
    w->Memo1->setLines(lines);
    writeBytes(settingsPath, "gammal\r\n");
    writeBytes(textPath, "gammal text\r\n");
    press(w->Spara);
    EXPECT_EQ(platform::shownTexts(), QStringList{platform::qs(MsgOwnTextTooLarge)});
    EXPECT_EQ(fileBytes(settingsPath), "gammal\r\n");
    EXPECT_EQ(fileBytes(textPath), "gammal text\r\n");
    EXPECT_EQ(w->Memo1->lines(), lines) << "the player's text stays in the memo";
}

TEST_F(OwnTextWindow, ReadFallbacks)
{
    const struct {
        const char* name;
        std::string settings;
        bool withText;
        int points;
        bool bold;
        int width;
        QStringList lines;
    } cases[] = {
        {"lower-case style word",
         "Arial\r\n9\r\nfet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n200\r\n",
         true,
         9,
         false,
         200,
         {QStringLiteral("text")}},
        {"two lines", "Arial\r\n9\r\n", true, 10, false, 285, {}},
        {"size not a number", "Arial\r\nnio\r\nFet\r\n", true, 10, false, 285, {}},
        {"no text file",
         "Arial\r\n9\r\nFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n200\r\n",
         false,
         10,
         true,
         200,
         {}},
        {"width beyond the window",
         "Arial\r\n9\r\nejFet\r\nejKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n9000\r\n",
         true,
         9,
         false,
         515,
         {QStringLiteral("text")}},
        {"damaged: larger than a settings file", std::string(5000, 'x'), true, 10, false, 285, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the start state of the window.
        w->FontDialogMemo = OwnTextFont{};
        w->Memo1->setGeometry(138, w->Memo1->y(), 285, w->Memo1->height());
        w->Memo1->setLines({QStringLiteral("gammal")});
        writeBytes(settingsPath, c.settings);
        fs::remove(textPath);
        if (c.withText)
            writeBytes(textPath, "text\r\n");

        press(w->Lesain);
        EXPECT_EQ(w->FontDialogMemo.points, c.points);
        EXPECT_EQ(w->FontDialogMemo.bold, c.bold);
        EXPECT_EQ(w->Memo1->font().pointSize(), c.points);
        EXPECT_EQ(w->Memo1->width(), c.width);
        EXPECT_NEAR(memoCentre(), 560, 1);  // an odd width cannot be centred exactly
        EXPECT_EQ(w->Memo1->lines(), c.lines);
        EXPECT_TRUE(platform::dialogLog().empty());
    }
}

TEST_F(OwnTextWindow, ReadWithoutSettingsFileEmptiesTheMemo)
{
    fs::remove(settingsPath);
    writeBytes(textPath, "text\r\n");
    press(w->Lesain);
    EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(w->FontDialogMemo, OwnTextFont{});
}

TEST_F(OwnTextWindow, ColumnWidthStepsAndItsLimits)
{
    for (int i = 0; i < 40; ++i)
        press(w->SpinButton1Down);
    EXPECT_EQ(w->Memo1->width(), 147);
    EXPECT_NEAR(memoCentre(), 560, 1);  // an odd width cannot be centred exactly
    for (int i = 0; i < 100; ++i)
        press(w->SpinButton1Up);
    EXPECT_EQ(w->Memo1->width(), 513);  // stops once not narrower than 560 - 50
    EXPECT_NEAR(memoCentre(), 560, 1);  // an odd width cannot be centred exactly
}

TEST_F(OwnTextWindow, ConditionCommentsContinueTheLastLine)
{
    StartnrVillkorKommentar[3] = "tre";
    StartnrVillkorKommentar[7] = "sju";
    w->Memo1->setLines({QStringLiteral("Första"), QStringLiteral("Sista")});
    press(w->Button1);
    EXPECT_EQ(w->Memo1->lines(),
              (QStringList{QStringLiteral("Första"), QStringLiteral("SistaVillkor på startnr.  3:tre   7:sju   ")}));
    // Nothing commented: nothing added.
    StartnrVillkorKommentar[3].clear();
    StartnrVillkorKommentar[7].clear();
    press(w->Button1);
    EXPECT_EQ(w->Memo1->lines().size(), 2);
}

TEST_F(OwnTextWindow, ClipboardEraseAndTillbaka)
{
    w->Memo1->setPlainText(QStringLiteral("abcdef"));
    QTextCursor c = w->Memo1->textCursor();
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    w->Memo1->setTextCursor(c);
    press(w->Kopiera);
    EXPECT_EQ(platform::clipboardText(), QStringLiteral("bc"));

    c.setPosition(6);
    w->Memo1->setTextCursor(c);
    platform::setClipboardText(QStringLiteral("XY"));
    press(w->Klistra);
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("abcdefXY"));

    press(w->Radera);
    EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
    press(w->Tillbaka);
    EXPECT_FALSE(w->isVisible());
}

// "Klistra in från clipboard" and Ctrl+V take what "inst2.mmo" may hold, in
// lines the memo lays out at once; more is refused with the reason and the
// text stays as it was.
TEST_F(OwnTextWindow, ReadRefusesATextTheMemoCouldNotShowWithoutStalling)
{
    // A mebibyte of line feeds, and letters carrying thousands of accents:
    // "Läs in" empties the memo and reads nothing, as for any damaged file.
    const std::string files[] = {std::string(1u << 20, '\n'), "\xEF\xBB\xBF" + stackedMarks(52, 9999)};
    for (const std::string& bytes : files) {
        w->Memo1->setPlainText(QStringLiteral("min text"));
        w->FontDialogMemo = OwnTextFont{};
        ASSERT_TRUE(saveOwnText(Datamapp, w->FontDialogMemo, w->Memo1->width(), {"gammal"}));
        writeBytes(textPath, bytes);
        press(w->Lesain);
        EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(w->FontDialogMemo.points, OwnTextFallbackPoints);
        EXPECT_TRUE(platform::dialogLog().empty());
    }
}

TEST_F(OwnTextWindow, APasteBeyondTheTextsBoundsIsRefused)
{
    struct Case {
        const char* what;
        QString paste;
        bool taken;
    };
    const QString line(int(OwnTextMaxLineChars), QLatin1Char('x'));
    const Case cases[] = {
        {"one line of 256 KiB", QString(256 * 1024, QLatin1Char('x')), false},
        {"a line one character too long", QLatin1Char('\n') + line + QLatin1Char('x'), false},
        {"one line too many", QString(int(OwnTextMaxLines), QLatin1Char('\n')), false},
        {"more than 1 MiB in full lines", QString(QLatin1Char('\n') + line).repeated(105), false},
        {"104 letters carrying 9,999 accents each", QLatin1Char('\n') + platform::qs(stackedMarks(104, 9999)), false},
        {"a letter carrying 30 accents", platform::qs(stackedMarks(1, 30)), true},
        {"a full line", QLatin1Char('\n') + line, true},
        {"256 KiB in lines of 100 characters",
         QString(QLatin1Char('\n') + QString(99, QLatin1Char('y'))).repeated(2622), true},
    };
    for (const bool button : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (button ? " (button)" : " (Ctrl+V)"));
            w->Memo1->setPlainText(QStringLiteral("min text"));
            w->Memo1->moveCursor(QTextCursor::End);
            platform::clearDialogLog();
            platform::setClipboardText(c.paste);
            if (button)
                press(w->Klistra);
            else
                w->Memo1->paste();
            if (c.taken) {
                EXPECT_TRUE(platform::dialogLog().empty());
                EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("min text") + c.paste);
            } else {
                EXPECT_EQ(platform::shownTexts(), QStringList{platform::qs(MsgOwnTextPasteTooLarge)});
                EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("min text"));
            }
        }
    }
}

}  // namespace
