#include "grading/Chans.h"

#include "platform/ControlFactory.h"
#include "platform/Style.h"

namespace sitrel {

using namespace platform;

TChans::TChans() : Form(QStringLiteral("TChans"), 734, 315)
{
    setWindowTitle(QStringLiteral("Vinstchans och vinstchansvärde med reducerat system"));
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    f.label(QStringLiteral("LNRader"), 16, 18, 120, 16, QStringLiteral("Systemets radantal:"));
    EditNRader = f.edit(QStringLiteral("EditNRader"), 136, 15, 60, 21, QStringLiteral("100"));
}

}  // namespace sitrel
