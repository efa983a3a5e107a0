#include "app/Program.h"

#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "core/Versionskoll.h"
#include "core/Windows.h"
#include "app/Huvf.h"
#include "app/WindowCreation.h"

#include <QApplication>

namespace sitrel {

using platform::qs;

namespace {
// The tables and windows exist once per started program; a second call
// would create a second set of windows.
bool started = false;
}  // namespace

void startProgram()
{
    if (started)
        return;
    started = true;

    initialiseTables();
    QApplication::setApplicationName(qs(ProgramTitel));
    createWindows();
    V65x->show();
}

void endProgramForTests()
{
    stopVersionCheck();
    destroyWindows();
    started = false;
}

}  // namespace sitrel
