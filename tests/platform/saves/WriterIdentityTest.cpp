// Who wrote a save's leftover and whether that writer may still run
// (platform/saves/WriterIdentity.h): what a dead writer of this machine and
// namespace left goes at once, what a running one uses stays, and what one
// this process cannot look up (another machine, another or an unknown
// process namespace) left stays a day; start times read alike from any time
// namespace.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/SafeWrite.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/SaveHooks.h"
#include "platform/saves/WriterIdentity.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using namespace sitrel::test;

TEST(WriterIdentity, AKilledSavesTemporaryNamesItsWriterAndTheNextSaveRemovesItAtOnce)
{
    const std::string folder = freshFolder("killed");
    const std::string path = folder + "/system.V5";
    const std::string old = "V5 v9 ur\r\nold rows\r\n";
    writeBytes(path, old);

    const pid_t killed = killDuringSave(path, std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); });
    std::vector<std::string> left = tempsOf(folder);
    ASSERT_EQ(left.size(), 1u);
    const std::string deadName = left[0];
    const std::string mine = std::string(SaveTempPrefix) + thisMachine() + "-" + thisProcessNamespace() + "-";
    EXPECT_TRUE(startsWith(deadName, mine + std::to_string(killed) + "-")) << deadName;
    EXPECT_EQ(fileBytes(path), old);

    // A save running in another process, and one with this process's id but
    // another start time (the id reused by a later process).
    const pid_t running = liveChild([&] {
        std::string name = saveTempPattern(folder);
        ::close(::mkstemp(name.data()));
    });
    const std::string reused = mine + std::to_string(::getpid()) + "-1-Ab3xY9";
    writeBytes(folder + "/" + reused, "x");
    left = tempsOf(folder);
    ASSERT_EQ(left.size(), 3u);

    // The next save in the folder, of another file, at once (no hour's wait).
    writeTextLines(folder + "/other.V5", {"V5 v9 ur"});
    const std::vector<std::string> after = tempsOf(folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(startsWith(after[0], mine + std::to_string(running) + "-")) << after[0];

    // Once that writer is gone, its file goes too; the start-up sweep is the
    // same call.
    endChild(running);
    clearInterruptedSaves(folder);
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"other.V5", "system.V5"}));
    EXPECT_EQ(fileBytes(path), old);
}

TEST(WriterIdentity, OwnTemporaryFilesThatNameNoMachineAreRemovedADayOldAtTheNextSave)
{
    const std::string folder = freshFolder("leftovers");
    const std::string stale = ".sitrel-save-Ab3xY9";
    const std::string fresh = ".sitrel-save-Qw7rT2";
    // Without a machine in the name the writer may run on another computer
    // sharing the folder: two hours is no age for that.
    const std::string hoursOld = ".sitrel-save-Hr2old";
    // Names not of our own making stay, however old.
    const std::vector<std::string> others = {".sitrel-save-toolong", "sitrel-save-Ab3xY9", ".sitrel-save-ab_cd!",
                                             "notes.txt"};
    for (const std::string& n : others)
        writeBytes(folder + "/" + n, "x");
    writeBytes(folder + "/" + stale, "half a save");
    writeBytes(folder + "/" + fresh, "a save still running");
    writeBytes(folder + "/" + hoursOld, "a save on another computer");
    const time_t dayAgo = time(nullptr) - ForeignLeftoverSeconds - 60;
    const timeval aDayAgo[2] = {{dayAgo, 0}, {dayAgo, 0}};
    const timeval twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    for (const std::string& n : others)
        utimes((folder + "/" + n).c_str(), aDayAgo);
    utimes((folder + "/" + stale).c_str(), aDayAgo);
    utimes((folder + "/" + hoursOld).c_str(), twoHoursAgo);
    // A link by our name is not followed nor removed.
    ASSERT_EQ(symlink("notes.txt", (folder + "/.sitrel-save-Lnk123").c_str()), 0);

    writeTextLines(folder + "/system.V5", {"V5 v9 ur"});

    const std::vector<std::string> names = entriesOf(folder);
    std::vector<std::string> expected = others;
    expected.push_back(fresh);
    expected.push_back(hoursOld);
    expected.push_back(".sitrel-save-Lnk123");
    expected.push_back("system.V5");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(WriterIdentity, LeftoversOfAnotherMachineStayUntilTheyAreADayOld)
{
    // A second computer saves in a shared folder; its writer's process is
    // not one this machine can see (the child is dead here).
    static const auto asOtherMachine = [] { saveHooks().machine = &otherMachine; };
    const std::string folder = freshFolder("other-machine");
    const std::string path = folder + "/system.V5";
    writeBytes(path, "old\r\n");
    killDuringSave(
        path, std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); }, asOtherMachine);
    const std::vector<std::string> temps = tempsOf(folder);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(startsWith(temps[0], std::string(SaveTempPrefix) + otherMachine() + "-")) << temps[0];
    writeTextLines(folder + "/other.V5", {"x"});
    EXPECT_EQ(tempsOf(folder), temps);
    makeOld(folder + "/" + temps[0]);
    clearInterruptedSaves(folder);
    EXPECT_TRUE(tempsOf(folder).empty());

    // Its in-place save: the half-written file is not undone while the copy
    // is young (the writer may still be writing), and is once it is old.
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("other-machine-inplace", old);
    killInPlaceSave(h, old, lines('n', 12000), asOtherMachine);
    const std::string half = fileBytes(h.first);
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    EXPECT_EQ(fileBytes(h.first), half);
    ASSERT_EQ(copiesOf(h.folder).size(), 1u);
    makeOld(h.folder + "/" + copiesOf(h.folder)[0]);
    readTextLines(h.second, {1u << 22});
    EXPECT_EQ(fileBytes(h.first), old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
}

