#include "support/TestSupport.h"

#include "platform/print/Printer.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/SaveHooks.h"
#include "platform/system/Shell.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "platform/windows/Screen.h"
#include "core/Versionskoll.h"
#include "startlists/TeletextFetch.h"
#include "app/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sitrel::test {

namespace {
std::string g_tempDir;

// Without this every run would leave its data folder behind in /tmp.
void removeTempDir()
{
    if (g_tempDir.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_tempDir, ignored);
    g_tempDir.clear();
}

// A fresh temporary folder, the data folder's parent (LOCALAPPDATA) and the
// home of Qt's own settings.
void makeTempDir()
{
    char tmpl[] = "/tmp/sitrel-test-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp failed");
    g_tempDir = tmpl;
    setenv("LOCALAPPDATA", g_tempDir.c_str(), 1);
    // Qt's own settings (the file dialog keeps its columns and folders there)
    // start empty in every test and never reach the user's.
    setenv("XDG_CONFIG_HOME", (g_tempDir + "/config").c_str(), 1);
}

// What a test changes of the process and the harness gives back after it.
struct BeforeTheTest {
    std::vector<std::string> environment;
    std::string workingFolder;
    platform::SaveSystemCalls systemCalls{};
    platform::SaveHooks saveHooks;
};
BeforeTheTest g_before;

std::vector<std::string> environmentNow()
{
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
        entries.emplace_back(*e);
    return entries;
}

void restoreEnvironment(const std::vector<std::string>& entries)
{
    if (environmentNow() == entries)
        return;
    clearenv();
    for (const std::string& entry : entries) {
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos)
            setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
    }
}

// Whether the application was asked to end (the main window closed, as a
// player closes it): every event loop started after that ends at once. A
// loop of the application's own, ended at once, takes the ask back.
void takeBackAnEndAsked()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&] { probe.exit(1); });
    if (probe.exec() == 1)
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

std::string currentFolder()
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string() : here.string();
}
}  // namespace

void prepareTestEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    makeTempDir();
    std::atexit(removeTempDir);
    setenv("SITREL_VERSION_SERVER", "127.0.0.1:9", 0);
}

const std::string& testTempDir() { return g_tempDir; }

std::string workingFolder() { return g_tempDir + "/work"; }

void beginTest()
{
    g_before.environment = environmentNow();
    g_before.workingFolder = currentFolder();
    g_before.systemCalls = platform::saveSystemCalls();
    g_before.saveHooks = platform::saveHooks();
    // The process's own folder, or the last test's, gives way to this test's.
    removeTempDir();
    makeTempDir();
    // Qt reads where its settings lie once per process.
    const QString config = QString::fromStdString(g_tempDir + "/config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    mkdir(workingFolder().c_str(), 0700);
    if (chdir(workingFolder().c_str()) != 0)
        throw std::runtime_error("the test's working folder cannot be entered");
}

void endTest()
{
    // What a test left to the event loop to delete goes first, then the
    // program with every window (and the version check's thread, which
    // reads the environment).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endProgramForTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    takeBackAnEndAsked();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    platform::clearScript();
    platform::clearDialogLog();
    platform::clearShellLog();
    platform::setScreenForTests(QSize(), QRect());
    platform::setFrameGeometryForTests({});
    platform::setDesktopForTests(nullptr);
    platform::setPrinterForTests(nullptr);
    platform::setStopAtPollForTests(0);
    platform::groupAloneForTests = nullptr;
    platform::saveSystemCalls() = g_before.systemCalls;
    platform::installSaveHooks(g_before.saveHooks);
    setTeletextLimitForTests(0);
    if (!g_before.workingFolder.empty() && chdir(g_before.workingFolder.c_str()) != 0)
        ADD_FAILURE() << "the working folder " << g_before.workingFolder << " cannot be entered again";
    restoreEnvironment(g_before.environment);
    removeTempDir();
}

std::string stackedMarks(int lines, int marks)
{
    std::string line = "a";
    for (int i = 0; i < marks; ++i)
        line += "\xCC\x81";
    std::string out;
    for (int i = 0; i < lines; ++i)
        out += (i > 0 ? "\r\n" : "") + line;
    return out;
}

std::string startListFixture(const std::string& name)
{
    // The build compiles from its own folder, where the test program lies,
    // so a relative source path is taken from there.
    std::filesystem::path source(__FILE__);
    if (source.is_relative())
        source = std::filesystem::canonical("/proc/self/exe").parent_path() / source;
    const std::filesystem::path path = source.parent_path().parent_path() / "startlists" / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    if (!in.good())
        ADD_FAILURE() << "no start-list page " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string freshFolder(const std::string& name)
{
    const std::string folder = g_tempDir + "/" + name;
    mkdir(folder.c_str(), 0777);
    return folder;
}

QString shotFile(const std::string& name)
{
    const QString folder = qEnvironmentVariable("SHOT_DIR");
    return (folder.isEmpty() ? QString::fromStdString(g_tempDir) : folder) + QLatin1Char('/') +
           QString::fromStdString(name);
}

bool runEventsUntil(const std::function<bool()>& done, int ceilingMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ceilingMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // What is awaited may come from another thread or process, which
        // posts no event here: a short sleep keeps this loop off the CPU.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void setEnvironment(const char* name, const char* value)
{
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangCeilingMs);
    while (!versionCheckRequestEnded() && std::chrono::steady_clock::now() < ceiling)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!versionCheckRequestEnded())
        throw std::runtime_error("the version check's request did not end");
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

DialogsShown::DialogsShown() { platform::setTestMode(false); }
DialogsShown::~DialogsShown() { platform::setTestMode(true); }

bool closeTheBoxRunning()
{
    QWidget* box = QApplication::activeModalWidget();
    if (!box)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
    return true;
}

}  // namespace sitrel::test
