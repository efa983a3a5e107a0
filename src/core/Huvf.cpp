/*
 * Builds the main window and answers its creation, showing and closing. The constructor places the
 * controls at fixed pixel positions through the build functions, which also fill the indexed
 * tables of cells, selectors and letters, and then hands the window to the connect functions.
 * FormCreate needs that finished window: it fills the composition list and settles the data folder
 * and the start-window choice. The close query reads the shared system flags to decide whether to
 * offer a save. Legs 6 and 7 get controls like the others, but hidden or beyond the client area,
 * so code that indexes by leg works for all seven.
 */
#include "core/Huvf.h"

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "conditions/CVillkor.h"
#include "core/Build.h"
#include "core/Globals.h"
#include "core/HuvfSwitches.h"
#include "core/Settings.h"
#include "core/Info.h"
#include "core/Marking.h"
#include "core/Versionskoll.h"
#include "groups/Abclista.h"
#include "platform/DataFolder.h"
#include "platform/Style.h"
#include "platform/TextFile.h"
#include "systemfile/SystemFile.h"

namespace sitrel {

using namespace platform;

namespace {

const QString kArial = QStringLiteral("Arial");
const QColor kHeadingBlue{0, 0, 255};

// Maps group 1..4 to its letter: g = 1 gives A and g = 4 gives D. There is no range check, so g =
// 0 would give the character before A.
QString groupLetter(int g) { return QString(QChar(u'A' + (g - 1))); }

// Entry 0 is the colour for an unmarked number, entries 1..4 those of groups A to D. The index is
// not checked, so g must lie in 0..4. The array is static, which keeps the returned reference
// valid after the call.
const QColor& groupColor(int g)
{
    static const QColor colors[5] = {clWhite, clFuchsia, clYellow, clAqua, clSilver};
    return colors[g];
}

// The name is converted with fromLatin1 and so must stay within Latin-1. Captions come as QString,
// which is how the Swedish letters get through unharmed.
Button* makeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& caption,
                   int fontHeight = 13)
{
    auto* b = new Button(parent, QString::fromLatin1(name), x, y, w, h, caption);
    b->setFont(pixelFont(kArial, fontHeight));
    return b;
}

Label* makeLabel(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text,
                 int fontHeight = 13, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new Label(parent, name, x, y, w, h, text);
    l->setFont(pixelFont(kArial, fontHeight, bold));
    l->setAlignment(align);
    return l;
}

// A filled, centred label such as a count box or a selector.
Label* makeBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text,
               const QColor& color, const QColor& fontColor, int fontHeight = 13, bool bold = false)
{
    Label* l = makeLabel(parent, name, x, y, w, h, text, fontHeight, bold, Qt::AlignCenter);
    l->setColor(color);
    l->setFontColor(fontColor);
    return l;
}

// A frame of plain lines around a region.
Shape* makeFrame(QWidget* parent, const QString& name, int x, int y, int w, int h, const QColor& pen,
                 int penWidth = 1)
{
    auto* s = new Shape(parent, name, x, y, w, h);
    s->setPenColor(pen);
    s->setPenWidth(penWidth);
    // With a clear brush only the outline is drawn, so the region inside the frame stays visible.
    s->setBrushClear(true);
    // Mouse events over the frame pass to what lies beneath it, as if the frame were not there.
    s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

// The switches share one size, caption and font; only name and place differ. What a switch turns
// on is told by the button to its left on the same row.
CheckBox* makeSwitch(QWidget* parent, const char* name, int x, int y)
{
    auto* c = new CheckBox(parent, QString::fromLatin1(name), x, y, 55, 18, QStringLiteral("aktiv"));
    c->setColor(clWindowColor);
    c->setFont(pixelFont(kArial, 13));
    return c;
}

}  // namespace

