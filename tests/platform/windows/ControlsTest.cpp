#include "platform/text/FontFallback.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QLabel>
#include <QRawFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <numeric>

using namespace sitrel::platform;

namespace {
struct ControlsTest : ::testing::Test {
    Form form{QStringLiteral("TTest"), 400, 300};
    void SetUp() override
    {
        form.show();
        QApplication::processEvents();
    }
};
}  // namespace

TEST_F(ControlsTest, LabelPressComesForEveryButtonClickOnlyForACompletedLeftClick)
{
    auto* l = new Label(&form, QStringLiteral("R1101"), 10, 10, 14, 14, QStringLiteral("x"));
    QSignalSpy pressed(l, &Label::pressed);
    QSignalSpy clicked(l, &Label::clicked);
    const Qt::MouseButton buttons[] = {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton};
    for (Qt::MouseButton b : buttons) {
        QTest::mousePress(l, b, {}, QPoint(5, 5));
        ASSERT_FALSE(pressed.isEmpty());
        EXPECT_EQ(pressed.takeLast().at(0).value<Qt::MouseButton>(), b);
        EXPECT_EQ(clicked.count(), 0) << "a press alone is no click";
        QTest::mouseRelease(l, b, {}, QPoint(5, 5));
    }
    EXPECT_EQ(clicked.count(), 1);  // the left one only
    // Both presses of a double click are presses.
    pressed.clear();
    QTest::mouseDClick(form.windowHandle(), Qt::RightButton, {}, l->mapTo(&form, QPoint(5, 5)));
    EXPECT_EQ(pressed.count(), 2);
    // A disabled label takes no presses.
    pressed.clear();
    l->setEnabled(false);
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 0);
}

TEST_F(ControlsTest, LabelShowsTextAsPlainTextAndKeepsColours)
{
    auto* l = new Label(&form, QStringLiteral("LNamn"), 10, 10, 100, 20);
    l->setText(QStringLiteral("<b>Häst & co</b>"));
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_EQ(l->text(), QStringLiteral("<b>Häst & co</b>"));
    l->setColor(clLime);
    l->setFontColor(clBlack);
    EXPECT_EQ(l->color(), clLime);
    EXPECT_FALSE(l->isTransparent());
    EXPECT_EQ(l->palette().color(QPalette::Window), clLime);
    // What the player sees: the label's pixels are lime.
    const QImage img = l->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(img.width() - 2, img.height() - 2)), clLime);
    EXPECT_EQ(l->geometry(), QRect(10, 10, 100, 20));
    EXPECT_EQ(l->parentWidget(), form.client());
}

// A label paints its text exactly as a plain-text QLabel of the same font,
// colours, alignment and wrapping would: every pixel the same.
TEST_F(ControlsTest, LabelPaintsItsTextAsAPlainTextQLabelDoes)
{
    struct Case {
        const char* text;
        Qt::Alignment align;
        bool wrap;
        bool filled;
        bool enabled;
    };
    const Case cases[] = {
        {"Avd 1", Qt::AlignLeft | Qt::AlignTop, false, false, true},
        {"15", Qt::AlignCenter, false, true, true},
        {"Över 5 500 kuponger", Qt::AlignRight | Qt::AlignVCenter, false, true, true},
        {"en text som är längre än etiketten och bryts på flera rader", Qt::AlignLeft | Qt::AlignTop, true, false,
         true},
        {"Rad 1\nRad 2", Qt::AlignHCenter | Qt::AlignBottom, false, true, true},
        {"a & b <i>", Qt::AlignLeft | Qt::AlignVCenter, false, false, true},
        {"Släckt", Qt::AlignCenter, false, true, false},
        {"\u05e9\u05dc\u05d5\u05dd", Qt::AlignLeft | Qt::AlignTop, false, false, true},
        {"", Qt::AlignCenter, false, true, true},
    };
    const QFont font = pixelFont(QStringLiteral("Arial"), 13, true, false);
    for (const Case& c : cases) {
        const QString text = qs(c.text);
        auto* ours = new Label(&form, QStringLiteral("LOurs"), 10, 10, 120, 44, text);
        auto* theirs = new QLabel(form.client());
        theirs->setGeometry(10, 60, 120, 44);
        theirs->setTextFormat(Qt::PlainText);
        theirs->setText(text);
        for (QWidget* w : {static_cast<QWidget*>(ours), static_cast<QWidget*>(theirs)}) {
            w->setFont(font);
            w->setEnabled(c.enabled);
        }
        ours->setAlignment(c.align);
        ours->setWordWrap(c.wrap);
        theirs->setAlignment(c.align);
        theirs->setWordWrap(c.wrap);
        if (c.filled) {
            ours->setColors(clYellow, clNavy);
            theirs->setPalette(ours->palette());
            theirs->setAutoFillBackground(ours->autoFillBackground());
        } else {
            ours->setFontColor(clMaroon);
            theirs->setPalette(ours->palette());
        }
        const QImage a = ours->grab().toImage();
        const QImage b = theirs->grab().toImage();
        EXPECT_EQ(a, b) << c.text;
        EXPECT_EQ(ours->text(), text);
        delete ours;
        delete theirs;
    }
}

