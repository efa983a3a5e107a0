// What a player's hands expect of the controls: a field reached by the
// keyboard or by the window's opening is typed over, a click places the
// cursor, and Enter presses the button that has the focus.
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace sitrel::platform;

namespace {
struct KeyboardTest : ::testing::Test {
    void TearDown() override { Form::setMainForm(nullptr); }
};

void showActive(Form& f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// The line edit a control types into.
QLineEdit* typingField(QWidget* control)
{
    if (auto* spin = qobject_cast<SpinEdit*>(control))
        return spin->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}
}  // namespace

// The window opens with the focus in its first field; what is typed replaces
// the value the field held ("5" in "45" gives 5, not 455).
TEST_F(KeyboardTest, TypingReplacesTheFirstFieldsTextWhenTheWindowOpens)
{
    for (const bool spin : {true, false}) {
        SCOPED_TRACE(spin ? "spin edit" : "edit");
        Form f(QStringLiteral("TOppnas"), 300, 200);
        QWidget* first = nullptr;
        if (spin) {
            auto* s = new SpinEdit(&f, QStringLiteral("SMaxrader"), 10, 10, 80, 22);
            s->setRange(0, 1000);
            s->setValue(45);
            first = s;
        } else {
            first = new Edit(&f, QStringLiteral("Edit1"), 10, 10, 80, 22, QStringLiteral("45"));
        }
        new Edit(&f, QStringLiteral("Edit2"), 10, 40, 80, 22);
        showActive(f);
        QLineEdit* field = typingField(first);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("5"));
        EXPECT_EQ(field->text(), QStringLiteral("5"));
        f.hide();
    }
}

// Tab and Backtab select the whole text of the field they reach; a mouse
// click places the cursor where it lands and selects nothing.
TEST_F(KeyboardTest, TabAndBacktabSelectTheFieldAClickPlacesTheCursor)
{
    Form f(QStringLiteral("TFalt"), 300, 200);
    auto* a = new Edit(&f, QStringLiteral("Edit1"), 10, 10, 80, 22, QStringLiteral("12"));
    auto* b = new SpinEdit(&f, QStringLiteral("Spin1"), 10, 40, 80, 22);
    b->setRange(0, 1000);
    b->setValue(100);
    auto* c = new Edit(&f, QStringLiteral("Edit3"), 10, 70, 80, 22, QStringLiteral("Solvalla"));
    showActive(f);

    struct Step {
        Qt::Key key;
        QLineEdit* reached;
        QString typed;
        QString wanted;
    };
    const Step steps[] = {
        {Qt::Key_Tab, b->lineEdit(), QStringLiteral("7"), QStringLiteral("7")},
        {Qt::Key_Tab, c, QStringLiteral("Åby"), QStringLiteral("Åby")},
        {Qt::Key_Backtab, b->lineEdit(), QStringLiteral("30"), QStringLiteral("30")},
        {Qt::Key_Backtab, a, QStringLiteral("9"), QStringLiteral("9")},
    };
    for (const Step& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), s.key);
        ASSERT_EQ(QApplication::focusWidget(), s.reached) << toStd(s.wanted);
        EXPECT_EQ(s.reached->selectedText(), s.reached->text());
        QTest::keyClicks(s.reached, s.typed);
        EXPECT_EQ(s.reached->text(), s.wanted);
    }

    // A click at the end of "Åby" puts the cursor there: typing adds to it.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(c->width() - 4, c->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), c);
    EXPECT_FALSE(c->hasSelectedText());
    QTest::keyClicks(c, QStringLiteral("x"));
    EXPECT_EQ(c->text(), QStringLiteral("Åbyx"));
}

