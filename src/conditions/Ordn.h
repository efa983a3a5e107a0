#pragma once
// "Ordningsföljd": the start numbers of one leg in the order of their points
// in one point condition; and the two help windows of the point editor.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QStringList>

namespace sitrel {

class TOrdningsf : public platform::Form {
    Q_OBJECT
public:
    TOrdningsf();

    platform::Label* rubrik;
    platform::Label* rn[16] = {};  // rn1..rn15: start number
    platform::Label* rs[16] = {};  // rs1..rs15: points
    platform::Label* p[16] = {};   // p1..p15: share in percent
    platform::Label* w[16] = {};   // w1..w15: "%"
    platform::Label* LSumma;
    // Leg buttons: Button1 leg 1, Button3..Button8 legs 2..7.
    platform::Button* Button1;
    platform::Button* Button3;
    platform::Button* Button4;
    platform::Button* Button5;
    platform::Button* Button6;
    platform::Button* Button7;
    platform::Button* Button8;
    platform::Edit* Edit1;      // the condition number
    platform::Button* Button2;  // "Stäng"

    // The condition the view orders, 1..100; its own once the view is open.
    int OrdningVillkorNr = 1;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void VisaAvd(int leg);
    void Edit1Change();

private:
    void tomVarden();
};

// A help window of the point editor: a read-only text and "Tillbaka".
class TInfoHjalp : public platform::Form {
    Q_OBJECT
public:
    TInfoHjalp(const QString& className, const QString& caption, const QStringList& text);

    platform::Memo* Memo1;
    platform::Button* Button1;  // "Tillbaka"
};

// "Information till chansvärdering, poäng och streckfördelning".
class TInfoChans : public TInfoHjalp {
    Q_OBJECT
public:
    TInfoChans();
};

// "Utdelningsintervall".
class TInfoutdelning : public TInfoHjalp {
    Q_OBJECT
public:
    TInfoutdelning();
};

QStringList InfoChansText();
QStringList InfoutdelningText();

}  // namespace sitrel
