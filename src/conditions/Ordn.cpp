/*
 * Shows the fifteen start numbers of a leg sorted by their points in one point condition, and
 * builds two read-only help windows on a shared base. The table's labels are created once in the
 * constructor; later steps only change their text. Activation takes the current condition number
 * from a global and blanks the values, a leg button then fills the rows through VisaAvd, and a
 * change in the number field blanks them again until a leg is chosen. The points are read straight
 * from the global condition arrays and are not changed here. The global OrdningsfOppet separates
 * the first activation after opening from later ones.
 */
#include "conditions/Ordn.h"

#include "platform/text/Numbers.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Info.h"
#include "conditions/PoangFil.h"

#include <algorithm>
#include <array>

namespace sitrel {

using namespace platform;

namespace {

// Shared by the order table and the help windows, so a change here alters the buttons of both.
const QString FormFont = QStringLiteral("MS Sans Serif");

// Top of row 1. Row k starts at RadTop + RadSteg * (k - 1), so row 15 starts at 40 + 17 * 14 =
// 278.
constexpr int RadTop = 40;
// Row pitch. The labels are 15 high, which leaves two pixels between rows. The sum row, the frame
// and the buttons below are all placed from this value, so a change moves them and calls for a new
// form height.
constexpr int RadSteg = 17;

}  // namespace

// The form is 114 by 408, and the layout below fills that height exactly. Widgets come first and
// handlers last, so that setting the start texts runs none of the handlers.
TOrdningsf::TOrdningsf() : Form(QStringLiteral("TOrdningsf"), 114, 408)
{
    setWindowTitle(QStringLiteral("Ordningsföljd"));
    setFormColor(clSilver);
    setFont(pixelFont(FormFont, 11));
    setStayOnTop(true);
    setDesignPosition(635, 28);
    const ControlFactory f(this, FormFont, 11);

    // The table's frame and rules.
    const int tabellBotten = RadTop + 15 * RadSteg + 20;
    f.fill(QStringLiteral("ShapeTopp"), 2, 20, 110, 2, clMaroon, true);
    f.fill(QStringLiteral("ShapeRubrik"), 2, 37, 110, 1, clMaroon, true);
    f.fill(QStringLiteral("ShapeSumma"), 2, RadTop + 15 * RadSteg + 1, 110, 1, clMaroon, true);
    f.fill(QStringLiteral("ShapeBotten"), 2, tabellBotten, 110, 2, clMaroon, true);
    f.fill(QStringLiteral("ShapeVanster"), 2, 20, 2, tabellBotten - 18, clMaroon, true);
    f.fill(QStringLiteral("ShapeMitt"), 31, 20, 1, tabellBotten - 18, clMaroon, true);
    f.fill(QStringLiteral("ShapeHoger"), 110, 20, 2, tabellBotten - 18, clMaroon, true);

    rubrik = f.label(QStringLiteral("rubrik"), 2, 2, 110, 16, QStringLiteral("Välj avd."), Qt::AlignCenter,
                     ControlFactory::Bold);
    f.label(QStringLiteral("LabelNr"), 4, 22, 26, 14, QStringLiteral("Nr"), Qt::AlignCenter, ControlFactory::Bold);
    f.label(QStringLiteral("LabelChansv"), 33, 22, 76, 14, QStringLiteral("Chansv. (%)"), Qt::AlignCenter,
            ControlFactory::Bold);
    // The label arrays have 16 places and are used from 1, so that index k matches row k and the
    // widget names; place 0 stays null and must not be touched.
    for (int k = 1; k <= 15; ++k) {
        const int y = RadTop + RadSteg * (k - 1);
        // Row numbers stand here only until a leg is shown; VisaAvd then replaces them with start
        // numbers.
        rn[k] = f.label(QStringLiteral("rn%1").arg(k), 4, y, 26, 15, QString::number(k), Qt::AlignCenter);
        rs[k] = f.label(QStringLiteral("rs%1").arg(k), 33, y, 28, 15, QString(), Qt::AlignRight | Qt::AlignVCenter);
        p[k] = f.label(QStringLiteral("p%1").arg(k), 63, y, 30, 15, QString(), Qt::AlignRight | Qt::AlignVCenter,
                       ControlFactory::Italic);
        // The percent sign has a label of its own so that the right-aligned figures keep a common
        // edge. It must be set and cleared together with p[k].
        w[k] = f.label(QStringLiteral("w%1").arg(k), 94, y, 14, 15, QString(), Qt::AlignLeft | Qt::AlignVCenter,
                       ControlFactory::Italic);
    }
    const int summaY = RadTop + 15 * RadSteg + 3;
    f.label(QStringLiteral("LabelSa"), 4, summaY, 26, 15, QStringLiteral("S:a"), Qt::AlignCenter, ControlFactory::Bold);
    LSumma = f.label(QStringLiteral("LSumma"), 33, summaY, 28, 15, QString(), Qt::AlignRight | Qt::AlignVCenter,
                     ControlFactory::Bold);

    const int knappY1 = tabellBotten + 6;
    const int knappY2 = knappY1 + 22;
    // Fixes the height at 20 for every button in the window. The factory is captured by reference,
    // which works because the helper is used only inside this constructor.
    auto knapp = [&f](const char* namn, int x, int y, int bredd, const QString& text) {
        return f.button(qs(namn), x, y, bredd, 20, text);
    };
    Button1 = knapp("Button1", 4, knappY1, 24, QStringLiteral("1"));
    Button3 = knapp("Button3", 31, knappY1, 24, QStringLiteral("2"));
    Button4 = knapp("Button4", 58, knappY1, 24, QStringLiteral("3"));
    Button5 = knapp("Button5", 85, knappY1, 24, QStringLiteral("4"));
    Button6 = knapp("Button6", 4, knappY2, 24, QStringLiteral("5"));
    Button7 = knapp("Button7", 31, knappY2, 24, QStringLiteral("6"));
    Button8 = knapp("Button8", 58, knappY2, 24, QStringLiteral("7"));
    // "Stäng" ends on the client area's last row (408).
    const int villkorY = knappY2 + 23;
    f.label(QStringLiteral("LabelVillkor"), 4, villkorY + 2, 56, 16, QStringLiteral("Villkor nr:"));
    Edit1 = f.numberEdit(QStringLiteral("Edit1"), 62, villkorY, 30, 20, 3, QStringLiteral("1"));
    Button2 = knapp("Button2", 4, villkorY + 22, 106, QStringLiteral("Stäng"));

    // Button numbers and legs do not run in step, since Button2 is the closing button. The pairs
    // spell out the mapping, so a handler never has to work out the leg from a name.
    const std::array<std::pair<Button*, int>, 7> avd = {
        {{Button1, 1}, {Button3, 2}, {Button4, 3}, {Button5, 4}, {Button6, 5}, {Button7, 6}, {Button8, 7}}};
    for (const auto& [b, leg] : avd) {
        // A plain copy, because a structured binding cannot be captured by a lambda in C++17.
        // Capturing by value also gives each button its own leg after the loop has ended.
        const int Lg = leg;
        platform::connectGuarded(b, &QPushButton::clicked, this, [this, Lg] { VisaAvd(Lg); });
    }
    // Connected after the field got its start text "1", so building the form does not run
    // Edit1Change.
    platform::connectGuarded(Edit1, &Edit::changed, this, [this] { Edit1Change(); });
    platform::connectGuarded(Button2, &QPushButton::clicked, this, [this] { closeForm(); });
    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// The design position puts the right edge at 635 + 114 = 749, which fits a screen 800 wide; only
// wider screens get the other placement.
void TOrdningsf::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreen();
}

// Leaves the rn labels and the heading alone; a caller that wants plain row numbers back must set
// them itself, as FormActivate does.
void TOrdningsf::tomVarden()
{
    for (int k = 1; k <= 15; ++k) {
        rs[k]->clear();
        p[k]->clear();
        w[k]->clear();
    }
    LSumma->clear();
}

// Prepares the window once per opening. Activation can come again while the window is open, for
// instance when the user returns from another window, and the early return then keeps the leg
// shown and the number typed.
void TOrdningsf::FormActivate()
{
    if (OrdningsfOppet == 1)
        return;
    OrdningsfOppet = 1;
    // Copied once, so a later change of the editor's current condition does not move this view. It
    // is set before the field's text, because changing that text can run Edit1Change, which falls
    // back on this number.
    OrdningVillkorNr = PoangVillkorAktuellt;
    Edit1->setText(QString::number(OrdningVillkorNr));
    rubrik->setText(QStringLiteral("Välj avd."));
    for (int k = 1; k <= 15; ++k)
        rn[k]->setText(QString::number(k));
    tomVarden();
}

// Without this reset the next opening would be taken for a repeated activation and would keep the
// old condition and table.
void TOrdningsf::FormClose() { OrdningsfOppet = 0; }

// Fills the table for a leg from 1 to 7 in the condition OrdningVillkorNr. The points are read
// anew at each click, so pressing the same button again picks up changes made in the meantime.
void TOrdningsf::VisaAvd(int leg)
{
    rubrik->setText(QStringLiteral("Avd ") + QString::number(leg));
    // Pairing each number with its points keeps them together through the sort; the pairs start at
    // index 0 while the labels start at 1.
    std::array<std::pair<int, int>, 15> par;  // (start number, points)
    int summa = 0;
    for (int n = 1; n <= 15; ++n) {
        const int s = PoangVillkorPoang[leg][n][OrdningVillkorNr];
        par[n - 1] = {n, s};
        summa += s;
    }
    // Highest points first; equal points by ascending start number.
    std::stable_sort(par.begin(), par.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int k = 1; k <= 15; ++k) {
        const auto [n, s] = par[k - 1];
        rn[k]->setText(QString::number(n));
        rs[k]->setText(QString::number(s));
        // The test on summa keeps the division from running on a leg without points. A horse with
        // 0 points gets a blank share, not "0 %". With points 30, 20 and 10 the sum is 60 and the
        // shares are 50, 33 and 17. Each share is rounded by itself, so a column need not add up
        // to exactly 100.
        if (summa > 0 && s > 0) {
            p[k]->setText(QString::number(platform::roundHalfEven(s * 100.0 / summa)));
            w[k]->setText(QStringLiteral("%"));
        } else {
            p[k]->clear();
            w[k]->clear();
        }
    }
    LSumma->setText(QString::number(summa));
}

// Follows the field as it is edited. Text that is no number from 1 to MaxVillkor, such as an empty
// field or "0", leaves the condition unchanged.
void TOrdningsf::Edit1Change()
{
    if (const auto v = parseInteger(toStd(Edit1->text()), 1, MaxVillkor))
        OrdningVillkorNr = static_cast<int>(*v);
    // Written back in both cases: refused text is replaced by the number still in force, so field
    // and condition agree.
    Edit1->setText(QString::number(OrdningVillkorNr));
    // The figures belonged to the previous condition. They stay blank until a leg button is
    // pressed.
    tomVarden();
}

// ---------------------------------------------------------------------------

TInfoHjalp::TInfoHjalp(const QString& className, const QString& caption, const QStringList& text)
    : Form(className, 518, 457)
{
    setWindowTitle(caption);
    setBorderIcons(MinimizeButton::Remove, FrameHint::None);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);
    const ControlFactory f(this, FormFont, 11);
    // The larger font is for the memo alone; the button below still uses the factory's own font.
    Memo1 = f.withFont(QStringLiteral("Arial"), 13).memo(QStringLiteral("Memo1"), 38, 10, 441, 393);
    Memo1->setReadOnly(true);
    // Always shown, so the text width is the same whether or not the text needs scrolling.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLines(text);
    Button1 = f.button(QStringLiteral("Button1"), 221, 414, 75, 28, QStringLiteral("Tillbaka"));
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

// The text comes from a free function because the base constructor needs it at once; a virtual
// method called from there would not reach the subclass.
TInfoChans::TInfoChans()
    : TInfoHjalp(QStringLiteral("TInfoChans"),
                 QStringLiteral("Information till chansvärdering, poäng och streckfördelning"), InfoChansText())
{}

TInfoutdelning::TInfoutdelning()
    : TInfoHjalp(QStringLiteral("TInfoutdelning"), QStringLiteral("Utdelningsintervall"), InfoutdelningText())
{}

// One list element per memo line, with an empty string as a blank line. Lines are broken by hand
// to suit the memo's width, so a changed sentence may need its neighbours broken anew.
QStringList InfoChansText()
{
    // The closing example adds up over seven legs: only favourites give 7 * 3 = 21 and only
    // outsiders 7 * 1 = 7, and both fall outside 8 to 15.
    return {
        QStringLiteral("Poängvillkor"),
        QString(),
        QStringLiteral("Du kan ge hästarna poäng från 0 till 100. Poängen kan sättas"),
        QStringLiteral("på vilka hästar du vill, och du behöver inte ge poäng i alla"),
        QStringLiteral("avdelningar. Poängen kan vara dina egna chansvärderingar,"),
        QStringLiteral("streckprocent eller vilka värden som helst. I texten nedan"),
        QStringLiteral("kallas de poäng."),
        QString(),
        QStringLiteral("Systemet delas upp i enkelrader och varje rad prövas mot"),
        QStringLiteral("villkoren. En rad som inte passar tas bort."),
        QString(),
        QStringLiteral("Radens poäng räknas ihop på två sätt."),
        QString(),
        QStringLiteral("1. Summan av poängen."),
        QStringLiteral("Den sätts i rutan \"Radsumma\": den lägsta summan i den vänstra"),
        QStringLiteral("rutan och den högsta i den högra. Den lägsta tänkbara summan"),
        QStringLiteral("är 0 och den högsta 700. Under rutorna står den lägsta och den"),
        QStringLiteral("högsta summa som systemet kan ge med de markerade hästarna."),
        QStringLiteral("\"Krav\" behåller bara de rader vars summa ligger från den lägsta"),
        QStringLiteral("till den högsta summan, gränserna medräknade. \"Ta bort\" tar"),
        QStringLiteral("bort just de raderna."),
        QString(),
        QStringLiteral("2. Produkten av poängen."),
        QStringLiteral("En häst med 0 poäng räknas då som 1 poäng. Även här väljer du"),
        QStringLiteral("\"Krav\" eller \"Ta bort\" på samma sätt. Produkten sätts i rutan"),
        QStringLiteral("\"Radprodukt\"; under rubriken visas de avdelningar som ingår."),
        QString(),
        QStringLiteral("Båda rutorna kan slås på var för sig med sin ruta \"aktiv\"."),
        QStringLiteral("Tryck på \"Antal rader\" med och utan villkoret påslaget, så"),
        QStringLiteral("ser du hur det påverkar antalet rader. Du kan sätta upp till"),
        QStringLiteral("100 villkor, och båda rutorna kan vara aktiva i samma villkor."),
        QString(),
        QStringLiteral("Produkten används främst för att ordna raderna efter hur"),
        QStringLiteral("sannolika de är. Om varje häst har sin vinstchans i procent"),
        QStringLiteral("som poäng, ger produkten av de 7 talen radens sannolikhet."),
        QStringLiteral("Låga produkter är osannolika rader, höga är sannolika."),
        QString(),
        QStringLiteral("Knapparna"),
        QString(),
        QStringLiteral("Hämta streckfördelningen från ATG: programmet hämtar den"),
        QStringLiteral("aktuella streckfördelningen över Internet. Den sparas"),
        QStringLiteral("automatiskt i en fil som ersätter den förra hämtningen."),
        QString(),
        QStringLiteral("Läs in streckfördelningen: den senast hämtade fördelningen"),
        QStringLiteral("läses in som poäng. Datum och klockslag för hämtningen"),
        QStringLiteral("skrivs i kommentarsrutan."),
        QString(),
        QStringLiteral("Spara strecken: de aktuella poängen sparas i en fil som du"),
        QStringLiteral("själv ger namn (\"Spara villkoret\")."),
        QString(),
        QStringLiteral("Läs in sparat villkor: poäng som du sparat tidigare läses"),
        QStringLiteral("in igen."),
        QString(),
        QStringLiteral("Ordning: hästarna visas i poängordning, avdelning för"),
        QStringLiteral("avdelning. Har du läst in streckfördelningen står favoriten"),
        QStringLiteral("först."),
        QString(),
        QStringLiteral("Tänk på att villkoren bara används när rutan \"aktiv\" vid"),
        QStringLiteral("\"Poängvillkor\" i huvudfönstret är ikryssad."),
        QString(),
        QStringLiteral("Exempel: ge favoriten i varje avdelning 3 poäng, andrahandsvalet"),
        QStringLiteral("2 poäng och övriga markerade hästar 1 poäng. Med Radsumma"),
        QStringLiteral("\"Krav\" från 8 till 15 försvinner de rader som har för många"),
        QStringLiteral("outsiders och de rader som bara har favoriter."),
        QString(),
        QStringLiteral("Lycka till!"),
        QString(),
    };
}

// Built like InfoChansText. The leading blanks line up the continuation of a numbered step with
// its first line.
QStringList InfoutdelningText()
{
    return {
        QStringLiteral("Utdelningsintervall"),
        QString(),
        QStringLiteral("Du kan ta bort rader som skulle ge mer eller mindre än ett valt"),
        QStringLiteral("belopp i utdelning vid 7 rätt. Utdelningen uppskattas från"),
        QStringLiteral("streckfördelningen och blir därför mycket grov: rader kan tas"),
        QStringLiteral("bort eller bli kvar fast den verkliga utdelningen är hälften"),
        QStringLiteral("eller dubbelt så stor som gränsen. Omgångar med jackpot tas"),
        QStringLiteral("inte med i beräkningen."),
        QString(),
        QStringLiteral("Gör så här:"),
        QStringLiteral("1. Fyll i poängen från strecken med knappen för streckfördelning."),
        QStringLiteral("   Kommentarsrutan visar då namnet på den fyllningen."),
        QStringLiteral("2. Tryck på knappen som begränsar radprodukten."),
        QStringLiteral("3. Ändra det högsta och det lägsta värdet och läs av"),
        QStringLiteral("   intervallet under kommentarsrutan."),
        QStringLiteral("4. För att behålla raderna inom intervallet väljer du \"Krav\""),
        QStringLiteral("   och kryssar i rutan \"aktiv\"."),
        QString(),
        QStringLiteral("Kom ihåg: en hög procentprodukt betyder låg utdelning och en"),
        QStringLiteral("låg procentprodukt hög utdelning."),
        QString(),
    };
}

}  // namespace sitrel
