// Any bytes as the data folder's note of where the recovery copy of a file
// lies (its entry), for a file whose save through its name in another
// folder was killed half-way. The bytes are the entry as they stand, or,
// after a "T", a template in which @M, @K, @F and @C stand for this
// computer, the file's key, the copy's folder and the copy's name in hex, so
// that the fuzzer also reaches entries that point at the real copy. Opening
// the file through either name, saving in its folder and the sweeps must
// never crash; the file ends as it was (half-written) or with its old bytes
// back, the latter only with its copy used up, and the note is never
// followed into any other file. A note whose folder cannot be reached tells
// that the file may be half-written; that is said only of a file left so.
#include "platform/saves/DataFolder.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/TextFile.h"
#include "platform/saves/WriterIdentity.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using fuzzfiles::bytesOf;
using fuzzfiles::hexOf;
using fuzzfiles::put;
using fuzzfiles::replaceAll;

const fuzzfiles::TwoFoldersAndData& place()
{
    static const fuzzfiles::TwoFoldersAndData p("entry");
    return p;
}

const std::string OldCopy = "V5 v9 ur\r\ngammal rad\r\n";
const std::string NewCopy = "V5 v9 ur\r\nny rad, lite längre\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    const fuzzfiles::TwoFoldersAndData& p = place();
    const std::string first = p.a + "/big.V5";
    const std::string second = p.b + "/hard.V5";
    const std::string bystander = p.a + "/annan.V5";
    ::unlink(first.c_str());
    ::unlink(second.c_str());
    // Half old, half new: what a killed save leaves.
    const std::string half = NewCopy.substr(0, 12) + OldCopy.substr(12);
    put(first, half);
    put(bystander, half);
    ::link(first.c_str(), second.c_str());
    struct stat st {};
    struct stat fst {};
    struct statx sx {};
    if (::stat(first.c_str(), &st) != 0 || ::stat(p.a.c_str(), &fst) != 0 ||
        ::statx(AT_FDCWD, first.c_str(), 0, STATX_BTIME, &sx) != 0)
        return 0;
    const unsigned long long sec =
        (sx.stx_mask & STATX_BTIME) ? static_cast<unsigned long long>(sx.stx_btime.tv_sec) : 0;
    const unsigned long long nsec = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_nsec : 0;
    const std::string key = std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(sec) +
                            " " + std::to_string(nsec);

    // The real copy, of a writer of this machine that is gone.
    std::string space = thisProcessNamespace();
    space[space.find('-')] = ' ';
    const std::string copyName = std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                                 std::to_string(st.st_ino) + "-" + std::string(32, 'a');
    std::string header = "SITREL-RESTORE 3 " + thisMachine() + " " + space + " 999999999 1";
    for (const unsigned long long v :
         {static_cast<unsigned long long>(fst.st_dev), static_cast<unsigned long long>(fst.st_ino),
          static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), sec, nsec,
          static_cast<unsigned long long>(OldCopy.size()), static_cast<unsigned long long>(NewCopy.size())})
        header += " " + std::to_string(v);
    put(p.a + "/" + copyName, header + " " + hexOf("big.V5") + "\n" + OldCopy + NewCopy);

    std::string entry(reinterpret_cast<const char*>(data), size);
    if (!entry.empty() && entry[0] == 'T') {
        entry.erase(0, 1);
        std::string computer = bytesOf("/etc/machine-id").substr(0, 32);
        if (computer.size() != 32)
            computer = thisMachine();
        replaceAll(entry, "@M", computer);
        replaceAll(entry, "@K", key);
        replaceAll(entry, "@F", hexOf(p.a));
        replaceAll(entry, "@C", hexOf(copyName));
    }
    const std::string entryPath = p.data + ".sitrel-copy-" + std::to_string(st.st_dev) + "-" +
                                  std::to_string(st.st_ino) + "-" + std::to_string(sec) + "-" + std::to_string(nsec);
    put(entryPath, entry);

    LeftoverNoticeCatch caught;
    try {
        readTextLines(second, {1u << 20});
        writeTextLines(p.b + "/F.V5", {"f"});
    } catch (const TextError&) {
    }
    clearInterruptedSaves(p.data);

    const std::string now = bytesOf(second);
    const bool copyLeft = ::access((p.a + "/" + copyName).c_str(), F_OK) == 0;
    if (now != half && now != OldCopy)
        __builtin_trap();  // the file is half-written or old, nothing else
    if (now == OldCopy && copyLeft)
        __builtin_trap();  // written back only by using the copy up
    if (bytesOf(bystander) != half)
        __builtin_trap();  // no other file is touched
    if (!caught.halfWritten().empty() && now != half)
        __builtin_trap();  // only a file left half-written is called so
    ::unlink((p.a + "/" + copyName).c_str());
    ::unlink(entryPath.c_str());
    return 0;
}
