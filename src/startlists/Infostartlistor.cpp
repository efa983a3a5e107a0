/*
 * Gives the help text about the fetch and the small window that shows it. The text comes from a
 * plain function apart from the window; the constructor puts its lines into a read-only memo and
 * adds a close button.
 */
#include "startlists/Infostartlistor.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"

namespace sitrel {

// Each entry is one line of the memo, and an empty QString is a blank line between paragraphs. The
// line breaks are thus set by hand for a memo 336 wide, so a reworded sentence needs its breaks
// moved too.
QStringList InfoOmHamtningenText()
{
    // The program needs no raised rights to fetch: the page is read in
    // memory and its files go to the user's own data folder.
    return {
        QStringLiteral("Startlistor, streck och odds hämtas från text-tv."),
        QStringLiteral("Data finns därför inte tillgängligt många dagar i "),
        QStringLiteral("förväg."),
        QString(),
        QStringLiteral("Data som hämtas sparas i datorn för att kunna "),
        QStringLiteral("läsas in senare. Vid varje ny lyckad hämtning "),
        QStringLiteral("raderas data som hämtades gången innan."),
        QString(),
        QStringLiteral("Om du inte vill att hämtad data raderas vid nästa "),
        QStringLiteral("hämtning kan du spara datat med knappen "),
        QStringLiteral("\"Spara aktuell data\". Flien kan senare läsas in "),
        QStringLiteral("med knappen \"Läs in sparad data\"."),
        QString(),
        QStringLiteral("Vid upprepade hämtningar kan du behöva ställa "),
        QStringLiteral("om i din webbläsare så att varje hämtning görs "),
        QStringLiteral("från Internet. I annat fall kan hämtningen göras "),
        QStringLiteral("från Windows temporära mapp och sifftorna blir "),
        QStringLiteral("inte uppdaterade. Om du har Explorer kan du "),
        QStringLiteral("gå in under Verktyg - Internetalternativ - Allmänt "),
        QStringLiteral("och Inställningar för webbhistorik. Där markerar "),
        QStringLiteral("du att webbsidan ska hämtas från nätet varje "),
        QStringLiteral("gång sidan besöks."),
    };
}

TForm2::TForm2() : Form(QStringLiteral("TForm2"), 352, 393)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Info om hämtningen"));
    setPosition(Position::MainFormCenter);
    setFormColor(clWhite);
    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    Memo1 = f.withFont(QStringLiteral("Microsoft Sans Serif"), 11).memo(QStringLiteral("Memo1"), 8, 8, 336, 340);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no horizontal bar there is no scrolling to the end of a line that is too wide, one more
    // reason to keep the entries short.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLines(InfoOmHamtningenText());
    Button1 = f.button(QStringLiteral("Button1"), 138, 358, 75, 25, QStringLiteral("Stäng"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
