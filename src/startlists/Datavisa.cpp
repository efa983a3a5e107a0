/*
 * Shows the start-list tables as rows of labels and boxes for seven legs of fifteen horses, and
 * turns presses, drops and buttons into marks and row orders. The constructor builds the controls,
 * FormCreate resets the shared state and places the rows, and UppdateraData copies the global
 * tables into the labels. A new order takes two steps: an ordering function works on the shared
 * order table, then placeRows moves the panels to match it. Marks go through the main window V65x,
 * and a registered display object recolours the rows when it is told of a change.
 */
#include "startlists/Datavisa.h"

#include "platform/system/Clipboard.h"
#include "platform/system/Shell.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Application.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/DragDrop.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MarkDisplay.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "startlists/ATGData.h"
#include "startlists/ATGsida.h"
#include "startlists/ClipboardImport.h"
#include "startlists/HN.h"
#include "startlists/Markeraflerah.h"
#include "startlists/StartListOrder.h"
#include "startlists/StartWindowSetting.h"
#include "startlists/Startl.h"
#include "startlists/TeletextUpdate.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include <map>

namespace sitrel {

using namespace platform;

namespace {

constexpr int ClientWidth = 633;
constexpr int ClientHeight = 596;

// The left edge of a leg's rows: five columns in the window, leg 6 to the
// right of it and leg 7 further right.
int columnLeft(int L)
{
    if (L == 6)
        return 916;
    if (L == 7)
        return 1059;
    // Columns are 124 pixels apart: leg 1 starts at 9, leg 2 at 133 and leg 5 at 505, all within
    // the client width of 633.
    return 9 + 124 * (L - 1);
}

// The leg is a single digit, so the unpadded start number cannot give two rows the same name:
// "Panel111" can only be leg 1, horse 11.
QString rowName(const char* prefix, int L, int n) { return qs(prefix) + QString::number(L) + QString::number(n); }

// Leg 1 leaves its number out: place 3 is "v3" in leg 1 but "v23" in leg 2. Leg 1 ends at "v14"
// and leg 2 begins at "v21", so the names do not collide.
QString placeName(int L, int p)
{
    return L == 1 ? QStringLiteral("v%1").arg(p) : QStringLiteral("v%1%2").arg(L).arg(p);
}

// Text of the start-list tables as a label shows it.
QString tableText(const std::string& s) { return outsideText(s); }

// Legs 1 to 5 take the answer from HastFinns. Legs 6 and 7 take it from the track slot in
// AktuellBana, and while that is outside 1 to 11 their horses count as absent, which also keeps
// the BanaData index in range.
bool horsePresent(int L, int n)
{
    if (L >= 6) {
        const int slot = AktuellBana;
        if (slot < 1 || slot > 11)
            return false;
        return BanaData[slot].Finns[L][n] != 0;
    }
    return HastFinns[L][n] != 0;
}

// A repaint calls this for all 105 rows, so a label whose weight is already right returns early
// and gets no new font.
void setBold(Label* l, bool on)
{
    QFont f = l->font();
    if (f.bold() == on)
        return;
    f.setBold(on);
    l->setFont(f);
}

// The colour of a row: its panel, name, points, odds and stake labels.
void colourRow(TData& w, int L, int n, const QColor& c, bool withPoints)
{
    // The driver label and the four boxes are left alone here; callers colour the boxes
    // themselves. With withPoints false the points label keeps its colour as well, which is how
    // startNumberPressed uses it.
    w.Row[L][n]->setColor(c);
    w.H[L][n]->setColor(c);
    if (withPoints)
        w.Po[L][n]->setColor(c);
    w.O[L][n]->setColor(c);
    w.P[L][n]->setColor(c);
}

// The start-list rows' display of the marks.
class DataMarkDisplay : public MarkDisplay {
public:
    explicit DataMarkDisplay(TData& window) : m_w(window) {}

    void rowsInFrame(int32_t rows) override { m_w.Maxrader->setText(QString::number(rows)); }
    void rowsWithoutConditions(int32_t rows) override { m_w.Lantalraderutan->setText(QString::number(rows)); }
    void markedHorses(int32_t horses) override { m_w.Antalkusar->setText(QString::number(horses)); }

    // Box a is whitened first, then g decides. With a = 2 and g = 1 the horse moves from B to A:
    // box B turns white, box A and the row take the colour of group 1, and the name turns bold.
    // With a = g = 1 the mark is taken away: box A turns white, the row gets the window colour
    // back, and it is hidden if the leg has no such horse.
    void startNumberPressed(int L, int n, int a, int g) override
    {
        if (L < 1 || L > 7 || n < 1 || n > 15)
            return;
        if (a >= 1 && a <= 4)
            m_w.R[L][a][n]->setBrushColor(clWhite);
        if (g != a) {
            // A group outside 1 to 4 has no box, so going on would index R out of range. Box a has
            // already been whitened at this point.
            if (g < 1 || g > 4)
                return;
            const QColor c = groupColor(g);
            m_w.R[L][g][n]->setBrushColor(c);
            colourRow(m_w, L, n, c, false);
            setBold(m_w.H[L][n], true);
        } else {
            setBold(m_w.H[L][n], false);
            colourRow(m_w, L, n, clWindowColor, false);
            if (!horsePresent(L, n))
                m_w.Row[L][n]->hide();
        }
    }

