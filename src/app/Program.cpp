#include "app/Program.h"

#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "core/Versionskoll.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "coupons/RowSpread.h"
#include "conditions/StartNumberConditions.h"
#include "startlists/StartListOrder.h"
#include "startlists/StartListTexts.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/SingleRowBuilder.h"
#include "output/Txtfil.h"
#include "grading/Grading.h"
#include "app/Huvf.h"
#include "app/WindowCreation.h"

#include <QApplication>

namespace sitrel {

using platform::qs;

namespace {
// The tables and windows exist once per started program; a second call
// would create a second set of windows.
bool started = false;

// Every program-wide table at the value a fresh process starts with: those
// of core/Globals through their start, those the floors above keep beside
// their code as at load.
void setEveryTableToItsStartValue()
{
    initialiseTables();
    setCouponListStartValues();
    setRowSpreadStartValues();
    setStartNumberClickStartValue();
    setRowPlaceStartValues();
    setStartListOrderStartValues();
    setSingleRowBuilderStartValues();
    setFirstShownRowStartValue();
    setTextFileRangeStartValues();
    setGradingStartValues();
}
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
    setEveryTableToItsStartValue();
    started = false;
}

}  // namespace sitrel