// A label tells assistive technology its text as a static text.
TEST_F(ControlsTest, LabelReadsAsStaticTextNamedByItsText)
{
    auto* l = new Label(&form, QStringLiteral("LNamn"), 10, 10, 100, 20, QStringLiteral("Häst"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(l);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Häst"));
    l->setText(QStringLiteral("Vinnare"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Vinnare"));
}

TEST_F(ControlsTest, FilledLabelsShowTheirColoursInTheWindowAndTransparentOnesTheWindowBehind)
{
    // Side by side as in the windows' grids; the window is drawn as a whole.
    form.setFormColor(clWindowColor);
    auto* a = new Label(&form, QStringLiteral("A"), 10, 10, 20, 20, QStringLiteral("1"));
    auto* b = new Label(&form, QStringLiteral("B"), 30, 10, 20, 20, QStringLiteral("2"));
    auto* c = new Label(&form, QStringLiteral("C"), 50, 10, 20, 20, QStringLiteral("3"));
    a->setColors(clFuchsia, clBlack);
    b->setColor(clYellow);
    // c stays transparent.
    auto colourAt = [this](QWidget* w) {
        const QImage img = form.grab().toImage();
        return QColor(img.pixel(w->mapTo(&form, QPoint(1, 1))));
    };
    EXPECT_EQ(colourAt(a), clFuchsia);
    EXPECT_EQ(colourAt(b), clYellow);
    EXPECT_EQ(colourAt(c), clWindowColor);
    // Colours change while the window is up; transparency comes and goes.
    a->setColor(clAqua);
    EXPECT_EQ(colourAt(a), clAqua);
    b->setTransparent(true);
    EXPECT_EQ(colourAt(b), clWindowColor);
    b->setTransparent(false);
    EXPECT_EQ(colourAt(b), clYellow);
    c->setColor(clSilver);
    EXPECT_EQ(colourAt(c), clSilver);
    // A label disabled keeps its colour.
    a->setEnabled(false);
    EXPECT_EQ(colourAt(a), clAqua);
}

TEST_F(ControlsTest, FilledLabelPaletteHasItsColoursAndThePlaceElse)
{
    auto* panel = new Panel(&form, QStringLiteral("P"), 0, 0, 200, 100);
    panel->setColor(clConditionWindow);
    auto* filled = new Label(panel, QStringLiteral("F"), 10, 10, 20, 20, QStringLiteral("1"));
    auto* twin = new Label(panel, QStringLiteral("G"), 40, 10, 20, 20, QStringLiteral("2"));
    filled->setColors(clFuchsia, clWhite);
    twin->setColors(clFuchsia, clWhite);
    for (Label* l : {filled, twin}) {
        const QPalette pal = l->palette();
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            EXPECT_EQ(pal.color(QPalette::Disabled, role), clFuchsia) << role;
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_EQ(pal.color(QPalette::Inactive, role), clWhite) << role;
        // Roles the label does not colour are the panel's.
        for (auto role : {QPalette::Highlight, QPalette::Mid, QPalette::Light, QPalette::Link})
            EXPECT_EQ(pal.color(role), panel->palette().color(role)) << role;
    }
    // A transparent label with a text colour shows through to its panel: its
    // background role follows the panel's colour when that changes.
    auto* caption = new Label(panel, QStringLiteral("T"), 70, 10, 40, 20, QStringLiteral("x"));
    caption->setFontColor(clRed);
    panel->setColor(clSilver);
    EXPECT_EQ(caption->palette().color(QPalette::Window), clSilver);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), clRed);
    EXPECT_EQ(filled->palette().color(QPalette::Window), clFuchsia);
}

TEST_F(ControlsTest, LookupStaysWithinOneWindow)
{
    new Label(&form, QStringLiteral("R1101"), 0, 0, 14, 14);
    Form other(QStringLiteral("TData"), 100, 100, &form);  // a child window
    auto* inOther = new Button(&other, QStringLiteral("R1101"), 0, 0, 14, 14);
    new Button(&other, QStringLiteral("OnlyInOther"), 0, 0, 14, 14);
    EXPECT_NE(findControl<Label>(&form, QStringLiteral("R1101")), nullptr);
    EXPECT_EQ(control<Button>(&other, QStringLiteral("R1101")), inOther);
    EXPECT_EQ(findControl<Button>(&form, QStringLiteral("OnlyInOther")), nullptr);
    EXPECT_EQ(findControl<Button>(&form, QStringLiteral("R1101")), nullptr);  // a Label there, not a Button
    EXPECT_THROW(control<Label>(&form, QStringLiteral("Saknas")), std::logic_error);
}

TEST_F(ControlsTest, EditAndCheckBoxHandlersRunOnChangesFromCode)
{
    auto* e = new Edit(&form, QStringLiteral("Namn"), 0, 0, 100, 20);
    auto* c = new CheckBox(&form, QStringLiteral("VlkstartnrJA"), 0, 30, 100, 20, QStringLiteral("aktiv"));
    QSignalSpy changed(e, &Edit::changed);
    QSignalSpy toggled(c, &QCheckBox::toggled);
    e->setMaxLength(5);
    e->setText(QStringLiteral("abc"));
    c->setChecked(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(toggled.count(), 1);
    e->setText(QStringLiteral("abc"));  // no change of text, no event
    EXPECT_EQ(changed.count(), 1);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("123456789"));
    EXPECT_EQ(e->text(), QStringLiteral("12345"));
}

TEST_F(ControlsTest, EditLengthLimitsTypingButNotTextSetByCode)
{
    auto* e = new Edit(&form, QStringLiteral("Datum"), 0, 0, 100, 20);
    e->setMaxLength(5);
    e->setText(QStringLiteral("1234567890"));  // a loader fills the edit from a file
    EXPECT_EQ(e->text(), QStringLiteral("1234567890"));
    e->setText(QString());
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("abcdefgh"));
    EXPECT_EQ(e->text(), QStringLiteral("abcde"));
}

TEST_F(ControlsTest, SpinEditTypesFreelyAndClampsWhenLeft)
{
    auto* s = new SpinEdit(&form, QStringLiteral("ovrh1"), 10, 10, 40, 23);
    auto* other = new Edit(&form, QStringLiteral("Other"), 100, 10, 40, 23);
    s->setRange(0, 5);
    QSignalSpy changed(s, &SpinEdit::changed);
    s->setValue(3);
    EXPECT_EQ(changed.count(), 1) << "a value set by code is a change";
    EXPECT_EQ(s->text(), QStringLiteral("3"));

    // Typing: every edit is a change, and the field holds what was typed.
    s->lineEdit()->setFocus();
    s->lineEdit()->selectAll();
    changed.clear();
    QTest::keyClicks(s->lineEdit(), QStringLiteral("17"));
    EXPECT_EQ(s->text(), QStringLiteral("17"));
    EXPECT_EQ(s->value(), 17);
    EXPECT_EQ(changed.count(), 2);
    // Letters cannot be typed.
    QTest::keyClicks(s->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(s->text(), QStringLiteral("17"));

    // Leaving the field brings it into the bounds, with one more change.
    changed.clear();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(s->lineEdit()->hasFocus());
    EXPECT_EQ(s->text(), QStringLiteral("5"));
    EXPECT_EQ(changed.count(), 1);

    // A text that is no number reads as the lower bound; a value inside stays when left.
    s->setText(QStringLiteral(""));
    EXPECT_EQ(s->value(), 0);
    s->setText(QStringLiteral("-"));
    EXPECT_EQ(s->value(), 0);
    s->setText(QStringLiteral("4"));
    s->lineEdit()->setFocus();
    changed.clear();
    other->setFocus();
    EXPECT_EQ(changed.count(), 0);

    // A whole number beyond the int range is beyond the bound on its side.
    for (const auto& [typed, shown] : {std::pair{"99999999999", "5"}, std::pair{"-99999999999", "0"}}) {
        s->setText(qs(typed));
        s->lineEdit()->setFocus();
        other->setFocus();
        EXPECT_EQ(s->text(), qs(shown)) << typed;
    }
    s->setText(QStringLiteral("4"));

    // The arrows step within the bounds.
    s->stepUp();
    EXPECT_EQ(s->value(), 5);
    s->stepUp();
    EXPECT_EQ(s->value(), 5);
}

TEST_F(ControlsTest, SpinEditBoundsAsTheWindowsSetThem)
{
    auto* s = new SpinEdit(&form, QStringLiteral("SValjbortfrom"), 10, 10, 40, 23);
    struct Case {
        int min, max, value, shown;
    };
    const Case cases[] = {
        {1, 7, 9, 7}, {1, 7, -2, 1}, {1, 7, 4, 4}, {0, 0, 999, 999},  // equal bounds: no bounds
        {5, 2, 3, 5},  // an upper bound below the lower: below min goes to min
        {5, 2, 9, 2},  // ... above max to max
        {5, 2, 5, 2},  // 5 is above max 2
    };
    for (const Case& c : cases) {
        s->setRange(c.min, c.max);
        s->setValue(c.value);
        EXPECT_EQ(s->value(), c.shown) << c.min << ".." << c.max << " value " << c.value;
    }
}

TEST_F(ControlsTest, StringGridCellsHeadingAndHitTest)
{
    auto* g = new StringGrid(&form, QStringLiteral("ABClista"), 10, 10, 240, 100, 3, 121);
    g->setDefaultRowHeight(16);
    g->setColWidth(0, 87);
    g->setColWidth(1, 75);
    g->setColWidth(2, 55);
    g->setGridFont(pixelFont(QStringLiteral("Courier New"), 12));
    g->setCells(0, 0, QStringLiteral("Rubrik"));
    for (int r = 1; r < 121; ++r)
        g->setCells(0, r, QStringLiteral("rad %1").arg(r));
    g->setCells(2, 120, QStringLiteral("sist"));
    EXPECT_EQ(g->cells(0, 0), QStringLiteral("Rubrik"));
    EXPECT_EQ(g->cells(0, 7), QStringLiteral("rad 7"));
    EXPECT_EQ(g->cells(2, 120), QStringLiteral("sist"));
    EXPECT_EQ(g->cells(3, 1), QStringLiteral(""));  // outside: empty, no crash
    EXPECT_THROW(g->setCells(0, 121, QStringLiteral("x")), std::out_of_range);

    QSignalSpy pressed(g, &StringGrid::pressed);
    auto pressAt = [&](int col, int row, Qt::MouseButton b) {
        const QRect r = g->cellRect(col, row);
        ASSERT_TRUE(r.isValid());
        QWidget* target = g->childAt(r.center());
        ASSERT_NE(target, nullptr);
        QTest::mousePress(target, b, {}, target->mapFrom(g, r.center()));
        QTest::mouseRelease(target, b, {}, target->mapFrom(g, r.center()));
        ASSERT_FALSE(pressed.isEmpty());
        const auto args = pressed.takeLast();
        EXPECT_EQ(args.at(0).toInt(), col);
        EXPECT_EQ(args.at(1).toInt(), row);
        EXPECT_EQ(args.at(2).value<Qt::MouseButton>(), b);
    };
    pressAt(1, 3, Qt::RightButton);
    EXPECT_EQ(g->row(), 3);
    pressAt(2, 0, Qt::LeftButton);  // the heading
    // After scrolling the heading stays, the rows move under it.
    g->setTopRow(50);
    QApplication::processEvents();
    EXPECT_EQ(g->topRow(), 50);
    const QRect head = g->cellRect(0, 0);
    EXPECT_EQ(g->mouseToCell(head.center()), std::make_pair(0, 0));
    const QPoint firstShown = g->cellRect(0, 50).center();
    EXPECT_EQ(g->mouseToCell(firstShown), std::make_pair(0, 50));
    pressAt(0, 51, Qt::LeftButton);
    EXPECT_EQ(g->row(), 51);
    EXPECT_EQ(g->mouseToCell(QPoint(239, 99)).first, -1);  // beyond the last column
}

TEST_F(ControlsTest, MemoGivesItsLinesAsDisplayed)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 120, 200);
    m->setFont(pixelFont(QStringLiteral("Courier New"), 12));
    m->setLines({QStringLiteral("kort"), QStringLiteral("ett två tre fyra fem sex sju åtta nio tio elva tolv"),
                 QStringLiteral("")});
    EXPECT_EQ(m->lines().size(), 3);
    const QStringList shown = m->displayedLines();
    ASSERT_GT(shown.size(), 3) << "the long line wraps";
    EXPECT_EQ(shown.first(), QStringLiteral("kort"));
    // The wrapped pieces together are the long line.
    QStringList middle = shown.mid(1, shown.size() - 2);
    EXPECT_EQ(middle.join(u' '), QStringLiteral("ett två tre fyra fem sex sju åtta nio tio elva tolv"));
    for (const QString& piece : middle)
        EXPECT_FALSE(piece.endsWith(u' '));
    m->setWordWrap(false);
    EXPECT_EQ(m->displayedLines().size(), 3);
}

