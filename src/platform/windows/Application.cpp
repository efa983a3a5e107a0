#include "platform/windows/Application.h"

#include "platform/saves/SaveHooks.h"
#include "platform/saves/TextFile.h"
#include "platform/text/Translations.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/PlayerInput.h"
#include "platform/windows/Poll.h"

#include <QLocale>
#include <QMetaObject>
#include <QThread>

#include <stdexcept>

namespace sitrel::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Sitrel för V5"));
    // Windows are hidden, never destroyed; only closing the main window ends the program.
    setQuitOnLastWindowClosed(false);
    // A window of the program's is a child of its owner (the main window, or
    // the window it was opened from), and naming its native window to the
    // window manager would otherwise give every other child of the owner a
    // native window too: the owner's client area among them. A press there
    // then lands in a window the toolkit does not take for the one with the
    // keyboard, and it asks the window manager to activate the owner at
    // every press; xfwm4 then brings back every window the owner keeps,
    // those the player minimised too. The controls and the client area stay
    // drawn by the toolkit inside their window.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // The standard dialogs (file, font, printer) and buttons speak Swedish like
    // the rest of the program: Qt's own translation catalogue.
    installSwedishTranslations();
    // Swedish whatever the machine's locale: the standard dialogs' dates,
    // sizes, type names and decimal commas. Only the default locale changes:
    // QLocale::system() stays the player's own, for what follows the player's
    // own number format, and the C library's locale is left alone, so the
    // numbers the program writes into its files stay as they are.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // What the saves reach beyond their code without Qt: the player's box for
    // a recovery copy's notice, and the windows kept painting while a save
    // waits for another's lock.
    SaveHooks hooks;
    // A recovery copy of an interrupted save was left or used, or a file
    // read may be half-written: the player is told which file and which
    // copy. The copies are looked at before a file is read, so a box shown at
    // once comes before anything of the file is shown, in every reader; from
    // another thread it waits for the event loop. "Hämta system" catches the
    // notices of its file itself and asks with them.
    hooks.notice = [](const std::string& text) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        if (QThread::currentThread() == app->thread())
            showInformation(qs(text));
        else
            QMetaObject::invokeMethod(
                app, [t = qs(text)] { showInformation(t); }, Qt::QueuedConnection);
    };
    hooks.waitBegins = &saveWaitBegins;
    hooks.waitStep = &saveWaitStep;
    hooks.waitEnds = &saveWaitEnds;
    installSaveHooks(hooks);
}

Application::~Application() { desktop().programEnds(); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    const PlayerInputHandling input(receiver, event);
    try {
        input.runWorkBefore();
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        // The event counts as handled; the program goes on.
        return true;
    }
}

void reportException(std::exception_ptr error)
{
    if (!error)
        return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const TextError& e) {
        text = qs(e.text());  // whole, past any NUL
    } catch (const std::exception& e) {
        text = qs(e.what());
    } catch (const QString& s) {
        text = s;
    } catch (...) {
        text = QStringLiteral("Okänt fel.");
    }
    // A failing box must not take the program down with it.
    try {
        showExceptionText(text);
    } catch (...) {
    }
}

void reportCurrentException() { reportException(std::current_exception()); }

}  // namespace sitrel::platform
