#pragma once
#include <functional>
#include <string>

namespace sitrel::test {

// Sets QT_QPA_PLATFORM=offscreen (unless set), LOCALAPPDATA to a fresh
// temporary folder and SITREL_VERSION_SERVER to a closed local port
// (unless the test already set one). The folder is removed when the
// process ends.
void prepareTestEnvironment();

// The temporary folder made for this process.
const std::string& testTempDir();

// A file's bytes as they stand on disk (empty when it cannot be read).
std::string fileBytes(const std::string& path);
// Writes exactly these bytes to the file, replacing what it held.
void writeBytes(const std::string& path, const std::string& bytes);

// A bound on a wait that only catches a hang: far above what any step takes
// on a machine however busy. Tests wait on events, never on the clock.
inline constexpr int kHangCeilingMs = 60000;

// Runs the event loop until done() holds, at most ceilingMs; returns done().
bool runEventsUntil(const std::function<bool()>& done, int ceilingMs = kHangCeilingMs);

}  // namespace sitrel::test
