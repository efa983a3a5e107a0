#include "grading/Chans.h"

#include "core/Recount.h"
#include "platform/ControlFactory.h"
#include "platform/Style.h"

namespace sitrel {

using namespace platform;

QString markLabelName(const QString& prefix, int L, int n)
{
    return prefix + QString::number(L) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

TChans::TChans() : Form(QStringLiteral("TChans"), 734, 315)
{
    setWindowTitle(QStringLiteral("Vinstchans och vinstchansvärde med reducerat system"));
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    f.label(QStringLiteral("LNRader"), 16, 18, 120, 16, QStringLiteral("Systemets radantal:"));
    EditNRader = f.edit(QStringLiteral("EditNRader"), 136, 15, 60, 21, QStringLiteral("100"));

    const ControlFactory marks = f.withFont(QStringLiteral("Arial"), 11);
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            Label* l =
                marks.box(markLabelName(QStringLiteral("rr"), L, n), 30 + 17 * (n - 1),
                          L == 7 ? 400 : 56 + 17 * (L - 1), 16, 16, QString(), clWhite, clBlack, ControlFactory::Bold);
            rr[L][n] = l;
            if (L >= 6)
                hideForGood(l);
        }

    const ControlFactory courier = f.withFont(QStringLiteral("Courier New"), 13);
    for (int k = 5; k <= 7; ++k) {
        const int y = 56 + 24 * (k - 5);
        Utd[k] = courier.edit(QStringLiteral("Utd%1Edit").arg(k), 380, y, 90, 21, QStringLiteral("    0"));
        Lch[k] = f.label(QStringLiteral("Lch%1").arg(k), 480, y + 2, 110, 16);
        Lverde[k] = f.label(QStringLiteral("Lverde%1").arg(k), 600, y + 2, 110, 16);
        if (k != 6) {
            hideForGood(Utd[k]);
            hideForGood(Lch[k]);
            hideForGood(Lverde[k]);
        }
    }
    Lsumverde = f.label(QStringLiteral("Lsumverde"), 600, 140, 110, 16);

    setNollaChansResultat([this] { NollaChansResultat(); });
}

void TChans::NollaChansResultat()
{
    for (Label* l : {Lch[7], Lch[6], Lch[5], Lverde[7], Lverde[6], Lverde[5], Lsumverde})
        l->setText(QString());
}

}  // namespace sitrel