// A memo keeps the glyphs of the paragraphs it lays out, so that drawing
// them does not shape them again: what the player sees and can reach is what
// a plain Qt text box of its font and wrapping shows, with and without
// wrapping, after a text scrolled to its foot, and for an empty text.
TEST_F(ControlsTest, MemoFilledByItsLinesLooksAsQtsOwnFill)
{
    QStringList tall, wide, both;
    for (int i = 0; i < 60; ++i) {
        tall << QStringLiteral("rad %1").arg(i);
        both << QString(40 + i, QChar(u'a' + i % 26)) + QStringLiteral(" ord %1 ").arg(i) + QString(i, u'é');
    }
    wide << QString(300, u'x') << QStringLiteral("kort") << QStringLiteral("a\u0301\u0308 mark");
    const QStringList cases[] = {tall, wide, both, {}, {QStringLiteral("en rad")}};
    for (const bool wrap : {false, true}) {
        for (const QStringList& text : cases) {
            Memo ours(&form, QStringLiteral("Memo1"), 0, 0, 180, 120);
            ours.setWordWrap(wrap);
            QPlainTextEdit qts(ours.parentWidget());
            qts.setGeometry(200, 0, 180, 120);
            qts.document()->setDefaultFont(ours.document()->defaultFont());
            qts.setLineWrapMode(ours.lineWrapMode());
            qts.setWordWrapMode(ours.wordWrapMode());
            for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(&ours), &qts})
                m->show();
            // A text before, scrolled to its foot and right end.
            ours.setLines(both);
            qts.setPlainText(both.join(u'\n'));
            QApplication::processEvents();
            for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(&ours), &qts}) {
                m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
                m->horizontalScrollBar()->setValue(m->horizontalScrollBar()->maximum());
            }
            QApplication::processEvents();

            ours.setLines(text);
            qts.setPlainText(text.join(u'\n'));
            const QString name =
                QString::number(text.size()) + (wrap ? QStringLiteral(" lines, wrapped") : QStringLiteral(" lines"));
            const auto expectSameScrollBars = [&](const char* when) {
                for (const QScrollBar* bar : {ours.verticalScrollBar(), ours.horizontalScrollBar()}) {
                    const QScrollBar* other =
                        bar == ours.verticalScrollBar() ? qts.verticalScrollBar() : qts.horizontalScrollBar();
                    EXPECT_EQ(bar->maximum(), other->maximum()) << name.toStdString() << when;
                    EXPECT_EQ(bar->pageStep(), other->pageStep()) << name.toStdString() << when;
                    EXPECT_EQ(bar->value(), other->value()) << name.toStdString() << when;
                    EXPECT_EQ(bar->isVisible(), other->isVisible()) << name.toStdString() << when;
                }
            };
            // As the fill leaves them, before the display lays out what it shows.
            expectSameScrollBars(", as filled");
            QApplication::processEvents();
            expectSameScrollBars(", as shown");
            EXPECT_EQ(ours.textCursor().position(), qts.textCursor().position()) << name.toStdString();
            EXPECT_EQ(ours.cursorForPosition(QPoint(2, 2)).position(), qts.cursorForPosition(QPoint(2, 2)).position())
                << name.toStdString();
            EXPECT_EQ(ours.toPlainText(), qts.toPlainText()) << name.toStdString();
            EXPECT_EQ(ours.document()->isModified(), qts.document()->isModified()) << name.toStdString();
            EXPECT_EQ(ours.document()->isUndoAvailable(), qts.document()->isUndoAvailable()) << name.toStdString();
            EXPECT_EQ(ours.textCursor().charFormat(), qts.textCursor().charFormat()) << name.toStdString();
            QTextCursor oursEnd(ours.document()), qtsEnd(qts.document());
            oursEnd.movePosition(QTextCursor::End);
            qtsEnd.movePosition(QTextCursor::End);
            EXPECT_EQ(oursEnd.charFormat(), qtsEnd.charFormat()) << name.toStdString();
            EXPECT_EQ(oursEnd.blockFormat(), qtsEnd.blockFormat()) << name.toStdString();
            EXPECT_TRUE(ours.viewport()->grab().toImage() == qts.viewport()->grab().toImage()) << name.toStdString();
            // Typed into and undone, alike: the fill itself is no step to undo.
            for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(&ours), &qts})
                QTest::keyClicks(m, QStringLiteral("xy"));
            QApplication::processEvents();
            EXPECT_EQ(ours.toPlainText(), qts.toPlainText()) << name.toStdString();
            EXPECT_EQ(ours.textCursor().position(), qts.textCursor().position()) << name.toStdString();
            EXPECT_TRUE(ours.viewport()->grab().toImage() == qts.viewport()->grab().toImage()) << name.toStdString();
            for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(&ours), &qts}) {
                while (m->document()->isUndoAvailable())
                    m->undo();
            }
            QApplication::processEvents();
            EXPECT_EQ(ours.toPlainText(), text.join(u'\n')) << name.toStdString();
            EXPECT_EQ(qts.toPlainText(), text.join(u'\n')) << name.toStdString();
            EXPECT_TRUE(ours.viewport()->grab().toImage() == qts.viewport()->grab().toImage()) << name.toStdString();
            // Scrolled to the foot, the last paragraph shows alike too.
            for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(&ours), &qts})
                m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
            QApplication::processEvents();
            EXPECT_TRUE(ours.viewport()->grab().toImage() == qts.viewport()->grab().toImage()) << name.toStdString();
            // A new font is laid out and drawn anew, not from the kept glyphs.
            QFont bigger = ours.document()->defaultFont();
            bigger.setPixelSize(21);
            ours.setFont(bigger);
            qts.document()->setDefaultFont(ours.document()->defaultFont());
            QApplication::processEvents();
            EXPECT_TRUE(ours.viewport()->grab().toImage() == qts.viewport()->grab().toImage()) << name.toStdString();
        }
    }
}

