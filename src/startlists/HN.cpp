/*
 * Builds the per-leg pop-ups from one class and keeps them in step with the start-list window. The
 * constructor lays out the labels at fixed places; each activation runs FormActivate, which moves
 * the pop-up beside the window, fills the texts according to that window's check boxes and orders
 * the lines by where its rows lie. Mouse events on the labels and the close box pass through
 * eventFilter to the closing methods. AvdFonsterOppet, shared with TData::KavdClick, has to be 0
 * whenever a pop-up is closed here.
 */
#include "startlists/HN.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/Datavisa.h"
#include "startlists/StartListTexts.h"

#include <QEvent>

namespace sitrel {

using namespace platform;

namespace {

// Design tops of the row labels by start number.
constexpr int ValueTop[16] = {0, 30, 53, 84, 115, 144, 173, 203, 230, 260, 290, 319, 346, 378, 405, 429};
// Entry 0 is unused, since start numbers begin at 1. Number 10 has the bottom place in this layout
// (435); FormActivate later moves a label to its row's place.
constexpr int NameTop[16] = {0, 29, 58, 87, 116, 145, 174, 203, 232, 261, 435, 290, 319, 348, 377, 406};
constexpr int NameTopLeg1[16] = {0, 31, 52, 81, 110, 139, 168, 197, 226, 255, 429, 284, 313, 342, 371, 400};

}  // namespace

TLegPopup* legPopup(int leg)
{
    switch (leg) {
    case 1:
        return F11;
    case 2:
        return F22;
    case 3:
        return F33;
    case 4:
        return F44;
    case 5:
        return F55;
    case 6:
        return F66;
    case 7:
        return F77;
    default:
        return nullptr;
    }
}

int TLegPopup::offset(int leg)
{
    // Legs 5 to 7 reuse the offsets of legs 1 to 3; neighbouring columns are 107 pixels apart.
    static constexpr int ColumnOffsets[8] = {0, 119, 226, 333, 440, 119, 226, 333};
    return leg >= 1 && leg <= 7 ? ColumnOffsets[leg] : 0;
}

TLegPopup::TLegPopup(int leg, const char* className) : Form(qs(className), 318, 461), m_leg(leg)
{
    setBorderlessToolWindow(true);
    setStayOnTop(true);
    setFormColor(clWindowColor);

    // The one-pixel margin around the client area of the design.
    const ControlFactory f = ControlFactory(this, QStringLiteral("Arial"), 11);
    // A design left of -1 becomes 0 and a design top of 30 becomes 31.
    const auto at = [](int v) { return v + 1; };
    Label17 = f.label(QStringLiteral("Label17"), at(7), at(0), 10, 14, QStringLiteral("P"));
    Label20 = f.label(QStringLiteral("Label20"), at(17), at(0), 27, 14, QStringLiteral("Odds"));
    Label18 = f.label(QStringLiteral("Label18"), at(45), at(0), 32, 14, QStringLiteral("Streck"));
    Label19 = f.label(QStringLiteral("Label19"), at(78), at(0), 40, 14, QStringLiteral("Str-100"),
                      ControlFactory::AlignedLeft, ControlFactory::Italic);
    Label16 = f.label(QStringLiteral("Label16"), at(144), at(0), 60, 14, QStringLiteral("Avd. %1").arg(leg),
                      ControlFactory::AlignedLeft, ControlFactory::Bold);
    for (Label* l : {Label17, Label20, Label18, Label19, Label16})
        fitCaption(l);

    for (int n = 1; n <= 15; ++n) {
        const int valueTop = n == 15 && leg >= 2 ? 431 : ValueTop[n];
        int nameTop = leg == 1 ? NameTopLeg1[n] : NameTop[n];
        if (n == 10 && leg == 2)
            nameTop = 427;
        if (n == 10 && leg == 7)
            nameTop = 434;
        LP[n] = f.label(QStringLiteral("LP%1").arg(n), at(-1), at(valueTop), 18, 14, QString(),
                        ControlFactory::AlignedRight);
        LO[n] = f.label(QStringLiteral("LO%1").arg(n), at(17), at(valueTop), 23, 14, QString(),
                        ControlFactory::AlignedRight);
        LS[n] = f.label(QStringLiteral("LS%1").arg(n), at(44), at(valueTop), 31, 14, QString(),
                        ControlFactory::AlignedRight);
        LSP[n] = f.label(QStringLiteral("LSP%1").arg(n), at(77), at(valueTop - 1), 31, 14, QString(),
                         ControlFactory::AlignedRight, ControlFactory::Italic);
        Label1to15[n] = f.label(QStringLiteral("Label%1").arg(n), at(118), at(nameTop), 170, 14);
    }

    Shape1 = f.shape(QStringLiteral("Shape1"), at(290), at(5), 17, 17);
    Label21 = f.withSize(13).label(QStringLiteral("Label21"), at(295), at(6), 10, 15, QStringLiteral("X"));
    fitCaption(Label21);

    // The double click of the window and of its labels, the "X" and the
    // release over the close box come through one filter.
    client()->installEventFilter(this);
    // Has to come after the last label is made: findChildren returns only the labels that exist
    // now. Shape1 is no Label and is added by itself.
    for (Label* l : client()->findChildren<Label*>())
        l->installEventFilter(this);
    Shape1->installEventFilter(this);
    if (leg != 5)
        connectGuarded(Label21, &Label::clicked, this, [this] { Label21Click(); });

    onActivate = [this] { FormActivate(); };
}

bool TLegPopup::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched == Shape1) {
            if (event->type() == QEvent::MouseButtonRelease)
                Shape1MouseUp();
            return false;
        }
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The X is kept away from FormDblClick, which in leg 2 would also change the start-list
        // window. In leg 5 the double click is what closes, since the constructor connects no
        // click there.
        if (watched == Label21) {
            if (m_leg == 5)
                Label21Click();
            return false;
        }
        FormDblClick();
    } catch (...) {
        reportCurrentException();
    }
    return false;
}

