/*
 * Builds the main window at fixed pixel positions and handles its opening and closing. The
 * constructor draws the frames, runs the builders that create the controls and store their
 * pointers, connects them, and last registers the display of marks, which the destructor takes
 * away again. Legs, groups and horses are counted from 1, and legs 6 and 7 get controls too,
 * hidden or placed outside the client area. FormCreate settles the data folder and the start
 * window setting, and closing asks about an unsaved system first.
 */
#include "app/Huvf.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/TextFile.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Application.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Versionskoll.h"
#include "groups/Abclista.h"
#include "startlists/StartWindowSetting.h"
#include "systemfile/SystemFile.h"
#include "app/HuvfMarkDisplay.h"
#include "app/Marking.h"
#include "app/MarkingClear.h"
#include "app/Recount.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sitrel {

using namespace platform;

namespace {

const QColor HeadingBlue{0, 0, 255};

// Takes the group number from 1, so 1 gives A and 4 gives D; the loops here pass 1 to 4.
QString groupLetter(int g) { return QString(QChar(u'A' + (g - 1))); }

// The main window's controls are in Arial, 13 pixels unless said.
ControlFactory ui(QWidget* form) { return ControlFactory(form, QStringLiteral("Arial"), 13); }

CheckBox* makeSwitch(const ControlFactory& f, const char* name, int x, int y)
{
    CheckBox* c = f.checkBox(qs(name), x, y, 55, 18, QStringLiteral("aktiv"));
    c->setColor(clWindowColor);
    return c;
}

}  // namespace