// With the keyboard in it, a memo filled tells the input method what Qt's own
// text box tells it: the cursor at the start, its place and the text there.
TEST_F(ControlsTest, AFocusedMemoFilledTellsTheInputMethodWhatQtsOwnFillTells)
{
    Memo ours(&form, QStringLiteral("Memo1"), 0, 0, 180, 120);
    QPlainTextEdit qts(ours.parentWidget());
    qts.setGeometry(200, 0, 180, 120);
    qts.document()->setDefaultFont(ours.document()->defaultFont());
    qts.setLineWrapMode(ours.lineWrapMode());
    qts.setWordWrapMode(ours.wordWrapMode());
    QStringList text;
    for (int i = 0; i < 40; ++i)
        text << QStringLiteral("rad %1 med några ord som bryts").arg(i);
    form.activateWindow();
    const auto told = [&](QPlainTextEdit& m, const std::function<void()>& fill) {
        m.show();
        m.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(m.hasFocus());
        fill();
        QApplication::processEvents();
        return std::vector<QVariant>{m.inputMethodQuery(Qt::ImCursorPosition), m.inputMethodQuery(Qt::ImAnchorPosition),
                                     m.inputMethodQuery(Qt::ImCursorRectangle),
                                     m.inputMethodQuery(Qt::ImSurroundingText)};
    };
    const auto byQt = told(qts, [&] { qts.setPlainText(text.join(u'\n')); });
    const auto byOurs = told(ours, [&] { ours.setLines(text); });
    EXPECT_EQ(byOurs, byQt);
    EXPECT_EQ(byOurs.front().toInt(), 0);
}

