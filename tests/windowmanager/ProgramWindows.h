#pragma once
// The program's windows between the window tests of one process: the
// program is started once per process, so each test that uses it begins
// from the main window alone, shown and not minimised, whatever an earlier
// test left; and leaves none of its windows shown for a test of another kind.
#include "platform/windows/Form.h"
#include "app/Huvf.h"
#include "XDesktop.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace sitrel::test {

inline void closeTheProgramsOtherWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<platform::Form*>(w); f && f != V65x && f->isVisible())
            f->closeForm();
}

inline void backToTheMainWindowAlone(WmView& view)
{
    if (!V65x->isVisible()) {
        V65x->setWindowState(V65x->windowState() & ~Qt::WindowMinimized);
        V65x->show();
    }
    closeTheProgramsOtherWindows();
    ASSERT_TRUE(view.waitUntil([&] { return view.indexOf(V65x) >= 0; })) << view.describe();
    if (view.state(xid(V65x)).iconic)
        view.restore(V65x);
    ASSERT_TRUE(view.waitUntil([&] {
        if (view.indexOf(V65x) < 0 || view.state(xid(V65x)).iconic)
            return false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != V65x && view.indexOf(w) >= 0)
                return false;
        return true;
    })) << view.describe();
}

inline void hideTheProgram(WmView& view)
{
    closeTheProgramsOtherWindows();
    if (V65x && V65x->isVisible()) {
        V65x->hide();
        EXPECT_TRUE(view.waitUntil([&] { return view.indexOf(V65x) < 0; })) << view.describe();
    }
}

}  // namespace sitrel::test
