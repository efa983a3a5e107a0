/*
 * Exercises the helpers that open addresses and documents and start programs, in two modes. With
 * recording on, an accepted request is added to a log that outlives the test; with it off, a
 * program is really started. Tests that read the log therefore clear it first, and the test that
 * turns recording off turns it on again before it ends.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/Shell.h"

using namespace sitrel::platform;

TEST(Shell, RecordsWhatWouldBeOpenedOrStarted)
{
    ASSERT_TRUE(shellRecording()) << "tests never open a browser";
    clearShellLog();
    EXPECT_TRUE(openUrl("https://sitrel.example/"));
    EXPECT_TRUE(startExternalProgram("/opt/ladda/hamta", {"--dag", "a b; rm -rf x"}));
    EXPECT_TRUE(openDocument("/tmp/hjalp.pdf"));
    ASSERT_EQ(shellLog().size(), 3u);
    EXPECT_EQ(shellLog()[0].kind, ShellAction::Kind::OpenUrl);
    EXPECT_EQ(shellLog()[0].target, "https://sitrel.example/");
    EXPECT_EQ(shellLog()[1].kind, ShellAction::Kind::StartProgram);
    EXPECT_EQ(shellLog()[1].target, "/opt/ladda/hamta");
    EXPECT_EQ(shellLog()[1].arguments, QStringList({"--dag", "a b; rm -rf x"}));
    EXPECT_EQ(shellLog()[2].kind, ShellAction::Kind::OpenDocument);
}

TEST(Shell, RefusesRelativeProgramsAndOtherSchemes)
{
    clearShellLog();
    EXPECT_FALSE(startExternalProgram("hamta.exe"));
    EXPECT_FALSE(startExternalProgram("./hamta"));
    EXPECT_FALSE(startExternalProgram(""));
    EXPECT_FALSE(openUrl("file:///etc/passwd"));
    EXPECT_FALSE(openUrl("javascript:alert(1)"));
    // The right scheme is not enough: an address without a host is refused too.
    EXPECT_FALSE(openUrl("https://"));
    EXPECT_TRUE(shellLog().empty());
}

TEST(Shell, StartsTheProgramWithItsArgumentsNeverThroughAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setShellRecording(false);
    // A shell would split this at the blanks and the semicolon and run the substitution; passed on
    // as one argument, it is just a file name.
    const QString odd = dir.filePath("a $(touch injected) b;c");
    const bool started = startExternalProgram("/usr/bin/touch", {odd});
    setShellRecording(true);
    ASSERT_TRUE(started);
    // touch may still be running when the call returns, so wait for its file, at most 100 × 20 ms
    // = 2 s.
    for (int i = 0; i < 100 && !QFile::exists(odd); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(odd)) << "the argument reached the program as one name";
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    EXPECT_FALSE(QFile::exists("/usr/bin/injected"));
    setShellRecording(false);
    EXPECT_FALSE(startExternalProgram(dir.filePath("missing-program")));
    setShellRecording(true);
}