// A text many times taller than the memo: the display lays out only what it
// shows, yet every paragraph out of view is given broken at the memo's width
// just as the one in view, also after the memo was narrowed while hidden.
TEST_F(ControlsTest, MemoGivesEveryParagraphAsDisplayedNotOnlyThoseInView)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 285, 120);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    QString paragraph;
    while (paragraph.size() < 250)
        paragraph += QStringLiteral("travhäst ");
    paragraph = paragraph.trimmed();
    constexpr int Paragraphs = 60;
    m->setLines(QStringList(Paragraphs, paragraph));
    QApplication::processEvents();  // painted: the paragraphs in view are laid out

    const auto expectEachBrokenAsTheFirst = [&](const QStringList& shown) {
        ASSERT_EQ(shown.size() % Paragraphs, 0) << shown.size() << " lines";
        const qsizetype k = shown.size() / Paragraphs;
        ASSERT_GT(k, 3) << "a paragraph wraps";
        EXPECT_EQ(shown.mid(0, k).join(u' '), paragraph);
        for (qsizetype i = k; i < shown.size(); ++i)
            ASSERT_EQ(shown[i], shown[i % k]) << "line " << i;
        const int room = m->viewport()->width() - 2 * int(m->document()->documentMargin());
        for (const QString& line : shown)
            ASSERT_LE(QFontMetrics(m->font()).horizontalAdvance(line), room) << toStd(line);
    };
    // The lines the display itself gives the paragraph in view.
    const auto linesInView = [&] {
        QApplication::processEvents();
        return qsizetype(m->document()->firstBlock().layout()->lineCount());
    };
    const QStringList wide = m->displayedLines();
    expectEachBrokenAsTheFirst(wide);
    EXPECT_EQ(linesInView(), wide.size() / Paragraphs);

    form.hide();
    m->resize(180, 120);
    const QStringList narrow = m->displayedLines();
    expectEachBrokenAsTheFirst(narrow);
    EXPECT_GT(narrow.size(), wide.size());
    form.show();
    EXPECT_EQ(linesInView(), narrow.size() / Paragraphs) << "shown, the memo breaks its lines as it said";
    EXPECT_EQ(m->displayedLines().size(), narrow.size());
}

namespace {
// The lines of a block as the memo on screen broke them.
QStringList screenLines(const QTextBlock& block)
{
    QStringList out;
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        QString part = block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
        if (i + 1 < layout->lineCount())
            while (part.endsWith(u' '))
                part.chop(1);
        out << part;
    }
    return out;
}
}  // namespace