TEST(WriterIdentity, AWriterThisMachineCountsAsAliveKeepsItsLeftovers)
{
    // The liveness check is the one seam: while it says the writer runs,
    // nothing of the dead child's is touched.
    const std::string old = lines('o', 4000);
    const HardLinked h = hardLinked("alive-seam", old);
    killInPlaceSave(h, old, lines('n', 12000));
    const std::string half = fileBytes(h.first);
    const SaveHooks saved = saveHooks();
    saveHooks().writerRuns = [](long, unsigned long long) { return true; };
    readTextLines(h.second, {1u << 22});
    clearInterruptedSaves(h.folder);
    installSaveHooks(saved);
    EXPECT_EQ(fileBytes(h.first), half);
    readTextLines(h.second, {1u << 22});
    EXPECT_EQ(fileBytes(h.first), old);
}

// ---- a second instance in its own process namespace ----

namespace {

// One side's save is half-way (its temporary in the folder), in a process
// startInside starts or outside it, while the other side saves in the same
// folder: neither may take the other's temporary for a dead writer's. False
// where the machine does not allow such a process.
template <class StartInside>
bool savesOnBothSidesEndWhole(const std::string& name, StartInside startInside)
{
    const std::string text = lines('n', 4000);
    for (const bool pausedInside : {true, false}) {
        SCOPED_TRACE(pausedInside ? "paused inside" : "paused outside");
        const std::string folder = freshFolder(name + (pausedInside ? "-inside" : "-outside"));
        PausedSave paused;
        const bool started = pausedInside
                                 ? paused.start(folder + "/paused.V5", text, startInside)
                                 : paused.start(folder + "/paused.V5", text, [](auto w) { return startHere(w); });
        if (!started) {
            const int status = paused.finish();
            if (status == NoNamespace)
                return false;
            ADD_FAILURE() << "the save ended before its write, status " << status;
            return true;
        }
        const auto other = [&folder] {
            try {
                writeTextLines(folder + "/other.V5", {"annan"});
            } catch (...) {
                return 1;
            }
            return 0;
        };
        const int otherStatus = pausedInside ? exitOf(startHere(other)) : exitOf(startInside(other));
        if (otherStatus == NoNamespace) {
            paused.finish();
            return false;
        }
        EXPECT_EQ(otherStatus, 0);
        EXPECT_EQ(paused.finish(), 0) << "the paused save lost its temporary";
        EXPECT_TRUE(fileBytes(folder + "/paused.V5") == text) << "the paused save's file is not its text";
        EXPECT_EQ(fileBytes(folder + "/other.V5"), "annan\r\n");
        EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"other.V5", "paused.V5"}));
    }
    return true;
}

}  // namespace

TEST(WriterIdentity, SavesInTwoPidNamespacesAtOnceInOneFolderAllEndWhole)
{
    if (!savesOnBothSidesEndWhole("ns", [](auto w) { return startInOwnPidNamespace(w); }))
        GTEST_SKIP() << NoPidNamespace;
}

TEST(WriterIdentity, LeftoversOfAWriterInAnotherOrAnUnknownPidNamespaceStayADay)
{
    // Its process ids are not ours to look up: like another machine's, its
    // temporary waits a day. So does one of a process that could not tell
    // its namespace.
    for (const char* space : {"4-1", "0-0"}) {
        SCOPED_TRACE(space);
        g_space = space;
        const std::string folder = freshFolder(std::string("ns-seam-") + space);
        writeBytes(folder + "/system.V5", "old\r\n");
        killDuringSave(
            folder + "/system.V5", std::string(200000, 'n'), [&] { return !tempsOf(folder).empty(); },
            [] { saveHooks().processNamespace = &spaceForTest; });
        const std::vector<std::string> temps = tempsOf(folder);
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_TRUE(startsWith(temps[0], std::string(SaveTempPrefix) + thisMachine() + "-" + space + "-")) << temps[0];
        writeTextLines(folder + "/other.V5", {"x"});
        EXPECT_EQ(tempsOf(folder), temps);
        makeOld(folder + "/" + temps[0]);
        clearInterruptedSaves(folder);
        EXPECT_TRUE(tempsOf(folder).empty());
        EXPECT_EQ(fileBytes(folder + "/system.V5"), "old\r\n");
    }
}