    // Works on the controls alone and leaves Rank as it is, so a later paintStartListRows brings
    // the marks back. Rows turn silver here, not the window colour that an unmarked row gets in
    // the other two methods.
    void clearGridAndRows() override
    {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n) {
                for (int g = 1; g <= 4; ++g)
                    m_w.R[L][g][n]->setBrushColor(clWhite);
                m_w.Row[L][n]->setColor(clSilver);
                setBold(m_w.H[L][n], false);
                m_w.H[L][n]->setColor(clSilver);
                m_w.O[L][n]->setColor(clSilver);
                m_w.P[L][n]->setColor(clSilver);
            }
    }

    // FargaRankData: every row from the group bytes of Rank.
    void paintStartListRows() override
    {
        for (int L = 1; L <= 7; ++L)
            for (int n = 1; n <= 15; ++n) {
                // Zero means no mark, 1 to 4 a group. The boxes are whitened before the current
                // one is coloured, since a box left over from an earlier group would otherwise
                // keep its colour. A value above 4 has no box: it makes the name bold and leaves
                // the row's colours alone.
                const int g = Rank[L].Grupp(n);
                for (int k = 1; k <= 4; ++k)
                    m_w.R[L][k][n]->setBrushColor(clWhite);
                setBold(m_w.H[L][n], g != 0);
                if (g == 0) {
                    colourRow(m_w, L, n, clWindowColor, true);
                } else if (g <= 4) {
                    colourRow(m_w, L, n, groupColor(g), true);
                    m_w.R[L][g][n]->setBrushColor(groupColor(g));
                }
            }
    }

private:
    TData& m_w;
};

// Presses on the row controls of legs 1..5, with any mouse button. The drag
// itself is the platform's; this records which row it carries.
class RowPressFilter : public QObject {
public:
    // What one control stands for: its leg, its start number, its RowPart as a number, and its
    // group, which is 0 for everything but the boxes.
    struct Source {
        int leg, nr, part, group;
    };
    // Filled by buildRows with the controls of legs 1 to 5. A press on an object that is not a key
    // here goes on without calling the handler.
    std::map<QObject*, Source> sources;
    TData* window = nullptr;
    void (TData::*handler)(int, int, int, int) = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends a double-click event in place of the second press, so without it the second of
        // two quick clicks on a box would not count.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto it = sources.find(watched);
        if (it == sources.end())
            return false;
        const Source s = it->second;
        // This runs inside Qt's event dispatch, which exceptions must not pass through, so
        // whatever the handler throws is reported here.
        try {
            (window->*handler)(s.leg, s.nr, s.part, s.group);
        } catch (...) {
            reportCurrentException();
        }
        // False lets the event travel on to the control, so the drag can still start from the same
        // press.
        return false;
    }
};

}  // namespace

