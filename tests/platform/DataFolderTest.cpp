/*
 * Tests the file helpers of the platform layer against the real file system: how the data folder's
 * path follows from environment variables, how that folder is created, and how names are told
 * apart as file, folder or something else. The path and creation tests set process-wide variables
 * and leave them set, so each sets the ones its result depends on before it calls dataFolderPath.
 * The others work on names inside a folder supplied by the test support code.
 */
#include "platform/DataFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace sitrel::platform;

namespace {

// No value removes the variable, while an empty string leaves it defined but empty. The path cases
// need both states.
void setOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Asks the system directly, so the check on ensureFolder does not lean on the code it tests. A
// missing path gives false, since stat then fails.
bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The first variable that is set and not empty wins. With an empty LOCALAPPDATA and XDG_DATA_HOME
// "/data/xdg" the answer is "/data/xdg/Sitrel/V5/". Only HOME gets ".local/share" added. A slash
// at the end of the value is not doubled, so "/" gives "/Sitrel/V5/".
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
    // All three variables are written on every round, so neither the previous row nor the caller's
    // own environment can leak into a case.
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
    // The folder now exists, which must count as success, with or without the slash at the end.
    EXPECT_NO_THROW(ensureFolder(folder));
    EXPECT_NO_THROW(ensureFolder(root + "/a/b/Sitrel/V5"));
}

TEST(DataFolder, EnsureFolderFailsWhereAFileStandsInTheWay)
{
    const std::string root = sitrel::test::testTempDir();
    // The temporary stream closes at the end of this statement, so the file is in place before
    // ensureFolder meets it as a parent.
    std::ofstream(root + "/plain").put('x');
    const std::string path = root + "/plain/Sitrel/V5/";
    try {
        ensureFolder(path);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not see it.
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
    // Deleting a name that does not exist reports false and does not throw.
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
    // The link targets are relative, so they resolve from the folder the links stand in. The last
    // link points at a name that is never created, which symlink allows.
    ASSERT_EQ(symlink("fil.txt", (root + "/till-fil.txt").c_str()), 0);
    ASSERT_EQ(symlink("mapp.txt", (root + "/till-mapp.txt").c_str()), 0);
    ASSERT_EQ(symlink("borta.txt", (root + "/till-inget.txt").c_str()), 0);
    // A link whose target is missing counts as Nothing, and so does a path that runs through a
    // plain file, as in "fil.txt/under.txt".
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