void TLegPopup::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreen();
}

void TLegPopup::FormActivate()
{
    const int L = m_leg;
    if (Data)
        move(Data->left() + offset(L), Data->top() + 32);

    for (int n = 1; n <= 15; ++n)
        Label1to15[n]->setText(outsideText(popupNameText(L, n)));

    const bool points = Data && Data->CBPoeng->isChecked();
    const bool odds = Data && Data->CBOdds->isChecked();
    const bool stake = Data && Data->CBStreck->isChecked();
    const bool str100 = Data && Data->CBStr100->isChecked();
    const std::vector<std::string> shares = popupStr100Texts(L);
    for (int n = 1; n <= 15; ++n) {
        // Points below 1 are left blank rather than shown as 0.
        LP[n]->setText(points && DataPoang[L][n] >= 1 ? QString::number(DataPoang[L][n]) : QString());
        LO[n]->setText(odds ? outsideText(OddsText[L][n]) : QString());
        LS[n]->setText(stake ? outsideText(popupStakeText(L, n)) : QString());
        // shares is indexed by start number, so it needs 16 entries, with entry 0 unused.
        LSP[n]->setText(str100 ? outsideText(shares[static_cast<std::size_t>(n)]) : QString());
        // Long odds get a smaller type rather than lose their first digits.
        fitCaption(LO[n]);
        fitCaption(LS[n]);
    }

    if (!Data)
        return;
    for (int k = 1; k <= 15; ++k) {
        // The lines lie 29 pixels apart: place 1 is at y 29 and place 15 at 435, in leg 4 ten
        // pixels higher (19 and 425). A horse gets line k when its row's y equals RadPosition[k];
        // without a match its labels stay where they were.
        const int y = 1 + (L == 4 ? 29 * k - 11 : 29 * k - 1);
        for (int n = 1; n <= 15; ++n) {
            Panel* row = Data->Row[L][n];
            if (!row || row->y() != RadPosition[k])
                continue;
            for (Label* l : {Label1to15[n], LP[n], LO[n], LS[n], LSP[n]})
                l->move(l->x(), y);
            // A name shows while its row does in the start-list window.
            Label1to15[n]->setVisible(!row->isHidden());
        }
    }
}

void TLegPopup::closeSelf()
{
    // Without the reset the next KavdClick for this leg would take the pop-up as open and hide it
    // instead of showing it.
    AvdFonsterOppet[m_leg] = 0;
    hide();
}

void TLegPopup::Label21Click() { closeSelf(); }

void TLegPopup::Shape1MouseUp() { closeSelf(); }

void TLegPopup::FormDblClick()
{
    // In leg 2 the pop-up is hidden and its flag cleared before relayAfterLeg2Popup rearranges the
    // start-list window; legs 3 to 7 do nothing.
    if (m_leg == 1) {
        closeSelf();
    } else if (m_leg == 2) {
        hide();
        AvdFonsterOppet[2] = 0;
        if (Data)
            Data->relayAfterLeg2Popup();
    }
}

}  // namespace sitrel