TV65x::TV65x() : MainWindowControls(QStringLiteral("TV65x"), 772, 559)
{
    setWindowTitle(QStringLiteral("Sitrel för V5 version ") + qs(ProgramversionKomma) + QStringLiteral("     ") +
                   qs(settings::webAddress()));
    setPosition(Position::ScreenCenter);
    setBorderIcons(MinimizeButton::Keep);

    // Decorations first, so that the controls lie above them.
    const ControlFactory f = ui(this);
    // Frames and controls are placed separately, both in window coordinates. Moving a group means
    // changing its frame here and the positions in its builder as well.
    f.frame(QStringLiteral("frameGrid"), 19, 91, 348, 265, clGreen, 2);
    f.frame(QStringLiteral("frameConditions"), 514, 111, 235, 107, clMaroon);
    f.frame(QStringLiteral("frameCounts"), 513, 237, 235, 119, clMaroon);
    f.frame(QStringLiteral("frameWinners"), 20, 370, 67, 140, clMaroon);
    f.frame(QStringLiteral("frameAbcd"), 102, 370, 394, 144, clMaroon);
    f.frame(QStringLiteral("frameCompositions"), 512, 370, 237, 185, clMaroon);

    // The builders fill the control pointers, so connectControls has to stay after all of them.
    buildCommandRows();
    buildRankGrid();
    buildConditionsAndCounts();
    buildWinners();
    buildAbcdStrips();
    buildCompositionList();
    buildUnreachable();
    connectControls();

    // Opening and saving a system use the same pattern, so a file saved as *.V5 is listed when one
    // is opened.
    OpenDialogRank.filter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
    SaveDialogRank.filter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
    SaveDialogFil.filter = QStringLiteral("ATG-fil (*.xml)|*.xml");

    // FormCloseQuery's answer is handed on as it is: false keeps the window open, true lets it
    // close.
    onShow = [this] { FormShow(); };
    onCloseQuery = [this] { return FormCloseQuery(); };

    // Registered at the very end, when the controls that the display reaches through this window
    // have been made. The registration takes a plain pointer; m_display keeps the object alive.
    m_display = std::make_unique<HuvfMarkDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// A destructor's body runs before the members are destroyed, so the display is unregistered while
// it still exists. Without this the registered pointer would outlive its object.
TV65x::~TV65x() { unregisterMarkDisplay(m_display.get()); }

// In these three members the sitrel:: prefix is needed: without it the name would find the member
// itself, and the call would recurse without end.
void TV65x::RaknaRaderInomRamen() { sitrel::RaknaRaderInomRamen(); }
void TV65x::NollaRank() { sitrel::NollaRank(); }
void TV65x::markeraRankAvd(int leg) { sitrel::markeraRankAvd(leg); }

// The first three rows start at y 5, 28 and 51, 23 pixels apart. The fourth holds only the coupon
// count and the version message.
void TV65x::buildCommandRows()
{
    const ControlFactory f = ui(this);
    // Row 1
    Button31 = f.button(QStringLiteral("Button31"), 18, 5, 95, 20, QStringLiteral("Startlistor"));
    Button1 = f.button(QStringLiteral("Button1"), 116, 5, 95, 20, QStringLiteral("Komma igång"));
    f.box(QStringLiteral("headingName"), 214, 5, 150, 19, QStringLiteral("Systemnamn"), HeadingBlue, clYellow,
          ControlFactory::Bold);
    f.box(QStringLiteral("headingDate"), 367, 5, 105, 19, QStringLiteral("Datum"), HeadingBlue, clYellow,
          ControlFactory::Bold);
    f.box(QStringLiteral("headingRows"), 475, 5, 85, 19, QStringLiteral("Antal rader"), HeadingBlue, clYellow,
          ControlFactory::Bold);
    Button4 = f.button(QStringLiteral("Button4"), 565, 5, 95, 20, QStringLiteral("Se kuponger"));
    // The caption comes from the same setting as the address in the window title, so the two
    // agree.
    KnHemsida = f.withSize(11).button(QStringLiteral("KnHemsida"), 663, 5, 105, 20, qs(settings::webAddress()));

    // Row 2
    Button8 = f.button(QStringLiteral("Button8"), 18, 28, 95, 20, QStringLiteral("Hämta system"));
    LATGfil = f.button(QStringLiteral("LATGfil"), 116, 28, 95, 20, QStringLiteral("Spara ATG-fil"));
    // The two edits keep the window's own font.
    const ControlFactory formFont = f.withFont(QStringLiteral("Tahoma"), 11);
    Namn = formFont.edit(QStringLiteral("Namn"), 214, 27, 150, 21);
    // The same limit as in NamnChange, which cuts the text at 50 characters before it goes into
    // SystemNamn.
    Namn->setMaxLength(50);
    Namn->setColor(clWhite);
    Datum = formFont.edit(QStringLiteral("Datum"), 367, 27, 105, 21);
    // Tighter than the 50 characters at which DatumChange cuts, so for typed text this limit is
    // the one that is met.
    Datum->setMaxLength(25);
    Datum->setColor(clWhite);
    LabelRadantal = f.box(QStringLiteral("LabelRadantal"), 475, 27, 85, 21, QStringLiteral("x"), clYellow, clBlack,
                          ControlFactory::Bold);
    Button3 = f.button(QStringLiteral("Button3"), 565, 28, 95, 20, QStringLiteral("Pappersk. PDF"));
    Button11 = f.button(QStringLiteral("Button11"), 663, 28, 105, 20, QStringLiteral("Textfil"));

    // Row 3
    Button9 = f.button(QStringLiteral("Button9"), 18, 51, 95, 20, QStringLiteral("Spara system"));
    Button5 = f.button(QStringLiteral("Button5"), 116, 51, 95, 20, QStringLiteral("Rätta"));
    Berekna = f.button(QStringLiteral("Berekna"), 214, 50, 127, 22, QStringLiteral("Flerkupong"), ControlFactory::Bold);
    Bereknaerader = f.button(QStringLiteral("Bereknaerader"), 345, 50, 127, 22, QStringLiteral("Smart reducering"),
                             ControlFactory::Bold);
    f.box(QStringLiteral("headingCoupons"), 475, 51, 85, 19, QStringLiteral("Antal kup."), HeadingBlue, clYellow,
          ControlFactory::Bold);
    Button2 = f.button(QStringLiteral("Button2"), 565, 51, 95, 20, QStringLiteral("Fylla i kup."));
    Button13 = f.button(QStringLiteral("Button13"), 663, 51, 75, 20, QStringLiteral("Reserver"));
    LabelRes = f.label(QStringLiteral("LabelRes"), 741, 51, 27, 20, QStringLiteral("-"), Qt::AlignCenter,
                       ControlFactory::Bold);
    // The red question mark takes the place of the letter while it is shown.
    ResF = f.box(QStringLiteral("ResF"), 741, 51, 27, 20, QStringLiteral(" ? "), clRed, clBlack, ControlFactory::Bold);
    // ResF has to be created after LabelRes: of two overlapping siblings the later one lies on
    // top, and both fill the same 27 by 20 pixels.
    ResF->hide();

    // Row 4
    LabelKup = f.box(QStringLiteral("LabelKup"), 475, 72, 85, 21, QStringLiteral("x"), clYellow, clBlack,
                     ControlFactory::Bold);
    LabelVersionskoll = f.withSize(12).label(QStringLiteral("LabelVersionskoll"), 18, 74, 440, 16,
                                             QStringLiteral("Kunde inte kontrollera om det finns en nyare version."));
    LabelVersionskoll->setFontColor(clRed);
    LabelVersionskoll->hide();
}

// Each leg takes 61 pixels: four group columns 15 apart, and one pixel more for the line between
// legs. The headings, cells and number columns all repeat this spacing, so a change to it must be
// made in each of them.
void TV65x::buildRankGrid()
{
    const ControlFactory f = ui(this);
    // Thin row and column lines: a grey ground behind each leg's cells shows
    // through the one-pixel gaps between them.
    for (int L = 1; L <= 5; ++L) {
        // The ground starts one pixel left of and above the cells. Its height is 1 + 15 * 15 =
        // 226: a line on top, then 15 rows of a 14-pixel cell and a line.
        f.fill(QStringLiteral("gridLines%1").arg(L), 40 + 61 * (L - 1), 128, 61, 226, clGray, true);
    }

    // The leg buttons are 61 apart like the legs but 63 wide, so neighbours overlap by two pixels.
    Button10 = f.button(QStringLiteral("Button10"), 19, 93, 20, 20, QStringLiteral("0"));
    Button19 = f.button(QStringLiteral("Button19"), 40, 93, 63, 20, QStringLiteral("Avd 1"));
    Button20 = f.button(QStringLiteral("Button20"), 101, 93, 63, 20, QStringLiteral("Avd 2"));
    Button21 = f.button(QStringLiteral("Button21"), 162, 93, 63, 20, QStringLiteral("Avd 3"));
    Button22 = f.button(QStringLiteral("Button22"), 223, 93, 63, 20, QStringLiteral("Avd 4"));
    Button23 = f.button(QStringLiteral("Button23"), 284, 93, 63, 20, QStringLiteral("Avd 5"));
    // The captions of the two fixed legs: leg 6 hidden, leg 7 right of the area.
    Button24 = f.button(QStringLiteral("Button24"), 345, 93, 63, 20, QStringLiteral("Avd 6"));
    // At x 345 this button would cover the heading place above the right-hand start numbers, which
    // begin at 346.
    Button24->hide();
    Button25 = f.button(QStringLiteral("Button25"), 961, 93, 63, 20, QStringLiteral("Avd 7"));

    for (int L = 1; L <= 7; ++L) {
        // Leg 7 leaves the regular spacing: 962 is beyond the window's width of 772. Leg 6 follows
        // the formula to 41 + 61 * 5 = 346, where the right-hand start numbers stand, and is
        // therefore hidden below.
        const int legX = L == 7 ? 962 : 41 + 61 * (L - 1);
        for (int g = 1; g <= 4; ++g) {
            const int x = legX + 15 * (g - 1);
            Label* letter = f.withSize(12).label(QStringLiteral("gridLetter%1%2").arg(L).arg(groupLetter(g)), x, 112,
                                                 14, 14, groupLetter(g), Qt::AlignCenter, ControlFactory::Bold);
            if (L == 6)
                letter->hide();
            for (int n = 1; n <= 15; ++n) {
                // The horse number is padded to two digits, so all names have the same length: leg
                // 3, group 2, horse 7 gives R3207.
                const QString name = QStringLiteral("R%1%2%3").arg(L).arg(g).arg(n, 2, 10, QChar(u'0'));
                Label* cell = f.withSize(11).box(name, x, 129 + 15 * (n - 1), 14, 14, QString(), clWhite, clBlack);
                if (L == 6)
                    cell->hide();
                // The cells of legs 6 and 7 are stored like the others, so R can be indexed for
                // legs 1 to 7 without a special case. Index 0 is not filled here in any of the
                // three dimensions.
                R[L][g][n] = cell;
            }
        }
    }
    // Start numbers at both sides of the grid.
    for (int n = 1; n <= 15; ++n) {
        // The same formula as for the cells, which keeps each number level with its row: horse 15
        // stands at 129 + 15 * 14 = 339.
        const int y = 129 + 15 * (n - 1);
        f.withSize(11).label(QStringLiteral("gridNumberLeft%1").arg(n), 20, y, 19, 14, QString::number(n),
                             Qt::AlignCenter, ControlFactory::Bold);
        f.withSize(11).label(QStringLiteral("gridNumberRight%1").arg(n), 346, y, 19, 14, QString::number(n),
                             Qt::AlignCenter, ControlFactory::Bold);
    }
}

void TV65x::buildConditionsAndCounts()
{
    const ControlFactory f = ui(this);
    f.label(QStringLiteral("headingConditions"), 520, 115, 150, 17, QStringLiteral("Tilläggsvillkor"),
            ControlFactory::AlignedLeft, ControlFactory::Bold);
    f.label(QStringLiteral("headingCount"), 700, 115, 42, 17, QStringLiteral("Antal"), Qt::AlignCenter,
            ControlFactory::Bold);

    Button16 = f.button(QStringLiteral("Button16"), 522, 138, 110, 22, QStringLiteral("Startnummer"));
    VlkstartnrJA = makeSwitch(f, "VlkstartnrJA", 640, 140);
    Lsnvlk =
        f.label(QStringLiteral("Lsnvlk"), 700, 141, 40, 16, QStringLiteral("0"), Qt::AlignCenter, ControlFactory::Bold);
    // By its place, this row joins Button14 with the switch VlkvinstchJA and the count Lvchvlk,
    // though neither name says so.
    Button14 = f.button(QStringLiteral("Button14"), 522, 166, 110, 22, QStringLiteral("Poängvillkor"));
    VlkvinstchJA = makeSwitch(f, "VlkvinstchJA", 640, 168);
    Lvchvlk = f.label(QStringLiteral("Lvchvlk"), 700, 169, 40, 16, QStringLiteral("0"), Qt::AlignCenter,
                      ControlFactory::Bold);
    Button17 = f.button(QStringLiteral("Button17"), 522, 194, 110, 22, QStringLiteral("Övrigt"));
    // The button and the switch of this row are hidden separately, so showing the row again takes
    // both. Unlike the two rows above, it has no count label.
    Button17->hide();
    Vlkovrigt = makeSwitch(f, "Vlkovrigt", 640, 196);
    Vlkovrigt->hide();
    // At y 613 the button and its switch lie below the window's height of 559. Showing them would
    // also take a new position.
    Button29 = f.button(QStringLiteral("Button29"), 522, 613, 110, 22, QStringLiteral("Utdelningsintervall"));
    Button29->hide();
    CBUtdelning = makeSwitch(f, "CBUtdelning", 640, 615);
    CBUtdelning->hide();

    // Counts and price. The price values stay hidden until a build fills
    // them; their texts until then are placeholders.
    const auto heading = [&f](const char* name, int y, const QString& text) {
        return f.label(qs(name), 520, y, 150, 16, text);
    };
    // Right-aligned in a box that ends at x 740, so the last digits of all the values stand in one
    // column.
    const auto value = [&f](const char* name, int y, const QString& text) {
        return f.label(qs(name), 670, y, 70, 16, text, Qt::AlignRight | Qt::AlignVCenter, ControlFactory::Bold);
    };
    Pris1 = heading("Pris1", 242, QStringLiteral("Insats, kr"));
    Prisrader = value("Prisrader", 242, QStringLiteral("0"));
    Pris3 = heading("Pris3", 258, QStringLiteral("Kup. avgift"));
    Prisavg = value("Prisavg", 258, QStringLiteral("0"));
    Pris4 = heading("Pris4", 274, QStringLiteral("Totalt, kr"));
    Pristot = value("Pristot", 274, QStringLiteral("0"));
    // Only the three values are hidden. Their headings Pris1, Pris3 and Pris4 are visible from the
    // start.
    for (Label* l : {Prisrader, Prisavg, Pristot})
        l->hide();

    heading("headingMaxrader", 293, QStringLiteral("Rader inom ramen"));
    Maxrader = value("Maxrader", 293, QStringLiteral("0"));
    heading("headingUtan", 309, QStringLiteral("Rader utan tilläggsvillkor"));
    Lantalraderutan = value("Lantalraderutan", 309, QStringLiteral("0"));
    heading("headingOreduc", 325, QStringLiteral("Rader oreducerat"));
    LRaderoreduc = value("LRaderoreduc", 325, QStringLiteral("0"));

    f.label(QStringLiteral("headingReduc"), 520, 339, 75, 15, QStringLiteral("Reducering: "));
    // BereknaeraderClick hides this box when it drops the coupons, as the percentage shown would
    // no longer apply.
    LReducgrad = f.box(QStringLiteral("LReducgrad"), 596, 339, 46, 15, QStringLiteral("0 %"), clYellow, clBlack,
                       ControlFactory::Bold);
    Antalkusar = f.label(QStringLiteral("Antalkusar"), 648, 339, 36, 15, QStringLiteral("0"),
                         Qt::AlignRight | Qt::AlignVCenter, ControlFactory::Bold);
    Label2 = f.label(QStringLiteral("Label2"), 688, 339, 55, 15, QStringLiteral("hästar"));
}

void TV65x::buildWinners()
{
    const ControlFactory f = ui(this);
    f.label(QStringLiteral("headingWinners"), 22, 372, 62, 17, QStringLiteral("Vinnare"), Qt::AlignCenter,
            ControlFactory::Bold);
    // Lets one loop fill the four separate arrays. The first entry is empty because the groups are
    // counted from 1.
    Label** columns[5] = {nullptr, Avin, Bvin, Cvin, Dvin};
    for (int g = 1; g <= 4; ++g) {
        const int x = 22 + 16 * (g - 1);
        f.box(QStringLiteral("headingWinners%1").arg(groupLetter(g)), x, 393, 14, 17, groupLetter(g), groupColor(g),
              clBlack, ControlFactory::Bold);
        // Column A counts the two fixed legs too: its selector of count k
        // stands on the row of k - 2 winners among the five played legs.
        const int shift = g == 1 ? 2 : 0;
        // All eight selectors are made for each group, so the arrays can be indexed from 0 to 7
        // even where no such count can be shown.
        for (int k = 0; k <= 7; ++k) {
            const int shown = k - shift;
            const QString name = groupLetter(g) + QStringLiteral("vin") + QString::number(k);
            // In column A, k 2 to 7 show as 0 to 5, while k 0 and 1 would show -2 and -1. In the
            // other columns k 0 to 5 show as they are, and 6 and 7 fall outside the five legs.
            const bool reachable = shown >= 0 && shown <= 5;
            // The highest count stands on top: 5 at y 412, 0 at 412 + 16 * 5 = 492. The
            // unreachable ones are put below the window, at 620 or lower, besides being hidden.
            const int y = reachable ? 412 + 16 * (5 - shown) : 620 + 16 * k;
            Label* selector = f.box(name, x, y, 14, 15, QString::number(shown), clWhite, clSilver);
            if (!reachable)
                selector->hide();
            // The index is k and not the number shown: the selector in column A that reads 5 is
            // Avin[7], but in column B it is Bvin[5].
            columns[g][k] = selector;
        }
    }
    f.withSize(12).box(QStringLiteral("legendForbidden"), 8, 516, 80, 16, QStringLiteral(" Förbjudet "), clRed,
                       clBlack);
    f.withSize(12).box(QStringLiteral("legendAllowed"), 8, 535, 80, 16, QStringLiteral(" Tillåtet "), clLime, clBlack);
}

void TV65x::buildAbcdStrips()
{
    const ControlFactory f = ui(this);
    Labelantalvlk = f.label(QStringLiteral("Labelantalvlk"), 106, 374, 90, 16, QStringLiteral("Villkor, 0 st"),
                            ControlFactory::AlignedLeft, ControlFactory::Bold);
    RullistV = f.scrollBar(QStringLiteral("RullistV"), 200, 373, 250, 17, 1, 97, 1);
    RullistV->setSingleStep(1);
    // A page step of one makes a click beside the thumb move as far as a click on an arrow.
    RullistV->setPageStep(1);
    Button12 = f.button(QStringLiteral("Button12"), 458, 371, 32, 20, QStringLiteral("0"));

    // Leg captions at both sides of the four strips.
    for (int L = 1; L <= 5; ++L) {
        // The same formula as for the letters of legs 1 to 5 below, so the captions stay level
        // with their lines.
        const int y = 411 + 16 * (L - 1);
        const QString caption = QStringLiteral(" Avd %1 ").arg(L);
        f.withSize(12).label(QStringLiteral("abcdLegLeft%1").arg(L), 105, y, 42, 15, caption);
        f.withSize(12).label(QStringLiteral("abcdLegRight%1").arg(L), 453, y, 42, 15, caption);
    }

    // Each display row is a vertical strip, 76 pixels apart: the condition
    // number on top, a line of letters A to D per leg, and beside them the
    // hit counts 5 down to 0 (count 5 level with leg 1). Leg 6 and count 6
    // are hidden; leg 7 and count 7 lie right of the client area.
    for (int r = 1; r <= 4; ++r) {
        // The strips start at x 148, 224, 300 and 376. Each is 75 pixels wide: four letters 15
        // apart, then the counts at 61. The last ends at 451, just before the right-hand captions
        // at 453.
        const int x0 = 148 + 76 * (r - 1);
        Vnr[r] = f.label(QStringLiteral("Vnr%1").arg(r), x0, 394, 59, 15, QString::number(r), Qt::AlignCenter,
                         ControlFactory::Bold);
        for (int L = 1; L <= 7; ++L) {
            // Leg 7 uses the sixth line, y 411 + 16 * 5 = 491, the same as the hidden leg 6. They
            // don't meet, since leg 7 is moved 880 pixels to the right.
            const int y = 411 + 16 * (L == 7 ? 5 : L - 1);
            const int xLeg = L == 7 ? x0 + 880 : x0;
            for (int g = 1; g <= 4; ++g) {
                const QString name = QStringLiteral("V%1%2%3").arg(r).arg(L).arg(groupLetter(g));
                Label* letter = f.withSize(12).box(name, xLeg + 15 * (g - 1), y, 14, 15,
                                                   QStringLiteral(" ") + groupLetter(g), clWhite, clSilver);
                // Aligned left so that the space in front of the letter sets its distance from the
                // edge.
                letter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                if (L == 6)
                    letter->hide();
                V[r][L][g] = letter;
            }
        }
        for (int k = 0; k <= 7; ++k) {
            // Counts run downwards from 5 at y 411 to 0 at 491. Counts 6 and 7 both get 395, above
            // the column; 6 is hidden there and 7 is moved to the right.
            const int y = k <= 5 ? 411 + 16 * (5 - k) : 395;
            const int x = k == 7 ? x0 + 61 + 880 : x0 + 61;
            Label* count = f.withSize(12).box(QStringLiteral("V%1%2").arg(r).arg(k), x, y, 14, 15, QString::number(k),
                                              clWhite, clSilver);
            if (k == 6)
                count->hide();
            // Stored for every count from 0 to 7, hidden ones included. Rows are counted from 1
            // but hit counts from 0, as no hit at all is a count too.
            VAntal[r][k] = count;
        }
    }
}

void TV65x::buildCompositionList()
{
    const ControlFactory f = ui(this);
    f.withSize(12).box(QStringLiteral("headingCompositions"), 513, 371, 235, 17,
                       QStringLiteral("Rader utan tilläggsvillkor o. reduc."), clSilver, clBlack, ControlFactory::Bold);
    // A fixed-width font keeps the characters of different rows below each other.
    ABClista =
        f.withFont(QStringLiteral("Courier New"), 12).grid(QStringLiteral("ABClista"), 513, 389, 235, 139, 3, 121);
    // The three columns take 87 + 75 + 55 = 217 of the 235 pixels. The 18 left over are for the
    // vertical scroll bar, which is always shown, so a wider column would be partly out of reach
    // without a horizontal bar.
    ABClista->setColWidth(0, 87);
    ABClista->setColWidth(1, 75);
    ABClista->setColWidth(2, 55);
    ABClista->setDefaultRowHeight(16);
    ABClista->setSelectionBehavior(QAbstractItemView::SelectRows);
    ABClista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ABClista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list takes the focus from a click but is passed over by the Tab key.
    ABClista->setFocusPolicy(Qt::ClickFocus);

    Allanej = f.button(QStringLiteral("Allanej"), 514, 532, 92, 21, QStringLiteral("Nej på alla"));
    NejPanel = f.panel(QStringLiteral("NejPanel"), 610, 532, 92, 21, QStringLiteral("0 Nej"), ControlFactory::Bold);
    Button7 = f.button(QStringLiteral("Button7"), 706, 532, 40, 21, QStringLiteral("0"));
}

void TV65x::buildUnreachable()
{
    const ControlFactory f = ui(this);
    // Right of the client area: visible, reached from the keyboard only.
    Button6 = f.button(QStringLiteral("Button6"), 800, 5, 95, 20, QStringLiteral("Radera"));
    KnReducera = f.button(QStringLiteral("KnReducera"), 800, 28, 130, 20, QStringLiteral("Reducera kuponger"));
    // A disabled button takes neither clicks nor keys, so until it is enabled this one can't be
    // reached from the keyboard either.
    KnReducera->setEnabled(false);

    // Hidden.
    const auto hidden = [&f](const char* name, int y, const QString& caption) {
        Button* b = f.button(qs(name), 800, y, 95, 20, caption);
        b->hide();
        return b;
    };
    Button18 = hidden("Button18", 60, QStringLiteral("Startlistor"));
    Button26 = hidden("Button26", 82, QStringLiteral("Visa data"));
    Button15 = hidden("Button15", 104, QStringLiteral("Data"));
    Button27 = hidden("Button27", 126, QStringLiteral("Chans"));
    Button33 = hidden("Button33", 148, QStringLiteral("V5"));
    Button38 = hidden("Button38", 170, QStringLiteral("Chans"));
    Button39 = hidden("Button39", 192, QStringLiteral("Chans"));
    Button40 = hidden("Button40", 214, QStringLiteral("Chans"));
    Button41 = hidden("Button41", 236, QStringLiteral("Chans"));
    Button42 = hidden("Button42", 258, QStringLiteral("Chans"));
    Button45 = hidden("Button45", 280, QStringLiteral("Chans"));
    Button46 = hidden("Button46", 302, QStringLiteral("Chans"));
    Button47 = hidden("Button47", 324, QStringLiteral("Chans"));
    Button48 = hidden("Button48", 346, QStringLiteral("Chans"));
    Button28 = hidden("Button28", 368, QStringLiteral("%"));
    Button30 = hidden("Button30", 390, QStringLiteral("V5 / V4"));
    CKnapp = hidden("CKnapp", 412, QStringLiteral("©"));

    // The track buttons and their heading, shown by the teletext update in
    // the free column between the rank grid and the counts.
    LVeljbana = f.label(QStringLiteral("LVeljbana"), 378, 100, 128, 16, QStringLiteral("Välj bana!"), Qt::AlignCenter,
                        ControlFactory::Bold);
    LVeljbana->hide();
    for (int i = 1; i <= 10; ++i) {
        // The number in the name is the index in KnBana, from KnBana1 to KnBana10; element 0 is
        // not set here.
        const std::string name = "KnBana" + std::to_string(i);
        // Made without a caption and hidden, so the text has to be set before a button is shown.
        // The ten end at y 118 + 22 * 9 + 20 = 336, within the window.
        KnBana[i] = f.button(qs(name), 378, 118 + 22 * (i - 1), 128, 20, QString());
        KnBana[i]->hide();
    }

    // Column signals of the per-leg start-list windows, beside their labels.
    const auto signal = [&f](const char* name, const char* labelName, int y, const QString& caption,
                             const QColor& color) {
        // The label starts three pixels above the shape: 15 pixels high against 9, the two then
        // have the same middle.
        Label* l = f.withSize(12).label(qs(labelName), 812, y - 3, 50, 15, caption);
        l->hide();
        Shape* s = f.shape(qs(name), 800, y, 9, 9);
        s->setBrushColor(color);
        s->hide();
        // Only the shape is handed back. The label is hidden on its own and keeps no pointer here,
        // so showing the shape does not show its label.
        return s;
    };
    Signalhest = signal("Signalhest", "signalHorseLabel", 440, QStringLiteral("Häst"), clLime);
    Signalstreck = signal("Signalstreck", "signalStakeLabel", 456, QStringLiteral("Streck"), clLime);
    Signalodds = signal("Signalodds", "signalOddsLabel", 472, QStringLiteral("Odds"), clRed);
}

void TV65x::FormCreate()
{
    const QSize screen = screenSize();
    // Width and height are judged separately: a screen of 1280 by 576 sets only the second value.
    setScrollBarsVisible(screen.width() < 800, screen.height() < 600);
    FyllABClista();
    settleDataFolderAndStartWindow();
}

void TV65x::FormShow() { Versionskoll(); }

// Up to two questions are asked. Yes to saving ends the attempt, and the program must be closed
// again afterwards; any other answer leads on to the second question. A saved system, or none,
// goes straight to that one.
bool TV65x::FormCloseQuery()
{
    // Coupons and single rows both count as a system, and SystemSparat tells for either whether it
    // is saved.
    const bool systemExists = KupongsystemFinns == 1 || EnkelraderFinns == 1;
    if (systemExists && SystemSparat == 0) {
        if (askYesNo(QStringLiteral("Ska systemet sparas innan programmet stängs?")) == Answer::Yes) {
            // The window stays open whatever the save did; a failed save
            // shows its error here, as the close cannot carry it further.
            try {
                SparaSystem();
            } catch (...) {
                platform::reportCurrentException();
            }
            return false;
        }
    }
    // Only No keeps the program open; a box closed without a button lets it end.
    return askYesNo(QStringLiteral("Ska programmet stängas?")) != Answer::No;
}

void settleDataFolderAndStartWindow()
{
    // Set first, because the steps below work in this folder. The sweep also comes before the
    // setting is read, so what a killed save left is dealt with by then.
    Datamapp = dataFolderPath();
    // Saves of an earlier run that were killed left their temporary files
    // (and perhaps a file half written in place) here: cleared at once.
    clearInterruptedSaves(Datamapp);
    // A file without a line is taken as a missing one and written anew.
    if (const std::optional<bool> shown = readStartWindowSetting(Datamapp)) {
        // A setting that could be read ends the work here: the folder is not created and the file
        // is not rewritten.
        VisaStartruta = *shown ? 1 : 0;
        return;
    }
    // On a first run the folder may not exist yet, and the file below is written into it.
    ensureFolder(Datamapp);
    // The value in memory and the line written both say that the window is shown, so this run and
    // the next one agree.
    VisaStartruta = 1;
    // The two parts are joined with nothing between them, so the separator must already be in one
    // of them.
    writeTextLines(Datamapp + StartrutaFilnamn, startWindowLines(true));
}

}  // namespace sitrel