// A paragraph without blanks breaks anywhere: each line as displayed holds
// as many characters as the room inside the document's margins takes, as the
// screen breaks it, at every width.
TEST_F(ControlsTest, MemoBreaksAParagraphWithoutBlanksWhereTheScreenDoes)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->show();
    const QString paragraph(300, QLatin1Char('x'));
    m->setLines({paragraph});
    for (const int width : {200, 147, 331}) {
        SCOPED_TRACE(width);
        m->resize(width, 200);
        QApplication::processEvents();  // shown: the screen lays the paragraph out
        const QStringList shown = m->displayedLines();
        ASSERT_GT(shown.size(), 2);
        EXPECT_EQ(shown.join(QString()), paragraph);
        EXPECT_EQ(shown, screenLines(m->document()->firstBlock()));
        const QFontMetricsF metrics(m->font());
        const qreal room = m->viewport()->width() - 2 * m->document()->documentMargin();
        for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(shown[i]), room) << "line " << i;
            EXPECT_GT(metrics.horizontalAdvance(shown[i] + u'x'), room) << "line " << i << " holds one more";
        }
    }
}

// A character the memo's font lacks is drawn from the font of the machine
// that the printout draws it from, whatever font a window gives the memo,
// now or later; one that no font holds is the memo font's own box. The lines
// as displayed break where the screen breaks them.
TEST_F(ControlsTest, AMemoDrawsACharacterItsFontLacksFromAnotherFontAsThePrintoutDoes)
{
    struct Case {
        const char* what;
        const char* family;
        QString lacked;
    };
    const Case cases[] = {
        {"check mark and star in Arial", "Arial", QStringLiteral("\u2713\u2605")},
        {"fractions and powers in DejaVu Math TeX Gyre", "DejaVu Math TeX Gyre",
         QStringLiteral("\u00BD\u00BC\u00BE\u00B9\u00B2\u00B3")},
        {"braille in Courier New", "Courier New", QStringLiteral("\u2801\u2803\u2809")},
    };
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->setFont(QFont());
        m->setLines({QStringLiteral("a") + c.lacked + QStringLiteral("a")});
        // The font given after the text, as the windows do.
        m->setFont(pixelFont(qs(c.family), 16));
        const QString own = QFontInfo(m->font()).family();
        for (const QChar ch : c.lacked)
            ASSERT_FALSE(QRawFont::fromFont(m->font()).supportsCharacter(ch)) << "the font lacks it";
        QApplication::processEvents();

        // The printout draws with the font as it is, Qt looking past it.
        QTextLayout printed(c.lacked, m->font());
        printed.beginLayout();
        printed.createLine();
        printed.endLayout();
        QStringList printFamilies;
        for (const QGlyphRun& run : printed.glyphRuns())
            printFamilies << run.rawFont().familyName();

        QStringList screenFamilies;
        const QTextLayout* screen = m->document()->firstBlock().layout();
        ASSERT_GT(screen->lineCount(), 0);
        for (const QGlyphRun& run : screen->glyphRuns(1, int(c.lacked.size()))) {
            screenFamilies << run.rawFont().familyName();
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << toStd(run.rawFont().familyName()) << " has no glyph";
        }
        ASSERT_FALSE(screenFamilies.isEmpty());
        EXPECT_FALSE(screenFamilies.contains(own)) << toStd(screenFamilies.join(u','));
        EXPECT_EQ(screenFamilies, printFamilies);
        EXPECT_EQ(toStd(screen->glyphRuns(0, 1).value(0).rawFont().familyName()), toStd(own)) << "a letter it has";
    }

    // No font holds a private-use letter: the memo's own box, its font not searched past.
    m->setFont(pixelFont(QStringLiteral("Arial"), 16));
    m->setLines({QString(QChar(0xE123))});
    QApplication::processEvents();
    EXPECT_TRUE(FallbackFormatter::formatsOf(m->document()->firstBlock()).isEmpty());
    EXPECT_EQ(toStd(fallbackFamily(m->font(), 0xE123)), toStd(QFontInfo(m->font()).family()));

    // A paragraph of them without blanks breaks where the screen breaks it.
    m->setLines({QString(QStringLiteral("\u2713\u2605")).repeated(150)});
    QApplication::processEvents();
    const QStringList shown = m->displayedLines();
    ASSERT_GT(shown.size(), 2);
    EXPECT_EQ(shown, screenLines(m->document()->firstBlock()));
}

// A character typed in is drawn from another font at once, as one set by code.
TEST_F(ControlsTest, AMemoDrawsATypedCharacterItsFontLacksFromAnotherFont)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 16));
    m->show();
    m->setLines({QStringLiteral("klart ")});
    m->setFocus();
    m->moveCursor(QTextCursor::End);
    QKeyEvent check(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u2713"));
    QApplication::sendEvent(m, &check);
    QTest::keyClicks(m, QStringLiteral(" ok"));
    QApplication::processEvents();
    ASSERT_EQ(m->lines(), QStringList{QStringLiteral("klart \u2713 ok")});
    const QList<QTextLayout::FormatRange> runs = FallbackFormatter::formatsOf(m->document()->firstBlock());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].start, 6);
    EXPECT_EQ(runs[0].length, 1);
    EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{fallbackFamily(m->font(), 0x2713)});
    // Taken out again, the paragraph draws from the memo's font alone.
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClick(m, Qt::Key_Backspace);
    EXPECT_EQ(m->lines(), QStringList{QStringLiteral("klart ")});
    EXPECT_TRUE(FallbackFormatter::formatsOf(m->document()->firstBlock()).isEmpty());
}

