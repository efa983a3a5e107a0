#include "platform/saves/BoundedRead.h"
#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/SafeWrite.h"
#include "support/ChildProcess.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    for (const mode_t mask : {0000, 0022, 0077}) {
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

TEST(DataFolder, ADataFolderOthersMayWriteIsToldOnceAndKeepsNoNotesNorSlots)
{
    // Made 0777 by an earlier version under a umask of 000: another user
    // could remove the player's notes and slots there, or take a note's name
    // first. The player is told once in a run. A save in place of a file
    // with a name in another folder is refused before a byte changes (its
    // copy cannot be noted); other saves go on, with no note and no slot in
    // the data folder while they write.
    using sitrel::test::lines;
    const sitrel::test::MadeDataFolder made;
    ASSERT_EQ(chmod(made.path.c_str(), 0777), 0);
    const std::string old = lines('o', 100);
    const std::string a = sitrel::test::freshFolder("open-data-a");
    const std::string b = sitrel::test::freshFolder("open-data-b");
    sitrel::test::writeBytes(a + "/big.V5", old);
    ASSERT_EQ(link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
    const sitrel::test::HardLinked h = sitrel::test::hardLinked("open-data-here", old);
    g_dataFolder = made.path;
    const std::string report = sitrel::test::inChild([&]() -> std::string {
        sitrel::test::Notices notices;
        saveSystemCalls().write = &writeLookingAtTheDataFolder;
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
    EXPECT_EQ(report, "Filen " + a + "/big.V5 kunde inte sparas. " + kNoNoteReason + " " + kDataFolderOpenReason +
                          "\nsparad\nnot used\nAndra användare får skriva i programmets datamapp " + made.path +
                          ", så programmet lägger inga anteckningar om återställningskopior och inga spärrar för "
                          "sparande där. Ta bort de andras skrivrätt till mappen, så används den som vanligt igen.\n");
    EXPECT_EQ(sitrel::test::fileBytes(b + "/hard.V5"), old);
    EXPECT_EQ(sitrel::test::fileBytes(h.second), "ny\r\n");
    EXPECT_TRUE(sitrel::test::entriesIn(made.path).empty());
    EXPECT_TRUE(sitrel::test::slotsIn(made.path).empty());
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
