// Every text of every window stands whole in its control with the fonts this
// machine has: at start, with every horse marked (the largest counts), and
// with every number field at its widest value.
#include <QApplication>
#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Windows.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TextFit.h"

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

std::vector<Form*> windows()
{
    std::vector<Form*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w)) forms.push_back(f);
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
                const QSignalBlocker block(s);
                s->setValue(top ? s->maxValue() : s->minValue());
                ++fields;
            }
            for (Edit* e : f->findChildren<Edit*>()) {
                if (e->maxLength() > 5) continue;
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
                if (e->alignment() & Qt::AlignLeft && !e->text().isEmpty()) {
                    EXPECT_TRUE(drawsLikeARoomyEdit(e)) << f->objectName().toStdString() << "."
                                                        << e->objectName().toStdString();
                }
            }
    }
}

}  // namespace
