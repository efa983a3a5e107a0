// Every window but the main one is owned by the main window, which raises its
// modeless windows over itself (a window manager keeps only a modal window
// above its owner); a modal window belongs to the window that opened it while
// it runs.
#include "platform/text/Utf8.h"
#include "platform/windows/Form.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "conditions/Ordn.h"
#include "output/ATGfilin.h"
#include "output/Fyllakup.h"
#include "output/Txtfil.h"
#include "output/Veljabanan.h"
#include "app/Huvf.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

using namespace sitrel;
using namespace sitrel::test;
using sitrel::platform::Form;

namespace {

using WindowOwner = ProgramFixture;

// The window the native window of w is kept above.
QWindow* nativeOwner(QWidget* w)
{
    w->winId();
    return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
}

QWindow* nativeOf(QWidget* w)
{
    w->winId();
    return w->windowHandle();
}

// Every window but the main one belongs to the main window, except a
// modeless window used beside a modal one, which is that window's child.
TEST_F(WindowOwner, EveryWindowIsTheMainWindowsOrTheModalWindowsItIsUsedBeside)
{
    int owned = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<Form*>(w);
        if (!f)
            continue;
        const std::string name = platform::toStd(f->objectName());
        if (f == V65x) {
            EXPECT_EQ(f->owner(), nullptr);
            EXPECT_EQ(nativeOwner(f), nullptr);
            continue;
        }
        ++owned;
        // The track window is used beside the paper-coupon window: that one owns it.
        QWidget* expected = f == Veljbana ? static_cast<QWidget*>(Fyllikup) : V65x;
        EXPECT_EQ(f->owner(), expected) << name;
        EXPECT_EQ(nativeOwner(f), nativeOf(expected)) << name;
        // Created as dialogs: X11 window managers are told the window that
        // keeps one only for these types.
        EXPECT_TRUE(f->windowType() == Qt::Dialog || f->windowType() == Qt::Tool) << name;
    }
    EXPECT_EQ(owned, 68);
}

TEST_F(WindowOwner, ModelessWindowsShownFromTheMainWindowKeepItAsOwner)
{
    QTest::mouseClick(V65x->LATGfil, Qt::LeftButton);
    QTest::mouseClick(V65x->Button11, Qt::LeftButton);
    settle();
    for (Form* f : {static_cast<Form*>(ATGFilform), static_cast<Form*>(Textfil)}) {
        ASSERT_TRUE(f->isVisible()) << platform::toStd(f->objectName());
        EXPECT_EQ(nativeOwner(f), nativeOf(V65x)) << platform::toStd(f->objectName());
    }
    // Back in the main window the owned windows stay open.
    V65x->activateWindow();
    settle();
    EXPECT_TRUE(ATGFilform->isVisible());
    EXPECT_TRUE(Textfil->isVisible());
    // The stay-on-top windows stay so, and owned.
    Ordningsf->showModeless();
    settle();
    EXPECT_TRUE(Ordningsf->stayOnTop());
    EXPECT_EQ(nativeOwner(Ordningsf), nativeOf(V65x));
}

TEST_F(WindowOwner, ModalWindowBelongsToItsOpenerWhileItRuns)
{
    QWindow* reduceraOwner = nullptr;
    QWindow* infoOwnerInReducera = nullptr;
    bool infoRan = false;
    QWidget* reduceraOpener = nullptr;
    QTimer::singleShot(0, [&] {
        reduceraOwner = nativeOwner(Reducera);
        reduceraOpener = Reducera->owner();
        QTimer::singleShot(0, [&] {
            infoRan = Reducinfo->isVisible();
            infoOwnerInReducera = nativeOwner(Reducinfo);
            Reducinfo->closeForm();
        });
        // "Info" opens the information window modally from the modal reduction window.
        QTest::mouseClick(Reducera->Button2, Qt::LeftButton);
        Reducera->closeForm();
    });
    Reducera->showModal();
    ASSERT_TRUE(infoRan);
    // The window manager keeps a modal window above every window of the
    // program (transient for the whole program), and one opened inside it
    // above that one.
    EXPECT_EQ(reduceraOwner, nullptr);
    EXPECT_EQ(reduceraOpener, V65x);
    EXPECT_EQ(infoOwnerInReducera, nativeOf(Reducera));
    // Closed, it belongs to the main window again.
    EXPECT_EQ(Reducinfo->owner(), V65x);
    EXPECT_EQ(nativeOwner(Reducinfo), nativeOf(V65x));
}

TEST_F(WindowOwner, ModalWindowOpenedFromAModelessWindowBelongsToIt)
{
    Textfil->showModeless();
    settle();
    QWidget* infoOwner = nullptr;
    QWindow* infoNativeOwner = nativeOf(V65x);
    QTimer::singleShot(0, [&] {
        infoOwner = txtInfo->owner();
        infoNativeOwner = nativeOwner(txtInfo);
        txtInfo->closeForm();
    });
    QTest::mouseClick(Textfil->Button7, Qt::LeftButton);
    EXPECT_EQ(infoOwner, Textfil);
    // Above every window of the program while it runs: transient for the whole program.
    EXPECT_EQ(infoNativeOwner, nullptr);
    EXPECT_EQ(nativeOwner(txtInfo), nativeOf(V65x));
}

}  // namespace
