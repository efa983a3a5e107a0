#include "platform/saves/BoundedRead.h"
#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/SafeWrite.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/SecondUser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace sitrel::platform;

namespace {

void setOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(DataFolder, PathFollowsLocalAppDataThenXdgThenHome)
{
    using Env = std::optional<std::string>;
    struct Case {
        Env local, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/local", "/data/xdg", "/home/p", "/data/local/Sitrel/V5/"},
        {"/data/local/", std::nullopt, "/home/p", "/data/local/Sitrel/V5/"},
        {std::nullopt, "/data/xdg", "/home/p", "/data/xdg/Sitrel/V5/"},
        {std::nullopt, "/data/xdg/", "/home/p", "/data/xdg/Sitrel/V5/"},
        {"", "/data/xdg", "/home/p", "/data/xdg/Sitrel/V5/"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/Sitrel/V5/"},
        {std::nullopt, "", "/home/p/", "/home/p/.local/share/Sitrel/V5/"},
        {"/", std::nullopt, std::nullopt, "/Sitrel/V5/"},
    };
    for (const Case& c : cases) {
        setOrUnset("LOCALAPPDATA", c.local);
        setOrUnset("XDG_DATA_HOME", c.xdg);
        setOrUnset("HOME", c.home);
        EXPECT_EQ(dataFolderPath(), c.expected) << c.local.value_or("-") << " | " << c.xdg.value_or("-");
    }
}

TEST(DataFolder, EnsureFolderCreatesEveryMissingParentAndMayRepeat)
{
    const std::string root = sitrel::test::testTempDir();
    setenv("LOCALAPPDATA", (root + "/a/b").c_str(), 1);
    const std::string folder = dataFolderPath();
    ASSERT_EQ(folder, root + "/a/b/Sitrel/V5/");
    ensureFolder(folder);
    EXPECT_TRUE(isFolder(root + "/a/b/Sitrel/V5"));
    EXPECT_NO_THROW(ensureFolder(folder));
    EXPECT_NO_THROW(ensureFolder(root + "/a/b/Sitrel/V5"));
}

TEST(DataFolder, TheFoldersTheProgramMakesAreThePlayersAloneWhateverTheUmask)
{
    // The data folder and each missing level above it are made 0700 under
    // any umask (000 would leave them open to every user); a level that was
    // there keeps its mode.
    // 0277 and 0777 take the owner's own bits: the mode is set again on
    // every level made, or the next level could not be made in it.
    for (const mode_t mask : {0000, 0002, 0022, 0077, 0277, 0777}) {
        SCOPED_TRACE(mask);
        const std::string root = sitrel::test::freshFolder("own-folders-" + std::to_string(mask));
        ASSERT_EQ(chmod(root.c_str(), 0755), 0);
        const mode_t was = umask(mask);
        ensureFolder(root + "/local/share/Sitrel/V5/");
        umask(was);
        for (const char* level : {"/local", "/local/share", "/local/share/Sitrel", "/local/share/Sitrel/V5"}) {
            SCOPED_TRACE(level);
            struct stat st {};
            ASSERT_EQ(stat((root + level).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
        struct stat st {};
        ASSERT_EQ(stat(root.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
    }
}

namespace {

// Whether the data folder held a note or a save slot while a save wrote.
std::string g_dataFolder;
bool g_dataFolderUsed = false;
ssize_t writeLookingAtTheDataFolder(int fd, const void* data, std::size_t size)
{
    g_dataFolderUsed = g_dataFolderUsed || !sitrel::test::entriesIn(g_dataFolder).empty() ||
                       !sitrel::test::slotsIn(g_dataFolder).empty();
    return ::write(fd, data, size);
}

}  // namespace

namespace {

// The group a test stands in as the player's own with no other member (where
// g_groupAlone holds): the one of the id g_aloneGroup, which the test shows
// as a folder's group through the seam where it differs from the folder's
// own; every other group holds another user.
bool g_groupAlone = true;
gid_t g_aloneGroup = 0;
bool groupAlone(gid_t group) { return g_groupAlone && group == g_aloneGroup; }
// A group id that is neither the player's user id nor another user's.
constexpr gid_t ShownGroup = 4321;

using sitrel::test::realPathOf;

// What the saves make of the data folder in a run of its own: "used", or
// the notice the player is told (once, however often it is asked).
std::string dataFolderInChild()
{
    return sitrel::test::inChild([]() -> std::string {
        sitrel::test::Notices notices;
        const bool first = savesDataFolder().opened.get() >= 0;
        const bool second = savesDataFolder().opened.get() >= 0;
        if (first != second)
            return "asked twice, answered twice";
        std::string out = first ? "used" : "";
        for (const std::string& t : notices.texts())
            out += t;
        return out;
    });
}

const std::string NotUsed =
    "så programmet lägger inga anteckningar om återställningskopior och inga spärrar för sparande där.";

// What the player is told of a data folder of root's.
std::string rootsNotice(const std::string& data)
{
    return "Programmets datamapp " + data +
           " tillhör root (superanvändaren), troligen för att programmet någon gång har startats med sudo, och du kan "
           "inte skriva där, " +
           NotUsed +
           " Gör dig till mappens ägare med administratörsrätt (till exempel med sudo chown), eller ta bort den med "
           "administratörsrätt så att programmet gör en ny, så används den som vanligt igen.";
}

}  // namespace

TEST(DataFolder, AFolderIsUsedOnlyWhereNoOneButThePlayerMayWriteIt)
{
    // Group write counts, but for the player's own group with no other
    // member (stood in through the hook); the others' bit counts whatever
    // the group; so does another owner (stood in through the seam, and for
    // real where this process may give the folder away).
    const uid_t me = ::geteuid();
    const uid_t other = me == 12345 ? 12346 : 12345;
    const sitrel::test::MadeDataFolder made;
    const std::string othersWrite = "Andra användare får skriva i programmets datamapp " + made.path + ", " + NotUsed +
                                    " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.";
    const std::string otherOwner = "Programmets datamapp " + made.path + " tillhör en annan användare, " + NotUsed +
                                   " Gör dig till mappens ägare, eller ta bort den så att programmet gör en ny, så "
                                   "används den som vanligt igen.";
    // Root's is the player's own only where the player is root.
    const std::string roots = me == 0 ? "used" : rootsNotice(made.path);
    const struct {
        mode_t mode;
        bool groupAlone;
        uid_t owner;
        std::string expected;
    } cases[] = {
        {0700, false, me, "used"},      {0750, false, me, "used"},       {0755, false, me, "used"},
        {0711, false, me, "used"},      {0770, true, me, "used"},        {02775, true, me, "used"},
        {0770, false, me, othersWrite}, {02775, false, me, othersWrite}, {0720, false, me, othersWrite},
        {0702, true, me, othersWrite},  {0707, true, me, othersWrite},   {0777, true, me, othersWrite},
        {01777, true, me, othersWrite}, {0700, true, 0, roots},          {0700, true, other, otherOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.groupAlone ? " own group" : " shared group") + " owner " +
                     std::to_string(c.owner));
        ASSERT_EQ(chmod(made.path.c_str(), c.mode), 0);
        const SaveSystemCalls saved = saveSystemCalls();
        sitrel::test::g_owners = {{realPathOf(made.path), c.owner}};
        // Its group's id is not its owner's: the group rule asks the group.
        sitrel::test::g_groups = {{realPathOf(made.path), ShownGroup}};
        saveSystemCalls().fstatat = &sitrel::test::shownOwners;
        g_groupAlone = c.groupAlone;
        g_aloneGroup = ShownGroup;
        groupAloneForTests = &groupAlone;
        EXPECT_EQ(dataFolderInChild(), c.expected);
        groupAloneForTests = nullptr;
        sitrel::test::g_groups.clear();
        saveSystemCalls() = saved;
    }
    // Another user's for real, where this process may give it away: as
    // root (made under sudo with HOME kept, root's own is the player's
    // there), or as a player beside a second user the test command made.
    const auto second = sitrel::test::secondUser();
    if (second) {
        ASSERT_EQ(chmod(made.path.c_str(), 0700), 0);
        sitrel::test::GivenAway given;
        ASSERT_TRUE(given.give(made.path, *second));
        EXPECT_EQ(dataFolderInChild(), otherOwner);
    }
    chmod(made.path.c_str(), 0700);
    if (!second)
        GTEST_SKIP() << "the data folder of another user for real " << sitrel::test::NoSecondUser;
}

TEST(DataFolder, EveryFolderAboveTheDataFolderUpToTheHomeIsLookedAt)
{
    // Parents left open by an older version under a umask of 000: another
    // user could move the data folder away with its notes. A sticky folder
    // keeps others from moving what is not theirs, and what lies above the
    // home is the machine's.
    const uid_t me = ::geteuid();
    const uid_t other = me == 12345 ? 12346 : 12345;
    const std::string above = sitrel::test::freshFolder("above-home");
    ASSERT_EQ(chmod(above.c_str(), 0777), 0);  // above the home: not looked at
    const std::string home = above + "/player";
    const std::string data = home + "/.local/share/Sitrel/V5";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string savedLocal = std::getenv("LOCALAPPDATA");
    unsetenv("LOCALAPPDATA");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
    ensureFolder(dataFolderPath());
    ASSERT_EQ(absoluteDataFolder(), data);
    const std::string realHome = realPathOf(home);
    const auto aboveOpen = [&](const std::string& folder) {
        return "Andra användare får skriva i mappen " + realHome + folder + " ovanför programmets datamapp " + data +
               " och kan flytta bort datamappen, " + NotUsed + " Ta bort de andras skrivrätt till " + realHome +
               folder + ", så används datamappen som vanligt igen.";
    };
    const struct {
        const char* what;
        std::vector<std::pair<std::string, mode_t>> modes;
        std::string ownedByOther;  // a folder shown as another user's
        std::string expected;
    } cases[] = {
        {"every folder the player's alone", {}, "", "used"},
        {"parents left 0777, the data folder 0700",
         {{"/.local", 0777}, {"/.local/share", 0777}, {"/.local/share/Sitrel", 0777}},
         "",
         aboveOpen("/.local/share/Sitrel")},
        {"the home open to its group of others", {{"", 02775}}, "", aboveOpen("")},
        {"a sticky folder anyone may write on the way", {{"/.local", 01777}}, "", "used"},
        {"a folder above that another user owns",
         {},
         "/.local",
         "Mappen " + realHome + "/.local ovanför programmets datamapp " + data +
             " tillhör en annan användare, som kan flytta bort datamappen, " + NotUsed +
             " Gör dig till mappens ägare, eller låt datamappen ligga i mappar som är dina, så används den som vanligt "
             "igen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* level : {"", "/.local", "/.local/share", "/.local/share/Sitrel", "/.local/share/Sitrel/V5"})
            ASSERT_EQ(chmod((home + level).c_str(), 0700), 0);
        for (const auto& [level, mode] : c.modes)
            ASSERT_EQ(chmod((home + level).c_str(), mode), 0);
        const SaveSystemCalls saved = saveSystemCalls();
        sitrel::test::g_owners.clear();
        if (!c.ownedByOther.empty())
            sitrel::test::g_owners[realHome + c.ownedByOther] = other;
        saveSystemCalls().fstatat = &sitrel::test::shownOwners;
        g_groupAlone = false;
        groupAloneForTests = &groupAlone;
        EXPECT_EQ(dataFolderInChild(), c.expected);
        groupAloneForTests = nullptr;
        saveSystemCalls() = saved;
    }
    setenv("HOME", savedHome.c_str(), 1);
    setenv("LOCALAPPDATA", savedLocal.c_str(), 1);
    std::system(("chmod -R u+rwx '" + above + "'").c_str());
}

TEST(DataFolder, ADataFolderNotThePlayersAloneIsToldOnceWithItsReasonAndKeepsNoNotesNorSlots)
{
    // Made 0777 or 2775 (group of others) by an earlier version, under an
    // open parent, or another user's: another user could remove the
    // player's notes and slots there, take a note's name first or move the
    // folder away. The player is told once in a run, with the reason that
    // is true. A save in place of a file with a name in another folder is
    // refused before a byte changes (its copy cannot be noted); other saves
    // go on, with no note and no slot in the data folder while they write.
    using sitrel::test::lines;
    const uid_t other = ::geteuid() == 12345 ? 12346 : 12345;
    const sitrel::test::MadeDataFolder made;
    const std::string parent = made.path.substr(0, made.path.rfind('/'));
    const std::string realParent = realPathOf(parent);
    const struct {
        const char* what;
        mode_t mode;
        mode_t parentMode;
        bool ownedByOther;
        std::string reason;
        std::string notice;
    } cases[] = {
        {"others may write", 0777, 0700, false, DataFolderOpenReason,
         "Andra användare får skriva i programmets datamapp " + made.path + ", " + NotUsed +
             " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen."},
        {"a group of others may write", 02775, 0700, false, DataFolderOpenReason,
         "Andra användare får skriva i programmets datamapp " + made.path + ", " + NotUsed +
             " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen."},
        {"an open parent", 0700, 0777, false, DataFolderAboveOpenReason,
         "Andra användare får skriva i mappen " + realParent + " ovanför programmets datamapp " + made.path +
             " och kan flytta bort datamappen, " + NotUsed + " Ta bort de andras skrivrätt till " + realParent +
             ", så används datamappen som vanligt igen."},
        {"another owner", 0700, 0700, true, DataFolderOwnerReason,
         "Programmets datamapp " + made.path + " tillhör en annan användare, " + NotUsed +
             " Gör dig till mappens ägare, eller ta bort den så att programmet gör en ny, så används den som vanligt "
             "igen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(&c - cases);
        ASSERT_EQ(chmod(made.path.c_str(), c.mode), 0);
        ASSERT_EQ(chmod(parent.c_str(), c.parentMode), 0);
        const std::string old = lines('o', 100);
        const std::string a = sitrel::test::freshFolder("open-data-a-" + tag);
        const std::string b = sitrel::test::freshFolder("open-data-b-" + tag);
        sitrel::test::writeBytes(a + "/big.V5", old);
        ASSERT_EQ(link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
        const sitrel::test::HardLinked h = sitrel::test::hardLinked("open-data-here-" + tag, old);
        g_dataFolder = made.path;
        sitrel::test::g_owners.clear();
        if (c.ownedByOther)
            sitrel::test::g_owners[realPathOf(made.path)] = other;
        const std::string report = sitrel::test::inChild([&]() -> std::string {
            sitrel::test::Notices notices;
            saveSystemCalls().write = &writeLookingAtTheDataFolder;
            saveSystemCalls().fstatat = &sitrel::test::shownOwners;
            g_groupAlone = false;
            groupAloneForTests = &groupAlone;
            std::string out;
            for (const std::string& path : {a + "/big.V5", h.first}) {
                try {
                    writeTextFile(path, "ny\r\n");
                    out += "sparad\n";
                } catch (const FileSaveError& e) {
                    out += e.text() + "\n";
                }
            }
            readTextLines(h.second, {4096});
            out += g_dataFolderUsed ? "used\n" : "not used\n";
            for (const std::string& t : notices.texts())
                out += t + "\n";
            return out;
        });
        chmod(made.path.c_str(), 0700);
        chmod(parent.c_str(), 0700);
        EXPECT_EQ(report, "Filen " + a + "/big.V5 kunde inte sparas. " + NoNoteReason + " " + c.reason +
                              "\nsparad\nnot used\n" + c.notice + "\n");
        EXPECT_EQ(sitrel::test::fileBytes(b + "/hard.V5"), old);
        EXPECT_EQ(sitrel::test::fileBytes(h.second), "ny\r\n");
        EXPECT_TRUE(sitrel::test::entriesIn(made.path).empty());
        EXPECT_TRUE(sitrel::test::slotsIn(made.path).empty());
    }
}

TEST(DataFolder, AnAccessListEntryThatLetsAnotherUserWriteCountsAsOthersMayWrite)
{
    // With an access control list the mode's group bits show its mask, and
    // the group (the player's own here) lets no one else in: each entry
    // counts by whose it is and what the mask leaves of it. Another user's
    // entry could remove the recovery copy of a save killed half-way.
    const uid_t me = ::geteuid();
    const uid_t other = sitrel::test::otherUser();
    const sitrel::test::MadeDataFolder made;
    struct stat st {};
    ASSERT_EQ(stat(made.path.c_str(), &st), 0);
    const std::string othersWrite = "Andra användare får skriva i programmets datamapp " + made.path + ", " + NotUsed +
                                    " Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.";
    const std::string u = std::to_string(other);
    const std::string g = std::to_string(ShownGroup + 1);
    const struct {
        const char* what;
        std::string entries;
        std::string expected;
    } cases[] = {
        {"another user may write", "u:" + u + ":rwx", othersWrite},
        {"a group of others may write", "g:" + g + ":rwx", othersWrite},
        {"another user may write, the mask lets no one", "u:" + u + ":rwx,m::r-x", "used"},
        {"another user may read", "u:" + u + ":r-x", "used"},
        {"the player's own group may write", "g:" + std::to_string(st.st_gid) + ":rwx", "used"},
        {"the player may write", "u:" + std::to_string(me) + ":rwx", "used"},
        {"root may write", "u:0:rwx", "used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)std::system(("setfacl -b '" + made.path + "' 2>/dev/null").c_str());  // the last row's entries go
        ASSERT_EQ(chmod(made.path.c_str(), 0700), 0);
        if (!sitrel::test::setAccessList(made.path, c.entries))
            GTEST_SKIP() << sitrel::test::NoAccessLists;
        g_groupAlone = true;
        g_aloneGroup = st.st_gid;
        groupAloneForTests = &groupAlone;
        EXPECT_EQ(dataFolderInChild(), c.expected);
        groupAloneForTests = nullptr;
    }
}

TEST(DataFolder, TheDataFolderIsJudgedOnThePathItsWalkTakes)
{
    // Sitrel/V5 where V5 is a link: another user's (in a Sitrel he may
    // write) could be pointed at any folder of the player's and back again;
    // the player's own inside a Sitrel others may write could be replaced.
    // The folder the link leads to, the player's alone, is not what is
    // judged: the path is walked as a save walks a file's, and every folder
    // it looks a name up in is judged. Another user's link is shown through
    // the seam, and is real where this process may give it away.
    const uid_t other = sitrel::test::otherUser();
    const std::string root = sitrel::test::freshFolder("walked-data");
    const std::string target = root + "/theirs-alone";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    const std::string sitrel = root + "/Sitrel";
    const std::string data = sitrel + "/V5";
    ASSERT_EQ(mkdir(sitrel.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), data.c_str()), 0);
    const std::string savedLocal = std::getenv("LOCALAPPDATA");
    setenv("LOCALAPPDATA", root.c_str(), 1);
    ASSERT_EQ(absoluteDataFolder(), data);
    const std::string throughLink =
        "Sökvägen till programmets datamapp " + data +
        " går genom en symbolisk länk som en annan användare äger och kan peka om, " + NotUsed +
        " Låt datamappens sökväg gå genom mappar och länkar som är dina, så används den som vanligt igen.";
    const std::string openAbove = "Andra användare får skriva i mappen " + realPathOf(sitrel) +
                                  " ovanför programmets datamapp " + data + " och kan flytta bort datamappen, " +
                                  NotUsed + " Ta bort de andras skrivrätt till " + realPathOf(sitrel) +
                                  ", så används datamappen som vanligt igen.";
    const struct {
        const char* what;
        mode_t sitrelMode;
        bool othersLink;
        bool real;  // the link given to another user for real, no seam
        std::string expected;
    } cases[] = {
        {"another user's link as V5 in a Sitrel others may write", 0777, true, false, throughLink},
        {"another user's link as V5 in the player's Sitrel", 0700, true, false, throughLink},
        {"another user's link as V5, for real", 0777, true, true, throughLink},
        {"the player's own link as V5 in a Sitrel others may write", 0777, false, false, openAbove},
        {"the player's own link as V5 in the player's Sitrel", 0700, false, false, "used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.real && !sitrel::test::giveTo(data, other)) {
            std::cout << "The row with a real second user is left out: it " << sitrel::test::NeedsRoot << "\n";
            continue;
        }
        ASSERT_EQ(chmod(sitrel.c_str(), c.sitrelMode), 0);
        const SaveSystemCalls saved = saveSystemCalls();
        sitrel::test::g_owners.clear();
        if (c.othersLink && !c.real)
            sitrel::test::g_owners[realPathOf(sitrel) + "/V5"] = other;
        saveSystemCalls().fstatat = &sitrel::test::shownOwners;
        g_groupAlone = false;
        groupAloneForTests = &groupAlone;
        EXPECT_EQ(dataFolderInChild(), c.expected);
        groupAloneForTests = nullptr;
        saveSystemCalls() = saved;
        if (c.real) {
            ASSERT_EQ(lchown(data.c_str(), ::geteuid(), ::getegid()), 0);
        }
    }
    chmod(sitrel.c_str(), 0700);
    setenv("LOCALAPPDATA", savedLocal.c_str(), 1);
}

TEST(DataFolder, ADataFolderOfRootsIsToldOnceWithItsReasonAndWhatToDo)
{
    // Made by a start as root (sudo) with the player's own home: the player
    // can neither write the folder nor mend it. The player is a second real
    // user here, and the folder is root's for real; where this process is
    // not the superuser, root is shown as the owner through the seam.
    const std::string root = sitrel::test::freshFolder("roots-data");
    const std::string data = root + "/Sitrel/V5";
    ASSERT_EQ(mkdir((root + "/Sitrel").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    const std::string notice = rootsNotice(data);
    const std::string startWindow =
        "Filen " + data + "/Startruta.txt kunde inte sparas. Du får inte skapa filer i programmets datamapp " + data +
        ", där programmet sparar sina inställningar. Gör dig till mappens ägare och ge dig rätt att skriva i den (det "
        "kan kräva administratörsrätt), så sparas de som vanligt igen.";
    // What the player's program makes of it: the notice, and the refusal of
    // a settings file saved there.
    const auto look = [&data] {
        sitrel::test::Notices notices;
        std::string out = savesDataFolder().opened.get() >= 0 ? "used\n" : "";
        try {
            writeTextLines(data + "/Startruta.txt", {"Visa ruta."});
        } catch (const FileSaveError& e) {
            out += e.text() + "\n";
        }
        savesDataFolder();
        for (const std::string& t : notices.texts())
            out += t + "\n";
        return out;
    };
    std::string told;
    if (::geteuid() == 0) {
        const uid_t player = sitrel::test::otherUser();
        // The test's own folder is the superuser's: the player passes through.
        ASSERT_EQ(chmod(sitrel::test::testTempDir().c_str(), 0711), 0);
        ASSERT_EQ(chown(root.c_str(), player, player), 0);
        ASSERT_EQ(chown((root + "/Sitrel").c_str(), player, player), 0);
        told = sitrel::test::asUser(player, [&] {
            setenv("LOCALAPPDATA", root.c_str(), 1);
            setenv("HOME", root.c_str(), 1);
            return look();
        });
        chmod(sitrel::test::testTempDir().c_str(), 0700);
    } else {
        // Root's folder stood in; the player may not write it.
        ASSERT_EQ(chmod(data.c_str(), 0555), 0);
        told = sitrel::test::inChild([&] {
            setenv("LOCALAPPDATA", root.c_str(), 1);
            sitrel::test::g_owners = {{realPathOf(data), 0}};
            saveSystemCalls().fstatat = &sitrel::test::shownOwners;
            return look();
        });
        chmod(data.c_str(), 0755);
    }
    EXPECT_EQ(told, startWindow + "\n" + notice + "\n");
}

TEST(DataFolder, EnsureFolderFailsWhereAFileStandsInTheWay)
{
    const std::string root = sitrel::test::testTempDir();
    std::ofstream(root + "/plain").put('x');
    const std::string path = root + "/plain/Sitrel/V5/";
    try {
        ensureFolder(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Mappen " + path + " kunde inte skapas. En del av sökvägen är inte en mapp.");
    }
}

TEST(DataFolder, FileExistsAndDeleteFile)
{
    const std::string root = sitrel::test::testTempDir();
    const std::string file = root + "/Startruta.txt";
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(deleteFile(file));
    std::ofstream(file) << "Visa ruta.\r\n";
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(root));  // a folder is no file
    EXPECT_TRUE(deleteFile(file));
    EXPECT_FALSE(fileExists(file));
}

// What a name stands for, links followed: a reader finds a file only where
// pathKind says File, and a save finds a name it cannot replace where it
// says Folder or Other.
TEST(DataFolder, PathKindTellsAFileFromAFolderAndFromAnythingElse)
{
    const std::string root = sitrel::test::freshFolder("path-kind");
    std::ofstream(root + "/fil.txt") << "x";
    ASSERT_EQ(mkdir((root + "/mapp.txt").c_str(), 0777), 0);
    ASSERT_EQ(mkfifo((root + "/ror.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("fil.txt", (root + "/till-fil.txt").c_str()), 0);
    ASSERT_EQ(symlink("mapp.txt", (root + "/till-mapp.txt").c_str()), 0);
    ASSERT_EQ(symlink("borta.txt", (root + "/till-inget.txt").c_str()), 0);
    const struct {
        const char* name;
        PathKind kind;
    } cases[] = {
        {"inget.txt", PathKind::Nothing},      {"fil.txt", PathKind::File},
        {"mapp.txt", PathKind::Folder},        {"ror.txt", PathKind::Other},
        {"till-fil.txt", PathKind::File},      {"till-mapp.txt", PathKind::Folder},
        {"till-inget.txt", PathKind::Nothing}, {"fil.txt/under.txt", PathKind::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathKind(root + "/" + c.name), c.kind);
        EXPECT_EQ(fileExists(root + "/" + c.name), c.kind == PathKind::File);
    }
}
