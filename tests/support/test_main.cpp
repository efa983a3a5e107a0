// Test entry: every test process gets the offscreen platform, a fresh data
// folder and a version server on a closed port, then the application object;
// every test a folder of its own and the program started anew.
#include "platform/system/Shell.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every test of the process begins where a test alone in its process begins,
// whatever the tests before it left, so that the whole program and any
// order of its tests pass as each test alone does.
class EachTestAfresh : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { sitrel::test::beginTest(); }
    void OnTestEnd(const ::testing::TestInfo&) override { sitrel::test::endTest(); }
};

}  // namespace

int main(int argc, char** argv)
{
    sitrel::test::prepareTestEnvironment();
    sitrel::platform::Application app(argc, argv);
    // No real dialog, browser or outside program in a test: dialogs answer from
    // the test's script (unscripted ones by default), shell actions are recorded.
    sitrel::platform::setTestMode(true);
    sitrel::platform::setShellRecording(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAfresh);
    return RUN_ALL_TESTS();
}