TV65x::TV65x() : Form(QStringLiteral("TV65x"), 772, 559)
{
    setWindowTitle(QStringLiteral("Sitrel för V5 version ") + QString::fromUtf8(ProgramversionKomma) +
                   QStringLiteral("     ") + QString::fromStdString(settings::webAddress()));
    setPosition(Position::ScreenCenter);
    // The layout is in fixed pixels and some controls stand beyond the 772 pixel wide client area,
    // so a window that could be widened would uncover them. Both the maximize button and the
    // resizable border are therefore taken away.
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

    // Decorations first, so that the controls lie above them.
    makeFrame(this, QStringLiteral("frameGrid"), 19, 91, 348, 265, clGreen, 2);
    makeFrame(this, QStringLiteral("frameConditions"), 514, 111, 235, 107, clMaroon);
    makeFrame(this, QStringLiteral("frameCounts"), 513, 237, 235, 119, clMaroon);
    makeFrame(this, QStringLiteral("frameWinners"), 20, 370, 67, 140, clMaroon);
    makeFrame(this, QStringLiteral("frameAbcd"), 102, 370, 394, 144, clMaroon);
    makeFrame(this, QStringLiteral("frameCompositions"), 512, 370, 237, 185, clMaroon);

    // The build functions assign the control members, and the connect calls below are given the
    // window only after that. A connect call moved above the builder of its controls would work on
    // pointers not yet set.
    buildCommandRows();
    buildRankGrid();
    buildConditionsAndCounts();
    buildWinners();
    buildAbcdStrips();
    buildCompositionList();
    buildUnreachable();
    connectHelpButtons(*this);
    connectMarkingControls(*this);
    connectPoangvillkor(*this);
    connectConditionSwitches(*this);
    connectBuildControls(*this);

    OpenDialogRank.filter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
    SaveDialogRank.filter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
    SaveDialogFil.filter = QStringLiteral("ATG-fil (*.xml)|*.xml");

    onShow = [this] { FormShow(); };
    onCloseQuery = [this] { return FormCloseQuery(); };
}

