/*
 * Shows up to eight proposition lines of one leg in a small window that works as a toggle.
 * PropFonsterOppet carries the state: fillAndShow sets it after showing the window, and the onHide
 * handler clears it so that the next call fills the window anew.
 */
#include "startlists/Prop.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"

namespace sitrel {

using namespace platform;

TProppen::TProppen() : Form(QStringLiteral("TProppen"), 298, 175)
{
    setWindowTitle(QStringLiteral("Proposition"));
    setBorderIcons(MinimizeButton::Remove);
    setStayOnTop(true);
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 11);
    for (int i = 1; i <= 6; ++i)
        Label[i] = f.label(QStringLiteral("Label%1").arg(i), 8, 6 + 17 * (i - 1), 282, 15, QStringLiteral("Avd 1"));
    Label[7] = f.label(QStringLiteral("Label7"), 8, 108, 282, 15, QStringLiteral("Avd 1"));
    // It must still be created: fillAndShow goes through Label[1] to Label[8] with no null check.
    hideForGood(Label[7]);
    Label[8] = f.label(QStringLiteral("Label8"), 4, 128, 290, 15,
                       QStringLiteral("Turordning: 1-2-3-4-5-6-7-8-9-10-11-12-13-14-15"));
    Button1 = f.button(QStringLiteral("Button1"), 214, 147, 75, 22, QStringLiteral("Stäng"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    // However it closes, the next "P" button shows it again.
    onHide = [] { PropFonsterOppet = 0; };
}

void TProppen::fillAndShow(int L)
{
    // The leg is not compared, so a call for another leg also just closes the window; a second
    // call shows that leg.
    if (PropFonsterOppet == 1) {
        PropFonsterOppet = 0;
        closeForm();
        return;
    }
    // A leg with fewer lines would otherwise leave the previous leg's text standing below its own.
    for (int i = 1; i <= 8; ++i)
        Label[i]->clear();
    const int a = PropAntal[L];
    for (int i = 1; i <= 8 && i <= a; ++i)
        Label[i]->setText(outsideText(PropRader[L][i]));
    showModeless();
    PropFonsterOppet = 1;
}

}  // namespace sitrel