// Coming back to a window (after another was active) selects the field that
// keeps the focus, as an opening does.
TEST_F(KeyboardTest, ReturningToAWindowSelectsItsFocusedField)
{
    Form main(QStringLiteral("THuvud"), 300, 200);
    Form::setMainForm(&main);
    auto* field = new Edit(&main, QStringLiteral("Edit1"), 10, 10, 80, 22, QStringLiteral("250"));
    showActive(main);
    QTest::keyClick(field, Qt::Key_End);
    ASSERT_FALSE(field->hasSelectedText());
    Form other(QStringLiteral("TAnnat"), 200, 100);
    new Edit(&other, QStringLiteral("Edit1"), 10, 10, 80, 22);
    showActive(other);
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("8"));
    EXPECT_EQ(field->text(), QStringLiteral("8"));
}

// Enter and Return press the focused button once, as Space does; in an edit
// they do nothing to the buttons around it.
TEST_F(KeyboardTest, EnterPressesTheFocusedButtonOnly)
{
    Form f(QStringLiteral("TKnappar"), 300, 200);
    auto* edit = new Edit(&f, QStringLiteral("Edit1"), 10, 10, 80, 22, QStringLiteral("3"));
    auto* ok = new Button(&f, QStringLiteral("Button1"), 10, 40, 80, 26, QStringLiteral("OK"));
    auto* back = new Button(&f, QStringLiteral("Button2"), 100, 40, 80, 26, QStringLiteral("Tillbaka"));
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QSignalSpy backClicks(back, &QPushButton::clicked);
    showActive(f);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(okClicks.count() + backClicks.count(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ok, back;
    };
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    for (const Press& p : {Press{Qt::Key_Return, Qt::NoModifier, 1, 0}, Press{Qt::Key_Enter, Qt::KeypadModifier, 2, 0},
                           Press{Qt::Key_Space, Qt::NoModifier, 3, 0}}) {
        QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
        EXPECT_EQ(okClicks.count(), p.ok);
        EXPECT_EQ(backClicks.count(), p.back);
    }
    QTest::keyClick(ok, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), back);
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_EQ(okClicks.count(), 3);
    EXPECT_EQ(backClicks.count(), 1);
}

// A held Enter repeats its key press: the focused button is pressed once,
// when the key goes down.
TEST_F(KeyboardTest, AHeldEnterPressesTheFocusedButtonOnce)
{
    Form f(QStringLiteral("TKnappar"), 300, 200);
    auto* ok = new Button(&f, QStringLiteral("Button1"), 10, 40, 80, 26, QStringLiteral("OK"));
    QSignalSpy clicks(ok, &QPushButton::clicked);
    showActive(f);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    struct Held {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Held& h : {Held{Qt::Key_Return, Qt::NoModifier}, Held{Qt::Key_Enter, Qt::KeypadModifier}}) {
        SCOPED_TRACE(h.key);
        clicks.clear();
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, h.key, h.modifiers, QString(), repeat);
            QApplication::sendEvent(ok, &e);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 5; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        EXPECT_EQ(clicks.count(), 1);
    }
}

// A field reached by the mouse selects nothing, whichever button gave it
// the focus: a right press, which leaves the cursor where it was, too.
TEST_F(KeyboardTest, AFieldReachedByARightPressSelectsNothing)
{
    Form f(QStringLiteral("TFalt"), 300, 200);
    new Edit(&f, QStringLiteral("Edit1"), 10, 10, 80, 22, QStringLiteral("12"));
    auto* spin = new SpinEdit(&f, QStringLiteral("Spin1"), 10, 40, 80, 22);
    spin->setRange(0, 1000);
    spin->setValue(100);
    auto* edit = new Edit(&f, QStringLiteral("Edit3"), 10, 70, 80, 22, QStringLiteral("Solvalla"));
    showActive(f);
    for (QLineEdit* field : {spin->lineEdit(), static_cast<QLineEdit*>(edit)}) {
        SCOPED_TRACE(toStd(field->text()));
        ASSERT_NE(QApplication::focusWidget(), field);
        QTest::mousePress(field, Qt::RightButton, Qt::NoModifier, QPoint(4, field->height() / 2));
        const bool selected = field->hasSelectedText();
        // The field's menu, if the press opened one, is closed unused.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        QTest::mouseRelease(field, Qt::RightButton, Qt::NoModifier, QPoint(4, field->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(selected);
    }
}
