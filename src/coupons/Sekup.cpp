/*
 * Builds the window that pages through the kept coupons one at a time, and fills it for group
 * coupons. A spin button calls step, which gets a new position from stepViewerPosition, hands it
 * to showViewerPosition and then runs the fill function the derived class gave its constructor.
 * For TKuponger that is VisaGruppkupong, which reads the globals VisadKupong and VisadKupongPlats
 * and writes into the window Kuponger points to. Because the fill works from those globals and not
 * from arguments, they must be set before it runs.
 */
#include "coupons/Sekup.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponFees.h"
#include "coupons/CouponView.h"
#include "coupons/Streckford.h"

#include <array>

namespace sitrel {

using namespace platform;

namespace {

constexpr int ClientWidth = 452;
constexpr int ClientHeight = 268;
constexpr int RowTop = 88;
constexpr int RowPitch = 22;
constexpr int ReservLeft = 362;
constexpr int ReservWidth = 80;

// Legs count from 1: leg 1 stands at 88 and leg 6 at 88 + 5 * 22 = 198.
int rowTop(int L) { return RowTop + (L - 1) * RowPitch; }

ControlFactory viewerFont(QWidget* w) { return ControlFactory(w, QStringLiteral("Arial"), 13); }

}  // namespace

CouponViewerWindow::CouponViewerWindow(const QString& className, int startnrLeft, int startnrWidth,
                                       std::function<void()> fill)
    : Form(className, ClientWidth, ClientHeight), m_fill(std::move(fill))
{
    setWindowTitle(QStringLiteral("Se kupongerna"));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);
    // A screen exactly 800 wide gets neither the scroll bars nor the move.
    if (screenSize().width() < 800)
        setScrollBarsVisible(true, true);
    else if (screenSize().width() > 800)
        moveForWideScreen();

    const ControlFactory f = viewerFont(this);
    const ControlFactory small = f.withSize(11);
    Label7 = f.label(QStringLiteral("Label7"), 12, 14, 70, 16, QStringLiteral("Kupong"), ControlFactory::AlignedLeft,
                     ControlFactory::Bold);
    Label5 = f.label(QStringLiteral("Label5"), 12, 30, 70, 16, QStringLiteral("nummer"), ControlFactory::AlignedLeft,
                     ControlFactory::Bold);
    Label6 = small.label(QStringLiteral("Label6"), 84, 4, 120, 14, QStringLiteral("+1 +10  +100  +1000"),
                         ControlFactory::AlignedLeft);
    SpinButton1 = f.spinButton(QStringLiteral("SpinButton1"), 86, 20, 17, 30);
    SpinButton2 = f.spinButton(QStringLiteral("SpinButton2"), 106, 20, 17, 30);
    SpinButton3 = f.spinButton(QStringLiteral("SpinButton3"), 135, 20, 17, 30);
    SpinButton4 = f.spinButton(QStringLiteral("SpinButton4"), 170, 20, 17, 30);
    Kupongnummer = f.label(QStringLiteral("Kupongnummer"), 220, 24, 220, 20, QStringLiteral("Kupong nr _ av __"),
                           ControlFactory::AlignedLeft, ControlFactory::Bold);

    Label8 = f.label(QStringLiteral("Label8"), 12, 64, 36, 18, QStringLiteral("Avd"), ControlFactory::Centre,
                     ControlFactory::Bold);
    Label1 = f.label(QStringLiteral("Label1"), startnrLeft, 64, startnrWidth, 18, QStringLiteral("Startnr"),
                     ControlFactory::AlignedLeft, ControlFactory::Bold);
    Label3 = f.label(QStringLiteral("Label3"), ReservLeft, 64, ReservWidth, 18, QStringLiteral("Reserv"),
                     ControlFactory::Centre, ControlFactory::Bold);
    for (int L = 1; L <= 7; ++L) {
        const QString n = QString::number(L);
        Avd[L] = f.label(QStringLiteral("Label") + QString::number(9 + L), 12, rowTop(L), 36, 18, n,
                         ControlFactory::Centre, ControlFactory::Bold);
        Startnr[L] = f.label(QStringLiteral("Startnr") + n, startnrLeft, rowTop(L), startnrWidth, 18, QString(),
                             ControlFactory::AlignedLeft, ControlFactory::Bold);
        Reservnr[L] = f.label(QStringLiteral("Reservnr") + n, ReservLeft, rowTop(L), ReservWidth, 18, QString(),
                              ControlFactory::Centre, ControlFactory::Bold);
        // Legs 6 and 7 get labels that are hidden, not left out, so the loops over 1 to 7 in the
        // fill functions and in visaIngenKupong can write to each row without testing for null.
        if (L >= 6) {
            Avd[L]->hide();
            Startnr[L]->hide();
            Reservnr[L]->hide();
        }
    }
    // The row count stands where leg 6 would be.
    antalraderikup = f.label(QStringLiteral("antalraderikup"), 54, rowTop(6) + 6, 380, 18, QString(),
                             ControlFactory::AlignedLeft, ControlFactory::Bold);