// The three build methods come first, because the tab order and the connections use the pointers
// they set. The mark display is registered last, when every row it may be asked to paint exists.
TData::TData() : Form(QStringLiteral("TData"), ClientWidth, ClientHeight)
{
    setWindowTitle(QStringLiteral("Startlistor, insatsfördelning och odds"));
    setBorderIcons(MinimizeButton::Keep);
    setFormColor(clWindowColor);

    buildRows();
    buildBottomPanel();
    buildOutsideControls();

    // The commands the keyboard alone reaches follow the visible ones in the
    // order the window lists them.
    QWidget* const order[] = {Button23, Button25,   CBStartruta, Button21, CBStreck, CBKusk,   CBOdds,
                              Button26, Button5,    Button2,     Button3,  Button11, Button17, CBPoeng,
                              CBStr100, CBRank,     CBStart,     Button20, Button22, Button4,  Button6,
                              Button12, HemtaKnapp, SparaKnapp,  Button15, Button13, Button14, Button1};
    // Each call links two neighbours, so the loop stops one short of the end: 28 controls give 27
    // links.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    connectCommands();

    onActivate = [this] { FormActivate(); };
    onShow = [this] { FormShow(); };
    onClose = [this] { FormClose(); };

    m_display = std::make_unique<DataMarkDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// The display holds a reference to this window and is destroyed with its members, right after this
// body. Unregistering it here keeps the registry from calling an object that is gone.
TData::~TData() { unregisterMarkDisplay(m_display.get()); }

// Creates the place numbers, then the row panels with their labels and boxes, and last the headers
// and separator lines. The arrays are indexed from 1 by leg and start number, so Row[2][7] is
// horse 7 of leg 2 wherever its panel is later moved.
void TData::buildRows()
{
    const ControlFactory f(this, QStringLiteral("Courier"), 13);
    const ControlFactory arial = f.withFont(QStringLiteral("Arial"), 11);
    const ControlFactory arial9 = arial.withSize(9);

    // Place numbers first, so that rows cover them.
    for (int L = 1; L <= 7; ++L) {
        // Legs 1 to 5 get no label for place 15, which is why CBRankClick tests each pointer
        // before using it.
        const int places = L <= 5 ? 14 : 15;
        for (int p = 1; p <= places; ++p) {
            const int top = L <= 5 ? 31 * p - 8 : 29 * p;
            Label* l = arial9.label(placeName(L, p), columnLeft(L) - 9, top + 9, 9, 11, QString::number(p),
                                    ControlFactory::AlignedRight);
            fitCaption(l);  // two digits in nine pixels
            if (L <= 5)
                l->hide();
            v[L][p] = l;
        }
    }

    // One filter serves all rows. The window is its parent, so it lives as long as the controls
    // whose presses it handles and is deleted with them.
    auto* press = new RowPressFilter;
    press->setParent(this);
    press->window = this;
    press->handler = &TData::rowPressed;

    for (int L = 1; L <= 7; ++L) {
        for (int n = 1; n <= 15; ++n) {
            // In legs 1 to 5 horse 1 stands at 23 and horse 15 at 457, 31 pixels apart; in legs 6
            // and 7 the range is 29 to 435, 29 apart. These are first positions only, since
            // placeRows moves the panels later.
            const int top = L <= 5 ? 31 * n - 8 : 29 * n;
            Panel* row = f.panel(rowName("Panel", L, n), columnLeft(L), top, RowWidth, RowHeight);
            row->setFrameStyle(QFrame::NoFrame);
            row->setColor(clWindowColor);
            Row[L][n] = row;
            const ControlFactory in = arial.on(row);
            const ControlFactory in9 = arial9.on(row);
            H[L][n] = in.label(rowName("H", L, n), 1, 1, 75, 13);
            H[L][n]->setColor(clWindowColor);
            Ps[L][n] = in.label(rowName("Ps", L, n), 80, 1, 36, 13);
            O[L][n] = in9.label(rowName("O", L, n), 6, 15, 22, 11, QString(), ControlFactory::AlignedRight);
            O[L][n]->setColor(clWindowColor);
            P[L][n] = in.label(rowName("P", L, n), 85, 14, 25, 11, QString(), ControlFactory::AlignedRight);
            P[L][n]->setColor(clWindowColor);
            // This label overlaps the odds label: it covers x 4 to 14 and y 13 to 24, the odds x 6
            // to 28 and y 15 to 26. It therefore starts hidden, and CBPoengClick shows it on
            // request.
            Po[L][n] = in9.label(rowName("Po", L, n), 4, 13, 10, 11, QString(), ControlFactory::AlignedRight);
            Po[L][n]->setColor(clWindowColor);
            Po[L][n]->hide();
            for (int g = 1; g <= 4; ++g) {
                // The boxes A to D stand side by side at x 36, 46, 56 and 66. The name carries
                // leg, group and a two-digit start number, in the index order of R: "R2307" is
                // R[2][3][7].
                R[L][g][n] = in.shape(QStringLiteral("R%1%2%3").arg(L).arg(g).arg(n, 2, 10, QLatin1Char('0')),
                                      26 + 10 * g, 16, 10, 10);
            }
            if (L == 7)
                row->hide();
            if (L > 5)
                continue;

            // Legs 1..5 take part in drag and drop; legs 6 and 7 lie out of reach.
            const auto source = [&](QWidget* w, RowPart part, int group) {
                // Every control of a row is a drag source and a drop target in its own right. The
                // part goes along with each drop because the height is measured inside the control
                // that was hit, so the same y means different heights in the row for the name and
                // for a box.
                makeDragSource(w);
                press->sources[w] = {L, n, static_cast<int>(part), group};
                w->installEventFilter(press);
                makeDropTarget(w, [this, L, n, part](QWidget*, const QPoint& pos) {
                    rowDropped(L, n, static_cast<int>(part), pos.y());
                });
            };
            source(row, RowPart::Panel, 0);
            source(H[L][n], RowPart::Name, 0);
            source(Ps[L][n], RowPart::Driver, 0);
            source(Po[L][n], RowPart::Points, 0);
            source(O[L][n], RowPart::Odds, 0);
            source(P[L][n], RowPart::Stake, 0);
            for (int g = 1; g <= 4; ++g)
                source(R[L][g][n], RowPart::Box, g);
        }
    }

    // Column headers, the legs' header lines and the lines between the columns.
    // The headers in a narrower type than the window's leave room for the
    // legs' header lines beside them.
    const ControlFactory header = arial.withSize(12);
    Label22 = header.label(QStringLiteral("Label22"), 15, 8, 34, 14, QStringLiteral("Avd 1"),
                           ControlFactory::AlignedLeft, ControlFactory::Bold);
    Lavd2 = header.label(QStringLiteral("Lavd2"), 139, 8, 34, 14, QStringLiteral("Avd 2"), ControlFactory::AlignedLeft,
                         ControlFactory::Bold);
    Label23 = header.label(QStringLiteral("Label23"), 263, 8, 34, 14, QStringLiteral("Avd 3"),
                           ControlFactory::AlignedLeft, ControlFactory::Bold);
    Label24 = header.label(QStringLiteral("Label24"), 387, 8, 34, 14, QStringLiteral("Avd 4"),
                           ControlFactory::AlignedLeft, ControlFactory::Bold);
    Label25 = header.label(QStringLiteral("Label25"), 511, 8, 34, 14, QStringLiteral("Avd 5"),
                           ControlFactory::AlignedLeft, ControlFactory::Bold);
    connectGuarded(Lavd2, &Label::clicked, this, [this] { Lavd2Click(); });
    Label* const legHeaders[] = {Label23, Label24, Label25};
    for (int L = 3; L <= 5; ++L)
        connectGuarded(legHeaders[L - 3], &Label::clicked, this, [this, L] { LegHeaderClick(L); });
    // A leg's header line stands between its "Avd" label and the next one;
    // the smaller type lets a usual line ("Lopp 3 Tävling  2140") show whole.
    for (int L = 1; L <= 5; ++L)
        LProp[L] = arial9.label(QStringLiteral("LProp%1").arg(L), columnLeft(L) + 41, 9, 86, 13, QString(),
                                ControlFactory::Centre);
    // The first three entries are fillers so that the leg number can be the index. Leg 3 gets 121
    // and leg 7 gets 45, so the higher the leg, the higher up its label.
    const int lavdTop[8] = {0, 0, 0, 121, 102, 83, 64, 45};
    for (int L = 3; L <= 7; ++L) {
        Lavd[L] = f.label(QStringLiteral("Lavd%1").arg(L), 1174, lavdTop[L], 40, 14, QStringLiteral("Avd %1").arg(L));
        Lavd[L]->hide();
        Lavd[L]->setEnabled(false);
    }

    f.fill(QStringLiteral("LinjeV1"), 6, 3, 620, 1, clBlack, true);
    f.fill(QStringLiteral("LinjeV2"), 6, 22, 621, 1, clBlack, true);
    f.fill(QStringLiteral("LinjeV3"), 6, 489, 622, 1, clBlack, true);
    f.fill(QStringLiteral("LinjeV6"), 5, 3, 1, 487, clBlack, true);
    const char* const separators[] = {"Shape65", "LinjeV10", "LinjeV11", "Shape70", "LinjeV4"};
    // Each line stands three pixels left of the next column: 130 before leg 2 at 133, 254 before
    // leg 3 at 257. The fifth, at 626, closes leg 5 on the right.
    for (int i = 0; i < 5; ++i) {
        // The separators run below the header lines; a drop on one counts at
        // its height in the window.
        Shape* s = f.fill(qs(separators[i]), 130 + 124 * i, 23, 2, 466, clBlack);
        makeDropTarget(s, [this, s](QWidget*, const QPoint& pos) { backgroundDropped(s->y() + pos.y()); });
    }
    // The background takes drops where no control stands.
    QWidget* background = client();
    makeDropTarget(
        background, [this](QWidget*, const QPoint& pos) { backgroundDropped(pos.y()); },
        [background](QWidget*, const QPoint& pos) { return background->childAt(pos) == nullptr; });
}

void TData::buildBottomPanel()
{
    const ControlFactory f(this, QStringLiteral("Courier"), 13);
    const ControlFactory arial = f.withFont(QStringLiteral("Arial"), 11);
    const ControlFactory arial13 = arial.withSize(13);

    // The controls below are children of the window and not of this panel, and later siblings lie
    // above earlier ones in Qt. The panel must therefore be created first, or it would cover them.
    Panel1 = f.panel(QStringLiteral("Panel1"), 0, 492, ClientWidth, ClientHeight - 492);
    Panel1->setColor(clBtnFace);

    Button23 = arial13.button(QStringLiteral("Button23"), 16, 502, 140, 28, QStringLiteral("Läs in startlistor"));
    Button25 = arial13.button(QStringLiteral("Button25"), 16, 535, 140, 22, QStringLiteral("Hur gör man?"));
    CBStartruta =
        arial.checkBox(QStringLiteral("CBStartruta"), 16, 565, 140, 17, QStringLiteral("Visa rutan vid start"));
    CBStartruta->setColor(clBtnFace);

    arial.label(QStringLiteral("Label1"), 164, 500, 140, 14, QStringLiteral("Markera hästar med"));
    arial.label(QStringLiteral("Label2"), 164, 515, 140, 14, QStringLiteral("klick i de små rutorna."));
    const char* const letters[] = {"A", "B", "C", "D"};
    for (int g = 1; g <= 4; ++g) {
        arial13.box(QStringLiteral("Bokstav") + qs(letters[g - 1]), 164 + 22 * (g - 1), 534, 16, 16, qs(letters[g - 1]),
                    groupColor(g), clBlack, ControlFactory::Bold);
    }
    Button21 = arial13.button(QStringLiteral("Button21"), 164, 555, 130, 24, QStringLiteral("Gruppmarkering"));

    arial13.label(QStringLiteral("Label3"), 312, 503, 40, 16, QStringLiteral("Visa"), ControlFactory::AlignedLeft,
                  ControlFactory::Bold);
    CBStreck = arial.checkBox(QStringLiteral("CBStreck"), 312, 523, 85, 17, QStringLiteral("Streck"));
    CBKusk = arial.checkBox(QStringLiteral("CBKusk"), 312, 541, 85, 17, QStringLiteral("Kusk"));
    CBOdds = arial.checkBox(QStringLiteral("CBOdds"), 312, 559, 85, 17, QStringLiteral("Odds/Trend"));
    for (CheckBox* c : {CBStreck, CBKusk, CBOdds})
        c->setColor(clBtnFace);
    // Ticked before the connections further down are made, so the toggle handlers do not run while
    // the window is still being built.
    CBStreck->setChecked(true);
    CBKusk->setChecked(true);
    Button26 = arial13.button(QStringLiteral("Button26"), 403, 557, 60, 22, QStringLiteral("Växla"));

    // The counts of the system, as on the main window.
    const auto count = [&](const char* caption, const char* name, int y) {
        arial.label(QStringLiteral("Rubrik") + qs(name), 478, y, 92, 16, qs(caption), ControlFactory::AlignedRight);
        Label* l = arial.box(qs(name), 574, y, 50, 16, QStringLiteral("0"), clWhite, clBlack);
        return l;
    };
    // The mark display writes these three as marks change; FormActivate also copies the first two
    // from the main window.
    Maxrader = count("Ram:", "Maxrader", 505);
    Lantalraderutan = count("Utan tilläggsv.:", "Lantalraderutan", 527);
    Antalkusar = count("Antal hästar:", "Antalkusar", 549);

    connectGuarded(Button23, &QPushButton::clicked, this, [this] { Button23Click(); });
    connectGuarded(Button25, &QPushButton::clicked, this, [this] { Button25Click(); });
    connectGuarded(Button21, &QPushButton::clicked, this, [this] { Button21Click(); });
    connectGuarded(CBStartruta, &QCheckBox::toggled, this, [this] { CBStartrutaClick(); });
    connectGuarded(CBStreck, &QCheckBox::toggled, this, [this] { CBStreckClick(); });
    connectGuarded(CBKusk, &QCheckBox::toggled, this, [this] { CBKuskClick(); });
    connectGuarded(CBOdds, &QCheckBox::toggled, this, [this] { CBOddsClick(); });
    connectGuarded(Button26, &QPushButton::clicked, this, [this] { Button26Click(); });
}

// Places its controls beyond the client area of 633 by 596, such as Button1 at x 640 and Button5
// at y 621. They are ordinary enabled controls unless set otherwise, so the tab order from the
// constructor still reaches them.
void TData::buildOutsideControls()
{
    const ControlFactory f(this, QStringLiteral("Courier"), 13);
    const ControlFactory arial = f.withFont(QStringLiteral("Arial"), 11);

    Button1 = f.button(QStringLiteral("Button1"), 640, 520, 80, 24, QStringLiteral("Tillbaka"));
    Button5 = f.button(QStringLiteral("Button5"), 266, 621, 52, 22, QStringLiteral("Egen"));
    Button2 = f.button(QStringLiteral("Button2"), 320, 621, 44, 22, QStringLiteral("Streck"));
    fitCaption(Button2);
    Button3 = f.button(QStringLiteral("Button3"), 365, 621, 40, 22, QStringLiteral("Nr"));
    Button11 = f.button(QStringLiteral("Button11"), 304, 643, 60, 22, QStringLiteral("Poäng"));
    Button17 = f.button(QStringLiteral("Button17"), 278, 668, 60, 22, QStringLiteral("Odds"));
    arial.label(QStringLiteral("Label4"), 246, 605, 94, 14, QStringLiteral("Aktuell ordning:"),
                ControlFactory::AlignedRight);
    Lordning = arial.label(QStringLiteral("Lordning"), 345, 605, 60, 14, QStringLiteral("egen"));

    arial.label(QStringLiteral("Label5"), 40, 604, 40, 14, QStringLiteral("Poäng"));
    CBPoeng = arial.checkBox(QStringLiteral("CBPoeng"), 46, 619, 17, 17);
    CBPoeng->setEnabled(false);
    arial.label(QStringLiteral("Label6"), 78, 613, 40, 14, QStringLiteral("Str100"));
    CBStr100 = arial.checkBox(QStringLiteral("CBStr100"), 83, 628, 17, 17);
    arial.label(QStringLiteral("Label7"), 156, 638, 40, 14, QStringLiteral("Ranknr"));
    CBRank = arial.checkBox(QStringLiteral("CBRank"), 164, 653, 17, 17);
    arial.label(QStringLiteral("Label8"), 196, 638, 40, 14, QStringLiteral("Startnr"));
    CBStart = arial.checkBox(QStringLiteral("CBStart"), 200, 653, 17, 17);
    // As with the column boxes, the handlers are connected only later, so these ticks change no
    // label.
    for (CheckBox* c : {CBStr100, CBRank, CBStart})
        c->setChecked(true);

    Button12 = f.button(QStringLiteral("Button12"), 37, 640, 44, 22, QStringLiteral("Hämta"));
    Pfil = arial.label(QStringLiteral("Pfil"), 83, 688, 120, 14);
    HemtaKnapp = f.button(QStringLiteral("HemtaKnapp"), 215, 676, 50, 18, QStringLiteral("Hämta"));
    SparaKnapp = f.button(QStringLiteral("SparaKnapp"), 215, 695, 50, 18, QStringLiteral("Spara"));
    Button13 = f.button(QStringLiteral("Button13"), 449, 624, 80, 18, QStringLiteral("Skriv ut"));
    Button14 = f.button(QStringLiteral("Button14"), 449, 643, 80, 18, QStringLiteral("Tecken"));
    Button15 = f.button(QStringLiteral("Button15"), 230, 651, 40, 18, QStringLiteral("csv"));
    Button4 = f.button(QStringLiteral("Button4"), 402, 657, 44, 18, QStringLiteral("ATG"));
    Button6 = f.button(QStringLiteral("Button6"), 402, 676, 60, 18, QStringLiteral("Läs in"));
    Button22 = f.button(QStringLiteral("Button22"), 806, 54, 130, 24, QStringLiteral("Avmarkera alla"));
    Button20 = f.button(QStringLiteral("Button20"), 808, 88, 100, 24, QStringLiteral("Uppdatera"));
    for (int i = 1; i <= 10; ++i) {
        Knappbana[i] = f.button(QStringLiteral("Knappbana%1").arg(i), 803, 144 + 23 * (i - 1), 100, 22, QString());
        Knappbana[i]->hide();
    }
    for (int L = 1; L <= 7; ++L) {
        const int left = L <= 5 ? 821 + 12 * (L - 1) : (L == 6 ? 938 : 1081);
        const int top = L <= 5 ? 466 : (L == 6 ? 9 : 7);
        Kavd[L] = f.button(QStringLiteral("Kavd%1").arg(L), left, top, 50, 18, QStringLiteral("Avd %1").arg(L));
        if (L <= 5)
            Kavd[L]->hide();
    }
    // Index 0 is a filler in both arrays, so a leg finds its own entry: leg 5 is "Button16" at
    // 504, 602. The two arrays must be kept in step.
    const char* const pNames[] = {nullptr,    "Button7",  "Button8",  "Button9",
                                  "Button10", "Button16", "Button18", "Button19"};
    const QPoint pAt[] = {{}, {8, 614}, {132, 644}, {256, 644}, {380, 644}, {504, 602}, {916, 9}, {1059, 7}};
    for (int L = 1; L <= 7; ++L) {
        PButton[L] = f.button(qs(pNames[L]), pAt[L].x(), pAt[L].y(), 16, 16, QStringLiteral("P"));
        PButton[L]->hide();
    }

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connectGuarded(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
    connectGuarded(CBPoeng, &QCheckBox::toggled, this, [this] { CBPoengClick(); });
    connectGuarded(CBStr100, &QCheckBox::toggled, this, [this] { CBStr100Click(); });
    connectGuarded(CBRank, &QCheckBox::toggled, this, [this] { CBRankClick(); });
    connectGuarded(CBStart, &QCheckBox::toggled, this, [this] { CBStartClick(); });
    connectGuarded(Button22, &QPushButton::clicked, this, [this] { Button22Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // The track slots choose a fetched game, then order the rows by stake.
    for (int k = 1; k <= 10; ++k)
        connectGuarded(Knappbana[k], &QPushButton::clicked, this, [this, k] {
            // Stored before the ordering runs; the slot also decides which horses horsePresent
            // finds in legs 6 and 7.
            AktuellBana = k;
            Button2Click();
        });
    // "Uppdatera": the teletext update under the hourglass.
    connectGuarded(Button20, &QPushButton::clicked, this, [] { fetchTeletextTracks(); });
    // "Läs in": the latest fetched start list, then the window shows it.
    connectGuarded(Button6, &QPushButton::clicked, this, [this] {
        if (LasStartlistaFil())
            UppdateraData();
    });
}

// VisaOddsKolumn and the loop read shared values, so the reset and the table creation have to run
// before them. The rows of legs 1 to 5 start hidden, and UppdateraData shows those that have a
// horse.
void TData::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreen();
    resetStartListWindowState();
    createStartListTables();
    VisaOddsKolumn();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            Row[L][n]->move(columnLeft(L), RadPosition[n]);
            Row[L][n]->hide();
        }
}

void TData::FormActivate()
{
    // One open window among legs 1 to 5 is enough to skip the whole refresh, the row metrics and
    // the counts included.
    for (int L = 1; L <= 5; ++L)
        if (AvdFonsterOppet[L] != 0)
            return;
    if (PoangFilInlast != 1)
        Pfil->setText(QString());
    takeRowMetrics(Row[1][1]->height());
    if (V65x) {
        Maxrader->setText(V65x->Maxrader->text());
        Lantalraderutan->setText(V65x->Lantalraderutan->text());
    }
    if (StartlistaInlast == 1)
        UppdateraData();
}

void TData::FormShow() { UppdateraData(); }

// The windows are hidden and not destroyed, so they can be shown again. A leg may have no window,
// in which case legPopup gives null and the leg is passed over.
void TData::FormClose()
{
    // The per-leg windows close with this one; their open flags stay.
    for (int L = 1; L <= 7; ++L)
        if (Form* f = legPopup(L))
            f->hide();
}

// Copies the tables of legs 1 to 5 into the labels, orders the rows and then settles which of them
// show. It reads the tables afresh on each call, so it can be called after any change to them;
// legs 6 and 7 are not refreshed here.
void TData::UppdateraData()
{
    for (int L = 1; L <= 5; ++L)
        LProp[L]->setText(tableText(PropRader[L][1]));
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            Row[L][n]->setVisible(HastFinns[L][n] != 0);
            Label* h = H[L][n];
            h->setText(tableText(HastNamn[L][n]));
            QFont font = h->font();
            const bool struck = StartStruken[L][n] == 1;
            // Set in both directions, so a horse that is no longer scratched loses the line
            // through its name and the red colour.
            font.setStrikeOut(struck);
            h->setFont(font);
            h->setFontColor(struck ? clRed : clBlack);
            O[L][n]->setText(tableText(OddsText[L][n]));
            Ps[L][n]->setText(tableText(KuskNamn[L][n]));
            P[L][n]->setText(tableText(StreckText[L][n]));
        }
    // Any other value protects the current order: the texts are renewed, but neither the order
    // table nor the panels change.
    if (EgenOrdningLast == 0) {
        OrdnaEfterStreck();
        placeRows(1, 5);
    }
    // This pass has the last word on which rows show and replaces the visibility set from
    // HastFinns above.
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            Row[L][n]->setVisible(rowVisible(L, n));
}

void TData::VisaStreckKolumn()
{
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            P[L][n]->setVisible(StreckKolumnVisas == 1);
}

void TData::VisaKuskKolumn()
{
    const bool on = KuskKolumnVisas == 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            Ps[L][n]->setVisible(on);
            // The driver label takes up x 80 to 116 of the row, so the name keeps to 75 pixels
            // beside it. When the drivers are hidden the name widens to 116 and uses their space
            // too.
            H[L][n]->resize(on ? 75 : 116, H[L][n]->height());
        }
}

