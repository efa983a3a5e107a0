// The membership boxes of the group conditions must be readable on the
// window's panel colour: a ticked, an unticked and a disabled box differ.
#include "conditions/Grpvlk.h"
#include "conditions/Radvlk.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QImage>

using namespace sitrel;
using namespace sitrel::platform;
using sitrel::test::ProgramFixture;

namespace {

using GroupBoxLook = ProgramFixture;

QImage indicatorOf(QWidget* box)
{
    // The indicator sits at the box's left edge; its height is the box's.
    const QImage all = box->grab().toImage();
    return all.copy(0, 0, std::min(all.width(), all.height()), all.height());
}

TEST_F(GroupBoxLook, TickedUntickedAndDisabledBoxesDiffer)
{
    QTest::mouseClick(V65x->Button16, Qt::LeftButton);
    QTest::mouseClick(Radvillkor->Button9, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Gruppvillkor));
    CheckBox* ticked = Gruppvillkor->CB[1][1];
    CheckBox* unticked = Gruppvillkor->CB[1][2];
    CheckBox* disabled = Gruppvillkor->CB[1][3];
    // Boxes are enabled by the start-number conditions in use; set the three
    // states directly.
    ticked->setEnabled(true);
    unticked->setEnabled(true);
    ticked->setChecked(true);
    disabled->setEnabled(false);
    fprintf(stderr, "en %d %d %d base %s btn %s win %s style %s\n", ticked->isEnabled(), unticked->isEnabled(),
            disabled->isEnabled(), qPrintable(unticked->palette().color(QPalette::Base).name()),
            qPrintable(unticked->palette().color(QPalette::Button).name()),
            qPrintable(unticked->palette().color(QPalette::Window).name()), qPrintable(unticked->style()->name()));
    const QImage a = indicatorOf(ticked);
    const QImage b = indicatorOf(unticked);
    const QImage c = indicatorOf(disabled);
    Gruppvillkor->grab().save(sitrel::test::shotFile("gruppvillkor.png"));
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // The unticked box shows a frame: some pixel differs clearly from the panel colour.
    const QColor panel = unticked->palette().color(QPalette::Window);
    int contrast = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QColor p = b.pixelColor(x, y);
            contrast = std::max(contrast, std::abs(p.lightness() - panel.lightness()));
        }
    EXPECT_GT(contrast, 60);
}

}  // namespace
