// The comment note's bounds: "Hämta" refuses a file with more lines or
// longer lines than the note holds before the memo is touched, and "Spara"
// keeps to the same bounds, so that every saved note loads again.
#include "platform/saves/TextFile.h"
#include "platform/system/Clipboard.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/CommentFile.h"
#include "startlists/Kommtxt.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace sitrel;
using namespace sitrel::platform;

using sitrel::test::tempPath;
using sitrel::test::writeBytes;

TEST(CommentNoteLimits, ReaderTakesTheNotesBoundsAndRefusesBeyondThem)
{
    const std::string path = tempPath("gränser.kom");
    const std::string line(CommentNoteMaxLineChars, 'x');
    // An empty reason means that the file is accepted, and lines is then its line count; a refused
    // case gives 0 there, which is not compared. 10000 newlines are 10000 lines, since the last
    // one opens no further line. Size is judged before line length: 1048577 times "x" also breaks
    // the line limit but gives the size reason.
    const struct {
        std::string bytes;
        std::size_t lines;
        std::string reason;
    } cases[] = {
        {std::string(CommentNoteMaxLines, '\n'), CommentNoteMaxLines, ""},
        {line + "\r\n" + line, 2, ""},
        {std::string(CommentNoteMaxLines + 1, '\n'), 0, "Filen har fler än 10000 rader."},
        {std::string(CommentNoteMaxBytes, '\n'), 0, "Filen har fler än 10000 rader."},
        {"a\r\n" + line + "y", 0, "Rad 2 är längre än 10000 tecken."},
        {std::string(CommentNoteMaxBytes, 'x'), 0, "Rad 1 är längre än 10000 tecken."},
        {std::string(CommentNoteMaxBytes + 1, 'x'), 0, "Filen är större än 1048576 byte."},
        {"\xEF\xBB\xBF" + test::stackedMarks(3, 30), 3, ""},
        {"\xEF\xBB\xBF" + test::stackedMarks(52, 9999), 0, "Rad 1 har ett tecken med fler än 30 kombinerande tecken."},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        try {
            EXPECT_EQ(readCommentNote(path).size(), c.lines);
            // Reaching this with a reason set means that a file which should be refused was read.
            EXPECT_TRUE(c.reason.empty()) << c.reason;
        } catch (const FileReadError& e) {
            EXPECT_EQ(e.text(), "Filen " + path + " kunde inte läsas. " + c.reason);
        }
    }
}

TEST(CommentNoteLimits, WhatFitsIsWhatTheReaderTakes)
{
    const std::string path = tempPath("passar.kom");
    // No expected answers are listed: the reader itself decides, and commentNoteFits must agree
    // with it for each note. 9,999 times "x" and two letters make 10,001 characters, one too many.
    const std::vector<std::vector<std::string>> notes = {
        {},
        std::vector<std::string>(CommentNoteMaxLines, ""),
        std::vector<std::string>(CommentNoteMaxLines + 1, ""),
        {std::string(CommentNoteMaxLineChars, 'x')},
        {std::string(CommentNoteMaxLineChars - 1, 'x') + "åä"},
        // 105 lines of 10,000 characters are within both line bounds but over 1 MiB.
        std::vector<std::string>(105, std::string(CommentNoteMaxLineChars, 'x')),
    };
    for (const auto& note : notes) {
        writeTextLines(path, note);
        bool read = true;
        try {
            // Beyond being accepted, the note must come back line for line.
            EXPECT_EQ(readCommentNote(path), note);
        } catch (const FileReadError&) {
            read = false;
        }
        EXPECT_EQ(commentNoteFits(note), read) << note.size();
    }
}

class CommentNoteWindow : public test::ProgramFixture {};

TEST_F(CommentNoteWindow, NoteBeyondTheBoundsIsNotSavedAndSaysWhy)
{
    Kommentar->showModeless();
    // In the memo a final newline does open an empty last line, so 10000 newlines are 10001 lines,
    // one more than the same text counts in a file.
    Kommentar->Memo1->setPlainText(QString(int(CommentNoteMaxLines), QLatin1Char('\n')));
    QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgCommentNoteTooLarge)});
    EXPECT_EQ(dialogLog().size(), 1u);  // no file dialog
    EXPECT_FALSE(std::filesystem::exists(Datamapp + KommentarInstNamn));

    // The largest note saves and loads back as it was.
    clearDialogLog();
    Kommentar->Memo1->setPlainText(QString(int(CommentNoteMaxLines) - 1, QLatin1Char('\n')) +
                                   QStringLiteral("sista raden åäö"));
    // The answer is queued before the click, because the file dialog takes it while the click is
    // handled. The name has no extension here; the note is loaded back from "stor.kom", so the
    // save has to add it.
    pushFileAnswer(qs(tempPath("stor")));
    QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    const QString saved = Kommentar->Memo1->toPlainText();
    QTest::mouseClick(Kommentar->Button3, Qt::LeftButton);
    pushFileAnswer(qs(tempPath("stor.kom")));
    QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
    EXPECT_EQ(Kommentar->Memo1->toPlainText(), saved);
}

