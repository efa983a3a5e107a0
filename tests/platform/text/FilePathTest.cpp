// A path cut into its name, folder and extension by one rule, whatever the
// path looks like: as the save dialogs give it, with a dot in a folder's
// name, without a folder or an extension, ending in '/', or naming a hidden
// file.
#include "platform/text/FilePath.h"

#include <gtest/gtest.h>

using namespace sitrel::platform;

TEST(FilePath, NameFolderAndExtensionOfEachKindOfPath)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
        const char* asStr;  // with the extension made ".str"
    } cases[] = {
        {"/a/system.txt", "system.txt", "/a", ".txt", "/a/system.str"},
        {"/a/b/x.str", "x.str", "/a/b", ".str", "/a/b/x.str"},
        {"/a/x.y.str", "x.y.str", "/a", ".str", "/a/x.y.str"},
        // no folder
        {"system.V5", "system.V5", ".", ".V5", "system.str"},
        {"system", "system", ".", "", "system.str"},
        // in the root
        {"/system.V5", "system.V5", "/", ".V5", "/system.str"},
        // a dot in the folder's name, none in the file's
        {"/a.b/system", "system", "/a.b", "", "/a.b/system.str"},
        {"mapp.2/lista", "lista", "mapp.2", "", "mapp.2/lista.str"},
        // ending in '/': the empty name in that folder
        {"/a/b/", "", "/a/b", "", "/a/b/.str"},
        {"/a.b/", "", "/a.b", "", "/a.b/.str"},
        {"/", "", "/", "", "/.str"},
        // a hidden file: its whole name is its extension
        {"/a/.hidden", ".hidden", "/a", ".hidden", "/a/.str"},
        {".hidden", ".hidden", ".", ".hidden", ".str"},
        {"/a/.b.c", ".b.c", "/a", ".c", "/a/.b.str"},
        // a name that ends in a dot
        {"/a/b.", "b.", "/a", ".", "/a/b.str"},
        // the empty path
        {"", "", ".", "", ".str"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileNameOf(c.path), c.name);
        EXPECT_EQ(folderOf(c.path), c.folder);
        EXPECT_EQ(extensionOf(c.path), c.extension);
        EXPECT_EQ(replaceExtension(c.path, ".str"), c.asStr);
    }
}

TEST(FilePath, AFolderAndItsNameMakeThePathAgain)
{
    // What the safe writer relies on: the folder, a '/' and the name lead to
    // the file the path names.
    for (const char* path : {"/a/b.txt", "/a.b/c", "/x", "/a/b/", "/a/.hidden"}) {
        SCOPED_TRACE(path);
        const std::string folder = folderOf(path);
        EXPECT_EQ((folder == "/" ? std::string() : folder) + "/" + fileNameOf(path), path);
    }
}
