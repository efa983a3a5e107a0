#pragma once
// The window of the three group conditions over the start-number conditions,
// "Gruppvillkor": per group 100 membership boxes, the lowest and highest
// number of members a row must fulfil, and an "aktiv" box. The tables
// GruppvillkorMedlem, GruppvillkorValbar, GruppvillkorAktiv,
// GruppvillkorGransText and GruppvillkorGranser hold the state; the boxes and
// edits show it, and their handlers write it back.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>
#include <QString>

namespace sitrel {

class TGruppvillkor : public platform::Form {
    Q_OBJECT
public:
    TGruppvillkor();

    // Every activation: placed beside the main window, marked open, the
    // boxes' enabled states refreshed.
    void FormActivate();
    // Closing only hides the window.
    void FormClose();

    // Change and exit of bound edit i (0 E1L, 1 E1H, 2 E2L, 3 E2H, 4 E3L, 5 E3H).
    void GransChange(int i);
    void GransExit(int i);

    // Writers for other parts of the program (the system-file load, the clear
    // of the marks): they set the control, whose handler writes the table.
    void setMedlem(int g, int k, bool ticked);
    void setValbar(int g, int k, bool enabled);
    void setAktiv(int g, bool ticked);
    void setGransText(int i, const QString& text);

    // Membership box (g, k), group 1..3, condition 1..100: "CB" + g + k.
    platform::CheckBox* CB[4][101] = {};
    platform::CheckBox* CBA[4] = {};  // CBA1..CBA3
    // Bound edits in the order of GruppvillkorGranser: E1L, E1H, E2L, E2H, E3L, E3H.
    platform::Edit* E[6] = {};
    platform::Panel* Panel[4] = {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes box (g, k) of every group enabled exactly when start-number condition
// k is active. Ticks are not changed.
void UppdateraGruppvillkorRutor();

// Unticks CBA1..CBA3 (members and bounds stay), as clearing the marks on the
// main window does.
void avmarkeraGruppvillkorAktiva();

}  // namespace sitrel
