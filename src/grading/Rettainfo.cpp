/*
 * Shows a fixed Swedish help text on marking the winning row, scratched horses and the reserve
 * order. RettningsinfoText supplies the paragraphs, and the constructor puts them into a read-only
 * memo with a button that closes the form.
 */
#include "grading/Rettainfo.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"

namespace sitrel {

using namespace platform;

// One list element is one paragraph, and the empty strings give the blank lines between them. The
// pieces of a long paragraph are joined by the compiler, so each piece must carry the blank before
// the next word at its end.
QStringList RettningsinfoText()
{
    return {
        QStringLiteral("Rätta systemet"),
        QString(),
        QStringLiteral("Peka och klicka för att markera den rätta raden: klicka på vinnarens startnummer i varje "
                       "avdelning under \"Rätt rad\". Ett nytt klick på samma nummer tar bort markeringen. Strukna "
                       "hästar markeras på samma sätt under \"Strukna\"."),
        QString(),
        QStringLiteral("Är ingen av dina hästar struken behöver du varken markera strukna hästar eller ATG:s "
                       "turordning."),
        QString(),
        QStringLiteral("ATG:s turordning måste markeras om du har valt \"Inga reserver\" eller om fler än två av "
                       "dina hästar är strukna. Det finns plats för 8 hästar per avdelning, räknat från vänster till "
                       "höger. Ändra rutorna från vänster till höger med upprepade klick."),
        QString(),
        QStringLiteral("Med \"Fasta reserver\" kan ett startnummer vara både ordinarie häst och reserv, vilket ATG:s "
                       "regler tillåter. En kupong kan därför ha mer än en rad med alla rätt."),
        QString(),
        QStringLiteral("Räcker inte de markerade reserverna och turordningens 8 platser till, eller blir det dött "
                       "lopp, måste de vinnande kupongerna gås igenom för hand."),
    };
}

TRettningsinfo::TRettningsinfo() : Form(QStringLiteral("TRettningsinfo"), 470, 340)
{
    setWindowTitle(QStringLiteral("Rättningsdelen"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);
    if (screenSize().width() > 800)
        moveForWideScreen();
    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Memo1 = f.memo(QStringLiteral("Memo1"), 8, 8, 454, 286);
    Memo1->setReadOnly(true);
    Memo1->setWordWrap(true);
    // Wrapped lines never run past the width of the memo, so only the vertical bar is of use.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLines(RettningsinfoText());
    // The button ends at 382 + 80 = 462, flush with the memo's right edge at 8 + 454, and starts
    // 10 below its lower edge at 294.
    Button1 = f.button(QStringLiteral("Button1"), 382, 304, 80, 28, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
