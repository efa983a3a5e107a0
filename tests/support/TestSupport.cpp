#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace sitrel::test {

namespace {
std::string g_tempDir;
}

void prepareTestEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char tmpl[] = "/tmp/sitrel-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    g_tempDir = tmpl;
    // The folder goes with the process (a forked child leaves by _exit and
    // does not take it along).
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_tempDir, ignored);
    });
    setenv("LOCALAPPDATA", g_tempDir.c_str(), 1);
    setenv("SITREL_VERSION_SERVER", "127.0.0.1:9", 0);
}

const std::string& testTempDir()
{
    return g_tempDir;
}

}  // namespace sitrel::test
