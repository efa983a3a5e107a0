#include "coupons/Reduc.h"

#include "core/Globals.h"
#include "core/Windows.h"
#include "platform/ControlFactory.h"
#include "platform/Style.h"

namespace sitrel {

using namespace platform;

TReducera::TReducera() : Form(QStringLiteral("TReducera"), 400, 300)
{
    setWindowTitle(QStringLiteral("Reducera kuponger"));
    setPosition(Position::MainFormCenter);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    const auto heading = [&f](const QString& name, int x, int y, int w, const QString& text) {
        f.label(name, x, y, w, 16, text, ControlFactory::kCentre, ControlFactory::Bold);
    };
    const auto value = [&f](const QString& name, int x, int y, int w) {
        Label* l = f.label(name, x, y, w, 18, QStringLiteral("0"), ControlFactory::kRight, ControlFactory::Bold);
        l->setColor(clWhite);
        return l;
    };

    // Two columns, before and after the reduction; coupons above rows.
    heading(QStringLiteral("headingFore"), 110, 12, 80, QStringLiteral("Före"));
    heading(QStringLiteral("headingFore2"), 110, 28, 80, QStringLiteral("reduc."));
    heading(QStringLiteral("headingEfter"), 200, 12, 80, QStringLiteral("Efter"));
    heading(QStringLiteral("headingEfter2"), 200, 28, 80, QStringLiteral("reduc."));
    heading(QStringLiteral("headingReduc"), 290, 28, 80, QStringLiteral("Reduc."));
    f.label(QStringLiteral("headingKuponger"), 12, 48, 90, 18, QStringLiteral("Kuponger"), ControlFactory::kTopLeft);
    f.label(QStringLiteral("headingRader"), 12, 70, 90, 18, QStringLiteral("Rader"), ControlFactory::kTopLeft);

    LKupongerforereduc = value(QStringLiteral("LKupongerforereduc"), 110, 48, 80);
    LRaderforereduc = value(QStringLiteral("LRaderforereduc"), 110, 70, 80);
    LKupongerefterreduc = value(QStringLiteral("LKupongerefterreduc"), 200, 48, 80);
    LRaderefterreduc = value(QStringLiteral("LRaderefterreduc"), 200, 70, 80);
    LReducprocent = value(QStringLiteral("LReducprocent"), 290, 48, 80);
    LReducprocent->setText(QStringLiteral("0 %"));
}

void VisaByggdaKupongerIReducera()
{
    if (!Reducera) return;
    Reducera->LRaderforereduc->setText(QString::number(RaderOreducerat));
    Reducera->LRaderefterreduc->setText(QString::number(RaderISystemet));
    Reducera->LKupongerforereduc->setText(QString::number(AntalKuponger));
    Reducera->LKupongerefterreduc->setText(QString::number(AntalValdaKuponger));
    Reducera->LReducprocent->setText(QStringLiteral("0 %"));
}

}  // namespace sitrel