// ---- a writer in a time namespace of its own ----

TEST(WriterIdentity, SavesBesideACopyInATimeNamespaceOfItsOwnAllEndWhole)
{
    // It reads every start time shifted, but names its writers as this side
    // reads them: neither side takes the other's running save for a dead one.
    if (!savesOnBothSidesEndWhole("timens", [](auto w) { return startInOwnTimeNamespace(w); }))
        GTEST_SKIP() << NoTimeNamespace;
}

TEST(WriterIdentity, WhatADeadWriterInATimeNamespaceLeftGoesAtOnce)
{
    const std::string folder = freshFolder("timens-dead");
    writeBytes(folder + "/system.V5", "gammal\r\n");
    const int status = exitOf(startInOwnTimeNamespace([&folder] {
        saveSystemCalls().write = &writeHalfAndExit;
        try {
            writeTextFile(folder + "/system.V5", std::string(200000, 'n'));
        } catch (...) {
        }
        return 3;
    }));
    if (status == NoNamespace)
        GTEST_SKIP() << NoTimeNamespace;
    ASSERT_EQ(status, 9);
    ASSERT_EQ(tempsOf(folder).size(), 1u);
    writeTextLines(folder + "/other.V5", {"x"});
    EXPECT_TRUE(tempsOf(folder).empty());
    EXPECT_EQ(fileBytes(folder + "/system.V5"), "gammal\r\n");
}

// ---- the namespace rules where this process cannot tell its own ----

TEST(WriterIdentity, WhereThisProcessCannotTellItsNamespaceNoWriterIsTakenForItsOwn)
{
    // Dead writers of this machine: one of the unknown namespace, one of the
    // previous form (which named none). Where this process knows its
    // namespace the previous form is its own; where it does not, neither is
    // looked up, and both wait a day.
    const std::string machine = thisMachine();
    const std::string unknown = std::string(SaveTempPrefix) + machine + "-0-0-999999999-1-Ab3xY9";
    const std::string previous = std::string(SaveTempPrefix) + machine + "-999999999-1-Cd4xY9";
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "its namespace known" : "its namespace unknown");
        const std::string folder = freshFolder(std::string("own-ns-") + (known ? "known" : "unknown"));
        writeBytes(folder + "/" + unknown, "x");
        writeBytes(folder + "/" + previous, "x");
        const SaveHooks saved = saveHooks();
        g_space = "0-0";
        if (!known)
            saveHooks().processNamespace = &spaceForTest;
        clearInterruptedSaves(folder);
        installSaveHooks(saved);
        EXPECT_EQ(tempsOf(folder),
                  known ? std::vector<std::string>{unknown} : (std::vector<std::string>{unknown, previous}));
    }
}

