#pragma once
// Message boxes and the standard dialogs, with one seam for tests: a script of
// answers and a log of every text shown. Without a script the real dialog
// appears (or, in test mode, an unscripted dialog answers by default and says
// so on stderr, so a forgotten answer never hangs a test).
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;
class QFontDialog;
class QMessageBox;
class QPrintDialog;
class QWidget;

namespace sitrel::platform {

// The caption of the system's message boxes.
inline const QString AppCaption = QStringLiteral("Sitrel för V5");

enum class Answer { Ok, Cancel, Yes, No, Closed };

enum class DialogKind {
    Plain,        // text and OK
    Information,  // information icon, OK
    Error,        // error icon, OK
    YesNo,        // question, Ja / Nej
    OkCancel,     // question, OK / Avbryt
    Exception,    // the top-level handler's box: the exception text and OK
    OpenFile,
    SaveFile,
    Font,
    Printer,
};

// Plain box with OK. Returns Ok, or Closed when the box was closed with no button.
Answer showMessage(const QString& text, const QString& caption = AppCaption);
Answer showInformation(const QString& text, const QString& caption = AppCaption);
Answer showError(const QString& text, const QString& caption = AppCaption);
// Yes (Ja) / No (Nej): returns Yes, No or Closed.
Answer askYesNo(const QString& text, const QString& caption = AppCaption);
// OK / Avbryt: returns Ok, Cancel or Closed.
Answer askOkCancel(const QString& text, const QString& caption = AppCaption);
// The top-level exception box (plain, OK).
void showExceptionText(const QString& text);

// What the question before a save calls what it replaces: "Ska filen <name>
// skrivas över?", for a saved system "Ska systemet <name> skrivas över?".
enum class Replaced { File, System };
// The one step before a save writes to the chosen path: true when it may.
// Nothing of that name: true, nothing asked. A file (pathKind of
// DataFolder.h): the question above, with the name without its folder, and
// true on Ja only. A folder, or anything else that is no file: no save can
// replace it, so the refusal the save would meet ("Filen <path> kunde inte
// sparas. Det är en mapp.") is shown at once, in the box of a failed save,
// and false; so is the refusal of a save through another user's link
// (platform/saves/SafeWrite.h, ForeignLinkReason),
// whatever the name leads to.
bool askReplace(const std::string& path, Replaced replaced = Replaced::File);

// File dialogs. filter is in the "Desc (*.ext)|*.ext|Desc2 (*.x)|*.x" form.
struct FileDialogOptions {
    QString filter;
    QString initialDir;
    QString fileName;    // proposed name
    QString defaultExt;  // without dot; added when the chosen name has no extension
    QString title;
};
// The chosen file, or nothing when cancelled/closed. The save dialog does not
// ask about overwriting: callers ask themselves where they must.
std::optional<QString> openFileDialog(QWidget* parent, const FileDialogOptions& options);
std::optional<QString> saveFileDialog(QWidget* parent, const FileDialogOptions& options);
// Font dialog: the chosen font, or nothing when cancelled.
std::optional<QFont> fontDialog(QWidget* parent, const QFont& initial);
// Printer dialog on the program-wide printer (Printer.h): true when accepted.
bool printerDialog(QWidget* parent);
// The one readiness step of every print, before it draws: false, after
// saying so, when no printer is installed and not even a PDF file can be
// written; where the PDF printer stands in for a missing one, the PDF file to
// write (false when the player cancels). A print to a PDF file that is there
// asks first whether to write over it (false on anything but Ja), also when
// the file was chosen in the printer dialog, whose own question stands for
// the first print after it.
bool readyToPrint(QWidget* parent = nullptr);

// Text from a file, a page or a server as a box or a label may show it: cut
// to 200 characters followed by "…", control characters as blanks. Every such
// text goes through here (the engine's quotes through boundedOutsideText of
// TextFile.h, which this uses), so no outside text can freeze a box.
QString outsideText(std::string_view utf8);
QString outsideText(const QString& text);

// Converts a "Desc (*.ext)|*.ext" filter to Qt's ";;" form.
QString toQtFilter(const QString& filter);

// The real dialogs as the functions above show them, built but not run, so a
// test can look at what the player would see. A message box is wide enough
// for its caption beside the frame's icon and three buttons and for its
// longest line, up to the screen. The printer dialog is nullptr without the
// program's real printer.
std::unique_ptr<QMessageBox> makeMessageBox(DialogKind kind, const QString& caption, const QString& text,
                                            QWidget* parent = nullptr);
std::unique_ptr<QFileDialog> makeFileDialog(bool save, QWidget* parent, const FileDialogOptions& options);
std::unique_ptr<QFontDialog> makeFontDialog(QWidget* parent, const QFont& initial);
std::unique_ptr<QPrintDialog> makePrinterDialog(QWidget* parent);

// ---- test seam ----
struct ScriptedAnswer {
    Answer answer = Answer::Ok;
    QString fileName;           // for file dialogs answered Ok
    std::optional<QFont> font;  // for font dialogs answered Ok
};
struct ShownDialog {
    DialogKind kind;
    QString caption;
    QString text;  // message text; for file dialogs the filter
    Answer answer;
    bool scripted;
};

void pushAnswer(Answer answer);
void pushFileAnswer(const QString& fileName);  // a file dialog answered with this file
void pushFontAnswer(const QFont& font);
void pushAnswer(const ScriptedAnswer& answer);
int pendingAnswers();
void clearScript();

const std::vector<ShownDialog>& dialogLog();
void clearDialogLog();
// Called with each box or dialog as it is logged (in test mode, as it is
// asked for), so that a test can look at the windows behind it as the player
// sees them then. An empty one: nothing is called.
void setDialogWatcher(std::function<void(const ShownDialog&)> watcher);
// The texts of the message boxes shown so far (file/font/printer dialogs left out).
QStringList shownTexts();

// Test mode: an unscripted dialog is not shown; message boxes answer Ok,
// questions and file/font/printer dialogs answer Closed/cancelled.
void setTestMode(bool on);
bool testMode();

}  // namespace sitrel::platform
