#pragma once
// A recovery copy beside a file as a save in place writes one, for tests
// that lay out what a killed save left: its header binds it to the file and
// its folder as they are now and names its writer. And the note of a copy
// in the data folder, and the data folder itself, made as the program makes
// it, for the tests that find or plant notes there.
#include "platform/saves/CopyNotes.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/SaveFields.h"
#include "platform/saves/WriterIdentity.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace sitrel::test {

// Lower-case hex, two digits a byte, as copies and notes spell names.
using platform::fields::hexOf;

// The old bytes of a save in place as its copy reads them, given here as
// they stand (the file's own bytes, in the tests that keep a copy by hand).
inline platform::InPlaceRecovery::OldBytesRead oldBytesOf(std::string old)
{
    return [old = std::move(old)](char* out, std::size_t size, std::uintmax_t at) -> std::string {
        if (at > old.size() || size > old.size() - at)
            return "kortare än väntat";
        std::memcpy(out, old.data() + at, size);
        return {};
    };
}

// Writes a file only its owner may open, as the program makes its recovery
// copies and the notes of them (one that others may open is not used).
inline void writePrivate(const std::string& path, const std::string& bytes)
{
    writeBytes(path, bytes);
    ::chmod(path.c_str(), 0600);
}

// Who wrote a copy: by default a process of this machine and namespace
// that is gone. The previous form of the header named no namespace.
struct CopyWriter {
    std::string machine = platform::thisMachine();
    std::string space = platform::thisProcessNamespace();  // "<device>-<inode>"
    long pid = 999999999;
    unsigned long long start = 1;
    bool previousForm = false;
};

// Writes the copy of folder/name holding `old` and `neu` under copyName (by
// default the name a save gives it); its path.
inline std::string plantCopy(const std::string& folder, const std::string& name, std::string_view old,
                             std::string_view neu, const CopyWriter& w = {}, std::string copyName = {})
{
    const std::string file = folder + "/" + name;
    struct stat fst {};
    struct stat st {};
    struct statx sx {};
    ::stat(folder.c_str(), &fst);
    ::stat(file.c_str(), &st);
    ::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &sx);
    const bool birth = (sx.stx_mask & STATX_BTIME) != 0;
    std::string space = w.space;
    space[space.find('-')] = ' ';
    std::string header = std::string("SITREL-RESTORE ") + (w.previousForm ? "2 " : "3 ") + w.machine + " " +
                         (w.previousForm ? std::string() : space + " ") + std::to_string(w.pid) + " " +
                         std::to_string(w.start);
    for (const unsigned long long v :
         {static_cast<unsigned long long>(fst.st_dev), static_cast<unsigned long long>(fst.st_ino),
          static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(birth ? sx.stx_btime.tv_sec : 0),
          static_cast<unsigned long long>(birth ? sx.stx_btime.tv_nsec : 0),
          static_cast<unsigned long long>(old.size()), static_cast<unsigned long long>(neu.size())})
        header += " " + std::to_string(v);
    header += " " + hexOf(name) + "\n";
    if (copyName.empty())
        copyName = std::string(platform::RecoveryPrefix) + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) +
                   "-" + std::string(32, 'a');
    writePrivate(folder + "/" + copyName, header + std::string(old) + std::string(neu));
    return folder + "/" + copyName;
}

// Notes in the data folder that the copy copyName in folder holds the old
// bytes of folder/name, as a save in place notes its copy, so that any name
// of the file finds it.
inline void plantNote(const std::string& folder, const std::string& name, const std::string& copyName,
                      std::string_view old, std::string_view neu)
{
    platform::FdGuard f(::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    ::fstat(f.get(), &st);
    struct stat written {};
    platform::writeNote(platform::lookAtDataFolder(), platform::keyOf(st, platform::birthOf(f.get())), folder, copyName,
                        name, old, neu, written);
}

// The names in a folder that begin with prefix, sorted.
inline std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& n : entriesOf(folder))
        if (startsWith(n, prefix))
            out.push_back(n);
    return out;
}

// The recovery copies in a folder, by name.
inline std::vector<std::string> copiesOf(const std::string& folder)
{
    return namesStartingWith(folder, std::string(platform::RecoveryPrefix));
}

// The notes of copies in a folder (the data folder), by name.
inline std::vector<std::string> entriesIn(const std::string& folder)
{
    return namesStartingWith(folder, ".sitrel-copy-");
}

// The save slots in a folder (the data folder), by name.
inline std::vector<std::string> slotsIn(const std::string& folder)
{
    return namesStartingWith(folder, ".sitrel-lock-");
}

// The data folder, made as the program makes it at start-up, while it lives.
struct MadeDataFolder {
    std::string path;
    MadeDataFolder() : path(platform::dataFolderPath())
    {
        std::system(("rm -rf '" + path + "'").c_str());  // nothing an earlier test left in it
        platform::ensureFolder(path);
        path.pop_back();
    }
    ~MadeDataFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// The name of the data folder's entry of the file, and its line pointing at
// copy in folder, as a computer names it.
struct EntryFor {
    std::string name;
    std::string key;  // "<device> <inode> <sec> <nsec>"
};
inline EntryFor entryFor(const std::string& path)
{
    struct statx sx {};
    ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_INO, &sx);
    const unsigned long long device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    const bool birth = (sx.stx_mask & STATX_BTIME) != 0;
    const std::string sec = std::to_string(birth ? sx.stx_btime.tv_sec : 0);
    const std::string nsec = std::to_string(birth ? sx.stx_btime.tv_nsec : 0);
    return {".sitrel-copy-" + std::to_string(device) + "-" + std::to_string(sx.stx_ino) + "-" + sec + "-" + nsec,
            std::to_string(device) + " " + std::to_string(sx.stx_ino) + " " + sec + " " + nsec};
}

// This computer as the notes name it.
inline std::string computerOfThisMachine()
{
    const std::string id = fileBytes("/etc/machine-id").substr(0, 32);
    return id.size() == 32 ? id : platform::thisMachine();
}

}  // namespace sitrel::test