// Each run of another font is a piece the layout shapes and breaks on its
// own: a paragraph and a whole text carry a bounded number of them, given
// out in the text's order, and what a deleted paragraph held goes to the
// paragraphs after it.
TEST_F(ControlsTest, AMemoGivesOutItsRunsOfOtherFontsInTheTextsOrder)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    const QString alternating = QStringLiteral("a\u2713").repeated(300);  // asks for 300 runs
    constexpr int Paragraphs = 20;
    m->setLines(QStringList(Paragraphs, alternating));
    QApplication::processEvents();
    const auto runs = [&] {
        QList<qsizetype> out;
        for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
            out << FallbackFormatter::formatsOf(b).size();
        return out;
    };
    const QList<qsizetype> given = runs();
    ASSERT_EQ(given.size(), Paragraphs);
    const qsizetype perParagraph = given.front();
    ASSERT_GT(perParagraph, 0);
    EXPECT_LT(perParagraph, 300) << "a paragraph carries a bounded number";
    const qsizetype total = std::accumulate(given.begin(), given.end(), qsizetype(0));
    EXPECT_LT(total, Paragraphs * perParagraph) << "and so does the text";
    for (qsizetype i = 1; i < given.size(); ++i)
        EXPECT_TRUE(given[i] == perParagraph ||
                    (given[i] < perParagraph && given[i + 1 < given.size() ? i + 1 : i] == 0))
            << "in the text's order, paragraph " << i;
    EXPECT_EQ(given.back(), 0);

    // The lines as displayed still break where the screen breaks them.
    const QStringList screen = screenLines(m->document()->firstBlock());
    EXPECT_EQ(m->displayedLines().mid(0, screen.size()), screen);

    QTextCursor c(m->document());
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    const QList<qsizetype> after = runs();
    ASSERT_EQ(after.size(), Paragraphs - 1);
    EXPECT_EQ(std::accumulate(after.begin(), after.end(), qsizetype(0)), total);
    const qsizetype firstCut = given.indexOf(0);
    ASSERT_GT(firstCut, 0);
    EXPECT_GT(after[firstCut - 1], given[firstCut]) << "the freed runs go to the paragraphs after it";
}

// Many paragraphs drawn in part from another font, typed over with text the
// memo's font holds whole: none of them keeps a run.
TEST_F(ControlsTest, AMemoTypedOverWithItsOwnFontsTextKeepsNoRunOfAnother)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    constexpr int Paragraphs = 20;
    m->setLines(QStringList(Paragraphs, QStringLiteral("a\u2713b")));
    QApplication::processEvents();
    ASSERT_FALSE(FallbackFormatter::formatsOf(m->document()->firstBlock()).isEmpty());
    QTextCursor c(m->document());
    c.select(QTextCursor::Document);
    c.insertText(QStringList(Paragraphs, QStringLiteral("abc")).join(u'\n'));
    QApplication::processEvents();
    int n = 0;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next(), ++n)
        EXPECT_TRUE(FallbackFormatter::formatsOf(b).isEmpty()) << "paragraph " << n;
    EXPECT_EQ(n, Paragraphs);
}

// A paragraph carries at most 256 runs of other fonts, the first ones of its
// text; what it asks for beyond them is drawn from the memo's own font.
TEST_F(ControlsTest, AParagraphCarriesAtMost256RunsOfOtherFonts)
{
    constexpr qsizetype MostRuns = 256;
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    for (const qsizetype asked : {MostRuns - 1, MostRuns, MostRuns + 1, MostRuns + 44}) {
        SCOPED_TRACE(asked);
        // Each check mark between two letters is a run of its own.
        m->setLines({QStringLiteral("a\u2713").repeated(asked)});
        QApplication::processEvents();
        const QList<QTextLayout::FormatRange> runs = FallbackFormatter::formatsOf(m->document()->firstBlock());
        ASSERT_EQ(runs.size(), std::min(asked, MostRuns));
        for (qsizetype i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, 2 * i + 1) << "run " << i;
            EXPECT_EQ(runs[i].length, 1) << "run " << i;
        }
    }
}

// A colour font's character costs Qt the decoding of its picture at every
// measuring: a paragraph draws its first 64 such characters from the colour
// font and the text its first 256 code units of them, the rest as the memo
// font's boxes. A character no font holds is the memo font's own box between
// two of them, not the colour font's.
TEST_F(ControlsTest, AMemoDrawsABoundedNumberOfCharactersFromAColourFont)
{
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    // An emoji that a colour font of the machine draws, if one does.
    QString emoji;
    QString colourFamily;
    for (const char32_t cp : {0x1F680, 0x1F9E0, 0x1FA70, 0x1F6F8, 0x1F300}) {
        const QString family = fallbackFamily(m->font(), cp);
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcObjectSet* what = FcObjectSetBuild(FC_COLOR, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, what);
        FcBool colour = FcFalse;
        if (fonts && fonts->nfont > 0)
            FcPatternGetBool(fonts->fonts[0], FC_COLOR, 0, &colour);
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(what);
        FcPatternDestroy(pattern);
        if (colour == FcTrue) {
            const char32_t one[] = {cp};
            emoji = QString::fromUcs4(one, 1);
            colourFamily = family;
            break;
        }
    }
    const auto unitsFrom = [&](const QTextBlock& b, const QString& family) {
        qsizetype units = 0;
        for (const auto& r : FallbackFormatter::formatsOf(b))
            if (r.format.fontFamilies().toStringList() == QStringList{family})
                units += r.length;
        return units;
    };

    if (emoji.isEmpty())
        GTEST_SKIP() << "no colour emoji font here";
    m->setLines({emoji + QStringLiteral("\uE123") + emoji});
    const QList<QTextLayout::FormatRange> runs = FallbackFormatter::formatsOf(m->document()->firstBlock());
    ASSERT_EQ(runs.size(), 2) << "the box between two emoji is the memo font's";
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].length, 2);
    EXPECT_EQ(runs[1].start, 3);
    m->setLines({emoji.repeated(200)});
    EXPECT_EQ(unitsFrom(m->document()->firstBlock(), colourFamily), 2 * 64);
    m->setLines(QStringList(8, emoji.repeated(64)));
    QList<qsizetype> perParagraph;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
        perParagraph << unitsFrom(b, colourFamily);
    EXPECT_EQ(perParagraph, (QList<qsizetype>{128, 128, 0, 0, 0, 0, 0, 0}));
}

