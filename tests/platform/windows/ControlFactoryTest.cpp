/*
 * Builds controls through ControlFactory on a form and checks the parent, name, geometry, font and
 * colours of what comes back. A factory carries a parent, a font family and a pixel size;
 * withFont, withSize and on each give a factory with some of these changed, and the tests go on
 * using the first one as it was. Further tests follow the window colour through the widgets a form
 * is made of, map group numbers to colours, and check that number fields shrink their digits only
 * when they would be cut off. The fixtures create widgets, so a QApplication must exist before
 * they are constructed.
 */
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Form.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace sitrel::platform;

namespace {
// GoogleTest constructs this anew for each test, so the same control name can be used in several
// tests without clashing in a lookup.
struct ControlFactoryTest : ::testing::Test {
    Form form{QStringLiteral("TTest"), 400, 300};
    // Takes the address of form, so it must stay declared after it: members are initialised in the
    // order of declaration.
    ControlFactory ui{&form, QStringLiteral("Arial"), 13};
};

// Takes the family as a window asks for it and maps it before comparing, because the widget's font
// carries the name of the installed family. The trace names the control in a failure.
void expectFont(const QWidget* w, const QString& family, int pixelHeight, bool bold = false, bool italic = false)
{
    SCOPED_TRACE(toStd(w->objectName()));
    EXPECT_EQ(w->font().family(), mapFontFamily(family));
    EXPECT_EQ(w->font().pixelSize(), pixelHeight);
    EXPECT_EQ(w->font().bold(), bold);
    EXPECT_EQ(w->font().italic(), italic);
}
}  // namespace

TEST_F(ControlFactoryTest, EveryControlGetsNameGeometryClientAndTheFactoryFont)
{
    // Each entry's position follows from its index i as (1 + 2i, 2 + 2i), which the loop below
    // relies on: the grid has index 8 and stands at (17, 18). A control added in the middle shifts
    // the positions of those after it.
    QWidget* made[] = {
        ui.label(QStringLiteral("l"), 1, 2, 30, 14, QStringLiteral("x")),
        ui.box(QStringLiteral("b"), 3, 4, 14, 14, QStringLiteral("1"), clYellow, clBlack),
        ui.button(QStringLiteral("k"), 5, 6, 60, 20, QStringLiteral("OK")),
        ui.checkBox(QStringLiteral("c"), 7, 8, 15, 15),
        ui.radioButton(QStringLiteral("r"), 9, 10, 15, 15),
        ui.edit(QStringLiteral("e"), 11, 12, 50, 21),
        ui.spinEdit(QStringLiteral("s"), 13, 14, 40, 23, 0, 100, QStringLiteral("7")),
        ui.memo(QStringLiteral("m"), 15, 16, 100, 80),
        ui.grid(QStringLiteral("g"), 17, 18, 100, 80, 3, 4),
        ui.panel(QStringLiteral("p"), 19, 20, 90, 21),
        ui.listBox(QStringLiteral("lb"), 21, 22, 90, 60),
        ui.comboBox(QStringLiteral("cb"), 23, 24, 90, 22),
    };
    int i = 0;
    for (QWidget* w : made) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->parentWidget(), form.client());
        // The lookup goes by object name and must return this very widget, so the names in the
        // array have to be unique.
        EXPECT_EQ(findControlObject(&form, w->objectName()), w);
        EXPECT_EQ(w->pos(), QPoint(1 + 2 * i, 2 + 2 * i));
        expectFont(w, QStringLiteral("Arial"), 13);
        ++i;
    }
    // The grid's heading takes the grid's font.
    auto* grid = findControl<StringGrid>(&form, QStringLiteral("g"));
    EXPECT_EQ(grid->horizontalHeader()->font().pixelSize(), 13);
}

