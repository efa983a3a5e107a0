/*
 * Shows the getting-started text in a read-only memo and lets the user print it, choose the print
 * font or open the web site. The constructor fills the memo and wires the buttons to their
 * handlers through guarded connections. FontDialogInfo links two of them: the font handler stores
 * the choice there and passes it to the shared printer, and the print handler sets it again before
 * drawing. Drawing and paging are left to printInfoLines, which reports by its result whether the
 * page could take the text.
 */
#include "core/Info.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/PageScale.h"
#include "platform/print/Printer.h"
#include "platform/system/Shell.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Aboutb.h"
#include "core/InfoPrint.h"
#include "core/InfoV5V4.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Suddafil.h"
#include "core/Windows.h"

namespace sitrel {

using platform::qs;

QStringList KommaIgangText()
{
    const QString webb = qs(settings::webAddress());
    return {
        QStringLiteral("Sitrel för V5        version 9"),
        QString(),
        QStringLiteral("För att kunna använda programmet behöver du manualen."),
        QStringLiteral("Den finns på vår webbplats: ") + webb,
        QStringLiteral("Där står hur du markerar hästar, sätter villkor, bygger"),
        QStringLiteral("systemet och lämnar in det."),
        QString(),
        QStringLiteral("Startlistor, streckfördelning och odds hämtar du i"),
        QStringLiteral("startlistefönstret, som knappen \"Startlistor\" öppnar."),
        QStringLiteral("Gör så här:"),
        QStringLiteral("1. Öppna startlistesidan för dagens V5 i din webbläsare."),
        QStringLiteral("2. Markera hela sidan och kopiera den."),
        QStringLiteral("3. Tryck på \"Startlistor\" i huvudfönstret."),
        QStringLiteral("4. Hämta texten från urklippet i startlistefönstret."),
        QStringLiteral("5. Kontrollera att alla fem avdelningarna kom med."),
        QStringLiteral("Programmet behöver inga särskilda rättigheter för detta;"),
        QStringLiteral("kör det som vanlig användare."),
        QString(),
        QStringLiteral("Lycka till med spelen!"),
        QStringLiteral("Sitrel  ") + webb,
    };
}

TInformation::TInformation() : Form(QStringLiteral("TInformation"), 461, 452)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Komma igång"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);
    Info = f.withFont(QStringLiteral("Arial"), 13).memo(QStringLiteral("Info"), 8, 8, 445, 393);
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Info->setLines(KommaIgangText());

    const QString webb = qs(settings::webAddress());
    // The four buttons fill the row with 8 pixel gaps: 8 + 185 + 8 = 201, 201 + 88 + 8 = 297, 297
    // + 74 + 8 = 379, and 379 + 74 + 8 = 461, the form's width. Widening one means moving those to
    // its right.
    Button4 = f.button(QStringLiteral("Button4"), 8, 412, 185, 30, QStringLiteral("Till ") + webb);
    Button3 = f.button(QStringLiteral("Button3"), 201, 412, 88, 30, QStringLiteral("Teckensnitt"));
    Button2 = f.button(QStringLiteral("Button2"), 297, 412, 74, 30, QStringLiteral("Skriv"));
    Button1 = f.button(QStringLiteral("Button1"), 379, 412, 74, 30, QStringLiteral("Tillbaka"));

    // Gives the print a font even if the font dialog is never opened; the memo keeps its own
    // Arial.
    FontDialogInfo = pixelFont(QStringLiteral("MS Sans Serif"), 11);

    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    platform::connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    platform::connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    platform::connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TInformation::FormCreate()
{
    const QSize screen = platform::screenSize();
    // A width of exactly 800 takes neither branch: 640 turns the scroll bars on, 1920 moves the
    // form, 800 leaves it as built.
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

void TInformation::Button1Click() { closeForm(); }

void TInformation::Button3Click()
{
    // An empty result leaves the stored font as it was, so the printer is then given the earlier
    // choice again.
    if (auto font = platform::fontDialog(this, FontDialogInfo))
        FontDialogInfo = *font;
    // Whatever the answer, the printer takes the dialog's font.
    platform::printer().setFont(FontDialogInfo);
}

void TInformation::Button4Click()
{
    // The shell's result is not looked at: without a browser nothing is said.
    platform::openUrl(qs(settings::webAddress()));
}

void TInformation::Button2Click()
{
    platform::Canvas& p = platform::printer();
    if (!platform::readyToPrint(this))
        return;
    // The line step follows the printer's font before the print; the print
    // itself is in the dialog's font, which the printer keeps.
    const int s = p.fontSize();
    const QString tooSmall = QStringLiteral("För liten skrivyta. Välj mindre tecken.");
    platform::CanvasTarget target(p);
    // A page without millimetres is refused before the printer takes the font.
    if (!platform::PageScale(target).measured()) {
        platform::showMessage(tooSmall);
        return;
    }
    // Must come after s is read, or s would be the new font's size, and before printInfoLines,
    // which measures its sample line in the font set here.
    p.setFont(FontDialogInfo);
    // False here means that the sample line is too wide or no line fits between the margins;
    // nothing has been drawn, but the printer already holds the new font. Each entry is drawn as
    // one line without wrapping, so the lines have to arrive already broken.
    if (!printInfoLines(target, s, Info->displayedLines()))
        platform::showMessage(tooSmall);
}

}  // namespace sitrel
