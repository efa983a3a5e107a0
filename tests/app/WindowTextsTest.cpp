// Every text of every window stands whole in its control with the fonts this
// machine has: at start, with every horse marked (the largest counts), and
// with every number field at its widest value.
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "core/Windows.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

std::vector<Form*> windows()
{
    std::vector<Form*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w))
            forms.push_back(f);
    return forms;
}

void expectEveryTextWhole()
{
    const std::vector<Form*> forms = windows();
    ASSERT_GE(forms.size(), 69u);
    for (Form* f : forms) {
        const std::vector<std::string> cut = cutTexts(f);
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    }
}

using WindowTexts = ProgramFixture;

TEST_F(WindowTexts, WholeAtStart) { expectEveryTextWhole(); }

TEST_F(WindowTexts, WholeWithEveryHorseMarked)
{
    const std::vector<int> all = leg(4, 4, 4, 3);
    markLegs({all, all, all, all, all});
    ASSERT_EQ(text(V65x->Maxrader), "759375");
    expectEveryTextWhole();
}

// Each spin edit at either bound; each number edit (at most five characters)
// full of nines. The handlers stay out: only the drawing is looked at.
TEST_F(WindowTexts, WholeWithEveryNumberAtItsWidest)
{
    for (bool top : {true, false}) {
        int fields = 0;
        for (Form* f : windows()) {
            for (SpinEdit* s : f->findChildren<SpinEdit*>()) {
                if (s->window() != f)
                    continue;  // a window it owns: counted on its own
                const QSignalBlocker block(s);
                s->setValue(top ? s->maxValue() : s->minValue());
                ++fields;
            }
            for (Edit* e : f->findChildren<Edit*>()) {
                if (e->window() != f || e->maxLength() > 5)
                    continue;
                const QSignalBlocker block(e);
                e->setText(QString(e->maxLength(), QLatin1Char('9')));
                ++fields;
            }
        }
        ASSERT_GT(fields, 100) << "the point editor alone has more";
        expectEveryTextWhole();
        // The drawing agrees for the left-aligned fields.
        for (Form* f : windows())
            for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
                if (e->window() == f && e->alignment() & Qt::AlignLeft && !e->text().isEmpty()) {
                    EXPECT_TRUE(drawsLikeARoomyEdit(e)) << toStd(f->objectName()) << "." << toStd(e->objectName());
                }
            }
    }
}

// Words that only English has: a window text holding one was left untranslated.
// Short words that Swedish has too ("in", "is", "for", "start") are left out.
std::vector<std::string> englishWords(Form* f)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(the|and|of|with|digits?|numbers?|rows?|coupons?|files?|save|open|cancel|close|"
                       "print|error|warning|please|select|choose|back|help|yes|which|this|that|should|must|"
                       "enter|none|empty|invalid|missing|too|done)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> found;
    const auto look = [&](const QObject* o, const QString& text) {
        const QRegularExpressionMatch m = english.match(text);
        if (m.hasMatch())
            found.push_back(toStd(f->objectName()) + "." + toStd(o->objectName()) + ": \"" + toStd(m.captured(1)) +
                            "\" in \"" + toStd(text.left(80)) + "\"");
    };
    look(f, f->windowTitle());
    // The windows it owns are looked at on their own.
    const auto own = [f](const QWidget* w) { return w->window() == f; };
    for (const Label* l : f->findChildren<Label*>())
        if (own(l))
            look(l, l->text());
    for (const QLabel* l : f->findChildren<QLabel*>())
        if (own(l))
            look(l, l->text());
    for (const QAbstractButton* b : f->findChildren<QAbstractButton*>())
        if (own(b))
            look(b, b->text());
    for (const QGroupBox* g : f->findChildren<QGroupBox*>())
        if (own(g))
            look(g, g->title());
    for (const QPlainTextEdit* m : f->findChildren<QPlainTextEdit*>())
        if (own(m))
            look(m, m->toPlainText());
    for (const QTextEdit* m : f->findChildren<QTextEdit*>())
        if (own(m))
            look(m, m->toPlainText());
    return found;
}

TEST_F(WindowTexts, NoEnglishWordInAnyWindow)
{
    const std::vector<Form*> forms = windows();
    ASSERT_GE(forms.size(), 69u);
    for (Form* f : forms) {
        const std::vector<std::string> words = englishWords(f);
        EXPECT_TRUE(words.empty()) << ::testing::PrintToString(words);
    }
}

}  // namespace
