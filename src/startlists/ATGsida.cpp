/*
 * Builds a small window that shows fixed Swedish instructions for bringing the start lists in
 * through the clipboard; the text comes from a free function, so it can be had without creating
 * the window.
 */
#include "startlists/ATGsida.h"

#include "platform/text/Style.h"
#include "platform/windows/ControlFactory.h"

namespace sitrel {

using namespace platform;

QString atgBrowserInstructions()
{
    // Adjacent literals join into one string, so a sentence split over two source lines needs its
    // blank at the end of the first. Only "\n" starts a new line in the memo.
    return QStringLiteral(
        "Inläsning av startlistor\n"
        "\n"
        "1. Öppna ATG:s webbplats i webbläsaren på sidan med startlistorna för dagens spel. "
        "Sidan ska visa listan \"Populär\" eller \"Detaljerad\" tillsammans med \"Visa alla avdelningar\". "
        "Inställningen ändrar du under \"Anpassa\".\n"
        "\n"
        "2. Kontrollera att hästarna står i startnummerordning med nummer 1 överst. Gör de inte det, "
        "klicka på kolumnrubriken \"Häst/Kusk\". Står hästarna i fel ordning får de fel startnummer i programmet.\n"
        "\n"
        "3. Kolumnerna får gärna komma i ordningen \"Häst/Kusk\", \"V5%\", \"TREND%\", \"V-ODDS\" och "
        "därefter vad du själv vill ha med.\n"
        "\n"
        "4. När inställningarna är rätt markerar du all text på sidan med CTRL-A och kopierar den till "
        "Urklipp med CTRL-C. Vänta en sekund eller så mellan A och C.\n"
        "\n"
        "5. Öppna sidan \"Startlistor\" i programmet och klicka på knappen \"Läs in startlistor\". "
        "Då hämtas listorna från Urklipp.\n"
        "\n"
        "6. Markera hästarna där eller på huvudsidan genom att klicka i de små rutorna, som står för A, B, C "
        "och D. Knappen \"Gruppmarkering\" visar hur du markerar flera hästar på en gång.\n"
        "\n"
        "7. Under \"Visa\" väljer du vad som ska visas för varje häst.");
}

TATGBrowser::TATGBrowser() : Form(QStringLiteral("TATGBrowser"), 507, 520)
{
    setWindowTitle(QStringLiteral("Hämta startlistor till V5"));
    // Only the close button in the caption bar.
    setBorderIcons(MinimizeButton::Remove, FrameHint::TitleAndClose);
    // Steps 1 to 4 are carried out in the web browser, so the instructions have to stay visible
    // while another window is in use.
    setStayOnTop(true);
    setResizable(true);
    setPosition(Position::MainFormCenter);
    setFormColor(clWhite);

    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);
    Label1 = f.withFont(QStringLiteral("Arial"), 21)
                 .label(QStringLiteral("Label1"), 10, 13, 482, 25, QStringLiteral("Hämtning av startlistor"));
    Memo4 = f.withFont(QStringLiteral("Arial"), 13).memo(QStringLiteral("Memo4"), 9, 49, 496, 440);
    Memo4->setReadOnly(true);
    // Each step is one unbroken line of text, so the memo must wrap at its own width; otherwise
    // the reader would have to scroll sideways.
    Memo4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo4->setPlainText(atgBrowserInstructions());
}

}  // namespace sitrel
