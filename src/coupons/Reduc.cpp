#include "coupons/Reduc.h"

#include "core/Globals.h"
#include "core/Windows.h"
#include "platform/Style.h"

namespace sitrel {

using namespace platform;

namespace {

Label* heading(QWidget* parent, const QString& name, int x, int y, int w, const QString& text)
{
    auto* l = new Label(parent, name, x, y, w, 16, text);
    l->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

Label* value(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* l = new Label(parent, name, x, y, w, 18, QStringLiteral("0"));
    l->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setColor(clWhite);
    return l;
}

}  // namespace

TReducera::TReducera() : Form(QStringLiteral("TReducera"), 400, 300)
{
    setWindowTitle(QStringLiteral("Reducera kuponger"));
    setPosition(Position::MainFormCenter);

    // Two columns, before and after the reduction; coupons above rows.
    heading(this, QStringLiteral("headingFore"), 110, 12, 80, QStringLiteral("Före"));
    heading(this, QStringLiteral("headingFore2"), 110, 28, 80, QStringLiteral("reduc."));
    heading(this, QStringLiteral("headingEfter"), 200, 12, 80, QStringLiteral("Efter"));
    heading(this, QStringLiteral("headingEfter2"), 200, 28, 80, QStringLiteral("reduc."));
    heading(this, QStringLiteral("headingReduc"), 290, 28, 80, QStringLiteral("Reduc."));
    auto* kup = new Label(this, QStringLiteral("headingKuponger"), 12, 48, 90, 18, QStringLiteral("Kuponger"));
    kup->setFont(pixelFont(QStringLiteral("Arial"), 13));
    auto* rad = new Label(this, QStringLiteral("headingRader"), 12, 70, 90, 18, QStringLiteral("Rader"));
    rad->setFont(pixelFont(QStringLiteral("Arial"), 13));

    LKupongerforereduc = value(this, QStringLiteral("LKupongerforereduc"), 110, 48, 80);
    LRaderforereduc = value(this, QStringLiteral("LRaderforereduc"), 110, 70, 80);
    LKupongerefterreduc = value(this, QStringLiteral("LKupongerefterreduc"), 200, 48, 80);
    LRaderefterreduc = value(this, QStringLiteral("LRaderefterreduc"), 200, 70, 80);
    LReducprocent = value(this, QStringLiteral("LReducprocent"), 290, 48, 80);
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
