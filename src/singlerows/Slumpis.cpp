/*
 * Builds a small dialog for choosing between ordinary drawing and drawing with a code of one to
 * four digits. The constructor lays out the explanation, two radio buttons, the code field and a
 * closing button, then connects the signals. From then on each change of the field goes through
 * takeSeedCodeText, and the text that comes back replaces the field's own when the two differ.
 */
#include "singlerows/Slumpis.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "singlerows/SeedCode.h"

namespace sitrel {

using namespace platform;

TSlump::TSlump() : Form(QStringLiteral("TSlump"), 376, 323)
{
    setWindowTitle(QStringLiteral("Slump"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clWhite);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    const ControlFactory text = f.withFont(QStringLiteral("Arial"), 12);
    const char* const lines[9] = {
        "Normalt blir det olika raduppsättning vid varje systemkonstruktion,",
        "även om förutsättningarna är lika. Det är en fördel för alla som",
        "råkar gardera likadant.",
        "Men ibland finns det skäl att kunna återskapa raderna i ett system,",
        "till exempel när man ska rätta system som publiceras i tidningar,",
        "bolagsspel över telefon mm.",
        "Raderna i ett system som är skapat med rättningskod kan",
        "återskapas om man anger samma kod och exakt likadana ",
        "förutsättningar. Koden ska bestå av 1-4 siffror,",
    };
    // Paired with lines by index; the step is 16 within a paragraph and 24 between paragraphs.
    const int tops[9] = {23, 39, 55, 79, 95, 111, 135, 151, 167};
    for (int i = 0; i < 9; ++i)
        text.label(QStringLiteral("Label%1").arg(i + 1), 8, tops[i], 364, 16, qs(lines[i]));

    GroupBox* box =
        new GroupBox(this, QStringLiteral("GroupBox1"), 24, 212, 201, 81, QStringLiteral(" Systemkonstruktion "));
    box->setFont(f.withFont(QStringLiteral("Arial"), 13).font());
    const ControlFactory bf = f.on(box);
    KnappNormal = bf.radioButton(QStringLiteral("KnappNormal"), 16, 24, 110, 17, QStringLiteral("Normal"));
    RadioButton2 = bf.radioButton(QStringLiteral("RadioButton2"), 16, 40, 120, 17, QStringLiteral("Med rättningskod"));
    KnappNormal->setChecked(true);
    slumpedit = bf.edit(QStringLiteral("slumpedit"), 140, 43, 39, 24, QStringLiteral("765"));
    slumpedit->setMaxLength(4);

    Button1 = f.withFont(QStringLiteral("Arial"), 11)
                  .button(QStringLiteral("Button1"), 275, 265, 60, 29, QStringLiteral("Återgå"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    // Connected after the field has its start text, so construction does not run slumpeditChange.
    connectGuarded(slumpedit, &Edit::changed, this, [this] { slumpeditChange(); });
}

void TSlump::slumpeditChange()
{
    // Putting the code back is itself a change; it finds the code in place.
    if (m_inChange)
        return;
    m_inChange = true;
    const QString shown = qs(takeSeedCodeText(toStd(slumpedit->text())));
    // Text that comes back unchanged is not written again, so it causes no second change.
    if (slumpedit->text() != shown)
        slumpedit->setText(shown);
    // Cleared after setText, because the nested call arrives while setText is still running.
    m_inChange = false;
}

}  // namespace sitrel
