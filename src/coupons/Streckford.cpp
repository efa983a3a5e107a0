/*
 * Shows a grid of 7 legs by 15 start numbers in one of four views: before or after the reduction,
 * as counts or as percentages. The buttons pick a view and end in fill, which records the choice
 * in VisarFore and VisarAntal and rewrites the grid from spreadCellText. Those two fields are what
 * the other buttons and the printout go by. The after table is counted on demand, at the first
 * press of KnEfter after the window is activated, with EfterBeraknad as the mark that it is done.
 */
#include "coupons/Streckford.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "coupons/RowSpread.h"

namespace sitrel {

using namespace platform;

TStreckf::TStreckf() : Form(QStringLiteral("TStreckf"), 729, 317)
{
    setWindowTitle(QStringLiteral("Streckfördelning"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clSilver);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    Label1 = f.withSize(15).label(QStringLiteral("Label1"), 40, 28, 646, 20, QString(), ControlFactory::Centre);
    // Maroon rules between the rows and the columns, and a frame round the grid.
    const int left = 40, top = 78, right = 43 * 16, bottom = 81 + 21 * 7 - 2;
    // The frame runs from x 40 to 43 * 16 = 688 and from y 78 to 81 + 21 * 7 - 2 = 226, so it is
    // 648 wide and 148 high.
    f.frame(QStringLiteral("frameGrid"), left, top, right - left, bottom - top, clMaroon, 2);
    // Each rule lies in the gap below its leg: leg 1 covers y 81 to 97, the rule is at 99 and leg
    // 2 starts at 102.
    for (int leg = 1; leg < 7; ++leg)
        f.fill(QStringLiteral("ruleLeg") + QString::number(leg), left, 81 + 21 * leg - 3, right - left, 1, clMaroon,
               true);
    // Likewise between columns: number 1 covers x 43 to 83, its rule is at 84 and number 2 starts
    // at 86. The grid positions depend on each other, so a new pitch of 43 or 21 must be changed
    // in all of them.
    for (int n = 1; n < 15; ++n)
        f.fill(QStringLiteral("ruleNr") + QString::number(n), 43 * n + 41, top, 1, bottom - top, clMaroon, true);
    for (int n = 1; n <= 15; ++n)
        f.label(QStringLiteral("headNr") + QString::number(n), 43 * n, 60, 40, 16, QString::number(n),
                ControlFactory::Centre);
    for (int leg = 1; leg <= 7; ++leg) {
        const int y = 81 + 21 * (leg - 1);
        f.label(QStringLiteral("headLegL") + QString::number(leg), 28, y, 12, 16, QString::number(leg),
                ControlFactory::Centre);
        f.label(QStringLiteral("headLegR") + QString::number(leg), 693, y, 12, 16, QString::number(leg),
                ControlFactory::Centre);
        for (int n = 1; n <= 15; ++n)
            L[leg][n] = f.label(QStringLiteral("L%1%2").arg(leg).arg(n), 43 * n, y, 40, 16, QStringLiteral("-"),
                                ControlFactory::Centre);
    }
    const ControlFactory b = f.withFont(QStringLiteral("MS Sans Serif"), 11);
    Button5 = b.button(QStringLiteral("Button5"), 19, 256, 43, 28, QStringLiteral("Skriv"));
    Button2 = b.button(QStringLiteral("Button2"), 63, 256, 77, 28, QStringLiteral("Teckensnitt"));
    KnFore = b.button(QStringLiteral("KnFore"), 141, 256, 175, 28, QStringLiteral("Visa fördelningen före reduc."));
    KnEfter =
        b.button(QStringLiteral("KnEfter"), 317, 256, 200, 28, QStringLiteral("Beräkna fördelningen efter reduc."));
    KnVexla = b.button(QStringLiteral("KnVexla"), 518, 256, 136, 28, QStringLiteral("Växla  antal - procent"));
    Button1 = b.button(QStringLiteral("Button1"), 655, 256, 54, 28, QStringLiteral("Tillbaka"));
    for (QWidget* w : {static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button2), static_cast<QWidget*>(KnFore),
                       static_cast<QWidget*>(KnEfter), static_cast<QWidget*>(KnVexla), static_cast<QWidget*>(Button1)})
        fitCaption(w);

    FontDialogStreck = pixelFont(QStringLiteral("MS Sans Serif"), 11);
    // A QFont holds either a pixel size or a point size, so this replaces the 11 pixels set above.
    FontDialogStreck.setPointSize(8);

    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(KnFore, &QPushButton::clicked, this, [this] { KnForeClick(); });
    connectGuarded(KnEfter, &QPushButton::clicked, this, [this] { KnEfterClick(); });
    connectGuarded(KnVexla, &QPushButton::clicked, this, [this] { KnVexlaClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    onActivate = [this] { FormActivate(); };
}

void TStreckf::FormCreate()
{
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

// The state is recorded here and nowhere else, so it matches the texts on screen after each change
// of view.
void TStreckf::fill(bool fore, bool antal)
{
    VisarAntal = antal ? 1 : 0;
    VisarFore = fore ? 1 : 0;
    Label1->setText(qs(spreadTitle(fore)));
    for (int leg = 1; leg <= 7; ++leg)
        for (int n = 1; n <= 15; ++n)
            L[leg][n]->setText(qs(spreadCellText(fore, antal, leg, n)));
}

void TStreckf::VisaAntalFore() { fill(true, true); }
void TStreckf::VisaAntalEfter() { fill(false, true); }
void TStreckf::VisaProcentFore() { fill(true, false); }
void TStreckf::VisaProcentEfter() { fill(false, false); }

// The kept coupons may differ from those of the last visit, so the mark is cleared and the next
// KnEfter counts afresh. The window falls back to counts before the reduction.
void TStreckf::FormActivate()
{
    EfterBeraknad = 0;
    VisaAntalFore();
}

// Changes the side only; the unit, counts or percent, stays as it was.
void TStreckf::KnForeClick()
{
    if (VisarAntal == 1)
        VisaAntalFore();
    else
        VisaProcentFore();
}

void TStreckf::KnEfterClick()
{
    // Going back and forth between the views does not count again. A coupon reported as
    // inconsistent does not stop the count, so the table is marked as done and shown after the
    // message too.
    if (EfterBeraknad != 1) {
        beraknaFordelningEfter([](uint8_t code) { return groupSetOfCode(code); },
                               [] { showMessage(qs(TextNagotArFel)); });
    }
    EfterBeraknad = 1;
    if (VisarAntal == 1)
        VisaAntalEfter();
    else
        VisaProcentEfter();
}

// Changes the unit and keeps the side: percent after the reduction becomes counts after the
// reduction. Nothing is counted here, since both units are read from the same table.
void TStreckf::KnVexlaClick()
{
    if (VisarAntal == 1) {
        if (VisarFore == 1)
            VisaProcentFore();
        else
            VisaProcentEfter();
    } else {
        if (VisarFore == 1)
            VisaAntalFore();
        else
            VisaAntalEfter();
    }
}

void TStreckf::Button2Click()
{
    // A cancelled dialog gives no font, and the earlier choice stays.
    if (const auto font = fontDialog(this, FontDialogStreck))
        FontDialogStreck = *font;
    // Whatever the answer, the printer takes the dialog's font.
    printer().setFont(FontDialogStreck);
}

void TStreckf::Button5Click()
{
    Canvas& p = printer();
    if (!readyToPrint(this))
        return;
    // The captions are taken from the labels, so the page carries the view that is on screen. Row
    // 0 and column 0 stay empty, as legs and start numbers count from 1.
    SpreadCells cells{};
    for (int leg = 1; leg <= 7; ++leg)
        for (int n = 1; n <= 15; ++n)
            cells[static_cast<std::size_t>(leg)][static_cast<std::size_t>(n)] = toStd(L[leg][n]->text());
    CanvasTarget target(p);
    printRowSpread(target, printFontOf(FontDialogStreck, p.dpi()), VisarFore == 1, VisarAntal == 1, cells,
                   [] { showMessage(qs(TextForLitenSkrivytaStreck)); });
}

}  // namespace sitrel
