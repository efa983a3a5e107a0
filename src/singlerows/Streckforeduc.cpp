/*
 * Builds and fills the percentage grid of seven legs by fifteen horses, and runs the window that
 * shows ProcentPerHast in it. The layout numbers come from SpreadLayout, so heads, cells and panel
 * move together when one of them changes. buildSpreadGrid must have created the labels before
 * showSpreadGrid writes to them; here the constructor does the first and each activation the
 * second. Button1Click copies the same percentages into HastPoang for the Reducerader window.
 */
#include "singlerows/Streckforeduc.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "singlerows/Infoomreduc.h"
#include "singlerows/Reducrader.h"

namespace sitrel {

using namespace platform;

QColor spreadWindowColor() { return clConditionWindow; }

QColor spreadCellColor(int group, int value)
{
    // The group is tested before the value: an unmarked horse keeps the window colour even at 0,
    // and white is left for marked horses without any share.
    if (group == 0)
        return spreadWindowColor();
    if (value == 0)
        return clWhite;
    return groupColor(group);
}

void buildSpreadRowHeads(QWidget* parent, int x, int y, const SpreadLayout& g, const QString& prefix)
{
    const ControlFactory f(parent, QStringLiteral("Arial"), 12);
    for (int L = 1; L <= 7; ++L) {
        const QString avd = QStringLiteral("Avd %1").arg(L);
        f.box(QStringLiteral("%1Avd%2V").arg(prefix).arg(L), x + 1, y + g.lineTop(L), g.captionWidth - 2, g.cellHeight,
              avd, spreadWindowColor(), clBlack, ControlFactory::Bold);
        // With the default layout cellLeft(17) is 44 + 4 + 26 * 16 = 464, so the right head covers
        // 463 to 505 of a panel 506 wide, one pixel from the edge like the left head.
        f.box(QStringLiteral("%1Avd%2H").arg(prefix).arg(L), x + g.cellLeft(17) - 1, y + g.lineTop(L),
              g.captionWidth - 2, g.cellHeight, avd, spreadWindowColor(), clBlack, ControlFactory::Bold);
    }
}

void buildSpreadGrid(Form* form, int x, int y, SpreadGrid& grid, const SpreadLayout& g)
{
    const ControlFactory f(form, QStringLiteral("Arial"), 12);
    // The maroon strip lies behind the heads and shows as lines between them, because cells 24
    // wide stand 26 apart. It must be made before the heads to stay beneath them.
    f.fill(QStringLiteral("Shape1"), x + g.cellLeft(1) - 1, y, g.cellStep * 15 + 1, g.headHeight(), clMaroon);
    for (int nr = 1; nr <= 15; ++nr)
        f.box(QStringLiteral("LNr%1").arg(nr), x + g.cellLeft(nr), y + 1, g.cellWidth, g.cellHeight,
              QString::number(nr), spreadWindowColor(), clBlack, ControlFactory::Bold);

    grid.Panel1 = f.panel(QStringLiteral("Panel1"), x, y + g.headHeight(), g.width(), g.height());
    grid.Panel1->setFrameStyle(QFrame::NoFrame);
    grid.Panel1->setColor(clMaroon);
    buildSpreadRowHeads(grid.Panel1, 0, 0, g, QStringLiteral("P"));
    const ControlFactory cf = f.on(grid.Panel1).withSize(g.fontSize);
    for (int L = 1; L <= 7; ++L) {
        for (int nr = 1; nr <= 15; ++nr) {
            const QString name = L == 6 && nr == 3 ? QStringLiteral("l63") : QStringLiteral("L%1%2").arg(L).arg(nr);
            grid.L[L][nr] = cf.box(name, g.cellLeft(nr), g.lineTop(L), g.cellWidth, g.cellHeight, QStringLiteral("0"),
                                   spreadWindowColor(), clBlack);
        }
        // These cells start empty, and showSpreadGrid does not write to them.
        grid.LProc[L] = cf.box(QStringLiteral("LProc%1").arg(L), g.cellLeft(16), g.lineTop(L), g.cellWidth,
                               g.cellHeight, QString(), clGray, clBlack);
    }
}

void showSpreadGrid(SpreadGrid& g, const int32_t (&value)[8][16])
{
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr) {
            g.L[L][nr]->setText(QString::number(value[L][nr]));
            // The group is read from Rank at the time of the call, so a cell can change colour
            // while its value stays the same.
            g.L[L][nr]->setColor(spreadCellColor(Rank[L][0][nr], value[L][nr]));
        }
}

Tstreckoreduc::Tstreckoreduc() : Form(QStringLiteral("Tstreckoreduc"), 579, 181)
{
    setWindowTitle(QStringLiteral("Streckfördelningen i det oreducerade systemet (procent)"));
    setBorderIcons(MinimizeButton::Remove, FrameHint::None);
    setResizable(true);
    setFormColor(spreadWindowColor());

    buildSpreadGrid(this, 36, 8, grid);
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    Button1 =
        f.button(QStringLiteral("Button1"), 218, 150, 209, 25, QStringLiteral("Överför till \"Beräkna enkelrader\""));
    fitCaption(Button1);
    Button3 = f.button(QStringLiteral("Button3"), 428, 150, 50, 25, QStringLiteral("Info"));
    Button2 = f.button(QStringLiteral("Button2"), 482, 150, 72, 25, QStringLiteral("Stäng"));

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [] {
        if (Inforeducering)
            Inforeducering->showModeless();
    });
    onActivate = [this] { FormActivate(); };
}

void Tstreckoreduc::FormCreate()
{
    if (!Reducerader)
        return;
    setLeft(Reducerader->left());
    // A Reducerader window at 300 puts this one at 106. At 192 or less there is no room above it,
    // and this window goes to 1.
    setTop(Reducerader->top() > 192 ? Reducerader->top() - 194 : 1);
}

void Tstreckoreduc::FormActivate()
{
    int32_t shares[8][16] = {};
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            shares[L][nr] = ProcentPerHast[L][nr];
    showSpreadGrid(grid, shares);
}

void Tstreckoreduc::Button1Click()
{
    // The limit of 0 to 100 is applied before the narrowing to 8 bits, where 300 would otherwise
    // wrap to 44. Every chance is overwritten, and this happens even when there is no Reducerader
    // window to show the result.
    for (int L = 1; L <= 7; ++L)
        for (int nr = 1; nr <= 15; ++nr)
            HastPoang[L][nr] = static_cast<uint8_t>(std::clamp<int32_t>(ProcentPerHast[L][nr], 0, 100));
    if (!Reducerader)
        return;
    Reducerader->showChances();
    VisaChansinmatning();
}

}  // namespace sitrel