TEST(WriterIdentity, AProcessInANewPidNamespaceWithoutItsOwnProcNamesItsTemporariesWithTheUnknownNamespace)
{
    // Its /proc shows the outer namespace's processes under their own ids: its
    // ids are not those of /proc, so its namespace is not told.
    const std::string report = inChild([]() -> std::string {
        int p[2];
        if (::pipe(p) != 0 || !enterNamespaces(CLONE_NEWPID))
            return "skip";
        const pid_t inner = ::fork();
        if (inner == 0) {
            const std::string pattern = saveTempPattern("/m");
            (void)::write(p[1], pattern.data(), pattern.size());
            ::_exit(0);
        }
        ::close(p[1]);
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(p[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        ::waitpid(inner, nullptr, 0);
        return out;
    });
    if (report == "skip")
        GTEST_SKIP() << NoPidNamespace;
    EXPECT_TRUE(startsWith(report, "/m/" + std::string(SaveTempPrefix) + thisMachine() + "-0-0-1-")) << report;
}

namespace {

// /proc as a process of a new PID namespace sees the outer one's: its own
// id there names another process than /proc/self does.
int outerProc(int dirFd, const char* name, struct stat* st, int flags)
{
    const int r = ::fstatat(dirFd, name, st, flags);
    if (r == 0 && std::string(name) == "/proc/self")
        st->st_ino += 1;
    return r;
}

}  // namespace

TEST(WriterIdentity, AProcessWhoseProcIsNotItsOwnNamesItsTemporariesWithTheUnknownNamespace)
{
    // The same rule as above, needing no namespace: /proc shown through the
    // system-call seam as another namespace's (a new process, which looks
    // again).
    const std::string report = inChild([]() -> std::string {
        saveSystemCalls().fstatat = &outerProc;
        return saveTempPattern("/m");
    });
    EXPECT_TRUE(startsWith(report, "/m/" + std::string(SaveTempPrefix) + thisMachine() + "-0-0-")) << report;
    EXPECT_NE(thisProcessNamespace(), "0-0");
}

// ---- the previous version's copies and temporaries ----

TEST(WriterIdentity, ACopyAndATemporaryOfThePreviousFormLeftByADeadWriterOfThisMachineGoAtOnce)
{
    // The previous version named no namespace; its writer of this machine
    // (this boot) whose process is gone is this namespace's dead writer, as
    // that version took it: the half-written file gets its old bytes at
    // once, and the temporary goes.
    const std::string old = lines('o', 15000);
    const std::string newText = lines('n', 15000);
    const struct {
        const char* what;
        void (*next)(const HardLinked& h);
        bool sweeps;  // also clears the folder's temporaries
    } cases[] = {
        {"an open of the file", [](const HardLinked& h) { readTextLines(h.second, {1u << 22}); }, false},
        {"a save of another file in the folder", [](const HardLinked& h) { writeTextLines(h.folder + "/F.V5", {"f"}); },
         true},
        {"the start-up sweep", [](const HardLinked& h) { clearInterruptedSaves(h.folder); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = hardLinked(std::string("previous-form-") + std::to_string(&c - cases), old);
        killInPlaceSave(h, old, newText);
        // The killed writer's copy as the previous version wrote it.
        const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
        const std::string bytes = fileBytes(copy);
        const std::size_t end = bytes.find('\n');
        std::vector<std::string> fields;
        std::istringstream head(bytes.substr(0, end));
        for (std::string f; head >> f;)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 16u);
        // "SITREL-RESTORE 3 <machine> <namespace device> <inode> <pid> <start> ..." without the namespace.
        const std::string machine = fields[2], pid = fields[5], start = fields[6];
        std::string header = "SITREL-RESTORE 2 " + machine;
        for (std::size_t i = 5; i < fields.size(); ++i)
            header += " " + fields[i];
        writeBytes(copy, header + bytes.substr(end));
        const std::string temp =
            h.folder + "/" + std::string(SaveTempPrefix) + machine + "-" + pid + "-" + start + "-Ef5xY9";
        writeBytes(temp, "halv");
        Notices notices;
        c.next(h);
        EXPECT_TRUE(fileBytes(h.second) == old);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_EQ(::access(temp.c_str(), F_OK) == 0, !c.sweeps);
        EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweeps ? h.first : h.second)});
    }
}

// ---- a writer's start time, outside every time namespace, to the tick ----

namespace {

std::string g_offsets;
std::string offsetsForTest() { return g_offsets; }

}  // namespace

TEST(WriterIdentity, AWritersStartTimeIsReadOutsideEveryTimeNamespaceToTheTick)
{
    // A process in a time namespace reads every start time shifted by its
    // boot-time offset, seconds and nanoseconds: the offset is taken off
    // whole, to the tick (stood in through the hooks, as the offsets the
    // kernel gives such a process).
    const long hz = ::sysconf(_SC_CLK_TCK);
    ASSERT_GT(hz, 0);
    const auto plain = processStartTime(::getpid());
    ASSERT_TRUE(plain.has_value());
    const struct {
        const char* offsets;
        long long ticks;  // the shift taken off
    } cases[] = {
        {"monotonic 0 0\nboottime 0 0\n", 0},      {"monotonic -7 0\nboottime -1 500000000\n", -hz / 2},
        {"boottime -2 500000000\n", -hz - hz / 2}, {"boottime -3 0\n", -3 * hz},
        {"boottime -1 990000000\n", -hz / 100},    {"monotonic 5 250000000\n", 0},
    };
    const SaveHooks saved = saveHooks();
    saveHooks().timeOffsets = &offsetsForTest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsets);
        g_offsets = c.offsets;
        EXPECT_EQ(processStartTime(::getpid()), *plain - static_cast<unsigned long long>(c.ticks));
    }
    installSaveHooks(saved);

    // Two readings of one start time in two time namespaces may round one
    // tick apart: such a writer still runs; two ticks off, it is another.
    const std::string machine = thisMachine();
    const std::string space = thisProcessNamespace();
    const time_t now = ::time(nullptr);
    for (const long long off : {0ll, 1ll, -1ll, 2ll, -2ll}) {
        SCOPED_TRACE(off);
        const Writer w{machine, space, ::getpid(), *plain + static_cast<unsigned long long>(off)};
        EXPECT_EQ(writerState(w, now), off >= -1 && off <= 1 ? Liveness::Running : Liveness::Gone);
    }
}