    Button1 = f.button(QStringLiteral("Button1"), 362, 234, 80, 26, QStringLiteral("Tillbaka"));
    Button2 = f.button(QStringLiteral("Button2"), 206, 234, 146, 26, QStringLiteral("Streckfördelning"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
    // The spread window is looked up at the click, not when this window is built, so the button
    // does nothing as long as Streckf is null.
    connectGuarded(Button2, &QPushButton::clicked, this, [] {
        if (Streckf)
            Streckf->showModal();
    });

    const struct {
        SpinButton* button;
        int size;
    } steps[] = {{SpinButton1, 1}, {SpinButton2, 10}, {SpinButton3, 100}, {SpinButton4, 1000}};
    for (const auto& s : steps) {
        // The two lambdas outlive this loop and the local array, so they carry the step size as a
        // copy and not as a reference to s.
        const int size = s.size;
        connectGuarded(s.button, &SpinButton::up, this, [this, size] { step(size, true); });
        connectGuarded(s.button, &SpinButton::down, this, [this, size] { step(size, false); });
    }
}

void CouponViewerWindow::step(int size, bool up)
{
    // An empty answer means there is no position to go to; the window then keeps its coupon and is
    // not redrawn.
    const std::optional<int32_t> p = stepViewerPosition(VisadKupongPlats, viewerCouponCount(), size, up);
    if (!p)
        return;
    showViewerPosition(*p);
    // Calling an empty std::function throws, hence the test.
    if (m_fill)
        m_fill();
}

// There is no label of its own for the message: the start-number fields of legs 2 and 3 serve as
// its two lines, and the other legs are emptied so that no old numbers stand around it.
void CouponViewerWindow::visaIngenKupong()
{
    Kupongnummer->clear();
    Startnr[1]->clear();
    Startnr[2]->setText(qs(TextIngaKupongerAttVisa));
    Startnr[3]->setText(qs(TextSystemetInteKonstruerat));
    for (int L = 4; L <= 7; ++L)
        Startnr[L]->clear();
    antalraderikup->clear();
}

// The start-number column begins at 104 to leave room for the group letters, which take 54 to 98.
// The fill captures nothing and finds its window through the global Kuponger, so the base class
// can store it before this object is complete.
TKuponger::TKuponger() : CouponViewerWindow(QStringLiteral("TKuponger"), 104, 250, [] { VisaGruppkupong(); })
{
    const ControlFactory f = viewerFont(this);
    Label2 = f.label(QStringLiteral("Label2"), 54, 64, 44, 18, QStringLiteral("ABCD"), ControlFactory::AlignedLeft,
                     ControlFactory::Bold);
    for (int L = 1; L <= 7; ++L) {
        // A fixed-pitch font keeps each group letter in its own column.
        ABC[L] = f.withFont(QStringLiteral("Courier New"), 13)
                     .label(QStringLiteral("ABC") + QString::number(L), 54, rowTop(L), 44, 18, QString(),
                            ControlFactory::AlignedLeft, ControlFactory::Bold);
        if (L >= 6)
            ABC[L]->hide();
    }
    // Below the client area: only Tab and Space reach it.
    Button2->move(Button2->x(), ClientHeight + 20);
}

// The base class knows nothing of the letter column, so it is emptied here; otherwise the last
// coupon's letters would stand beside the message.
void TKuponger::visaIngenKupong()
{
    CouponViewerWindow::visaIngenKupong();
    for (int L = 1; L <= 7; ++L)
        ABC[L]->clear();
}

// Decodes the group code of each leg, lets viewGroupCoupon work out the texts and copies them into
// the labels.
void VisaGruppkupong()
{
    if (!Kuponger)
        return;
    TKuponger& w = *Kuponger;
    // 0 stands for no coupon, so it must be caught before VisadKupong is used as an index into the
    // plan.
    if (VisadKupong == 0) {
        w.visaIngenKupong();
        return;
    }
    // One bit set per leg, with bit g - 1 for group g: groups 1 and 3 give 1 + 4 = 5. Element 0 is
    // unused and stays 0.
    std::array<unsigned, 8> bits{};
    for (int L = 1; L <= 7; ++L)
        bits[L] = groupSetOfCode(gruppKupongPlan(L)[VisadKupong]);
    const ViewedCoupon v = viewGroupCoupon(VisadKupong, bits);
    for (int L = 1; L <= 7; ++L) {
        w.Startnr[L]->setText(qs(v.legs[L].numbers));
        w.Reservnr[L]->setText(qs(v.legs[L].reserve));
        w.ABC[L]->setText(qs(v.legs[L].letters));
    }
    // The caption counts places among the kept coupons, so it takes VisadKupongPlats and not
    // VisadKupong, the index that the coupon's data is fetched with.
    w.Kupongnummer->setText(qs(couponNumberText(VisadKupongPlats, AntalValdaKuponger)));
    w.antalraderikup->setText(qs(v.rowLine));
    // The coupon stays shown behind the box.
    if (!v.rowsMatch)
        showError(qs(TextSomethingWentWrong));
}

}  // namespace sitrel