void TData::VisaOddsKolumn()
{
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            O[L][n]->setVisible(OddsKolumnVisas == 1);
}

// Only the texts are set; whether the points can be seen is up to CBPoengClick.
void TData::VisaPoangKolumn()
{
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            Po[L][n]->setText(QString::number(DataPoang[L][n]));
}

// EgenOrdning is indexed by place and holds start numbers, so the loop goes through places and not
// horses. If EgenOrdning[2][1] is 7, Row[2][7] moves to the height RadPosition[1]. Both leg
// arguments are inclusive.
void TData::placeRows(int firstLeg, int lastLeg)
{
    for (int L = firstLeg; L <= lastLeg; ++L)
        for (int p = 1; p <= 15; ++p) {
            const int s = EgenOrdning[L][p];
            // A place without a valid start number moves nothing, and the check keeps Row from
            // being indexed out of range.
            if (s < 1 || s > 15)
                continue;
            Panel* row = Row[L][s];
            // Legs 1 to 5 return to their fixed column. Legs 6 and 7 keep the x they have now, so
            // only their height changes.
            row->move(L <= 5 ? columnLeft(L) : row->x(), RadPosition[p]);
        }
    // The label member has the same name as the shared text and hides it inside the class, so the
    // namespace must be written out.
    Lordning->setText(qs(sitrel::Lordning));
}

