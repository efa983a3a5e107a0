// A memo filled from a large file takes the text a step at a time, the
// window answering between; whatever reads it or adds to it meanwhile sees
// the whole text, and a fill given up leaves nothing behind.
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace sitrel::platform;

namespace {

QStringList numbered(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("rad %1").arg(i);
    return lines;
}

class MemoFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTestMode(true);
        clearDialogLog();
        form = std::make_unique<Form>(QStringLiteral("TTest"), 300, 200);
        memo = new Memo(form.get(), QStringLiteral("Memo1"), 0, 0, 300, 200);
        memo->setFillsInSteps(true);
        form->show();
    }

    // Runs the event loop until the fill is in, a turn at a time; false if
    // it is not in after a bound far beyond any fill (a hang).
    bool untilFilled(int* turns = nullptr)
    {
        QElapsedTimer bound;
        bound.start();
        int n = 0;
        while (memo->filling() && bound.elapsed() < 60000) {
            QApplication::processEvents();
            ++n;
        }
        if (turns)
            *turns = n;
        return !memo->filling();
    }

    std::unique_ptr<Form> form;
    Memo* memo = nullptr;
};

TEST_F(MemoFill, ALargeFillGoesInAStepAtATimeAndEndsAsAWholeFill)
{
    struct Case {
        const char* what;
        QStringList lines;
        int stepsAtLeast;
    };
    const QString astral = QString::fromUcs4(U"\U0001F40E");
    // One paragraph longer than a step, a pair of UTF-16 units where the
    // step would end.
    QString longLine(Memo::StepChars - 1, QLatin1Char('x'));
    longLine += astral + QString(100, QLatin1Char('y'));
    const Case cases[] = {
        {"many short paragraphs", numbered(int(Memo::StepParagraphs) * 3 + 5), 4},
        {"a paragraph more than a step", numbered(int(Memo::StepParagraphs) + 1), 2},
        {"one paragraph longer than a step", QStringList{longLine, QStringLiteral("slut")}, 2},
    };
    // The long paragraph is not wrapped: laying it out wrapped takes seconds.
    memo->setWordWrap(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memo->document()->setUndoRedoEnabled(true);
        memo->setLines(c.lines);
        if (c.stepsAtLeast > 1) {
            ASSERT_TRUE(memo->filling());
            const QString first = memo->document()->toPlainText();
            EXPECT_LT(first.size(), c.lines.join(u'\n').size());
            EXPECT_FALSE(first.back().isHighSurrogate()) << "a step ends between the halves of a pair";
            EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::BusyCursor);
        }
        int turns = 0;
        ASSERT_TRUE(untilFilled(&turns));
        EXPECT_GE(turns + 1, c.stepsAtLeast);
        // As a fill in one go leaves it.
        EXPECT_EQ(memo->document()->toPlainText(), c.lines.join(u'\n'));
        EXPECT_EQ(memo->textCursor().position(), 0);
        EXPECT_FALSE(memo->document()->isModified());
        EXPECT_TRUE(memo->document()->isUndoRedoEnabled());
        EXPECT_FALSE(memo->document()->isUndoAvailable());
        EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::IBeamCursor);
    }
}

TEST_F(MemoFill, ReadersAndAPasteMeanwhileTakeTheWholeText)
{
    const QStringList lines = numbered(int(Memo::StepParagraphs) * 2);
    memo->setLines(lines);
    ASSERT_TRUE(memo->filling());
    EXPECT_EQ(memo->lines(), lines);
    EXPECT_FALSE(memo->filling());

    memo->setLines(lines);
    ASSERT_TRUE(memo->filling());
    EXPECT_EQ(memo->displayedLines().size(), lines.size());
    EXPECT_FALSE(memo->filling());

    // A paste that fits beside the first step but not beside the whole text.
    memo->setBounds({qsizetype(lines.size()) + 1, 0, 0, QStringLiteral("För mycket text.")});
    memo->setLines(lines);
    ASSERT_TRUE(memo->filling());
    EXPECT_FALSE(memo->pasteText(QStringLiteral("a\nb\nc")));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("För mycket text.")});
    EXPECT_EQ(memo->lines(), lines);
}

TEST_F(MemoFill, TextTypedMeanwhileStaysWhereItWasTyped)
{
    const QStringList lines = numbered(int(Memo::StepParagraphs) * 2);
    memo->setLines(lines);
    ASSERT_TRUE(memo->filling());
    memo->setFocus();
    QTextCursor at = memo->textCursor();
    at.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(at);
    const int typedAt = at.position();
    memo->insertPlainText(QStringLiteral("!"));
    ASSERT_TRUE(untilFilled());
    QStringList expected = lines;
    expected.front() += QLatin1Char('!');
    EXPECT_EQ(memo->lines(), expected);
    EXPECT_EQ(memo->textCursor().position(), typedAt + 1);
}

TEST_F(MemoFill, AFillGivenUpLeavesNothingOfItBehind)
{
    const QStringList lines = numbered(int(Memo::StepParagraphs) * 3);
    memo->setLines(lines);
    ASSERT_TRUE(memo->filling());
    memo->setLines(QStringList{QStringLiteral("annan text")});
    EXPECT_FALSE(memo->filling());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(memo->lines(), QStringList{QStringLiteral("annan text")});
    EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::IBeamCursor);

    // Emptied by any of the ways a memo is emptied.
    const std::function<void()> empties[] = {
        [&] { memo->setLines(QStringList()); },
        [&] { memo->clear(); },
        [&] { memo->setPlainText(QString()); },
        [&] {
            memo->selectAll();
            memo->textCursor().removeSelectedText();
        },
    };
    for (const auto& empty : empties) {
        memo->setLines(lines);
        ASSERT_TRUE(memo->filling());
        empty();
        ASSERT_TRUE(untilFilled());
        EXPECT_TRUE(memo->document()->isEmpty());
        EXPECT_TRUE(memo->document()->isUndoRedoEnabled());
        EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::IBeamCursor);
    }
}

TEST(MemoFillAtOnce, AMemoNotFilledInStepsTakesALargeTextAtOnce)
{
    setTestMode(true);
    Form form(QStringLiteral("TTest"), 300, 200);
    auto* memo = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 300, 200);
    const QStringList lines = numbered(int(Memo::StepParagraphs) * 2);
    memo->setLines(lines);
    EXPECT_FALSE(memo->filling());
    EXPECT_EQ(memo->document()->toPlainText(), lines.join(u'\n'));
}

}  // namespace
