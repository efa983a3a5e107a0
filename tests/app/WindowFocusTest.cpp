// Where the focus lands when a window opens on a small screen: on the
// window's first control, never on the scroll area that holds the controls,
// so that what the player types goes where the player looks.
#include "platform/text/Utf8.h"
#include "platform/windows/Form.h"
#include "core/Windows.h"
#include "conditions/Radvlk.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "output/Txtfil.h"
#include "app/Huvf.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace sitrel::test {
namespace {

class SmallScreenFocus : public ProgramFixture {
protected:
    void SetUp() override
    {
        platform::setScreenSizeForTests(QSize(640, 480));
        ProgramFixture::SetUp();
    }
    void TearDown() override { platform::setScreenSizeForTests(QSize()); }
};

TEST_F(SmallScreenFocus, EveryWindowOpensWithTheFocusOnAControlNotOnTheScrollArea)
{
    const std::pair<const char*, platform::Form*> windows[] = {
        {"TV65x", V65x},
        {"TData", Data},
        {"TTextfil", Textfil},
        {"TRadvillkor", Radvillkor},
        {"TATGBrowser", ATGBrowser},
    };
    for (const auto& [name, form] : windows) {
        SCOPED_TRACE(name);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->findChild<QScrollArea*>(QStringLiteral("__formScrollArea")), nullptr)
            << "a window on 640 x 480 scrolls";
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), form);
        EXPECT_EQ(qobject_cast<QScrollArea*>(focus), nullptr) << platform::toStd(focus->objectName());
        EXPECT_TRUE(form->client()->isAncestorOf(focus)) << platform::toStd(focus->objectName());
        if (form != V65x)
            form->hide();
    }
}

}  // namespace
}  // namespace sitrel::test
