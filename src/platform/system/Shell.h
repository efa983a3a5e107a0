#pragma once
// Opening web addresses and documents with the desktop's handler, and starting
// outside programs (never through a shell). Tests record instead.
#include <QString>
#include <QStringList>

#include <vector>

namespace sitrel::platform {

// Opens an http or https address in the user's browser; other schemes are refused.
bool openUrl(const QString& url);
// Opens a local document with the desktop's handler.
bool openDocument(const QString& path);
// Starts a program by absolute path with an argument list, detached, without a
// shell. A relative path or a missing file is refused (returns false).
bool startExternalProgram(const QString& absolutePath, const QStringList& arguments = {});

// ---- test seam ----
struct ShellAction {
    enum class Kind { OpenUrl, OpenDocument, StartProgram } kind;
    QString target;
    QStringList arguments;
};
// When recording, nothing is opened or started; accepted actions are logged.
void setShellRecording(bool on);
bool shellRecording();
const std::vector<ShellAction>& shellLog();
void clearShellLog();

}  // namespace sitrel::platform