TEST_F(CommentNoteWindow, RefusedFileLeavesTheNoteAsItWas)
{
    Kommentar->showModeless();
    // The first file is exactly at the byte limit, so it is refused for its lines and not its
    // size.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"radbrytningar.kom", std::string(CommentNoteMaxBytes, '\n'), "Filen har fler än 10000 rader."},
        {"accenter.kom", "\xEF\xBB\xBF" + test::stackedMarks(52, 9999),
         "Rad 1 har ett tecken med fler än 30 kombinerande tecken."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or shownTexts would still hold the message of the case before.
        clearDialogLog();
        Kommentar->Memo1->setPlainText(QStringLiteral("min text"));
        const std::string path = tempPath(c.name);
        writeBytes(path, c.bytes);
        pushFileAnswer(qs(path));
        QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
        EXPECT_EQ(shownTexts(), QStringList{qs("Filen " + path + " kunde inte läsas. " + c.reason)});
        EXPECT_EQ(Kommentar->Memo1->toPlainText(), QStringLiteral("min text"));
    }
}

// A paste into the note (Ctrl+V) takes what "Spara" and "Hämta" take, and
// says why it refuses more; what the player wrote stays as it was.
TEST_F(CommentNoteWindow, APasteBeyondTheNotesBoundsIsRefusedAndOneAtThemIsTaken)
{
    Kommentar->showModeless();
    struct Case {
        const char* what;
        QString paste;
        bool taken;
    };
    const QString line(int(CommentNoteMaxLineChars), QLatin1Char('x'));
    // Ends in a newline so that the paste begins on a line of its own; straight after "min text",
    // a full line of 10000 characters would be too long.
    const QString before = QStringLiteral("min text\n");
    // After the note's first line, 104 full lines and a shorter one: 1 MiB
    // exactly with the line ends of the file.
    QStringList atTheBound;
    for (int i = 0; i < 104; ++i)
        atTheBound << line;
    atTheBound << QString(int(CommentNoteMaxBytes) - 10 - 104 * (line.size() + 2) - 2, QLatin1Char('y'));
    // The newline case pastes 9999 line breaks into a memo that already has two lines, giving
    // 10001. The case a byte over the limit adds one "y" to the text that just fits.
    const Case cases[] = {
        {"one line of 1 MiB", QString(int(CommentNoteMaxBytes), QLatin1Char('x')), false},
        {"a line one character too long", line + QLatin1Char('x'), false},
        {"one line more than the note holds", QString(int(CommentNoteMaxLines) - 1, QLatin1Char('\n')), false},
        {"a byte more than 1 MiB", atTheBound.join(QLatin1Char('\n')) + QLatin1Char('y'), false},
        {"104 letters carrying 9,999 accents each", qs(test::stackedMarks(104, 9999)), false},
        {"a letter carrying 30 accents", qs(test::stackedMarks(1, 30)), true},
        {"a full line", line, true},
        {"1 MiB in long lines", atTheBound.join(QLatin1Char('\n')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kommentar->Memo1->setPlainText(before);
        // setPlainText leaves the cursor at the start, where the paste would land before the
        // player's text.
        Kommentar->Memo1->moveCursor(QTextCursor::End);
        clearDialogLog();
        setClipboardText(c.paste);
        Kommentar->Memo1->paste();
        if (c.taken) {
            EXPECT_TRUE(dialogLog().empty());
            EXPECT_EQ(Kommentar->Memo1->toPlainText(), before + c.paste);
            // A paste that was taken must leave a note that commentNoteFits accepts, and so one
            // that can be loaded again.
            EXPECT_TRUE(commentNoteFits([] {
                std::vector<std::string> lines;
                for (const QString& l : Kommentar->Memo1->lines())
                    lines.push_back(toStd(l));
                return lines;
            }()));
        } else {
            EXPECT_EQ(shownTexts(), QStringList{qs(MsgCommentPasteTooLarge)});
            // A refusal is whole: no part of the paste may be left in the memo.
            EXPECT_EQ(Kommentar->Memo1->toPlainText(), before);
        }
    }
}
