// The window-manager tests' own eyes: WmView::onTop and WmView::isAbove held
// against stackings this test makes itself and reads from the window
// manager's list directly, so that a helper that says "on top" of every
// window, or "above" of every two, fails here.
#include "XDesktop.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using sitrel::test::OtherProgram;
using sitrel::test::WmView;
using sitrel::test::xid;

namespace {

struct WmViewHelpers : ::testing::Test {
    WmView view;
    std::vector<std::unique_ptr<QWidget>> windows;

    QWidget* add(const char* title, int x, int y)
    {
        windows.push_back(std::make_unique<QWidget>());
        QWidget* w = windows.back().get();
        w->setWindowTitle(QString::fromLatin1(title));
        w->setGeometry(x, y, 240, 160);
        return w;
    }

    // The windows' places in the window manager's list, bottom first.
    int placeOf(const QWidget* w) const
    {
        const std::vector<unsigned> all = view.stacking();
        const auto at = std::find(all.begin(), all.end(), xid(w));
        return at == all.end() ? -1 : int(at - all.begin());
    }

    // Raised one after the other, bottom first, until the window manager's
    // list has them so.
    void stack(const std::vector<QWidget*>& bottomToTop)
    {
        for (QWidget* w : bottomToTop) {
            w->raise();
            view.settle();
        }
        ASSERT_TRUE(view.waitUntil([&] {
            for (std::size_t i = 1; i < bottomToTop.size(); ++i)
                if (placeOf(bottomToTop[i - 1]) < 0 || placeOf(bottomToTop[i - 1]) >= placeOf(bottomToTop[i]))
                    return false;
            return true;
        })) << view.describe();
    }
};

}  // namespace

// Three windows of the program in every order, another program's window on
// top of them all, and a window never shown and one hidden again: "on top"
// holds of the program's highest shown window alone, "above" of each pair in
// the order the list has, and neither of a window the list does not hold.
TEST_F(WmViewHelpers, OnTopAndAboveTellTheStackingAsTheListHasIt)
{
    QWidget* a = add("A", 100, 100);
    QWidget* b = add("B", 160, 140);
    QWidget* c = add("C", 220, 180);
    QWidget* never = add("Aldrig", 300, 300);
    QWidget* hidden = add("Dold", 320, 320);
    for (QWidget* w : {a, b, c, hidden})
        w->show();
    ASSERT_TRUE(view.waitUntil([&] { return placeOf(a) >= 0 && placeOf(b) >= 0 && placeOf(c) >= 0; }))
        << view.describe();
    hidden->hide();
    ASSERT_TRUE(view.waitUntil([&] { return placeOf(hidden) < 0; })) << view.describe();
    OtherProgram other(QRect(400, 400, 200, 150));
    ASSERT_TRUE(view.waitUntil([&] { return view.state(other.id()).managed; })) << view.describe();

    const std::vector<std::vector<QWidget*>> orders{{a, b, c}, {c, a, b}, {b, c, a}, {a, c, b}};
    for (const auto& order : orders) {
        stack(order);
        other.raise();
        ASSERT_TRUE(view.waitUntil([&] { return view.stacking().back() == other.id(); })) << view.describe();
        std::string names;
        for (const QWidget* w : order)
            names += w->windowTitle().toStdString();
        SCOPED_TRACE("bottom to top: " + names);
        for (const QWidget* w : {a, b, c})
            EXPECT_EQ(view.onTop(w), w == order.back()) << w->windowTitle().toStdString() << "\n" << view.describe();
        for (const QWidget* upper : {a, b, c})
            for (const QWidget* lower : {a, b, c})
                EXPECT_EQ(view.isAbove(upper, lower), placeOf(upper) > placeOf(lower))
                    << upper->windowTitle().toStdString() << " over " << lower->windowTitle().toStdString();
        for (const QWidget* gone : {never, hidden}) {
            EXPECT_FALSE(view.onTop(gone));
            for (const QWidget* w : {a, b, c}) {
                EXPECT_FALSE(view.isAbove(gone, w));
                EXPECT_FALSE(view.isAbove(w, gone));
            }
        }
        EXPECT_FALSE(view.onTop(nullptr));
    }
}
