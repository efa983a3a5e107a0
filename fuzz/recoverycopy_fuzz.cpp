// A recovery copy beside a file, as an in-place save killed half-way leaves
// one: the target makes the file and writes the copy's header with the
// file's and folder's identity as they are at run time, so that the
// fuzzer's bytes decide the copy's old and new bytes and what the file holds
// (old, new, a mix of both, or neither). One flag spoils one part of the
// identity (folder, file, birth time, machine, a writer still running), and
// one hands the copy's whole bytes to the fuzzer instead; two more write the
// header in the previous version's form (no namespace) and name the copy as
// the oldest version did (no random tail). Opening the file, saving another
// one in the folder and the start-up sweep must never crash; a copy that is
// used up leaves its file old or new, and one that is left leaves its file
// as it was. A notice that the file may be half-written (another machine's
// young copy, a writer still running) comes only of a file that holds
// neither its old nor its new bytes.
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
#include <unistd.h>

namespace {

using fuzzfiles::bytesOf;
using fuzzfiles::hexOf;
using fuzzfiles::put;

const std::string& folder()
{
    static const std::string f = fuzzfiles::madeFolder("/tmp/sitrel-fuzz-copy-XXXXXX");
    return f;
}

unsigned long long n(unsigned long long v) { return v; }

// What the flags byte spoils in the header.
enum Spoil { None = 0, Folder = 3, File = 4, Birth = 5, Machine = 6, Running = 7 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    if (size < 5)
        return 0;
    const int flags = data[0];
    const bool raw = (flags & 8) != 0;
    const bool previousForm = (flags & 64) != 0;
    const bool oldestName = (flags & 128) != 0;
    const int spoil = flags & 7;
    const int action = (flags >> 4) & 3;
    std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::size_t oldCount = std::min<std::size_t>((data[1] | data[2] << 8) % 2048, rest.size());
    const std::string_view oldBytes = rest.substr(0, oldCount);
    rest.remove_prefix(oldCount);
    const std::size_t newCount = std::min<std::size_t>((data[3] | data[4] << 8) % 2048, rest.size());
    const std::string_view newBytes = rest.substr(0, newCount);
    rest.remove_prefix(newCount);
    const std::string fileBytes(rest);

    // A fresh file each run: its own inode and birth time.
    const std::string file = folder() + "/D.V5";
    ::unlink(file.c_str());
    ::unlink((folder() + "/E.V5").c_str());
    put(file, fileBytes);
    ::link(file.c_str(), (folder() + "/E.V5").c_str());
    struct stat st {};
    struct stat fst {};
    struct statx sx {};
    if (::stat(file.c_str(), &st) != 0 || ::stat(folder().c_str(), &fst) != 0 ||
        ::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &sx) != 0)
        return 0;
    const bool birth = (sx.stx_mask & STATX_BTIME) != 0;

    std::string copyBytes;
    if (raw) {
        copyBytes = std::string(reinterpret_cast<const char*>(data) + 5, size - 5);
    } else {
        // A writer that is gone (no such process) of this machine and
        // namespace, or, spoiled, one of another machine or this very process.
        std::string space = thisProcessNamespace();
        space[space.find('-')] = ' ';
        const std::string machine = spoil == Machine ? std::string(32, 'e') : thisMachine();
        std::string writer = "999999999 1";
        if (spoil == Running) {
            // This process, as its own temporaries name it: "...-<pid>-<start>-XXXXXX".
            std::string self = saveTempPattern(folder());
            self.resize(self.size() - 7);
            const std::size_t startAt = self.find_last_of('-');
            const std::size_t pidAt = self.find_last_of('-', startAt - 1);
            writer = self.substr(pidAt + 1, startAt - pidAt - 1) + " " + self.substr(startAt + 1);
        }
        copyBytes = previousForm ? "SITREL-RESTORE 2 " + machine + " " + writer
                                 : "SITREL-RESTORE 3 " + machine + " " + space + " " + writer;
        for (const unsigned long long v :
             {n(fst.st_dev), n(fst.st_ino) + (spoil == Folder), n(st.st_dev), n(st.st_ino) + (spoil == File),
              n(birth ? sx.stx_btime.tv_sec : 0) + (spoil == Birth), n(birth ? sx.stx_btime.tv_nsec : 0), n(oldCount),
              n(newCount)})
            copyBytes += " " + std::to_string(v);
        copyBytes += " " + hexOf("D.V5") + "\n";
        copyBytes += oldBytes;
        copyBytes += newBytes;
    }
    const std::string copy = folder() + "/" + std::string(RecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                             std::to_string(st.st_ino) + (oldestName ? "" : "-" + std::string(32, 'f'));
    put(copy, copyBytes);

    // Every notice of this run, each time it is said.
    LeftoverNoticeCatch caught;
    try {
        if (action == 0)
            readTextLines(file, {1u << 20});
        else if (action == 1)
            TextLineReader(folder() + "/E.V5", 1u << 20);
        else
            writeTextLines(folder() + "/F.V5", {"f"});
    } catch (const TextError&) {
    }
    clearInterruptedSaves(folder());

    const std::string now = bytesOf(file);
    const bool copyLeft = ::access(copy.c_str(), F_OK) == 0;
    if (copyLeft && now != fileBytes)
        __builtin_trap();  // a copy that stays changes nothing
    if (!copyLeft && !raw && now != oldBytes && !(now == fileBytes && (now == newBytes || now == oldBytes)))
        __builtin_trap();  // a used copy leaves its file old or new
    if (!copyLeft && !raw && spoil >= Folder)
        __builtin_trap();  // a copy that names another folder, file, moment, machine or a running save stays
    if (!caught.halfWritten().empty() && (fileBytes == oldBytes || fileBytes == newBytes || now != fileBytes))
        __builtin_trap();  // only a file left half-written is called so
    ::unlink(copy.c_str());
    return 0;
}
