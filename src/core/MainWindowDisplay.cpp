/*
 * Crosses out the built system's counts in the main window, then tells the registered mark
 * displays; the full drop does this first and then hides the three prices.
 */
#include "core/MainWindowDisplay.h"

#include "core/MainWindowControls.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"

#include <QString>

namespace sitrel {

void showSystemCountsCrossed()
{
    V65x->LabelKup->setText(QStringLiteral("x"));
    V65x->LabelRadantal->setText(QStringLiteral("x"));
    V65x->LRaderoreduc->setText(QStringLiteral("x"));
    notifyMarkDisplays(&MarkDisplay::systemCrossedOut);
}

void showSystemDropped()
{
    showSystemCountsCrossed();
    V65x->Prisrader->hide();
    V65x->Prisavg->hide();
    V65x->Pristot->hide();
}

}  // namespace sitrel
