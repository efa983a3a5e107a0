#pragma once
// The track window "Välja bana och veckodag": the track's bank code and the
// weekday for the paper coupons. It stands beside the modal paper-coupon
// window as that window's child.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

class TVeljbana : public platform::Form {
    Q_OBJECT
public:
    explicit TVeljbana(QWidget* parent = nullptr);
    void FormCreate();
    // The closing: false (the window stays open) for a code outside 1 to 99.
    bool FormClose();
    void RadioButtonClick(int code);

    // The ticked weekday, 0 (Monday) to 6 (Sunday).
    int veckodag() const;

    platform::Panel* Panel1 = nullptr;      // "Välj bana!"
    platform::RadioButton* Bana[100] = {};  // RadioButton<code>, 33 of them
    platform::Edit* Edit2 = nullptr;
    platform::RadioButton* Dag[7] = {};   // RadioButtonMa .. RadioButtonSo
    platform::Button* Button2 = nullptr;  // "Tillbaka"
};

}  // namespace sitrel