// ---- commands

void TData::Button23Click()
{
    // LasInStartlistor: the page is checked and read whole before any table
    // changes, so a refused page leaves the window as it was.
    const std::string text = toStd(clipboardText());
    const PageReadResult r = readStartListPage(text);
    if (r.refusal) {
        showMessage(qs(*r.refusal));
        return;
    }
    // The reminder and the notices about unreadable stakes appear while the tables still hold the
    // old list. A notice does not stop the import: the page is applied after them in any case.
    showMessage(qs(MsgNumberOrder));
    for (const std::string& notice : r.page.notices)
        showMessage(qs(notice));
    applyStartListPage(r.page);
    UppdateraData();
    if (V65x)
        V65x->setWindowTitle(outsideText(mainCaptionAfterImport(StartlistaRubrik, settings::webAddress())));
    // UppdateraData orders by stake only when EgenOrdningLast is 0. An import asks for that order
    // whatever the flag says, because an order made for the previous list does not fit the new
    // horses.
    OrdnaEfterStreck();
    placeRows(1, 5);
    setWindowTitle(outsideText(startListCaption(StartlistaRubrik, SpelDatum)));
}

void TData::Button25Click()
{
    if (ATGBrowser)
        ATGBrowser->showModeless();
}

void TData::Button21Click()
{
    if (Markeraflerah)
        Markeraflerah->showModeless();
}

