/*
 * Shows how often each horse occurs in the current single rows, as whole percentages in a coloured
 * grid. The constructor builds the grid, FormCreate places the window relative to Reducerader, and
 * FormActivate counts RadTabell anew at each activation, so the figures follow rows that were
 * computed while another window was active.
 */
#include "singlerows/Streckenreducerat.h"

#include "platform/text/Numbers.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/Reducrader.h"

namespace sitrel {

using namespace platform;

TStreckreducerat::TStreckreducerat() : Form(QStringLiteral("TStreckreducerat"), 579, 185)
{
    setWindowTitle(QStringLiteral("Streckfördelningen i det reducerade systemet (procent)"));
    setBorderIcons(MinimizeButton::Remove, FrameHint::None);
    setResizable(true);
    setFormColor(spreadWindowColor());

    buildSpreadGrid(this, 36, 8, grid);
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    Button2 = f.button(QStringLiteral("Button2"), 476, 151, 72, 25, QStringLiteral("Stäng"));
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { closeForm(); });
    onActivate = [this] { FormActivate(); };
}

void TStreckreducerat::FormCreate()
{
    if (!Reducerader)
        return;
    setLeft(Reducerader->left());
    setTop(Reducerader->top() + 247);
}

void TStreckreducerat::FormActivate()
{
    const int32_t n = AntalEnkelrader;
    // Without rows there is nothing to divide by, and the grid keeps what it showed before.
    if (n <= 0)
        return;
    int32_t count[8][16] = {};
    for (int32_t j = 1; j <= std::min(n, MaxRader); ++j)
        for (int L = 1; L <= 7; ++L) {
            const int32_t nr = RadTabell[L][j];
            if (nr >= 1 && nr <= 15)
                ++count[L][nr];
        }
    int32_t share[8][16] = {};
    // Two occurrences in three rows give 200 / 3, shown as 67. The count is widened to 64 bits
    // before it is multiplied.
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            share[L][nr] = static_cast<int32_t>(platform::roundedQuotient(int64_t{count[L][nr]} * 100, n));
    showSpreadGrid(grid, share);
}

}  // namespace sitrel
