// Entry of the Wayland tests: each test process starts a Wayland compositor
// of its own (weston, headless) before the application, so the program's
// windows run natively on Qt's wayland platform there; otherwise as every
// test process (test_main.cpp). Where no compositor starts here (weston or
// Qt's Wayland platform missing), every test is skipped with the reason.
#include "platform/system/Shell.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"
#include "Compositor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {
class CompositorMissing : public ::testing::Environment {
public:
    explicit CompositorMissing(std::string reason) : m_reason(std::move(reason)) {}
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
    std::unique_ptr<sitrel::test::Compositor> compositor;
    std::string missing;
    if (!listing) {
        compositor = std::make_unique<sitrel::test::Compositor>();
        missing = compositor->failure();
    }
    if (listing || !missing.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    sitrel::test::prepareTestEnvironment();
    int status = 0;
    {
        sitrel::platform::Application app(argc, argv);
        sitrel::platform::setTestMode(true);
        sitrel::platform::setShellRecording(true);
        ::testing::InitGoogleTest(&argc, argv);
        if (!missing.empty())
            ::testing::AddGlobalTestEnvironment(new CompositorMissing(missing));
        status = RUN_ALL_TESTS();
    }
    return status;
}