void TData::Button22Click() { V65x->NollaRank(); }

void TData::Button4Click()
{
    // Only a program the installation names is started, by its full path.
    const std::string program = settings::startlistProgram();
    if (program.empty())
        return;
    startExternalProgram(qs(program));
}

void TData::Button1Click() { closeForm(); }

void TData::Button5Click()
{
    chooseOwnOrder();
    placeRows(1, 5);
}

void TData::Button2Click()
{
    OrdnaEfterStreck();
    placeRows(1, 5);
}

void TData::Button3Click()
{
    orderByStartNumber();
    // Orders by start number and by points place all seven legs, while own order, stake and odds
    // place legs 1 to 5 only.
    placeRows(1, 7);
}

void TData::Button11Click()
{
    orderByPoints();
    placeRows(1, 7);
}

void TData::Button17Click()
{
    OrdnaEfterOdds();
    placeRows(1, 5);
}

void TData::Button26Click()
{
    // Flips between 1 for odds and 0 for trend, which works only as long as the value is one of
    // the two. The caption of CBOdds follows, but its tick does not change: that box decides
    // whether the column shows, this button what it holds.
    OddsTextVisas = 1 - OddsTextVisas;
    const bool odds = OddsTextVisas == 1;
    CBOdds->setText(odds ? QStringLiteral("Odds") : QStringLiteral("Trend"));
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            O[L][n]->setText(tableText(odds ? OddsText[L][n] : TrendText[L][n]));
}

