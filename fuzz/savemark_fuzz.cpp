// Any bytes as the names of the extended attributes a file bears, as the
// marks of saves (platform/saves/SaveLock.h) that another program, or a save
// killed long ago, left on it: one name a line, each set as "user." and the
// line. A save of the file (in place through its second name, and by a new
// file under its name) must never crash: it ends with the file holding the
// new bytes whole, or is refused with the file as it was; a mark that names
// a writer that is gone is removed by the save that meets it.
#include "platform/saves/FileIo.h"
#include "platform/saves/SaveHooks.h"
#include "platform/saves/TextFile.h"
#include "platform/saves/WriterIdentity.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

using fuzzfiles::bytesOf;
using fuzzfiles::put;

const std::string& folder()
{
    static const std::string f = fuzzfiles::madeFolder("/tmp/sitrel-fuzz-mark-XXXXXX");
    return f;
}

// The marks a file bears, by their names without "user.".
std::vector<std::string> marksOf(const std::string& path)
{
    std::string list(65536, '\0');
    const ssize_t n = ::listxattr(path.c_str(), list.data(), list.size());
    std::vector<std::string> names;
    for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);) {
        const std::size_t end = list.find('\0', at);
        const std::string name = list.substr(at, end - at);
        if (name.rfind("user.", 0) == 0)
            names.push_back(name.substr(4));
        at = end + 1;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    // A wait for a save that seems to run ends at once, as a click ends it.
    saveHooks().waitStep = [] { return true; };
    const std::string single = folder() + "/S.V5";
    const std::string first = folder() + "/A.V5";
    const std::string second = folder() + "/B.V5";
    for (const std::string& p : {single, first, second})
        ::unlink(p.c_str());
    const std::string old = "V5 v9 ur\r\ngammal rad\r\n";
    put(single, old);
    put(first, old);
    ::link(first.c_str(), second.c_str());
    std::string_view lines(reinterpret_cast<const char*>(data), size);
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const std::string name = "user." + std::string(lines.substr(0, std::min<std::size_t>(end, 200)));
        ::setxattr(first.c_str(), name.c_str(), "", 0, 0);
        ::setxattr(single.c_str(), name.c_str(), "", 0, 0);
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    for (const std::string& path : {second, single}) {
        const std::string file = path == second ? first : single;
        bool saved = true;
        try {
            writeTextLines(path, {"ny"});
        } catch (const TextError&) {
            saved = false;
        }
        const std::string now = bytesOf(file);
        if (saved ? now != "ny\r\n" : now != old)
            __builtin_trap();  // saved whole, or refused with nothing changed
        if (saved)
            for (const std::string& mark : marksOf(file))
                if (const auto writer = writerOfTemp(mark); writer && writerGone(*writer, 0))
                    __builtin_trap();  // a dead writer's mark is removed by the save that meets it
    }
    return 0;
}
