/*
 * Ties the main window's three condition check boxes to the built system: a toggle in either
 * direction drops that system and resets the labels that showed its figures.
 */
#include "core/HuvfSwitches.h"

#include "core/Globals.h"
#include "core/Huvf.h"
#include "core/RecountEngine.h"
#include "core/Windows.h"

namespace sitrel {

void KasseraSystemVidBrytare()
{
    dropBuiltSystemAndRowShares();
    if (!V65x) return;
    V65x->LabelKup->setText(QStringLiteral("x"));
    V65x->LabelRadantal->setText(QStringLiteral("x"));
    V65x->LRaderoreduc->setText(QStringLiteral("x"));
    V65x->Prisrader->hide();
    V65x->Prisavg->hide();
    V65x->Pristot->hide();
}

void Button16Click()
{
    // Ticking the box fires its toggled signal, so the built system is dropped before the window
    // opens; an already ticked box drops nothing.
    if (!V65x->VlkstartnrJA->isChecked()) V65x->VlkstartnrJA->setChecked(true);
    if (Radvillkor) Radvillkor->showModeless();
}

void connectConditionSwitches(TV65x& main)
{
    for (platform::CheckBox* box : {main.VlkstartnrJA, main.VlkvinstchJA, main.Vlkovrigt})
        QObject::connect(box, &QCheckBox::toggled, &main, [] { KasseraSystemVidBrytare(); });
    QObject::connect(main.Button16, &QPushButton::clicked, &main, [] { Button16Click(); });
}

}  // namespace sitrel