// Lays out the command area in columns: a heading box stands directly above the field it names, as
// the row heading at y 5 above LabelRadantal at y 27, and the coupon heading at y 51 above
// LabelKup at y 72. Headings are not kept in members, since nothing here changes them later.
void TV65x::buildCommandRows()
{
    // Row 1
    Button31 = makeButton(this, "Button31", 18, 5, 95, 20, QStringLiteral("Startlistor"));
    Button1 = makeButton(this, "Button1", 116, 5, 95, 20, QStringLiteral("Komma igång"));
    makeBox(this, QStringLiteral("headingName"), 214, 5, 150, 19, QStringLiteral("Systemnamn"), kHeadingBlue,
            clYellow, 13, true);
    makeBox(this, QStringLiteral("headingDate"), 367, 5, 105, 19, QStringLiteral("Datum"), kHeadingBlue, clYellow,
            13, true);
    makeBox(this, QStringLiteral("headingRows"), 475, 5, 85, 19, QStringLiteral("Antal rader"), kHeadingBlue,
            clYellow, 13, true);
    Button4 = makeButton(this, "Button4", 565, 5, 95, 20, QStringLiteral("Se kuponger"));
    KnHemsida = makeButton(this, "KnHemsida", 663, 5, 105, 20, QString::fromStdString(settings::webAddress()), 11);

    // Row 2
    Button8 = makeButton(this, "Button8", 18, 28, 95, 20, QStringLiteral("Hämta system"));
    LATGfil = makeButton(this, "LATGfil", 116, 28, 95, 20, QStringLiteral("Spara ATG-fil"));
    Namn = new Edit(this, QStringLiteral("Namn"), 214, 27, 150, 21);
    // The same bound as SystemNamn has in Globals.h, string[50].
    Namn->setMaxLength(50);
    Namn->setColor(clWhite);
    Datum = new Edit(this, QStringLiteral("Datum"), 367, 27, 105, 21);
    Datum->setMaxLength(25);
    Datum->setColor(clWhite);
    LabelRadantal = makeBox(this, QStringLiteral("LabelRadantal"), 475, 27, 85, 21, QStringLiteral("x"), clYellow,
                            clBlack, 13, true);
    Button3 = makeButton(this, "Button3", 565, 28, 95, 20, QStringLiteral("Pappersk. PDF"));
    Button11 = makeButton(this, "Button11", 663, 28, 105, 20, QStringLiteral("Textfil"));

    // Row 3
    Button9 = makeButton(this, "Button9", 18, 51, 95, 20, QStringLiteral("Spara system"));
    Button5 = makeButton(this, "Button5", 116, 51, 95, 20, QStringLiteral("Rätta"));
    Berekna = makeButton(this, "Berekna", 214, 50, 127, 22, QStringLiteral("Flerkupong"));
    // makeButton has no choice of weight, so the font is set a second time to make the two build
    // buttons bold.
    Berekna->setFont(pixelFont(kArial, 13, true));
    Bereknaerader = makeButton(this, "Bereknaerader", 345, 50, 127, 22, QStringLiteral("Smart reducering"));
    Bereknaerader->setFont(pixelFont(kArial, 13, true));
    makeBox(this, QStringLiteral("headingCoupons"), 475, 51, 85, 19, QStringLiteral("Antal kup."), kHeadingBlue,
            clYellow, 13, true);
    Button2 = makeButton(this, "Button2", 565, 51, 95, 20, QStringLiteral("Fylla i kup."));
    Button13 = makeButton(this, "Button13", 663, 51, 75, 20, QStringLiteral("Reserver"));
    LabelRes = makeLabel(this, QStringLiteral("LabelRes"), 741, 51, 27, 20, QStringLiteral("-"), 13, true,
                         Qt::AlignCenter);
    // The red question mark takes the place of the letter while it is shown.
    ResF = makeBox(this, QStringLiteral("ResF"), 741, 51, 27, 20, QStringLiteral(" ? "), clRed, clBlack, 13, true);
    // The box has the same rectangle as LabelRes and is created after it, so it lies on top.
    // Showing it is enough to cover the letter, and hiding it uncovers the letter again.
    ResF->hide();

    // Row 4
    LabelKup = makeBox(this, QStringLiteral("LabelKup"), 475, 72, 85, 21, QStringLiteral("x"), clYellow, clBlack,
                       13, true);
    // The label is created with its failure message already in place and hidden, so reporting a
    // failed version check takes no more than showing it.
    LabelVersionskoll =
        makeLabel(this, QStringLiteral("LabelVersionskoll"), 18, 74, 440, 16,
                  QStringLiteral("Kunde inte kontrollera om det finns en nyare version."), 12);
    LabelVersionskoll->setFontColor(clRed);
    LabelVersionskoll->hide();
}

