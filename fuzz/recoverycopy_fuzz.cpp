// Any bytes as a recovery copy beside a file, under the name a copy of that
// file would have: opening the file, saving another one in the folder and
// the start-up sweep must never crash, and the file changes only when the
// copy matched a moment of it and was used up (a copy that matches nothing
// stays, and its file with it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SaveLeftovers.h"
#include "platform/TextFile.h"

namespace {

const std::string& folder()
{
    static const std::string f = [] {
        char pattern[] = "/tmp/sitrel-fuzz-copy-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return f;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    const std::string file = folder() + "/D.V5";
    const std::string text = "V5 v9 ur\r\nrad\r\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return 0;
    const std::string copy = folder() + "/" + std::string(kRecoveryPrefix) + std::to_string(st.st_dev) + "-" +
                             std::to_string(st.st_ino) + "-" + std::string(32, 'f');
    std::ofstream(copy, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        readTextLines(file, {1u << 20});
        writeTextLines(folder() + "/E.V5", {"e"});
    } catch (const TextError&) {
    }
    clearInterruptedSaves(folder());
    if (bytesOf(file) != text && ::access(copy.c_str(), F_OK) == 0)
        __builtin_trap();
    ::unlink(copy.c_str());
    return 0;
}
