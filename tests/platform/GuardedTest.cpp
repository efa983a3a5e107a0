/*
 * Tests connectGuarded, which connects a signal to a handler so that an exception from the handler
 * becomes an entry in the dialog log and does not travel back through the signal. The tests
 * trigger real controls from code, then compare the log with counters that the handlers change.
 */
#include <QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Guarded.h"

using namespace sitrel::platform;

namespace {
struct GuardedTest : ::testing::Test {
    Form form{QStringLiteral("TGuard"), 200, 100};
    // The dialog log outlives a single test, and the tests count its entries from zero.
    void SetUp() override
    {
        clearScript();
        clearDialogLog();
    }
};
}  // namespace

TEST_F(GuardedTest, AThrowingHandlerShowsTheErrorBoxAndTheProgramGoesOn)
{
    auto* b = new Button(&form, QStringLiteral("b"), 0, 0, 50, 20, QStringLiteral("x"));
    int later = 0;
    // Qt runs handlers in the order they were connected, so the throwing one comes first and the
    // counter shows that the next one was still reached.
    connectGuarded(b, &QPushButton::clicked, &form, [] { throw std::runtime_error("Filen kunde inte läsas."); });
    connectGuarded(b, &QPushButton::clicked, &form, [&later] { ++later; });

    // A signal sent straight from code, outside any event: nothing else would catch.
    EXPECT_NO_THROW(b->click());
    ASSERT_EQ(dialogLog().size(), 1u);
    EXPECT_EQ(dialogLog()[0].kind, DialogKind::Exception);
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Filen kunde inte läsas."));
    EXPECT_EQ(later, 1) << "the next handler of the signal still runs";

    // A throw does not break the connection: the second click adds one more entry and one more
    // count.
    EXPECT_NO_THROW(b->click());
    EXPECT_EQ(dialogLog().size(), 2u);
    EXPECT_EQ(later, 2);
}

TEST_F(GuardedTest, HandlersTakeAsManyArgumentsAsTheyWant)
{
    auto* c = new CheckBox(&form, QStringLiteral("c"), 0, 0, 20, 20);
    int calls = 0;
    bool last = false;
    connectGuarded(c, &QCheckBox::toggled, &form, [&calls] { ++calls; });
    connectGuarded(c, &QCheckBox::toggled, &form, [&last](bool on) { last = on; });
    // The signal is sent only when the state changes. The box starts unchecked, so this gives
    // exactly one call to each handler.
    c->setChecked(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);

    // An error that is no std::exception gets the box's own text.
    connectGuarded(c, &QCheckBox::toggled, &form, [](bool) { throw 5; });
    EXPECT_NO_THROW(c->setChecked(false));
    ASSERT_EQ(dialogLog().size(), 1u);
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Okänt fel."));
    // The handler connected earlier also ran on this change and stored the new state.
    EXPECT_FALSE(last);
}

TEST_F(GuardedTest, TheConnectionEndsWithItsContext)
{
    auto* b = new Button(&form, QStringLiteral("b"), 0, 0, 50, 20, QStringLiteral("x"));
    int calls = 0;
    // The context has no parent, so the test decides when it dies. The button lives on, and its
    // second click must no longer reach the handler: the count stays at 1.
    auto* context = new QObject;
    connectGuarded(b, &QPushButton::clicked, context, [&calls] { ++calls; });
    b->click();
    delete context;
    b->click();
    EXPECT_EQ(calls, 1);
}
