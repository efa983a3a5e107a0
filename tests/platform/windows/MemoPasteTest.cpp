// A memo takes a paste or a drop only when it then stays within what its
// file may hold; beyond that it says so and changes nothing.
#include "platform/system/Clipboard.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "support/TestSupport.h"

#include <QMimeData>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace sitrel::platform;

namespace {

// Three lines, five characters a line and twenty bytes in the file, then the text shown on
// refusal; the limit on combining marks keeps its default. The numbers are small so that a case
// can go one past a single limit and stay within the others.
const MemoBounds SmallBounds{3, 5, 20, QStringLiteral("För mycket text.")};

TEST(MemoBounds, CountsLinesCharactersAndTheFilesBytes)
{
    struct Case {
        const char* what;
        QString text;
        bool fits;
    };
    const QString astral = QString::fromUcs4(U"\U0001F40E");  // one character in two UTF-16 units
    // An empty text is one line and each break opens another, so two breaks pass and three do not.
    // The pair case is five characters in six UTF-16 units: a count of units would refuse it.
    const Case cases[] = {
        {"empty", QString(), true},
        {"three lines", QStringLiteral("a\nb\nc"), true},
        {"four lines", QStringLiteral("a\nb\nc\nd"), false},
        {"three empty lines", QStringLiteral("\n\n"), true},
        {"four empty lines", QStringLiteral("\n\n\n"), false},
        {"a line of five", QStringLiteral("abcde"), true},
        {"a line of six", QStringLiteral("abcdef"), false},
        {"a line of six after a short one", QStringLiteral("ab\nabcdef"), false},
        {"a pair counts as one character", QString(5, QLatin1Char('x')).left(4) + astral, true},
        // Bytes: one a character, CR LF after each line.
        {"twenty bytes", QStringLiteral("abcde\nabcde\nabcd"), true},  // 7 + 7 + 6
        {"twenty-one bytes", QStringLiteral("abcde\nabcde\nabcde"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Memo::fits(c.text, SmallBounds), c.fits) << c.what;
    EXPECT_TRUE(Memo::fits(QString(100000, QLatin1Char('x')), MemoBounds{})) << "open bounds";
}

TEST(MemoBounds, CountsTheMarksOnOneCharacter)
{
    MemoBounds twoMarks;
    twoMarks.maxCombiningRun = 2;
    const QString acute(QChar(0x0301));
    const QString astralMark = QString::fromUcs4(U"\U0001D167");  // a mark in two UTF-16 units
    EXPECT_TRUE(Memo::fits(QStringLiteral("a") + acute + acute, twoMarks));
    EXPECT_FALSE(Memo::fits(QStringLiteral("a") + acute + acute + acute, twoMarks));
    // Three marks in four UTF-16 units. A check that took the halves of the pair for something
    // other than a mark would start the count again after it and let this through.
    EXPECT_FALSE(Memo::fits(QStringLiteral("a") + acute + astralMark + acute, twoMarks));
    // The limit is for each run, not for the text: four marks in all, but two on either letter. A
    // line break ends a run in the same way, even with no letter before the marks that follow.
    EXPECT_TRUE(Memo::fits(QStringLiteral("a") + acute + acute + QStringLiteral("e") + acute + acute, twoMarks));
    EXPECT_TRUE(Memo::fits(QStringLiteral("a") + acute + acute + QStringLiteral("\n") + acute + acute, twoMarks));
    EXPECT_TRUE(Memo::fits(QStringLiteral("a") + acute.repeated(100), MemoBounds{})) << "open bounds";
}

class MemoPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTestMode(true);
        clearDialogLog();
        form = std::make_unique<Form>(QStringLiteral("TTest"), 300, 200);
        memo = new Memo(form.get(), QStringLiteral("Memo1"), 0, 0, 300, 200);
        memo->setBounds(SmallBounds);
        // Cursor positions count the break as one: 2 is after "ab", 3 before "cd" and 5 the end.
        memo->setPlainText(QStringLiteral("ab\ncd"));
    }

    void select(int from, int to)
    {
        // textCursor() gives a copy, so the memo's selection changes only with setTextCursor().
        // The first setPosition() moves the anchor too, the second only the cursor; equal
        // arguments give a bare cursor.
        QTextCursor c = memo->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }

    std::unique_ptr<Form> form;
    Memo* memo = nullptr;
};

TEST_F(MemoPaste, APasteWithinTheBoundsTakesThePlaceOfTheSelection)
{
    select(1, 4);  // "b\nc"
    EXPECT_TRUE(memo->pasteText(QStringLiteral("X\r\nY\rZ")));
    EXPECT_EQ(memo->lines(), (QStringList{QStringLiteral("aX"), QStringLiteral("Y"), QStringLiteral("Zd")}));
    // After the Z: "aX", a break, "Y", a break and "Z" make six positions, each pasted line end
    // having become one break.
    EXPECT_EQ(memo->textCursor().position(), 6);
    EXPECT_TRUE(dialogLog().empty());
}

TEST_F(MemoPaste, APasteBeyondTheBoundsIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        QString text;
    };
    // The bounds hold for the memo as it would become, not for the pasted text: "xxxx" alone would
    // fit, but after "ab" it makes a line of six.
    const Case cases[] = {
        {"a line too long", QStringLiteral("xxxx")},  // "abxxxx"
        {"too many lines", QStringLiteral("\n\n")},   // four lines
        {"a long line of a mebibyte", QString(1 << 20, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDialogLog();
        select(2, 2);
        EXPECT_FALSE(memo->pasteText(c.text));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\ncd"));
        EXPECT_EQ(memo->textCursor().position(), 2);
        EXPECT_EQ(shownTexts(), QStringList{SmallBounds.refusal});
        // Setting the text in SetUp() cleared the undo history, so a step here would mean the
        // refused text was put in and edited out again.
        EXPECT_FALSE(memo->document()->isUndoAvailable());
    }
    // Replacing the selection frees its room: the same text then fits.
    select(0, 2);
    EXPECT_TRUE(memo->pasteText(QStringLiteral("xxxx")));
    EXPECT_EQ(memo->lines(), (QStringList{QStringLiteral("xxxx"), QStringLiteral("cd")}));
}

TEST_F(MemoPaste, TheMemosOwnPasteKeepsTheBounds)
{
    select(2, 2);
    setClipboardText(QString(40, QLatin1Char('x')));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\ncd"));
    EXPECT_EQ(shownTexts(), QStringList{SmallBounds.refusal});

    clearDialogLog();
    setClipboardText(QStringLiteral("!"));
    // Nothing is selected anew: the refused paste left the cursor at 2, so the "!" lands after
    // "ab".
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab!\ncd"));
    EXPECT_TRUE(dialogLog().empty());
}

}  // namespace