TEST_F(ControlFactoryTest, StylesSizesFontsAndParentsVaryFromTheSameFactory)
{
    Label* bold =
        ui.label(QStringLiteral("bold"), 0, 0, 40, 14, QString(), ControlFactory::AlignedLeft, ControlFactory::Bold);
    // Changing the size alone keeps the family, so this label is expected in Arial at 11 pixels.
    Label* both = ui.withSize(11).label(QStringLiteral("both"), 0, 20, 40, 14, QString(), ControlFactory::Centre,
                                        ControlFactory::Bold | ControlFactory::Italic);
    Button* other = ui.withFont(QStringLiteral("MS Sans Serif"), 11)
                        .button(QStringLiteral("other"), 0, 40, 40, 20, QStringLiteral("x"), ControlFactory::Bold);
    expectFont(bold, QStringLiteral("Arial"), 13, true);
    expectFont(both, QStringLiteral("Arial"), 11, true, true);
    expectFont(other, QStringLiteral("MS Sans Serif"), 11, true);
    EXPECT_EQ(both->alignment(), Qt::AlignCenter);
    EXPECT_EQ(bold->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    Panel* panel = ui.panel(QStringLiteral("panel"), 100, 100, 120, 60);
    // The parent becomes the panel itself, so 4, 4 counts from the panel's corner. The 13 pixels
    // expected below also show that withSize and withFont above left ui as it was.
    Label* inside = ui.on(panel).label(QStringLiteral("inside"), 4, 4, 40, 14);
    EXPECT_EQ(inside->parentWidget(), panel);
    expectFont(inside, QStringLiteral("Arial"), 13);
}

TEST_F(ControlFactoryTest, BoxesShapesAndBarsAreSetUpAsAsked)
{
    // The background colour comes before the text colour.
    Label* box =
        ui.box(QStringLiteral("box"), 0, 0, 14, 14, QStringLiteral("1"), clYellow, clRed, ControlFactory::Bold);
    EXPECT_EQ(box->color(), clYellow);
    EXPECT_EQ(box->fontColor(), clRed);
    EXPECT_FALSE(box->isTransparent());
    EXPECT_EQ(box->alignment(), Qt::AlignCenter);

    // Pen and brush get the same colour, so the shape shows no outline of its own. It takes mouse
    // presses unless the last argument, as in fill2 below, lets them through.
    Shape* fill = ui.fill(QStringLiteral("fill"), 0, 20, 10, 10, clMaroon);
    EXPECT_EQ(fill->penColor(), clMaroon);
    EXPECT_EQ(fill->brushColor(), clMaroon);
    EXPECT_FALSE(fill->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(ui.fill(QStringLiteral("fill2"), 0, 20, 10, 10, clMaroon, true)
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A frame lets the mouse through without being asked, so controls it surrounds or covers can
    // still be clicked.
    Shape* frame = ui.frame(QStringLiteral("frame"), 0, 40, 10, 10, clGreen, 2);
    EXPECT_EQ(frame->penColor(), clGreen);
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The text 9 lies above the upper bound 5 on purpose: creating the field must not clamp it.
    SpinEdit* spin = ui.spinEdit(QStringLiteral("spin"), 0, 60, 40, 23, 0, 5, QStringLiteral("9"));
    EXPECT_EQ(spin->minValue(), 0);
    EXPECT_EQ(spin->maxValue(), 5);
    EXPECT_EQ(spin->text(), QStringLiteral("9"));  // set as it stands

    ScrollBar* bar = ui.scrollBar(QStringLiteral("bar"), 0, 90, 100, 16, 1, 97, 3);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 97);
    EXPECT_EQ(bar->position(), 3);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
}

TEST(FormColour, ColoursFormScrollAreaAndClientAlike)
{
    Form form{QStringLiteral("TColour"), 200, 100};
    EXPECT_EQ(form.formColor(), clWindowColor);
    // Set before the scroll area exists, so the colour has to be carried over to the widgets that
    // setResizable adds.
    form.setFormColor(clConditionWindow);
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("__formScrollArea")), nullptr) << "no bars, no scroll area";
    // A window that can get bars puts a scroll area in between, in the window's colour.
    form.setResizable(true);
    const auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("__formScrollArea"));
    ASSERT_NE(scroll, nullptr);
    // The form, scroll area, viewport and client are separate widgets that can each paint a
    // background; one left out would show as a patch in another colour. The palette alone is not
    // enough for a child widget, which fills its background only with autoFillBackground on.
    for (const QWidget* w :
         {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(scroll),
          static_cast<const QWidget*>(scroll->viewport()), static_cast<const QWidget*>(form.client())}) {
        EXPECT_EQ(w->palette().color(QPalette::Window), clConditionWindow) << toStd(w->objectName());
        EXPECT_TRUE(w->autoFillBackground());
    }
    EXPECT_EQ(form.formColor(), clConditionWindow);
    // This time the scroll area is already there, so the change must reach existing widgets.
    form.setFormColor(clWindowColor);
    for (const QWidget* w : {static_cast<const QWidget*>(scroll), static_cast<const QWidget*>(scroll->viewport()),
                             static_cast<const QWidget*>(form.client())})
        EXPECT_EQ(w->palette().color(QPalette::Window), clWindowColor) << toStd(w->objectName());
}

