/*
 * Shows, under each start number, how many rows would reach one more correct leg if that horse won
 * the next leg. The constructor builds the fixed grid of labels once; FormActivate runs at each
 * activation and fills it from BastaKlass, NestaAvd and Rank, with the counts coming from
 * RaknaNestaAvd.
 */
#include "grading/Nestaavd.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "core/Globals.h"
#include "grading/Grading.h"

namespace sitrel {

using namespace platform;

namespace {

constexpr int ColumnWidth = 46;
constexpr int BandHeight = 46;

}  // namespace

TNesta::TNesta() : Form(QStringLiteral("TNesta"), 410, 160)
{
    setWindowTitle(QStringLiteral("Nästa avdelning"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Rubrik = f.label(QStringLiteral("Rubrik"), 8, 10, 394, 20, QString(), ControlFactory::Centre, ControlFactory::Bold);

    // Two bands: a heading column and start numbers 1 to 7, then 8 to 15.
    const int top1 = 42;
    const int top2 = top1 + BandHeight + 12;
    const int left1 = 10 + 70;
    // Centres eight columns in a width of 394: 8 * 46 = 368 leaves 26, so the band starts at 10 +
    // 13 = 23.
    const int left2 = 10 + (394 - 8 * ColumnWidth) / 2;
    f.frame(QStringLiteral("Band1"), 10, top1, 70 + 7 * ColumnWidth, BandHeight, clMaroon);
    f.frame(QStringLiteral("Band2"), left2, top2, 8 * ColumnWidth, BandHeight, clMaroon);
    f.label(QStringLiteral("LNr"), 14, top1 + 3, 62, 18, QStringLiteral("Nr"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    f.label(QStringLiteral("LRader"), 14, top1 + 24, 62, 18, QStringLiteral("Rader"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    for (int h = 1; h <= 15; ++h) {
        const bool first = h <= 7;
        // Horse 7 ends the first band at 80 + 6 * 46 = 356, and horse 8 starts the second at
        // left2.
        const int x = first ? left1 + ColumnWidth * (h - 1) : left2 + ColumnWidth * (h - 8);
        const int y = first ? top1 : top2;
        f.frame(QStringLiteral("Col%1").arg(h), x, y, ColumnWidth, BandHeight, clMaroon);
        f.label(QStringLiteral("LNr%1").arg(h), x + 1, y + 3, ColumnWidth - 2, 18, QString::number(h),
                ControlFactory::Centre, ControlFactory::Bold);
        r[h] = f.label(QStringLiteral("r%1").arg(h), x + 1, y + 24, ColumnWidth - 2, 18, QString(),
                       ControlFactory::Centre);
    }

    onActivate = [this] { FormActivate(); };
}

void TNesta::FormCreate()
{
    // At a width of exactly 800 the form stays as it was built.
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

void TNesta::FormActivate()
{
    Rubrik->setText(QStringLiteral("Antal rader med %1 rätt efter %2 avd.").arg(BastaKlass + 1).arg(NestaAvd));
    for (int h = 1; h <= 15; ++h)
        r[h]->setText(QString());
    // Rank is indexed with NestaAvd, so a leg outside 1 to 7 must stop here. The cells are already
    // cleared, so no counts from an earlier activation remain.
    if (NestaAvd < 1 || NestaAvd > 7)
        return;
    for (int h = 1; h <= 15; ++h) {
        // A horse outside groups 1 to 4 keeps an empty cell, while one inside them with no such
        // rows shows 0.
        const int g = Rank[NestaAvd].Grupp(h);
        if (g >= 1 && g <= 4)
            r[h]->setText(QString::number(RaknaNestaAvd(h)));
    }
}

}  // namespace sitrel