// A character no font holds is a box in whichever font draws it, so it ends
// no run of another font: it stays in the run it stands in, and a text of
// such characters between check marks costs one run, not one for each.
TEST_F(ControlsTest, ACharacterNoFontHoldsStaysInTheRunItStandsIn)
{
    struct Case {
        const char* what;
        QString text;
        int start;
        int length;
    };
    const QString none(QChar(0xE123));  // private use: no font holds it
    const QString check(QChar(0x2713));
    const Case cases[] = {
        {"between two check marks", QStringLiteral("a") + check + none + check + QStringLiteral("a"), 1, 3},
        {"after a check mark, at the end", QStringLiteral("a") + check + none, 1, 2},
        {"before the run and inside it", none + check + none + none + check + QStringLiteral("a"), 1, 4},
        {"alternating with check marks", (check + none).repeated(300), 0, 600},
    };
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m->show();
    ASSERT_EQ(toStd(fallbackFamily(m->font(), 0xE123)), toStd(QFontInfo(m->font()).family())) << "no font holds it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->setLines({c.text});
        QApplication::processEvents();
        const QList<QTextLayout::FormatRange> runs = FallbackFormatter::formatsOf(m->document()->firstBlock());
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].start, c.start);
        EXPECT_EQ(runs[0].length, c.length);
        EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{fallbackFamily(m->font(), 0x2713)});
    }
}

// A letter with its marks is drawn from one font that holds them all, so
// the marks sit on their letter and none of them is a box, though the font
// the mark alone is drawn from lacks the letter.
TEST_F(ControlsTest, ALetterWithItsMarksIsDrawnFromOneFontThatHoldsThemAll)
{
    struct Case {
        const char* what;
        const char* family;
        char32_t letter;
        char32_t mark;
    };
    const Case cases[] = {
        {"h with stroke and a vector arrow in Courier New", "Courier New", 0x0127, 0x20D7},
        {"h with stroke and a vector arrow in Times New Roman", "Times New Roman", 0x0127, 0x20D7},
        {"script g and a vector arrow in Arial, which lacks both", "Arial", 0x210A, 0x20D7},
    };
    auto* m = new Memo(&form, QStringLiteral("Memo1"), 0, 0, 200, 200);
    m->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->setFont(pixelFont(qs(c.family), 16));
        const char32_t pair[] = {c.letter, c.mark};
        m->setLines({QStringLiteral("x") + QString::fromUcs4(pair, 2) + QStringLiteral("x")});
        QApplication::processEvents();
        ASSERT_FALSE(QRawFont::fromFont(m->font()).supportsCharacter(c.mark)) << "the memo's font lacks the mark";
        const QString markAlone = fallbackFamily(m->font(), c.mark);
        ASSERT_FALSE(QRawFont::fromFont(QFont(markAlone)).supportsCharacter(c.letter))
            << toStd(markAlone) << " draws the mark alone and lacks the letter";

        const QTextLayout* screen = m->document()->firstBlock().layout();
        ASSERT_GT(screen->lineCount(), 0);
        const QList<QGlyphRun> glyphs = screen->glyphRuns(1, 2);
        ASSERT_EQ(glyphs.size(), 1) << "one font";
        const QRawFont drawn = glyphs[0].rawFont();
        EXPECT_TRUE(drawn.supportsCharacter(c.letter) && drawn.supportsCharacter(c.mark)) << toStd(drawn.familyName());
        ASSERT_EQ(glyphs[0].glyphIndexes().size(), 2);
        for (const quint32 glyph : glyphs[0].glyphIndexes())
            EXPECT_NE(glyph, 0u) << toStd(drawn.familyName()) << " has no glyph";
    }
}

TEST_F(ControlsTest, ScrollBarSignalsProgrammaticChanges)
{
    auto* sb = new ScrollBar(&form, QStringLiteral("RullistV"), 0, 0, 200, 17);
    sb->setMin(1);
    sb->setMax(97);
    QSignalSpy changed(sb, &ScrollBar::changed);
    sb->setPosition(5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sb->position(), 5);
}

TEST_F(ControlsTest, ShapeIsPressableAndDrawsItsBrush)
{
    auto* s = new Shape(&form, QStringLiteral("Shape1"), 50, 50, 20, 20);
    s->setBrushColor(clMaroon);
    s->setPenColor(clBlack);
    QSignalSpy pressed(s, &Shape::pressed);
    QTest::mousePress(s, Qt::MiddleButton, {}, QPoint(10, 10));
    // Let go again: the toolkit's test mouse would keep the button held for
    // the tests that follow in this process.
    QTest::mouseRelease(s, Qt::MiddleButton, {}, QPoint(10, 10));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::MiddleButton);
    const QImage img = s->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(10, 10)), clMaroon);
    EXPECT_EQ(QColor(img.pixel(0, 0)), clBlack);
}

TEST_F(ControlsTest, SpinButtonSignalsEachPressOfItsHalves)
{
    auto* s = new SpinButton(&form, QStringLiteral("SpinButton1"), 10, 10, 17, 30);
    QSignalSpy up(s, &SpinButton::up);
    QSignalSpy down(s, &SpinButton::down);
    form.show();
    // Presses on the upper and lower half of the control, as the mouse lands.
    QTest::mouseClick(s->childAt(8, 5), Qt::LeftButton);
    QTest::mouseClick(s->childAt(8, 5), Qt::LeftButton);
    QTest::mouseClick(s->childAt(8, 25), Qt::LeftButton);
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(findControl<SpinButton>(&form, QStringLiteral("SpinButton1")), s);
    EXPECT_EQ(s->upButton()->focusPolicy(), Qt::NoFocus) << "a step leaves the focus where it was";
}