TEST(GroupColour, EachGroupHasItsColourAndNoGroupIsWhite)
{
    // Indexed by group number: 1 to 4 have colours of their own, while 0 and 5 are white, as is
    // the negative number below.
    const QColor expected[6] = {clWhite, clFuchsia, clYellow, clAqua, clSilver, clWhite};
    for (int g = 0; g <= 5; ++g)
        EXPECT_EQ(groupColor(g), expected[g]) << g;
    EXPECT_EQ(groupColor(-1), clWhite);
}

// A number field keeps its place and size; its digits come a pixel smaller
// only where that many of them would not show whole in the factory's font.
struct NumberFieldCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    int width, digits;
    bool smaller;
};

// Joins the form and factory of the fixture above with a parameter, so each case runs on a fresh
// form.
class NumberFieldTest : public ControlFactoryTest, public ::testing::WithParamInterface<NumberFieldCase> {};

TEST_P(NumberFieldTest, FitsItsWidestNumber)
{
    const NumberFieldCase& c = GetParam();
    const ControlFactory f = ui.withFont(QStringLiteral("MS Sans Serif"), 11);
    Edit* e = f.numberEdit(QStringLiteral("e"), 10, 20, c.width, 22, c.digits, QStringLiteral("1"));
    EXPECT_EQ(e->geometry(), QRect(10, 20, c.width, 22));
    EXPECT_EQ(e->text(), QStringLiteral("1"));
    EXPECT_EQ(e->maxLength(), c.digits);
    EXPECT_EQ(e->font().family(), mapFontFamily(QStringLiteral("MS Sans Serif")));
    if (c.smaller)
        EXPECT_LT(e->font().pixelSize(), 11);
    else
        EXPECT_EQ(e->font().pixelSize(), 11);
    // A row of nines stands in for the widest number. The check with twice as many, ten nines in
    // the five-digit cases, must fail: it shows that the helper can say no and that the font was
    // not made needlessly small.
    EXPECT_TRUE(lineEditShowsWhole(e, QString(c.digits, QLatin1Char('9'))));
    EXPECT_FALSE(lineEditShowsWhole(e, QString(2 * c.digits, QLatin1Char('9'))));
}

// The two five-digit cases differ only in width: 36 pixels force a smaller font, while 60 leave
// room for the full 11.
INSTANTIATE_TEST_SUITE_P(Fields, NumberFieldTest,
                         ::testing::Values(NumberFieldCase{"ThreeIn30", 30, 3, false},
                                           NumberFieldCase{"FiveIn36", 36, 5, true},
                                           NumberFieldCase{"FiveIn60", 60, 5, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A spin edit shows either bound whole; its own text is set as it stands.
TEST_F(ControlFactoryTest, SpinEditFitsItsBounds)
{
    const ControlFactory f = ui.withFont(QStringLiteral("MS Sans Serif"), 11);
    SpinEdit* roomy = f.spinEdit(QStringLiteral("roomy"), 0, 0, 45, 24, 0, 700, QStringLiteral("0"));
    // The lower bound is the wider one here, -999 against 5, so measuring the upper bound alone
    // would keep the font too large. The text 0 would fit at full size, which shows that the
    // bounds decide and not the current text.
    SpinEdit* tight = f.spinEdit(QStringLiteral("tight"), 0, 30, 36, 24, -999, 5, QStringLiteral("0"));
    EXPECT_EQ(roomy->lineEdit()->font().pixelSize(), 11);
    EXPECT_LT(tight->lineEdit()->font().pixelSize(), 11);
    EXPECT_EQ(tight->geometry(), QRect(0, 30, 36, 24));
    for (SpinEdit* s : {roomy, tight})
        for (int v : {s->minValue(), s->maxValue()})
            EXPECT_TRUE(lineEditShowsWhole(s->lineEdit(), QString::number(v))) << toStd(s->objectName()) << " " << v;
}
