#pragma once
// The per-leg pop-ups TF11 ... TF77: one leg's horses as a compact table
// (points, odds, stake, stake scaled to 100, number and name) in the order
// the start-list window shows them, floating beside that window. No frame,
// no caption bar; a small "X" box closes them.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TLegPopup : public platform::Form {
    Q_OBJECT
public:
    TLegPopup(int leg, const char* className);

    int leg() const { return m_leg; }
    // The left offset from the start-list window by leg.
    static int offset(int leg);

    void FormCreate();
    void FormActivate();
    void Label21Click();   // the "X" (leg 5: its double click)
    void Shape1MouseUp();  // a button released over the close box
    void FormDblClick();   // the window or one of its labels

    platform::Label* Label1to15[16] = {};  // start number and name
    platform::Label* LP[16] = {};          // points
    platform::Label* LO[16] = {};          // odds
    platform::Label* LS[16] = {};          // stake text
    platform::Label* LSP[16] = {};         // Str-100
    platform::Label* Label16 = nullptr;    // "Avd. L"
    platform::Label* Label17 = nullptr;    // "P"
    platform::Label* Label18 = nullptr;    // "Streck"
    platform::Label* Label19 = nullptr;    // "Str-100"
    platform::Label* Label20 = nullptr;    // "Odds"
    platform::Shape* Shape1 = nullptr;     // the close box
    platform::Label* Label21 = nullptr;    // "X"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeSelf();
    int m_leg;
};

class TF11 : public TLegPopup {
public:
    TF11() : TLegPopup(1, "TF11") {}
};
class TF22 : public TLegPopup {
public:
    TF22() : TLegPopup(2, "TF22") {}
};
class TF33 : public TLegPopup {
public:
    TF33() : TLegPopup(3, "TF33") {}
};
class TF44 : public TLegPopup {
public:
    TF44() : TLegPopup(4, "TF44") {}
};
class TF55 : public TLegPopup {
public:
    TF55() : TLegPopup(5, "TF55") {}
};
class TF66 : public TLegPopup {
public:
    TF66() : TLegPopup(6, "TF66") {}
};
class TF77 : public TLegPopup {
public:
    TF77() : TLegPopup(7, "TF77") {}
};

// The pop-up of leg 1..7 (nullptr before the windows are made).
TLegPopup* legPopup(int leg);

}  // namespace sitrel
