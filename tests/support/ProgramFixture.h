#pragma once
// The program started as a player starts it, with nothing left over from the
// start in the dialog script, the dialog log or the shell log. Started anew
// in every test: the offscreen entry ends it after each (beginTest and
// endTest, TestSupport.h), so a test of a whole or shuffled run begins from
// the tables, windows, settings and folders of a fresh start.

#include "platform/system/Shell.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "app/Program.h"

#include <gtest/gtest.h>

namespace sitrel::test {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        ASSERT_NE(V65x, nullptr);
        platform::clearScript();
        platform::clearDialogLog();
        platform::clearShellLog();
    }
};

}  // namespace sitrel::test