void TData::CBStreckClick()
{
    StreckKolumnVisas = CBStreck->isChecked() ? 1 : 0;
    VisaStreckKolumn();
}

void TData::CBKuskClick()
{
    KuskKolumnVisas = CBKusk->isChecked() ? 1 : 0;
    VisaKuskKolumn();
}

void TData::CBOddsClick()
{
    OddsKolumnVisas = CBOdds->isChecked() ? 1 : 0;
    VisaOddsKolumn();
}

void TData::CBPoengClick()
{
    const bool on = CBPoeng->isChecked();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            Po[L][n]->setVisible(on);
}

// The place numbers stand in the nine pixels left of each column and do not move with the rows, so
// after an ordering they tell the place of whichever horse stands beside them.
void TData::CBRankClick()
{
    const bool on = CBRank->isChecked();
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            if (v[L][p])
                v[L][p]->setVisible(on);
}

void TData::CBStartClick()
{
    const bool on = CBStart->isChecked();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            const QString name = tableText(HastNamn[L][n]);
            H[L][n]->setText(on ? QString::number(n) + QLatin1Char(' ') + name : name);
        }
}

void TData::CBStr100Click()
{
    const bool on = CBStr100->isChecked();
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            Ps[L][n]->setVisible(on);
}

void TData::CBStartrutaClick() { saveStartWindowSetting(CBStartruta->isChecked()); }

