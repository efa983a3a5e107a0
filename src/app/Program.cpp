#include "app/Program.h"

#include "core/Globals.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/WindowCreation.h"

#include <QApplication>

namespace sitrel {

void startProgram()
{
    // The tables and windows exist once per process; a second call would
    // create a second set of windows.
    static bool started = false;
    if (started)
        return;
    started = true;

    initialiseTables();
    QApplication::setApplicationName(QString::fromUtf8(ProgramTitel));
    createWindows();
    V65x->show();
}

}  // namespace sitrel
