// Entry of the Wayland tests: each test process starts a Wayland compositor
// of its own (weston on its X backend, with a seat, Compositor.h) before the
// application, so the program's windows run natively on Qt's wayland
// platform there, and turns on the program's protocol log (ProtocolLog.h);
// otherwise as every test process (test_main.cpp). Where no compositor
// starts here (weston, Xvfb or Qt's Wayland platform missing), every test is
// skipped with the reason.
#include "support/DesktopTestMain.h"
#include "Compositor.h"
#include "ProtocolLog.h"

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer (scripts/sanitize.sh) the stacks of leaks are traced
// through the libraries' own frames too, which keep no frame pointers, so
// that the suppressions of Qt's Wayland client in scripts/lsan.supp can name
// the Qt frames that made them. ASAN_OPTIONS from the environment add to it.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

int main(int argc, char** argv)
{
    const bool listing = sitrel::test::listingTests(argc, argv);
    std::unique_ptr<sitrel::test::Compositor> compositor;
    std::string missing;
    if (!listing) {
        compositor = std::make_unique<sitrel::test::Compositor>();
        missing = compositor->failure();
        if (missing.empty())
            sitrel::test::ProtocolLog::start();
    }
    if (listing || !missing.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return sitrel::test::runTestsOnDesktop(argc, argv, missing);
}
