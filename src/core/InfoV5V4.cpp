/*
 * Shows a fixed, read-only explanation of how a V5 system can serve for V4, with one button that
 * closes the window; it neither reads nor changes the system.
 */
#include "core/InfoV5V4.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Info.h"

namespace sitrel {

TV5V4::TV5V4() : Form(QStringLiteral("TV5V4"), 460, 438)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Spel på V4"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);
    Info = f.withFont(QStringLiteral("Arial"), 13).memo(QStringLiteral("Info"), 8, 8, 444, 378);
    Info->setReadOnly(true);
    // With both scroll bars off, the whole text has to fit the 444 by 378 memo, so a longer text
    // needs a larger memo and form.
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each paragraph below is a single long line broken only by the memo, so wrapping must stay
    // on.
    Info->setWordWrap(true);
    // The limit in the example is one higher than the wish because the D horse in leg 5 is in
    // every row: at most 1 among legs 1 to 4, plus that 1, gives 2.
    Info->setPlainText(
        QStringLiteral("Programmet kan också användas för V4, på ett enkelt sätt.\n"
                       "\n"
                       "Markera då en häst i avdelning 5, vilken som helst, till exempel startnummer 1 "
                       "som D-häst, och bygg systemet som vanligt. Kom ihåg att den hästen finns med i "
                       "varje rad och räknas med i villkoren på raderna.\n"
                       "\n"
                       "Ett exempel: vill du ha högst en D-häst bland avdelning 1 till 4, så sätter du "
                       "högst två D-vinnare under \"Vinnare\". Villkor på A-, B- och C-hästar påverkas "
                       "inte när hästen i avdelning 5 är en D-häst.\n"
                       "\n"
                       "V4-system kan inte skrivas ut på papperskuponger. Bara ATG-filen erbjuder V4; "
                       "du väljer det när filen skrivs."));

    Button1 = f.button(QStringLiteral("Button1"), 376, 398, 76, 30, QStringLiteral("Tillbaka"));
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TV5V4::Button1Click() { closeForm(); }

}  // namespace sitrel
