// Entry of the window-manager tests: each test process starts its own X
// server and window manager (XDesktop) before the application, so the
// program's windows run under the xcb platform with real stacking, frames and
// minimising; otherwise as every test process (test_main.cpp). Listing the
// tests needs no desktop, nor does a run under a window manager that is not
// installed: every test is skipped with the reason.
#include "support/DesktopTestMain.h"
#include "XDesktop.h"

#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    const bool listing = sitrel::test::listingTests(argc, argv);
    const std::string missing = listing ? std::string() : sitrel::test::missingWindowManager();
    std::unique_ptr<sitrel::test::XDesktop> desktop;
    if (listing || !missing.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        desktop = std::make_unique<sitrel::test::XDesktop>();
    return sitrel::test::runTestsOnDesktop(argc, argv, missing);
}
