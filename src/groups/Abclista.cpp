/*
 * Puts the three headings in row 0, where VaxlaNejABClista ignores presses, and leaves the text of
 * each composition to fillCompositionTexts, which fills tables and no cells.
 */
#include "groups/Abclista.h"

#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "groups/CompositionList.h"

namespace sitrel {

void FyllABClista()
{
    V65x->ABClista->setCells(0, 0, QStringLiteral(" A  B  C  D"));
    V65x->ABClista->setCells(1, 0, QStringLiteral("  Rader"));
    V65x->ABClista->setCells(2, 0, QStringLiteral(" Kvar"));
    fillCompositionTexts();
}

}  // namespace sitrel
