/*
 * Shows the start list of one leg in a window of labels, fifteen rows by four columns. The
 * constructor creates the labels and hooks activation; FormCreate then prepares the rows for the
 * hint shown until a list is loaded. FormActivate does the refreshing: it reads the global race
 * tables and the colours of the main window's signal shapes, places the chosen columns side by
 * side and fits the window to the result. Nothing is written back to the tables.
 */
#include "startlists/Startl.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"

#include <algorithm>

namespace sitrel {

using namespace platform;

namespace {

bool isLime(const Shape* shape) { return shape && shape->brushColor() == clLime; }

void setStruck(Label* l, bool struck)
{
    l->setFontColor(struck ? clRed : clBlack);
    QFont f = l->font();
    f.setStrikeOut(struck);
    l->setFont(f);
}

}  // namespace

int TStartlista::offset(int leg) { return 106 + 61 * (leg - 1); }

TStartlista::TStartlista(int leg, const char* className, int designLeft, int designTop, int clientWidth,
                         int clientHeight, bool minMaxButtons)
    : Form(qs(className), clientWidth, clientHeight), m_leg(leg)
{
    setWindowTitle(QStringLiteral("Avd %1").arg(leg));
    if (minMaxButtons)
        setBorderIcons(MinimizeButton::Add, FrameHint::ToolCaption, MaximizeButton::Add);
    else
        setBorderIcons(MinimizeButton::Remove, FrameHint::ToolCaption);
    setStayOnTop(true);
    setFormColor(clWhite);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setDesignPosition(designLeft, designTop);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    // The label arrays are used from index 1, so that row, start number and global table share one
    // index; element 0 stays null.
    for (int k = 1; k <= 15; ++k) {
        const int top = 15 * (k - 1);
        // Row 15 of leg 2 has its stake, odds and horse at 208, two pixels above the regular 15 *
        // 14 = 210, while its number stays at 210.
        const int valueTop = leg == 2 && k == 15 ? 208 : top;
        s[k] = f.label(QStringLiteral("s%1").arg(k), 0, valueTop, 28, 15, QString(), ControlFactory::AlignedRight);
        o[k] = f.label(QStringLiteral("o%1").arg(k), 33, valueTop, 21, 15, QString(), ControlFactory::AlignedRight);
        n[k] = f.label(QStringLiteral("n%1").arg(k), 59, top, 13, 13, QString(), ControlFactory::AlignedRight);
        h[k] = f.label(QStringLiteral("h%1").arg(k), 77, valueTop, 20, 15);
    }
    onActivate = [this] { FormActivate(); };
}

void TStartlista::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreen();
    // Rows 1 to 3 keep only their horse label, moved to the left edge: the hint for a list not yet
    // loaded is three lines long and uses just these.
    for (int k = 1; k <= 3; ++k) {
        s[k]->hide();
        o[k]->hide();
        n[k]->hide();
        h[k]->move(0, h[k]->y());
    }
    for (int k = 4; k <= 15; ++k)
        for (Label* l : {s[k], o[k], n[k], h[k]})
            l->clear();
}

void TStartlista::fitSizeToLabels()
{
    // Auto-size: the client area just holds the visible labels.
    int w = 0, hgt = 0;
    for (Label* l : client()->findChildren<Label*>()) {
        // isHidden asks about the label itself; isVisible would also be false while the window is
        // not yet shown, and the size would then come out as the minimum.
        if (l->isHidden())
            continue;
        w = std::max(w, l->x() + l->width());
        hgt = std::max(hgt, l->y() + l->height());
    }
    setClientSize(std::max(w, 60), std::max(hgt, 15));
}

void TStartlista::FormActivate()
{
    const int L = m_leg;
    if (V65x)
        move(V65x->left() + offset(L), V65x->top() + 138);

    for (int k = 1; k <= 15; ++k)
        for (Label* l : {s[k], o[k], n[k], h[k]})
            setStruck(l, StartStruken[L][k] == 1);

    // The horse labels grow with their text.
    const auto setHorse = [](Label* l, const QString& text) {
        l->setText(text);
        l->resize(std::max(1, l->fontMetrics().horizontalAdvance(text) + 2), l->height());
    };

    if (StartlistaInlast == 1) {
        const bool stake = V65x && isLime(V65x->Signalstreck);
        const bool odds = V65x && isLime(V65x->Signalodds);
        const bool horse = V65x && isLime(V65x->Signalhest);
        // x is the left edge of the next column. With stake and odds both shown, the odds start at
        // 33, the numbers at 33 + 26 = 59 and the horses at 59 + 18 = 77; with neither, the
        // numbers start at 0 and the horses at 18.
        int x = 0;
        for (int k = 1; k <= 15; ++k) {
            if (stake) {
                s[k]->move(0, s[k]->y());
                s[k]->setText(HastFinns[L][k] == 1 ? QString::number(StreckProcent[L][k]) + QStringLiteral(" %")
                                                   : QString());
            }
            s[k]->setVisible(stake);
        }
        if (stake)
            x = 33;
        for (int k = 1; k <= 15; ++k) {
            if (odds) {
                o[k]->move(x, o[k]->y());
                QString text;
                if (HastFinns[L][k] == 1)
                    text = StartStruken[L][k] != 0 ? QStringLiteral("Str") : QString::number(OddsTal[L][k]);
                o[k]->setText(text);
                // Odds in hundredths may need a smaller type than the column's.
                QFont font = o[k]->font();
                // The label keeps its font between activations, so the size starts again from 12
                // before the new text is fitted. Changing a copy of the label's font keeps the
                // strike-out set above.
                font.setPixelSize(12);
                o[k]->setFont(font);
                fitCaption(o[k]);
            }
            o[k]->setVisible(odds);
        }
        if (odds)
            x += 26;
        for (int k = 1; k <= 15; ++k) {
            n[k]->move(x, n[k]->y());
            n[k]->setText(QString::number(k));
            fitCaption(n[k]);
            n[k]->show();
        }
        for (int k = 1; k <= 15; ++k) {
            if (horse) {
                h[k]->move(x + 18, h[k]->y());
                setHorse(h[k], outsideText(HastNamn[L][k]));
            }
            h[k]->setVisible(horse);
        }
        // With no column chosen the numbers remain, and row 1's horse label, hidden by the loop
        // above, is shown again with the hint.
        if (!stake && !odds && !horse) {
            setHorse(h[1], QStringLiteral("Klicka på streck, odds eller häst."));
            h[1]->move(20, h[1]->y());
            h[1]->show();
        }
    } else {
        setHorse(h[1], QStringLiteral("För att se startlistan måste"));
        setHorse(h[2], QStringLiteral("du för först hämta in den"));
        setHorse(h[3], QStringLiteral("till programmet."));
    }
    // Has to follow the placing, texts and visibility of the labels, as the size is measured from
    // them.
    fitSizeToLabels();
    update();
}

// Only red turns lime; any other colour turns red. The list windows read the colour in
// FormActivate, so an open one changes at its next activation.
void mainwindow::SignalMouseDown(Shape* shape) { shape->setBrushColor(shape->brushColor() == clRed ? clLime : clRed); }

}  // namespace sitrel
