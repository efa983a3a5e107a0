/*
 * Builds a window of ten columns by seven legs and fills it from RadTabell, a page at a time.
 * Activation fits the scroll bar to AntalEnkelrader, then copies its position to ForstaVisadeRad;
 * scrolling repeats that copy. Both paths then run VisaEnkelradSida for the numbers and
 * VisaEnkelradReserver for the reserves, which read the shared ForstaVisadeRad, so it must be set
 * first. A registered mark display closes the window when the system is crossed out.
 */
#include "singlerows/Seenkelrad.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MarkDisplay.h"
#include "core/Windows.h"
#include "singlerows/SingleRowList.h"

namespace sitrel {

using namespace platform;

int32_t ForstaVisadeRad = 1;

void setFirstShownRowStartValue() { ForstaVisadeRad = 1; }

namespace {

constexpr int ColumnLeft = 54;
constexpr int ColumnStep = 49;
constexpr int Half = 23;

// Columns count from 1: column 1 starts at 54 and column 10 at 495. Column 11 is not a cell
// column; its left edge, 544, places the right-hand leg captions.
int columnLeft(int c) { return ColumnLeft + ColumnStep * (c - 1); }
int legTop(int L) { return 72 + 20 * (L - 1); }

// The list shows the rows of the built system; once the main window crosses
// out that system, whatever drops it, the rows on show are no longer its.
class SingleRowListDisplay : public MarkDisplay {
public:
    explicit SingleRowListDisplay(TSeenkelrader& w) : m_w(w) {}

    // The display stays registered for the window's whole life, not just while the list is shown,
    // hence the visibility test.
    void systemCrossedOut() override
    {
        if (m_w.isVisible())
            m_w.closeForm();
    }

private:
    TSeenkelrader& m_w;
};

}  // namespace

TSeenkelrader::TSeenkelrader() : Form(QStringLiteral("TSeenkelrader"), 598, 222)
{
    setWindowTitle(QStringLiteral("Enkelrader"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 11);
    const ControlFactory numbers = f.withSize(13);
    const ControlFactory reserves = f.withSize(9);

    ScrollBar1 = f.scrollBar(QStringLiteral("ScrollBar1"), 54, 16, 488, 16, 1, 99990, 1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);

    numbers.label(QStringLiteral("Label1"), 8, 36, 44, 16, QStringLiteral("Radnr"));
    for (int c = 1; c <= 10; ++c) {
        const int x = columnLeft(c);
        rn[c] = numbers.label(QStringLiteral("rn%1").arg(c), x, 36, 2 * Half, 16, QString::number(c),
                              ControlFactory::Centre);
        f.label(QStringLiteral("LOrd%1").arg(c), x, 54, Half, 14, QStringLiteral("Ord"), ControlFactory::Centre);
        f.label(QStringLiteral("LRes%1").arg(c), x + Half, 54, Half, 14, QStringLiteral("Res"), ControlFactory::Centre);
        for (int L = 1; L <= 7; ++L) {
            const int y = legTop(L);
            o[L][c] =
                f.box(QStringLiteral("o%1%2").arg(L).arg(c), x, y, Half, 17, QStringLiteral("0"), clYellow, clBlack);
            Shape* frame = f.area(QStringLiteral("Res%1%2").arg(L).arg(c), x + Half, y, Half, 17, clSilver, 1, clCream);
            Label* res = reserves.label(QStringLiteral("r%1%2").arg(L).arg(c), x + Half + 1, y + 1, Half - 2, 15,
                                        QStringLiteral("0"), ControlFactory::Centre);
            res->setFontColor(clGray);
            r[L][c] = res;
            // Legs 6 and 7 get their controls but stay hidden, so the fill loops can run over
            // seven legs without null checks. Leg 6 would start at y 172 and run into the button
            // at 183.
            if (L >= 6) {
                o[L][c]->hide();
                frame->hide();
                res->hide();
            }
        }
    }
    for (int L = 1; L <= 7; ++L) {
        Avd[L][1] =
            f.label(QStringLiteral("LAvdV%1").arg(L), 12, legTop(L) + 1, 40, 15, QStringLiteral("Avd %1").arg(L));
        Avd[L][2] = f.label(QStringLiteral("LAvdH%1").arg(L), columnLeft(11) + 2, legTop(L) + 1, 40, 15,
                            QStringLiteral("Avd %1").arg(L));
        if (L >= 6) {
            Avd[L][1]->hide();
            Avd[L][2]->hide();
        }
    }

    Button1 = f.withSize(12).button(QStringLiteral("Button1"), 526, 183, 64, 25, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(ScrollBar1, &ScrollBar::changed, this, [this] { ScrollBar1Change(); });
    onActivate = [this] { FormActivate(); };
    m_display = std::make_unique<SingleRowListDisplay>(*this);
    registerMarkDisplay(m_display.get());
}

// The registration holds a raw pointer, so it must end here, before the member m_display is
// destroyed.
TSeenkelrader::~TSeenkelrader() { unregisterMarkDisplay(m_display.get()); }

void TSeenkelrader::FormCreate() { moveForWideScreen(); }

void TSeenkelrader::FormActivate()
{
    const int32_t N = AntalEnkelrader;
    // With no rows the scroll bar and the cells keep what they last held.
    if (N <= 0)
        return;
    // Lowering Max below the position moves it, which runs the change once.
    ScrollBar1->setMax(singleRowListMax(N));
    // A step of 0 leaves the page step as it was.
    if (const int32_t step = singleRowListPageStep(N))
        ScrollBar1->setPageStep(step);
    ForstaVisadeRad = ScrollBar1->position();
    // Must come before the page is filled, because VisaEnkelradSida also reads RadTabell entries
    // beyond N.
    clearEntriesAfterSingleRows(N);
    VisaEnkelradSida();
    VisaEnkelradReserver();
}

void TSeenkelrader::ScrollBar1Change()
{
    ForstaVisadeRad = ScrollBar1->position();
    VisaEnkelradSida();
    VisaEnkelradReserver();
}

void TSeenkelrader::VisaEnkelradSida()
{
    const int64_t F = ForstaVisadeRad;
    for (int c = 1; c <= 10; ++c) {
        // Counted in 64 bits so that adding the column offset cannot overflow. With F = 21, column
        // 10 shows row 30.
        const int64_t j = F + c - 1;
        rn[c]->setText(QString::number(j));
        // The bound here is the table's MaxRader, not the number of rows; outside it the cell
        // shows 0.
        for (int L = 1; L <= 7; ++L)
            o[L][c]->setText(QString::number(j >= 1 && j <= MaxRader ? RadTabell[L][j] : 0));
    }
}

void TSeenkelrader::VisaEnkelradReserver()
{
    const int32_t N = AntalEnkelrader;
    if (N <= 0)
        return;
    const int64_t F = ForstaVisadeRad;
    for (int c = 1; c <= 10; ++c) {
        const int64_t j = F + c - 1;
        for (int L = 1; L <= 7; ++L) {
            // Unlike the start numbers, reserves also stop at N: with N = 25 and F = 21, columns 6
            // to 10 show 0.
            const bool row = j >= 1 && j <= N && j <= MaxRader;
            r[L][c]->setText(row ? qs(singleRowReserveText(L, RadTabell[L][j])) : QStringLiteral("0"));
        }
    }
}

void showSingleRowList()
{
    if (Seenkelrader)
        Seenkelrader->showModal();
}

}  // namespace sitrel
