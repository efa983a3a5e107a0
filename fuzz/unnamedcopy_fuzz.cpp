// Any bytes as a temporary a save left beside a file with names in two
// folders, named as a writer of this machine that is gone names its
// temporaries, while the data folder notes a copy of the file in that folder
// that was never named (a save killed before it named its copy). The bytes
// are the temporary as they stand, or, after a "T", a template in which @H
// stands for a copy's header binding it to the file. Opening the file
// through its other name and the start-up sweep must never crash, tell
// nothing (not a byte of the file changed), leave the file as it is, and
// leave neither the temporary nor the note behind.
#include "platform/saves/DataFolder.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/TextFile.h"
#include "platform/saves/WriterIdentity.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fuzzfiles::bytesOf;
using fuzzfiles::hexOf;
using fuzzfiles::put;
using fuzzfiles::replaceAll;

const fuzzfiles::TwoFoldersAndData& place()
{
    static const fuzzfiles::TwoFoldersAndData p("unnamed");
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    const fuzzfiles::TwoFoldersAndData& p = place();
    const std::string first = p.a + "/m.V5";
    const std::string second = p.b + "/m.V5";
    ::unlink(first.c_str());
    ::unlink(second.c_str());
    const std::string bytes = "V5 v9 ur\r\nrad\r\n";
    put(first, bytes);
    ::link(first.c_str(), second.c_str());
    struct stat st {};
    struct stat fst {};
    struct statx sx {};
    if (::stat(first.c_str(), &st) != 0 || ::stat(p.a.c_str(), &fst) != 0 ||
        ::statx(AT_FDCWD, first.c_str(), 0, STATX_BTIME, &sx) != 0)
        return 0;
    const bool birth = (sx.stx_mask & STATX_BTIME) != 0;
    const std::string key = std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
                            std::to_string(birth ? sx.stx_btime.tv_sec : 0) + " " +
                            std::to_string(birth ? sx.stx_btime.tv_nsec : 0);
    // The note of a copy that never got its name, in the previous form, as
    // a save writes it before it makes the copy.
    std::string computer = bytesOf("/etc/machine-id").substr(0, 32);
    if (computer.size() != 32)
        computer = thisMachine();
    const std::string copyName = std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                                 std::to_string(st.st_ino) + "-" + std::string(32, 'c');
    std::string dashed = key;
    replaceAll(dashed, " ", "-");
    const std::string noteName = p.data + ".sitrel-copy-" + dashed;
    put(noteName, "SITREL-COPY 1 " + computer + " " + key + " " + hexOf(p.a) + " " + hexOf(copyName) + "\n");

    // The temporary, of a writer of this machine and namespace that is gone.
    const std::string writer = thisMachine() + "-" + thisProcessNamespace() + "-999999999-1";
    const std::string temp = p.a + "/" + std::string(SaveTempPrefix) + writer + "-AbCdEf";
    std::string content(reinterpret_cast<const char*>(data), size);
    if (!content.empty() && content[0] == 'T') {
        content.erase(0, 1);
        std::string space = thisProcessNamespace();
        space[space.find('-')] = ' ';
        const std::string header = "SITREL-RESTORE 3 " + thisMachine() + " " + space + " 999999999 1 " +
                                   std::to_string(fst.st_dev) + " " + std::to_string(fst.st_ino) + " " + key;
        replaceAll(content, "@H", header);
    }
    put(temp, content);

    LeftoverNoticeCatch caught;
    try {
        readTextLines(second, {1u << 20});
    } catch (const TextError&) {
    }
    clearInterruptedSaves(p.data);
    if (!caught.texts().empty())
        __builtin_trap();  // not a byte of the file changed: nothing to tell
    if (bytesOf(second) != bytes)
        __builtin_trap();  // the file is left as it is
    if (::access(temp.c_str(), F_OK) == 0 || ::access(noteName.c_str(), F_OK) == 0)
        __builtin_trap();  // neither the temporary nor the note stays
    return 0;
}
