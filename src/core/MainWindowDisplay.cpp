#include "core/MainWindowDisplay.h"

#include <QString>

#include "core/MainWindowControls.h"
#include "core/Windows.h"

namespace sitrel {

namespace {

std::function<void()>& chansResultatWork()
{
    static std::function<void()> work;
    return work;
}

}  // namespace

void NollaChansResultat()
{
    if (chansResultatWork())
        chansResultatWork()();
}

void setNollaChansResultat(std::function<void()> work) { chansResultatWork() = std::move(work); }

void showSystemCountsCrossed()
{
    V65x->LabelKup->setText(QStringLiteral("x"));
    V65x->LabelRadantal->setText(QStringLiteral("x"));
    V65x->LRaderoreduc->setText(QStringLiteral("x"));
}

void showSystemDropped()
{
    showSystemCountsCrossed();
    V65x->Prisrader->hide();
    V65x->Prisavg->hide();
    V65x->Pristot->hide();
}

}  // namespace sitrel
