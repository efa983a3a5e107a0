#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Guarded.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace sitrel::platform;

namespace {
struct GuardedTest : ::testing::Test {
    Form form{QStringLiteral("TGuard"), 200, 100};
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
    connectGuarded(b, &QPushButton::clicked, &form, [] { throw std::runtime_error("Filen kunde inte läsas."); });
    connectGuarded(b, &QPushButton::clicked, &form, [&later] { ++later; });

    // A signal sent straight from code, outside any event: nothing else would catch.
    EXPECT_NO_THROW(b->click());
    ASSERT_EQ(dialogLog().size(), 1u);
    EXPECT_EQ(dialogLog()[0].kind, DialogKind::Exception);
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Filen kunde inte läsas."));
    EXPECT_EQ(later, 1) << "the next handler of the signal still runs";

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
    c->setChecked(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);

    // An error that is no std::exception gets the box's own text.
    connectGuarded(c, &QCheckBox::toggled, &form, [](bool) { throw 5; });
    EXPECT_NO_THROW(c->setChecked(false));
    ASSERT_EQ(dialogLog().size(), 1u);
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Okänt fel."));
    EXPECT_FALSE(last);
}

TEST_F(GuardedTest, TheConnectionEndsWithItsContext)
{
    auto* b = new Button(&form, QStringLiteral("b"), 0, 0, 50, 20, QStringLiteral("x"));
    int calls = 0;
    auto* context = new QObject;
    connectGuarded(b, &QPushButton::clicked, context, [&calls] { ++calls; });
    b->click();
    delete context;
    b->click();
    EXPECT_EQ(calls, 1);
}

namespace {

// A hook that throws once each time it is armed.
struct Tripwire {
    const char* text;
    bool armed = false;
    int runs = 0;
    std::function<void()> hook()
    {
        return [this] {
            ++runs;
            if (armed) {
                armed = false;
                throw std::runtime_error(text);
            }
        };
    }
};

QStringList boxTexts()
{
    QStringList out;
    for (const auto& d : dialogLog()) {
        EXPECT_EQ(d.kind, DialogKind::Exception);
        out << d.text;
    }
    clearDialogLog();
    return out;
}

// An object whose event handling throws, outside any guard of ours.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Okänt läge.");
        return QObject::event(e);
    }
};

}  // namespace

TEST_F(GuardedTest, AWindowHookThatThrowsIsReportedWhereItRunsAndTheWindowGoesOn)
{
    // The hooks run inside Qt's show, hide and close handling; an error must
    // stop in the hook, or Qt is left half-way (a close that never ends).
    Tripwire show{"visa"}, activate{"aktivera"}, query{"fråga"}, close{"stäng"}, hide{"dölj"};
    form.onShow = show.hook();
    form.onActivate = activate.hook();
    form.onClose = close.hook();
    form.onHide = hide.hook();
    form.onCloseQuery = [&query] {
        query.hook()();
        return true;
    };

    show.armed = activate.armed = true;
    EXPECT_NO_THROW(form.show());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("visa"), QStringLiteral("aktivera")}));
    EXPECT_EQ(activate.runs, 1) << "the activation still runs after a failed show hook";

    // A failed close query keeps the window open; the next close closes it.
    query.armed = true;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("fråga")});
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(close.runs, 1);

    // A failed close handler does not keep the window.
    form.show();
    close.armed = true;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("stäng")});

    form.show();
    hide.armed = true;
    form.hide();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("dölj")});
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(GuardedTest, AnErrorThatReachesTheApplicationIsShownInTheSameBoxAndHandled)
{
    // The last resort: an object that is no window of ours.
    ThrowingObject object;
    QEvent event(QEvent::User);
    bool handled = false;
    EXPECT_NO_THROW(handled = QCoreApplication::sendEvent(&object, &event));
    EXPECT_TRUE(handled);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Okänt läge.")});
}
