// The sweep of what dead saves left in a folder (platform/saves/LeftoverSweep.h)
// touches only the player's own plain files: a link or a folder by a
// leftover's name, and another user's file named like one, stay.
#include "platform/saves/FileIo.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/SaveLock.h"
#include "platform/saves/WriterIdentity.h"
#include "support/ChildProcess.h"
#include "support/PlantedCopy.h"
#include "support/SecondUser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using namespace sitrel::test;

TEST(LeftoverSweep, OnlyOurOwnPlainFilesAreTouched)
{
    const std::string folder = freshFolder("foreign");
    // A dead writer's name on a link and on a folder: neither followed nor removed.
    const std::string dead = std::string(SaveTempPrefix) + "999999999-1-Ab3xY9";
    writeBytes(folder + "/notes.txt", "mine");
    ASSERT_EQ(symlink("notes.txt", (folder + "/" + dead).c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/" + std::string(SaveTempPrefix) + "999999999-1-Dir123").c_str(), 0777), 0);
    const std::vector<std::string> before = entriesOf(folder);
    clearInterruptedSaves(folder);
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(fileBytes(folder + "/notes.txt"), "mine");
}

// ---- another user's file among the leftovers ----

namespace {

std::string g_othersName;
// Shows the file g_othersName as another user's, as a second user's file
// named so would look in a folder both may write.
int othersFile(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    if (r == 0 && g_othersName == name)
        st->st_uid = ::geteuid() + 1;
    return r;
}

}  // namespace

TEST(LeftoverSweep, AnotherUsersFileNamedLikeADeadWritersTemporaryStays)
{
    // Only the player's own leftovers are cleared: a file of another user
    // with the name of a dead writer's temporary stays through the sweep (as
    // another user's, through the system-call seam, and, where this process
    // may give a file away, as root or as a player beside a second user the
    // test command made, for real), beside the player's own, which goes.
    const std::string dead =
        std::string(SaveTempPrefix) + thisMachine() + "-" + thisProcessNamespace() + "-999999999-1-";
    const auto second = sitrel::test::secondUser();
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "another user's file" : "shown as another user's");
        if (real && !second)
            continue;  // skipped below, with the reason
        const std::string folder = freshFolder(std::string("others-temp-") + (real ? "real" : "seam"));
        const std::string others = folder + "/" + dead + "Ot4her";
        const std::string mine = folder + "/" + dead + "Mi9ne0";
        writeBytes(others, "en annan användares fil");
        writeBytes(mine, "halv");
        const SaveSystemCalls saved = saveSystemCalls();
        sitrel::test::GivenAway given;
        if (real) {
            ASSERT_TRUE(given.give(others, *second));
        } else {
            g_othersName = dead + "Ot4her";
            saveSystemCalls().fstatat = &othersFile;
        }
        clearInterruptedSaves(folder);
        saveSystemCalls() = saved;
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{dead + "Ot4her"});
        EXPECT_EQ(fileBytes(others), "en annan användares fil");
    }
    if (!second)
        GTEST_SKIP() << "the row of another user's file for real " << sitrel::test::NoSecondUser;
}

// ---- the save slots of killed saves ----

TEST(LeftoverSweep, ASaveSlotNoRunningSaveHoldsGoesAtStartUpAndAHeldOneStays)
{
    // A save killed while it held its slot leaves the slot's name in the data
    // folder. The start-up sweep removes each slot no running save holds,
    // and never one that a running save holds (a live child's).
    const MadeDataFolder made;
    const std::string folder = freshFolder("slots");
    const std::string killedFile = folder + "/killed.V5";
    const std::string runningFile = folder + "/running.V5";
    writeBytes(killedFile, "k\r\n");
    writeBytes(runningFile, "r\r\n");
    // A child whose save holds the lock of path, slot and all, until it ends.
    const auto saveHolding = [](const std::string& path) {
        return liveChild([path] {
            const int fd = ::open(path.c_str(), O_RDWR);
            static SaveLock held;
            if (fd < 0 || !(held = lockForSave(fd, 0)))
                ::_exit(1);
        });
    };
    endChild(saveHolding(killedFile));
    const std::vector<std::string> killedSlot = slotsIn(made.path);
    ASSERT_EQ(killedSlot.size(), 1u) << "the killed save left no slot";
    const pid_t running = saveHolding(runningFile);
    std::vector<std::string> runningSlot;
    for (const std::string& n : slotsIn(made.path))
        if (n != killedSlot[0])
            runningSlot.push_back(n);
    ASSERT_EQ(runningSlot.size(), 1u);
    struct stat held {};
    ASSERT_EQ(::stat((made.path + "/" + runningSlot[0]).c_str(), &held), 0);
    clearInterruptedSaves(made.path);
    EXPECT_EQ(slotsIn(made.path), runningSlot);
    struct stat after {};
    ASSERT_EQ(::stat((made.path + "/" + runningSlot[0]).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, held.st_ino) << "the running save's slot was replaced";
    endChild(running);
    clearInterruptedSaves(made.path);
    EXPECT_TRUE(slotsIn(made.path).empty());
}
