#pragma once
// The reserve window ("Reserver"): the reserve mode, the order of the fifteen
// start numbers of each leg, arranged by dragging their labels, and two fixed
// reserves per leg. Its close stores the settings and shows the mode's letter
// on the main window. The help on the four modes is TReservinfo.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"
#include "coupons/ReserveSettings.h"

#include <QStringList>

namespace sitrel {

class TReserver : public platform::Form {
    Q_OBJECT
public:
    TReserver();

    void FormActivate();
    void FormClose();
    // The order labels of every leg numbered from ReservNr and coloured by
    // the group of their start number; where they stand is left to the next
    // activation (ReservAterstall).
    void VisaReservOrdning();

    platform::GroupBox* GroupBox1 = nullptr;
    platform::RadioButton* ResI = nullptr;
    platform::RadioButton* ResV = nullptr;
    platform::RadioButton* ResF = nullptr;
    platform::RadioButton* ResL = nullptr;
    platform::Label* Label31 = nullptr;
    platform::Label* Label4 = nullptr;
    // The drop area of each leg's row, A[1] .. A[7].
    platform::Shape* A[8] = {};
    // Order label k of leg L, R[L][k] ("R" + leg + k).
    platform::Label* R[8][16] = {};
    // Fixed reserves FR[L][1] and FR[L][2] ("FR" + leg + 1 or 2).
    platform::SpinEdit* FR[8][3] = {};
    platform::Button* Button1 = nullptr;  // "Info"
    platform::Button* Button5 = nullptr;  // "Tillbaka"

    // The drag state: DragEtikett is the leg and the label number written
    // one after the other (11 .. 715), 0 when no label was pressed.
    int32_t DragEtikett = 0;
    uint8_t FranPlats = 0;
    uint8_t TillPlats = 0;
    int32_t SlappX = 0;
    ReserveSlots slotGeometry;

private:
    void RStartDrag(int L, int k);
    void ADragOver(int L, const QPoint& pos);
    void REndDrag(int L, int k);
    void placeLeg(int L);
    void paintLeg(int L);
};

// "Information om reserver": the four modes explained.
class TReservinfo : public platform::Form {
    Q_OBJECT
public:
    TReservinfo();
    platform::Memo* Memo1 = nullptr;
    platform::Button* Button1 = nullptr;  // "Tillbaka"
};

// The 22 lines of the help text.
QStringList ReservinfoText();

}  // namespace sitrel
