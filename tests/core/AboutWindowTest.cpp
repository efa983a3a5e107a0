/*
 * Constructs two information windows directly on the stack, compares their captions and texts with
 * the expected ones, saves a picture of each, and closes each through its own button.
 */
#include "platform/text/Utf8.h"
#include "core/Aboutb.h"
#include "core/InfoV5V4.h"
#include "core/Settings.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::platform;

namespace {

TEST(AboutWindow, ShowsProductVersionAndAddressAndOkCloses)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Sitrel "));
    EXPECT_EQ(box.clientWidth(), 330);
    EXPECT_EQ(box.clientHeight(), 231);
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Sitrel för V5"));
    // The version is spelled out here, so it must change together with the one the window shows,
    // while the address below is read from the settings.
    EXPECT_EQ(box.Version->text(), QStringLiteral("version 19.6"));
    EXPECT_EQ(box.Label2->text(), qs(settings::webAddress()));
    box.showModeless();
    const QImage shot = box.grab().toImage();
    shot.save(sitrel::test::shotFile("web-TAboutBox.png"));
    // The picture is drawn: more than one colour inside it.
    const QImage pic = box.ProgramIcon->grab().toImage();
    // Compares the centre pixel with one two pixels from the left edge at the same height, so a
    // picture with equal colours at both points fails.
    EXPECT_NE(pic.pixel(pic.width() / 2, pic.height() / 2), pic.pixel(2, pic.height() / 2));
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(InfoV5V4Test, ShowsTheV4TextAndTillbakaCloses)
{
    TV5V4 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Spel på V4"));
    EXPECT_TRUE(w.Info->isReadOnly());
    EXPECT_TRUE(w.Info->toPlainText().contains(QStringLiteral("ATG-filen")));
    w.showModeless();
    w.grab().save(sitrel::test::shotFile("web-TV5V4.png"));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
