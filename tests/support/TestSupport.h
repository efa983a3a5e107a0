#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace sitrel::test {

// Sets QT_QPA_PLATFORM=offscreen (unless set), LOCALAPPDATA to a fresh
// temporary folder and SITREL_VERSION_SERVER to a closed local port
// (unless the test already set one). The folder is removed when the
// process ends.
void prepareTestEnvironment();

// The temporary folder made for this process, or for this test where the
// tests of a process each begin afresh (below).
const std::string& testTempDir();

// Each test of a process begins where a test alone in its process begins
// (the offscreen entry, test_main.cpp, calls these around every test):
// beginTest gives it a temporary folder of its own, LOCALAPPDATA and
// XDG_CONFIG_HOME in it, Qt's own settings there too, and the working folder
// (where the program writes a file named without a folder) inside it.
// endTest ends the program the test started (app/Program.h), gives back
// every test seam, the environment and the working folder as the process
// had them, and removes the folder: nothing a test made outlives it.
void beginTest();
void endTest();
// The working folder a test runs in, inside its temporary folder.
std::string workingFolder();

// Whether s begins with prefix.
inline bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A file's bytes as they stand on disk (empty when it cannot be read).
std::string fileBytes(const std::string& path);
// The same for a path as Qt holds it (a printed PDF's name).
QByteArray bytesOf(const QString& path);
// Writes exactly these bytes to the file, replacing what it held.
void writeBytes(const std::string& path, const std::string& bytes);

// The names in a folder, without "." and "..", sorted: the order the folder
// hands them out in is the file system's, and a test that compares the list
// whole must not pass on one file system and fail on another.
std::vector<std::string> entriesOf(const std::string& folder);
// A folder of this name in the process's temporary folder, made if missing.
std::string freshFolder(const std::string& name);
// A file (or folder) of this name in the process's temporary folder.
inline std::string tempPath(const std::string& name) { return testTempDir() + "/" + name; }

// Where a test keeps a picture of a window, by file name: in the folder
// SHOT_DIR names where it is set (to look at them after the run), else in
// the process's temporary folder, which goes with the test.
QString shotFile(const std::string& name);

// A bound on a wait that only catches a hang: far above what any step takes
// on a machine however busy. Tests wait on events, never on the clock.
inline constexpr int HangCeilingMs = 60000;

// Sets (value not null) or removes an environment variable once the start's
// version check has ended its request: that request's thread reads the
// environment inside libcurl, and setenv beside a reader can crash the
// process. Waits without running events, so nothing else changes.
void setEnvironment(const char* name, const char* value);

// Runs the event loop until done() holds, at most ceilingMs; returns done().
bool runEventsUntil(const std::function<bool()>& done, int ceilingMs = HangCeilingMs);

// Runs the events queued now, and those they queue in turn, for five rounds:
// what a show, a layout, a click or a close leaves to the event loop.
void settle();

// A copied start-list page kept in tests/startlists/fixtures ("chrome.txt",
// "firefox.txt"), as its bytes; a test fails when it cannot be read.
std::string startListFixture(const std::string& name);

// The lines as the program's files hold them: each followed by CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

// A text of `lines` lines, each the letter "a" carrying `marks` combining
// acute accents (U+0301), as UTF-8 lines joined by CR LF. 52 lines of 9,999
// marks after a UTF-8 byte-order mark are a file of 1.04 MB that every memo
// reader's byte, line and line-length bounds take.
std::string stackedMarks(int lines, int marks);

// While it stands, the dialogs show their boxes as the player sees them
// (out of test mode), so that a test can look at a real box; in test mode
// again after, also where the test fails.
struct DialogsShown {
    DialogsShown();
    ~DialogsShown();
    DialogsShown(const DialogsShown&) = delete;
    DialogsShown& operator=(const DialogsShown&) = delete;
};

// Closes the box running now (QApplication::activeModalWidget) as Escape
// does: a dialog rejected, any other window closed. False where none runs.
bool closeTheBoxRunning();

}  // namespace sitrel::test
