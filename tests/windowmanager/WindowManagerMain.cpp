// Entry of the window-manager tests: each test process starts its own X
// server and window manager (XDesktop) before the application, so the
// program's windows run under the xcb platform with real stacking, frames and
// minimising; otherwise as every test process (test_main.cpp). Listing the
// tests needs no desktop, nor does a run under a window manager that is not
// installed: every test is skipped with the reason.
#include "platform/system/Shell.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {
// Skips every test, with the reason, where the chosen window manager is not
// installed.
class WindowManagerMissing : public ::testing::Environment {
public:
    explicit WindowManagerMissing(std::string reason) : m_reason(std::move(reason)) {}
    void SetUp() override { GTEST_SKIP() << m_reason; }

private:
    std::string m_reason;
};
}  // namespace

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
    const std::string missing = listing ? std::string() : sitrel::test::missingWindowManager();
    std::unique_ptr<sitrel::test::XDesktop> desktop;
    if (listing || !missing.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        desktop = std::make_unique<sitrel::test::XDesktop>();
    sitrel::test::prepareTestEnvironment();
    int status = 0;
    {
        sitrel::platform::Application app(argc, argv);
        sitrel::platform::setTestMode(true);
        sitrel::platform::setShellRecording(true);
        ::testing::InitGoogleTest(&argc, argv);
        if (!missing.empty())
            ::testing::AddGlobalTestEnvironment(new WindowManagerMissing(missing));
        status = RUN_ALL_TESTS();
    }
    return status;
}
