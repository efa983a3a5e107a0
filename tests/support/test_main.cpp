// Test entry: every test process gets the offscreen platform, a fresh data
// folder and a version server on a closed port, then the application object.
#include "platform/system/Shell.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    sitrel::test::prepareTestEnvironment();
    sitrel::platform::Application app(argc, argv);
    // No real dialog, browser or outside program in a test: dialogs answer from
    // the test's script (unscripted ones by default), shell actions are recorded.
    sitrel::platform::setTestMode(true);
    sitrel::platform::setShellRecording(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
