/*
 * Hands web addresses and documents to the desktop and starts programs detached, after checking
 * what was asked for. While recording is on, a request that passes the checks up to that point
 * goes into the log and is reported as a success. The flag and the log are shared by the whole
 * process.
 */
#include "platform/system/Shell.h"

#include "platform/saves/DataFolder.h"
#include "platform/text/Utf8.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace sitrel::platform {

namespace {
bool g_recording = false;
std::vector<ShellAction> g_log;
}  // namespace

bool openUrl(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // An address with no scheme, or with no host, is refused before anything is logged.
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty())
        return false;
    if (g_recording) {
        g_log.push_back(ShellAction{ShellAction::Kind::OpenUrl, u.toString(), {}});
        return true;
    }
    return QDesktopServices::openUrl(u);
}

bool openDocument(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A relative path is resolved against the current directory, so log and desktop both get a
    // full path.
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (g_recording) {
        g_log.push_back(ShellAction{ShellAction::Kind::OpenDocument, abs, {}});
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(abs));
}

bool startExternalProgram(const QString& absolutePath, const QStringList& arguments)
{
    // Only a program named by its full path, and only that program: the
    // arguments go to it as they are, never through a shell.
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath))
        return false;
    const QFileInfo info(absolutePath);
    // Recording comes before the file is looked at, so a program that does not exist is logged
    // too.
    if (g_recording) {
        g_log.push_back(ShellAction{ShellAction::Kind::StartProgram, QDir::cleanPath(absolutePath), arguments});
        return true;
    }
    if (!fileExists(toStd(absolutePath)) || !info.isExecutable())
        return false;
    // The program's own folder becomes its working directory.
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}

void setShellRecording(bool on) { g_recording = on; }
bool shellRecording() { return g_recording; }
const std::vector<ShellAction>& shellLog() { return g_log; }
void clearShellLog() { g_log.clear(); }

}  // namespace sitrel::platform