void TData::Lavd2Click()
{
    if (F22)
        F22->showModeless();
}

// ---- drag and drop

void TData::rowPressed(int leg, int nr, int part, int group)
{
    // Leg and start number share one number: horse 7 of leg 3 is 307. Start numbers end at 15, so
    // the last two digits are always the horse.
    DragFranKod = 100 * leg + nr;
    DragFranAvd = leg;
    // Cleared on every press, because a value left from an earlier press on a box would make the
    // next drag of a row mark horses and not move the row.
    DragFranRuta = 0;
    if (static_cast<RowPart>(part) != RowPart::Box)
        return;
    // A box marks on the press itself; a drag from it then marks a range.
    DragFranRuta = 1;
    // Here the hundreds are the group and not the leg: box B of horse 7 gives 207, and the leg
    // goes separately as the argument. The code must be stored before the call, since it is not
    // passed along.
    KlickadMarkering = 100 * group + nr;
    V65x->markeraRankAvd(leg);
}

void TData::rowDropped(int leg, int nr, int part, int y)
{
    // The drop position and the target code are shared state. Both have to be set before the
    // branch, because neither MarkeraRankOmrade nor FlyttaIEgenOrdning takes an argument.
    SlappFore = dropBefore(static_cast<RowPart>(part), leg, nr, y);
    DragTillKod = 100 * leg + nr;
    if (DragFranRuta == 1) {
        // A drag that began on a box marks a range. Each returned call repeats what a press does,
        // storing its own code and then marking its leg, so the two lines must stay together
        // inside the loop.
        for (const MarkCall& call : MarkeraRankOmrade()) {
            KlickadMarkering = call.code;
            V65x->markeraRankAvd(call.leg);
        }
        return;
    }
    // A drag from any other part moves a horse in the own order. Only the leg it came from is
    // placed again, and a move that finds no row ends without a message.
    switch (FlyttaIEgenOrdning()) {
    case MoveResult::OwnOrderNotOn:
        showMessage(qs(MsgOwnOrderFirst));
        break;
    case MoveResult::Moved:
        placeRows(DragFranAvd, DragFranAvd);
        break;
    case MoveResult::NotFound:
        break;
    }
}

void TData::backgroundDropped(int y)
{
    const BackgroundDrop d = dropOnBackground(y);
    if (d.message)
        showMessage(qs(d.message));
    // DragFranAvd indexes the row arrays in placeRows, so it is checked to be a leg that takes
    // part in dragging before it is used.
    if (d.result == MoveResult::Moved && DragFranAvd >= 1 && DragFranAvd <= 5)
        placeRows(DragFranAvd, DragFranAvd);
}

// ---- the main window's buttons

void mainwindow::Button31Click()
{
    if (!Data)
        return;
    // The box shows the setting; a change of it here runs its handler, which
    // writes the setting's file, as a tick of the player's does.
    if (VisaStartruta == 1) {
        Data->CBStartruta->setChecked(true);
        if (ATGBrowser)
            ATGBrowser->showModeless();
    } else {
        Data->CBStartruta->setChecked(false);
    }
    Data->showModeless();
}

void mainwindow::ShowDataClick()
{
    if (Data)
        Data->showModeless();
}

// The slot is stored even when there is no start-list window. Slots up to 9 bring the three
// columns back in line with their flags, while a higher one leaves them as they are; every slot
// then orders legs 1 to 5 by stake and shows the window.
void mainwindow::KnBanaClick(int k)
{
    AktuellBana = k;
    if (!Data)
        return;
    if (k <= 9) {
        Data->VisaKuskKolumn();
        Data->VisaStreckKolumn();
        Data->VisaOddsKolumn();
    }
    OrdnaEfterStreck();
    Data->placeRows(1, 5);
    Data->showModeless();
}

}  // namespace sitrel
