/*
 * Takes the lowest and highest payout from two edits and drops the built system when either is
 * changed. Both edits lead to payoutChange, which passes the text and the shared bound to
 * takePayoutText, shows the text handed back and then clears the values that tell of a built
 * system. A guard flag keeps the window's own correction of a text from being handled as one more
 * change.
 */
#include "singlerows/Infoutdeln.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowDisplay.h"
#include "core/Windows.h"
#include "singlerows/StakeDisplays.h"

namespace sitrel {

using namespace platform;

TInfoutd::TInfoutd() : Form(QStringLiteral("TInfoutd"), 372, 200)
{
    setWindowTitle(QStringLiteral("Utdelningsintervall"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    const char* const lines[5] = {
        "Utdelningen beräknas från streckfördelningen och är",
        "därför mycket ungefärlig. Räkna med att rader kan tas",
        "bort eller finnas kvar i systemet även när den verkliga",
        "utdelningen är hälften eller dubbelt så stor som den",
        "gräns du har satt.",
    };
    for (int i = 0; i < 5; ++i)
        f.label(QStringLiteral("Label%1").arg(i + 1), 16, 12 + 17 * i, 344, 16, qs(lines[i]));
    f.label(QStringLiteral("Label6"), 16, 110, 344, 16,
            QStringLiteral("Mycket ungefärliga gränser för utdelningen på 6 rätt"), ControlFactory::AlignedLeft,
            ControlFactory::Bold);
    Edit1 = f.edit(QStringLiteral("Edit1"), 16, 134, 90, 22, QStringLiteral("0"));
    f.label(QStringLiteral("Label7"), 110, 134, 12, 22, QStringLiteral("-"), ControlFactory::Centre);
    Edit2 = f.edit(QStringLiteral("Edit2"), 126, 134, 90, 22, QStringLiteral("100000000"));
    f.label(QStringLiteral("Label8"), 222, 134, 24, 22, QStringLiteral("kr"));
    Button1 = f.button(QStringLiteral("Button1"), 280, 166, 80, 25, QStringLiteral("Tillbaka"));
    CBUtdAktiv = f.checkBox(QStringLiteral("CBUtdAktiv"), 16, 230, 80, 17, QStringLiteral("aktiv"));
    CBUtdAktiv->hide();

    // Connected only after the edits have got their first texts, so building the window stores no
    // bound and drops no system.
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Edit1, &Edit::changed, this, [this] { Edit1Change(); });
    connectGuarded(Edit2, &Edit::changed, this, [this] { Edit2Change(); });
}

void TInfoutd::Edit1Change() { payoutChange(Edit1, UtdelningLagst); }
void TInfoutd::Edit2Change() { payoutChange(Edit2, UtdelningHogst); }

void TInfoutd::payoutChange(Edit* edit, int32_t& value)
{
    // Showing the stored value is itself a change; it finds the value in place.
    if (m_inChange)
        return;
    // The setText below sends the change signal again while this call is still running. The flag
    // has to be up before it and down after it, or later typing would be ignored.
    m_inChange = true;
    const QString shown = qs(takePayoutText(toStd(edit->text()), value));
    if (edit->text() != shown)
        edit->setText(shown);
    m_inChange = false;

    // A new bound leaves no built system; the single rows stay as they are.
    ProcentPerHastGiltig = 0;
    KupongsystemFinns = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
    SystemSparat = 0;
    // The values above are reset with or without V65x; only the display call depends on it.
    if (V65x)
        showSystemDropped();
}

}  // namespace sitrel
