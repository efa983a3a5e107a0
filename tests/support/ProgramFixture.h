#pragma once
// The program started as a player starts it, with nothing left over from the
// start in the dialog script, the dialog log or the shell log, and with the
// start's version check ended: its thread reads the environment inside
// libcurl, which a test's setenv must not change under it.

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "core/Versionskoll.h"
#include "core/Windows.h"
#include "app/Program.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sitrel::test {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        ASSERT_NE(V65x, nullptr);
        ASSERT_TRUE(runEventsUntil([] { return !versionCheckRunning(); }));
        platform::clearScript();
        platform::clearDialogLog();
        platform::clearShellLog();
    }
};

}  // namespace sitrel::test
