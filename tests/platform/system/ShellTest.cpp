/*
 * Exercises opening addresses, documents and programs, mostly in recording mode, where a request
 * is logged instead of carried out. The log and the mode outlive a test, so the tests that read
 * the log clear it first, and the last one, which really starts programs, switches recording back
 * on when done.
 */
#include "platform/system/Shell.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sitrel::platform;

TEST(Shell, RecordsWhatWouldBeOpenedOrStarted)
{
    ASSERT_TRUE(shellRecording()) << "tests never open a browser";
    clearShellLog();
    EXPECT_TRUE(openUrl(QStringLiteral("https://sitrel.example/")));
    EXPECT_TRUE(startExternalProgram(QStringLiteral("/opt/ladda/hamta"),
                                     {QStringLiteral("--dag"), QStringLiteral("a b; rm -rf x")}));
    EXPECT_TRUE(openDocument(QStringLiteral("/tmp/hjalp.pdf")));
    // Asserted, not expected: the lines below index three entries.
    ASSERT_EQ(shellLog().size(), 3u);
    EXPECT_EQ(shellLog()[0].kind, ShellAction::Kind::OpenUrl);
    EXPECT_EQ(shellLog()[0].target, QStringLiteral("https://sitrel.example/"));
    EXPECT_EQ(shellLog()[1].kind, ShellAction::Kind::StartProgram);
    EXPECT_EQ(shellLog()[1].target, QStringLiteral("/opt/ladda/hamta"));
    EXPECT_EQ(shellLog()[1].arguments, QStringList({QStringLiteral("--dag"), QStringLiteral("a b; rm -rf x")}));
    EXPECT_EQ(shellLog()[2].kind, ShellAction::Kind::OpenDocument);
}

TEST(Shell, RefusesRelativeProgramsAndOtherSchemes)
{
    clearShellLog();
    EXPECT_FALSE(startExternalProgram(QStringLiteral("hamta.exe")));
    EXPECT_FALSE(startExternalProgram(QStringLiteral("./hamta")));
    EXPECT_FALSE(startExternalProgram(QStringLiteral("")));
    EXPECT_FALSE(openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openUrl(QStringLiteral("javascript:alert(1)")));
    // A scheme alone names no host to open.
    EXPECT_FALSE(openUrl(QStringLiteral("https://")));
    EXPECT_TRUE(shellLog().empty());
}

TEST(Shell, StartsTheProgramWithItsArgumentsNeverThroughAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setShellRecording(false);
    // A shell would split this at the blanks and the semicolon and run the touch in $(...); passed
    // as one argument, it is just a file name.
    const QString odd = dir.filePath(QStringLiteral("a $(touch injected) b;c"));
    const bool started = startExternalProgram(QStringLiteral("/usr/bin/touch"), {odd});
    // Restored before the assertion, which on failure would leave the test with recording still
    // off.
    setShellRecording(true);
    ASSERT_TRUE(started);
    // The program runs on its own: the test waits for what it makes.
    EXPECT_TRUE(sitrel::test::runEventsUntil([&] { return QFile::exists(odd); }))
        << "the argument reached the program as one name";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/bin/injected")));
    setShellRecording(false);
    // The path is absolute, so the start fails because the program is missing, not for being
    // relative.
    EXPECT_FALSE(startExternalProgram(dir.filePath(QStringLiteral("missing-program"))));
    setShellRecording(true);
}
