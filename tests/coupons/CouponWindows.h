#pragma once
// The coupon windows on the running program: a coupon list as a build leaves
// it, and a modal window driven from inside its own loop.

#include "platform/text/Utf8.h"
#include "coupons/Reduc.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "CouponsFixture.h"

#include <QTimer>

#include <functional>

namespace sitrel::test {

class CouponWindowsTest : public ProgramFixture {
protected:
    // Coupons of the given sizes, all kept, with the build's labels written
    // and "Reducera kuponger" enabled.
    static void built(std::initializer_list<int32_t> rowsPerCoupon)
    {
        builtCoupons(rowsPerCoupon);
        VisaByggdaKupongerIReducera();
        V65x->KnReducera->setEnabled(true);
    }
};

// Runs open (which shows window modally) and, inside the window's loop, body;
// then closes the window as its close box does.
inline void whileOpen(platform::Form* window, const std::function<void()>& open, const std::function<void()>& body)
{
    bool ran = false;
    QTimer::singleShot(0, window, [&] {
        ran = window->isModalShowing() && window->isVisible();
        body();
        window->closeForm();
    });
    open();
    EXPECT_TRUE(ran) << platform::toStd(window->objectName()) << " did not open modally";
}

}  // namespace sitrel::test
