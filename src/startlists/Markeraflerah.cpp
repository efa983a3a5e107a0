/*
 * Builds a small help window with three wrapped lines of instruction and an OK button that closes
 * it; the constructor does the whole job and the window keeps no state of its own.
 */
#include "startlists/Markeraflerah.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"

namespace sitrel {

using namespace platform;

TMarkeraflerah::TMarkeraflerah() : Form(QStringLiteral("TMarkeraflerah"), 400, 170)
{
    setWindowTitle(QStringLiteral("Hur man markerar flera på samma gång"));
    setBorderIcons(MinimizeButton::Keep);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    const auto line = [&f](const char* name, int y, const char* text) {
        Label* l = f.label(qs(name), 16, y, 368, 36, qs(text), ControlFactory::TopLeft);
        l->setWordWrap(true);
        return l;
    };
    // The labels are 36 high and start 38 apart. The third ends at 126, just above the button at
    // 132, so a longer text has to fit within its own 36.
    Label1 = line("Label1", 14, "Tryck ned musknappen i en av rutorna A–D på en häst i startlistan.");
    Label2 = line("Label2", 52, "Håll knappen nere, dra till en annan häst och släpp.");
    Label3 = line("Label3", 90, "Alla hästar inom rektangeln mellan de två hästarna får samma grupp.");
    Button1 = f.button(QStringLiteral("Button1"), 160, 132, 80, 25, QStringLiteral("OK"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
