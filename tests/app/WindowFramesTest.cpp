// Which of the program's windows the player can resize: the instructions
// window and the two spread windows of the single rows. A resized window
// keeps its controls where they were; every other window keeps its size.
#include "platform/text/Utf8.h"
#include "platform/windows/Form.h"
#include "core/MainWindowControls.h"
#include "startlists/ATGsida.h"
#include "singlerows/Streckenreducerat.h"
#include "singlerows/Streckforeduc.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace sitrel::test {
namespace {

using WindowFrames = ProgramFixture;

TEST_F(WindowFrames, OnlyTheWindowsWithAResizableFrameCanBeResized)
{
    std::set<QString> resizable;
    std::set<QString> fixed;
    // A form counts as fixed when its minimum and maximum sizes are equal, since Qt then leaves it
    // only one size. The test reads these limits and resizes nothing.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<platform::Form*>(w))
            (f->minimumSize() == f->maximumSize() ? fixed : resizable).insert(f->objectName());
    // The whole set is compared, so one more resizable form fails here until its name is added.
    // The fixed forms are only sampled by two names.
    EXPECT_EQ(resizable, (std::set<QString>{QStringLiteral("TATGBrowser"), QStringLiteral("Tstreckoreduc"),
                                            QStringLiteral("TStreckreducerat")}));
    EXPECT_TRUE(fixed.count(QStringLiteral("TV65x")));
    EXPECT_TRUE(fixed.count(QStringLiteral("TData")));
}

TEST_F(WindowFrames, AResizedWindowKeepsItsControlsInPlace)
{
    struct Case {
        platform::Form* form;
        QWidget* control;
        // Compared with the position mapped into the form, so it holds only while the client area
        // starts at the form's top left corner and is not scrolled.
        QPoint place;  // the control's place in the client area
    };
    const Case cases[] = {
        {ATGBrowser, ATGBrowser->Memo4, {9, 49}},
        {streckoreduc, streckoreduc->Button2, {482, 150}},
        {Streckreducerat, Streckreducerat->Button2, {476, 151}},
    };
    for (const Case& c : cases) {
        const QString name = c.form->objectName();
        // Read before the window is shown and used as the base for both resizes, so the second is
        // 100 x 60 below the designed size, not below the enlarged one.
        const QSize client(c.form->clientWidth(), c.form->clientHeight());
        c.form->showModeless();
        settle();
        EXPECT_EQ(c.form->size(), client) << platform::toStd(name) << ": it opens at its designed size";

        c.form->resize(client + QSize(120, 90));
        settle();
        EXPECT_EQ(c.form->size(), client + QSize(120, 90)) << platform::toStd(name);
        // The client size stays the designed one while the window around it grows.
        EXPECT_EQ(QSize(c.form->clientWidth(), c.form->clientHeight()), client) << platform::toStd(name);
        EXPECT_EQ(c.control->mapTo(c.form, QPoint(0, 0)), c.place) << platform::toStd(name);

        // Made smaller, the window scrolls to what it no longer shows.
        c.form->resize(client - QSize(100, 60));
        settle();
        EXPECT_EQ(c.form->size(), client - QSize(100, 60)) << platform::toStd(name);
        auto* area = c.form->findChild<QScrollArea*>();
        // A failure here leaves the whole test, so the remaining cases do not run.
        ASSERT_NE(area, nullptr);
        // A maximum above zero means that the content is larger than the viewport in that
        // direction.
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << platform::toStd(name);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << platform::toStd(name);
        // mapTo ignores clipping, so this holds even for a control outside the visible part.
        EXPECT_EQ(c.control->mapTo(c.form, QPoint(0, 0)), c.place) << platform::toStd(name);
        c.form->closeForm();
    }
}

TEST_F(WindowFrames, AFixedWindowKeepsItsSize)
{
    const QSize before = V65x->size();
    // Qt bounds the requested size by the form's minimum and maximum, which are equal here.
    V65x->resize(before + QSize(120, 90));
    settle();
    EXPECT_EQ(V65x->size(), before);
}

}  // namespace
}  // namespace sitrel::test