void TV65x::buildRankGrid()
{
    // Thin row and column lines: a grey ground behind each leg's cells shows
    // through the one-pixel gaps between them.
    for (int L = 1; L <= 5; ++L) {
        // Each ground starts one pixel above and left of the leg's first cell at y 129. Cells are
        // 14 pixels in steps of 15, so four groups need 4 * 15 + 1 = 61 pixels in width and
        // fifteen start numbers 15 * 15 + 1 = 226 in height. A change of cell size or step has to
        // be carried over to these numbers.
        auto* ground = new Shape(this, QStringLiteral("gridLines%1").arg(L), 40 + 61 * (L - 1), 128, 61, 226);
        ground->setPenColor(clGray);
        ground->setBrushColor(clGray);
        ground->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Button10 = makeButton(this, "Button10", 19, 93, 20, 20, QStringLiteral("0"));
    // The leg buttons are 63 pixels wide but stand 61 apart, the width of a leg, so each one
    // overlaps its left neighbour by two pixels. Creation order decides which edge is seen.
    Button19 = makeButton(this, "Button19", 40, 93, 63, 20, QStringLiteral("Avd 1"));
    Button20 = makeButton(this, "Button20", 101, 93, 63, 20, QStringLiteral("Avd 2"));
    Button21 = makeButton(this, "Button21", 162, 93, 63, 20, QStringLiteral("Avd 3"));
    Button22 = makeButton(this, "Button22", 223, 93, 63, 20, QStringLiteral("Avd 4"));
    Button23 = makeButton(this, "Button23", 284, 93, 63, 20, QStringLiteral("Avd 5"));
    // The captions of the two fixed legs: leg 6 hidden, leg 7 right of the area.
    Button24 = makeButton(this, "Button24", 345, 93, 63, 20, QStringLiteral("Avd 6"));
    Button24->hide();
    Button25 = makeButton(this, "Button25", 961, 93, 63, 20, QStringLiteral("Avd 7"));

    // R is filled for all seven legs, so code that loops over legs finds a cell for each. Leg 6
    // computes to x 346, where the right-hand start numbers stand, and must stay hidden; leg 7 is
    // moved out to x 962, beyond the client area.
    for (int L = 1; L <= 7; ++L) {
        const int legX = L == 7 ? 962 : 41 + 61 * (L - 1);
        for (int g = 1; g <= 4; ++g) {
            const int x = legX + 15 * (g - 1);
            Label* letter = makeLabel(this, QStringLiteral("gridLetter%1%2").arg(L).arg(groupLetter(g)), x, 112, 14,
                                      14, groupLetter(g), 12, true, Qt::AlignCenter);
            if (L == 6) letter->hide();
            for (int n = 1; n <= 15; ++n) {
                // The name is leg, group and a two-digit start number, matching the indices of R.
                // Leg 3, group 2, start number 10 becomes R3210 and stands at x = 41 + 122 + 15 =
                // 178, y = 129 + 135 = 264.
                const QString name = QStringLiteral("R%1%2%3").arg(L).arg(g).arg(n, 2, 10, QChar(u'0'));
                Label* cell = makeBox(this, name, x, 129 + 15 * (n - 1), 14, 14, QString(), clWhite, clBlack, 11);
                if (L == 6) cell->hide();
                R[L][g][n] = cell;
            }
        }
    }
    // Start numbers at both sides of the grid.
    for (int n = 1; n <= 15; ++n) {
        // The same formula as for the cells, which keeps each number level with its row.
        const int y = 129 + 15 * (n - 1);
        makeLabel(this, QStringLiteral("gridNumberLeft%1").arg(n), 20, y, 19, 14, QString::number(n), 11, true,
                  Qt::AlignCenter);
        makeLabel(this, QStringLiteral("gridNumberRight%1").arg(n), 346, y, 19, 14, QString::number(n), 11, true,
                  Qt::AlignCenter);
    }
}

// Places the extra conditions above and the counts and price below. A condition row holds the
// button that names it, its switch and, for the two shown rows, a label with the number of
// conditions. The rows that are not offered are still created and then hidden, so their members
// point at real controls.
void TV65x::buildConditionsAndCounts()
{
    makeLabel(this, QStringLiteral("headingConditions"), 520, 115, 150, 17, QStringLiteral("Tilläggsvillkor"), 13,
              true);
    makeLabel(this, QStringLiteral("headingCount"), 700, 115, 42, 17, QStringLiteral("Antal"), 13, true,
              Qt::AlignCenter);

    Button16 = makeButton(this, "Button16", 522, 138, 110, 22, QStringLiteral("Startnummer"));
    VlkstartnrJA = makeSwitch(this, "VlkstartnrJA", 640, 140);
    Lsnvlk = makeLabel(this, QStringLiteral("Lsnvlk"), 700, 141, 40, 16, QStringLiteral("0"), 13, true,
                       Qt::AlignCenter);
    Button14 = makeButton(this, "Button14", 522, 166, 110, 22, QStringLiteral("Poängvillkor"));
    VlkvinstchJA = makeSwitch(this, "VlkvinstchJA", 640, 168);
    Lvchvlk = makeLabel(this, QStringLiteral("Lvchvlk"), 700, 169, 40, 16, QStringLiteral("0"), 13, true,
                        Qt::AlignCenter);
    Button17 = makeButton(this, "Button17", 522, 194, 110, 22, QStringLiteral("Övrigt"));
    Button17->hide();
    Vlkovrigt = makeSwitch(this, "Vlkovrigt", 640, 196);
    Vlkovrigt->hide();
    // The payout row lies at y 613, below the 559 pixel high client area, and is hidden as well.
    Button29 = makeButton(this, "Button29", 522, 613, 110, 22, QStringLiteral("Utdelningsintervall"));
    Button29->hide();
    CBUtdelning = makeSwitch(this, "CBUtdelning", 640, 615);
    CBUtdelning->hide();

    // Counts and price. The price values stay hidden until a build fills
    // them; their texts until then are placeholders.
    const auto heading = [this](const char* name, int y, const QString& text) {
        // A heading and its value are given the same y and so share a line. The value is
        // right-aligned, which lines up the digits of numbers of different length.
        return makeLabel(this, QString::fromLatin1(name), 520, y, 150, 16, text, 13);
    };
    const auto value = [this](const char* name, int y, const QString& text) {
        return makeLabel(this, QString::fromLatin1(name), 670, y, 70, 16, text, 13, true,
                         Qt::AlignRight | Qt::AlignVCenter);
    };
    Pris1 = heading("Pris1", 242, QStringLiteral("Insats, kr"));
    Prisrader = value("Prisrader", 242, QStringLiteral("0"));
    Pris3 = heading("Pris3", 258, QStringLiteral("Kup. avgift"));
    Prisavg = value("Prisavg", 258, QStringLiteral("0"));
    Pris4 = heading("Pris4", 274, QStringLiteral("Totalt, kr"));
    Pristot = value("Pristot", 274, QStringLiteral("0"));
    // Only the values are hidden; their headings stay in view from the start.
    for (Label* l : {Prisrader, Prisavg, Pristot}) l->hide();

    heading("headingMaxrader", 293, QStringLiteral("Rader inom ramen"));
    Maxrader = value("Maxrader", 293, QStringLiteral("0"));
    heading("headingUtan", 309, QStringLiteral("Rader utan tilläggsvillkor"));
    Lantalraderutan = value("Lantalraderutan", 309, QStringLiteral("0"));
    heading("headingOreduc", 325, QStringLiteral("Rader oreducerat"));
    LRaderoreduc = value("LRaderoreduc", 325, QStringLiteral("0"));

    makeLabel(this, QStringLiteral("headingReduc"), 520, 339, 75, 15, QStringLiteral("Reducering: "), 13);
    LReducgrad = makeBox(this, QStringLiteral("LReducgrad"), 596, 339, 46, 15, QStringLiteral("0 %"), clYellow,
                         clBlack, 13, true);
    Antalkusar = makeLabel(this, QStringLiteral("Antalkusar"), 648, 339, 36, 15, QStringLiteral("0"), 13, true,
                           Qt::AlignRight | Qt::AlignVCenter);
    Label2 = makeLabel(this, QStringLiteral("Label2"), 688, 339, 55, 15, QStringLiteral("hästar"), 13);
}

void TV65x::buildWinners()
{
    makeLabel(this, QStringLiteral("headingWinners"), 22, 372, 62, 17, QStringLiteral("Vinnare"), 13, true,
              Qt::AlignCenter);
    // One loop can fill the four separate member arrays through this table. Entry 0 is null
    // because groups count from 1, so the group loop must not start at 0.
    Label** columns[5] = {nullptr, Avin, Bvin, Cvin, Dvin};
    for (int g = 1; g <= 4; ++g) {
        const int x = 22 + 16 * (g - 1);
        makeBox(this, QStringLiteral("headingWinners%1").arg(groupLetter(g)), x, 393, 14, 17, groupLetter(g),
                groupColor(g), clBlack, 13, true);
        // Column A counts the two fixed legs too: its selector of count k
        // stands on the row of k - 2 winners among the five played legs.
        const int shift = g == 1 ? 2 : 0;
        // The index and the name keep the true count k over seven legs, while the text and the row
        // show the count among the five played ones. In column A, k = 7 shows 5 at y 412 and k = 2
        // shows 0 at y 492; k = 0 and 1 give negative numbers and cannot occur, as legs 6 and 7
        // are pinned in A. In columns B to D it is k = 6 and 7 that cannot occur. Such selectors
        // are created all the same, below the window and hidden.
        for (int k = 0; k <= 7; ++k) {
            const int shown = k - shift;
            const QString name = groupLetter(g) + QStringLiteral("vin") + QString::number(k);
            const bool reachable = shown >= 0 && shown <= 5;
            const int y = reachable ? 412 + 16 * (5 - shown) : 620 + 16 * k;
            Label* selector = makeBox(this, name, x, y, 14, 15, QString::number(shown), clWhite, clSilver, 13);
            if (!reachable) selector->hide();
            columns[g][k] = selector;
        }
    }
    makeBox(this, QStringLiteral("legendForbidden"), 8, 516, 80, 16, QStringLiteral(" Förbjudet "), clRed, clBlack,
            12);
    makeBox(this, QStringLiteral("legendAllowed"), 8, 535, 80, 16, QStringLiteral(" Tillåtet "), clLime, clBlack,
            12);
}

// Gives the selector of group g and true count k, null for a group outside 1..4. The count is not
// checked and must lie in 0..7. The order is group first, the reverse of VinnareTillaten, which is
// indexed [count][group].
Label* TV65x::vinnare(int g, int k) const
{
    switch (g) {
    case 1: return Avin[k];
    case 2: return Bvin[k];
    case 3: return Cvin[k];
    case 4: return Dvin[k];
    default: return nullptr;
    }
}

void TV65x::buildAbcdStrips()
{
    Labelantalvlk = makeLabel(this, QStringLiteral("Labelantalvlk"), 106, 374, 90, 16,
                              QStringLiteral("Villkor, 0 st"), 13, true);
    RullistV = new ScrollBar(this, QStringLiteral("RullistV"), 200, 373, 250, 17, Qt::Horizontal);
    RullistV->setMin(1);
    // Four strips are shown at a time, so the last start position is MaxVillkor - 3 = 97, which
    // leaves condition 100 for the fourth strip.
    RullistV->setMax(97);
    RullistV->setSingleStep(1);
    RullistV->setPageStep(1);
    RullistV->setPosition(1);
    Button12 = makeButton(this, "Button12", 458, 371, 32, 20, QStringLiteral("0"));

    // Leg captions at both sides of the four strips.
    for (int L = 1; L <= 5; ++L) {
        const int y = 411 + 16 * (L - 1);
        const QString caption = QStringLiteral(" Avd %1 ").arg(L);
        makeLabel(this, QStringLiteral("abcdLegLeft%1").arg(L), 105, y, 42, 15, caption, 12);
        makeLabel(this, QStringLiteral("abcdLegRight%1").arg(L), 453, y, 42, 15, caption, 12);
    }

    // Each display row is a vertical strip, 76 pixels apart: the condition
    // number on top, a line of letters A to D per leg, and beside them the
    // hit counts 5 down to 0 (count 5 level with leg 1). Leg 6 and count 6
    // are hidden; leg 7 and count 7 lie right of the client area.
    for (int r = 1; r <= 4; ++r) {
        // A strip fills its 76 pixels exactly: four letters in steps of 15 take 60, the counts
        // begin at 61 and are 14 wide, and one pixel is left before the next strip. The fourth
        // strip starts at 376 and ends at 451, just short of the right-hand leg captions at 453.
        const int x0 = 148 + 76 * (r - 1);
        Vnr[r] = makeLabel(this, QStringLiteral("Vnr%1").arg(r), x0, 394, 59, 15, QString::number(r), 13, true,
                           Qt::AlignCenter);
        for (int L = 1; L <= 7; ++L) {
            const int y = 411 + 16 * (L == 7 ? 5 : L - 1);
            const int xLeg = L == 7 ? x0 + 880 : x0;
            for (int g = 1; g <= 4; ++g) {
                // Strip, leg and group letter make the name: strip 2, leg 4, group C is V24C, at x
                // = 224 + 30 = 254 and y = 411 + 48 = 459. The letter at the end keeps it apart
                // from the count boxes, where V24 is count 4 of strip 2.
                const QString name = QStringLiteral("V%1%2%3").arg(r).arg(L).arg(groupLetter(g));
                Label* letter = makeBox(this, name, xLeg + 15 * (g - 1), y, 14, 15, QStringLiteral(" ") + groupLetter(g),
                                        clWhite, clSilver, 12);
                // makeBox centres its text, so the alignment is set back to the left here; the
                // space before the letter serves as the margin.
                letter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                if (L == 6) letter->hide();
                V[r][L][g] = letter;
            }
        }
        for (int k = 0; k <= 7; ++k) {
            // Counts run downwards from 5, so count 3 stands at 411 + 32 = 443, level with leg 3,
            // and count 0 at 491, one line below leg 5. Counts 6 and 7 have no line of their own
            // and take y 395.
            const int y = k <= 5 ? 411 + 16 * (5 - k) : 395;
            const int x = k == 7 ? x0 + 61 + 880 : x0 + 61;
            Label* count = makeBox(this, QStringLiteral("V%1%2").arg(r).arg(k), x, y, 14, 15, QString::number(k),
                                   clWhite, clSilver, 12);
            if (k == 6) count->hide();
            VAntal[r][k] = count;
        }
    }
}

void TV65x::buildCompositionList()
{
    makeBox(this, QStringLiteral("headingCompositions"), 513, 371, 235, 17,
            QStringLiteral("Rader utan tilläggsvillkor o. reduc."), clSilver, clBlack, 12, true);
    // Seven legs can be split over four groups in 120 ways, the AbcAntal compositions, and the
    // grid has one row more than that. The cells are left empty here; FormCreate has them filled
    // through FyllABClista.
    ABClista = new StringGrid(this, QStringLiteral("ABClista"), 513, 389, 235, 139, 3, 121);
    ABClista->setGridFont(pixelFont(QStringLiteral("Courier New"), 12));
    ABClista->setColWidth(0, 87);
    ABClista->setColWidth(1, 75);
    ABClista->setColWidth(2, 55);
    ABClista->setDefaultRowHeight(16);
    ABClista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns take 87 + 75 + 55 = 217 of the 235 pixels, and the remaining 18 are for the
    // vertical scroll bar. Keeping that bar always on holds the width steady, and the horizontal
    // one is not needed as long as the columns are not widened.
    ABClista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ABClista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ABClista->setFocusPolicy(Qt::ClickFocus);

    Allanej = makeButton(this, "Allanej", 514, 532, 92, 21, QStringLiteral("Nej på alla"));
    NejPanel = new Panel(this, QStringLiteral("NejPanel"), 610, 532, 92, 21, QStringLiteral("0 Nej"));
    NejPanel->setFont(pixelFont(kArial, 13, true));
    Button7 = makeButton(this, "Button7", 706, 532, 40, 21, QStringLiteral("0"));
}

void TV65x::buildUnreachable()
{
    // Right of the client area: visible, reached from the keyboard only.
    Button6 = makeButton(this, "Button6", 800, 5, 95, 20, QStringLiteral("Radera"));
    KnReducera = makeButton(this, "KnReducera", 800, 28, 130, 20, QStringLiteral("Reducera kuponger"));
    // Starts disabled, so the button cannot be pressed until other code enables it.
    KnReducera->setEnabled(false);

    // Hidden.
    const auto hidden = [this](const char* name, int y, const QString& caption) {
        Button* b = makeButton(this, name, 800, y, 95, 20, caption);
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
    LVeljbana = makeLabel(this, QStringLiteral("LVeljbana"), 378, 100, 128, 16, QStringLiteral("Välj bana!"), 13,
                          true, Qt::AlignCenter);
    LVeljbana->hide();
    // KnBana is filled from index 1, and entry 0 is not set here. The captions are empty until the
    // tracks are known. With 22 pixels a step the tenth button ends at y 336.
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "KnBana" + std::to_string(i);
        // The pointer from c_str() lives only as long as the local string, which is enough because
        // makeButton converts it to a QString before returning.
        KnBana[i] = makeButton(this, name.c_str(), 378, 118 + 22 * (i - 1), 128, 20, QString());
        KnBana[i]->hide();
    }

    // Column signals of the per-leg start-list windows, beside their labels.
    const auto signal = [this](const char* name, const char* labelName, int y, const QString& caption,
                               const QColor& color) {
        // The label is 15 pixels high and starts three above the 9 pixel square, so both have the
        // same middle line. Only the square is returned and kept in a member; the label is hidden
        // here and has no member of its own.
        Label* l = makeLabel(this, QString::fromLatin1(labelName), 812, y - 3, 50, 15, caption, 12);
        l->hide();
        auto* s = new Shape(this, QString::fromLatin1(name), 800, y, 9, 9);
        s->setBrushColor(color);
        s->hide();
        return s;
    };
    Signalhest = signal("Signalhest", "signalHorseLabel", 440, QStringLiteral("Häst"), clLime);
    Signalstreck = signal("Signalstreck", "signalStakeLabel", 456, QStringLiteral("Streck"), clLime);
    Signalodds = signal("Signalodds", "signalOddsLabel", 472, QStringLiteral("Odds"), clRed);
}

// Must run after the constructor, since FyllABClista needs the grid created there.
void TV65x::FormCreate()
{
    const QSize screen = screenSize();
    // Width and height are tested separately: a screen of 1024 by 576 meets only the height test.
    // The limits lie somewhat above the client size of 772 by 559, which leaves room for the
    // window's border and title bar.
    setScrollBarsVisible(screen.width() < 800, screen.height() < 600);
    FyllABClista();
    settleDataFolderAndStartWindow();
}

// Reached through the onShow callback, so the version check starts with the showing of the window
// and not during its construction, when its message label might not exist yet.
void TV65x::FormShow()
{
    Versionskoll();
}

// Returns true when the window may close. With an unsaved coupon system or single rows it first
// offers to save; any answer but Yes goes on to the closing question.
bool TV65x::FormCloseQuery()
{
    const bool systemExists = KupongsystemFinns == 1 || EnkelraderFinns == 1;
    if (systemExists && SystemSparat == 0) {
        if (askYesNo(QStringLiteral("Ska systemet sparas innan programmet stängs?")) == Answer::Yes) {
            SparaSystem();
            // After a Yes the window stays open whatever came of the save, so a cancelled save
            // loses nothing. The user closes again, and SystemSparat then decides whether the
            // offer is repeated.
            return false;
        }
    }
    // Only No keeps the program open; a box closed without a button lets it end.
    return askYesNo(QStringLiteral("Ska programmet stängas?")) != Answer::No;
}

// Sets Datamapp and VisaStartruta from the data folder. An existing file with a line in it decides
// the choice and is left untouched; otherwise the start window is turned on and the file is
// written with that choice.
void settleDataFolderAndStartWindow()
{
    static const std::string kFileName = "Startruta.txt";
    static const std::string kShow = "Visa ruta.";
    static const std::string kDontShow = "Visa ej ruta.";
    static constexpr ReadLimits kStartWindowFileLimits{4096, 1};

    Datamapp = dataFolderPath();
    // The parts are joined without a separator, so the folder path has to end with one.
    const std::string path = Datamapp + kFileName;
    if (fileExists(path)) {
        // One short line is all the file holds; only that line is kept.
        const std::vector<std::string> lines = readTextLines(path, kStartWindowFileLimits);
        // A file without a line is taken as a missing one and written anew.
        if (!lines.empty()) {
            // Only the exact text for not showing turns the start window off; any other first line
            // counts as showing it.
            VisaStartruta = lines.front() == kDontShow ? 0 : 1;
            return;
        }
    }
    // On a first run the folder may not exist yet, so it is made sure of before the file is
    // written into it.
    ensureFolder(Datamapp);
    VisaStartruta = 1;
    writeTextLines(path, {kShow});
}

}  // namespace sitrel
