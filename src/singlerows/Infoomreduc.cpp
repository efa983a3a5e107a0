/*
 * Builds a window that explains, in Swedish, how points on the horses vary a single-row reduction.
 * All its work is done in the constructor, which fills a read-only memo with the text and ties the
 * one button to closing the form. It reads and changes no system data, so nothing in it has to be
 * refreshed when it is shown.
 */
#include "singlerows/Infoomreduc.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"

namespace sitrel {

using namespace platform;

TInforeducering::TInforeducering() : Form(QStringLiteral("TInforeducering"), 419, 566)
{
    setWindowTitle(QStringLiteral("Reducering med enkelrader"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    // Memo and button both take their font from this factory, while their places and sizes are
    // fixed numbers, so a larger font here can outgrow the 56 by 25 button.
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    Memo1 = f.memo(QStringLiteral("Memo1"), 9, 8, 401, 513);
    Memo1->setReadOnly(true);
    Memo1->setColor(clWhite);
    // Each paragraph is one long line, which without wrapping would run out past the memo's width
    // of 401.
    Memo1->setWordWrap(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each entry is one paragraph, and an empty QString is the blank line between sections. The
    // literals within an entry are joined with nothing between them, so each piece but the last
    // ends in a space. The figures hang together: 120 rows over 6 horses is 20 each, and the A
    // horse's 300 rows against 150 are the double share that the section on straight reduction
    // refers back to.
    Memo1->setLines({
        QStringLiteral("ENKUPONGSYSTEM"),
        QStringLiteral("I ett system på en enda kupong fördelas raderna jämnt på hästarna i en "
                       "avdelning. Ett system på 120 rader med 6 hästar i en avdelning ger varje "
                       "häst 20 rader."),
        QString(),
        QStringLiteral("VILLKOR PÅ RADERNA"),
        QStringLiteral("Villkor på raderna kan ändra fördelningen helt. Med en A-häst och fyra "
                       "B-hästar i en avdelning kan A-hästen finnas på ungefär 300 rader och varje "
                       "B-häst på 150. Det är villkoren som bestämmer fördelningen i det "
                       "oreducerade systemet."),
        QString(),
        QStringLiteral("RAK REDUCERING"),
        QStringLiteral("En jämn, rak reducering behåller det oreducerade systemets fördelning i det "
                       "reducerade systemet: i exemplet får B-hästarna lika många rader var och "
                       "A-hästen dubbelt så många. Men är B-hästarnas chanser verkligen lika, och "
                       "är A-hästens chans verkligen dubbelt så stor som deras?"),
        QString(),
        QStringLiteral("VARIERANDE REDUCERING"),
        QStringLiteral("Ger du hästarna olika poäng får de olika chans att dras när programmet "
                       "skapar raderna. Små skillnader i varje avdelning blir stora skillnader "
                       "mellan hela rader, så raderna får olika chans att bli kvar. Det ger ett "
                       "system med varierande reducering, som reduceras minst där vinstchansen är "
                       "störst."),
        QString(),
        QStringLiteral("VINSTCHANSER"),
        QStringLiteral("En rak reducering sänker chansen till en helt rätt rad lika mycket som "
                       "antalet rader. En varierande reducering bör sänka den mindre. Poäng som "
                       "sätts på måfå hjälper lika ofta som de stjälper; din egen bedömning av "
                       "hästarna gör det bättre."),
        QString(),
        QStringLiteral("Streckfördelningen i det oreducerade systemet visar var du börjar. Med "
                       "poäng på hästarna justerar du sedan fördelningen i det reducerade systemet "
                       "och förbättrar chanserna."),
    });
    Button1 = f.button(QStringLiteral("Button1"), 357, 534, 56, 25, QStringLiteral("Stäng"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
