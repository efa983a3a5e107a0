#include "app/Program.h"

#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/WindowCreation.h"

#include <QApplication>

namespace sitrel {

using platform::qs;

void startProgram()
{
    // The tables and windows exist once per process; a second call would
    // create a second set of windows. The main window is made and shown
    // first, the others after its first frame (app/WindowCreation.h).
    static bool started = false;
    if (started)
        return;
    started = true;

    initialiseTables();
    QApplication::setApplicationName(qs(ProgramTitel));
    createMainWindow();
    makeTheOtherWindowsAfterTheFirstFrame();
    V65x->show();
}

}  // namespace sitrel
