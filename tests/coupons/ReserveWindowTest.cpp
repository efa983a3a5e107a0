// The reserve window on the running program: order labels dragged by real
// mouse press, move and release; what the close stores; the fixed reserves
// across a visit to the help; the help's text.
#include "coupons/Reserv.h"
#include "app/Huvf.h"
#include "CouponWindows.h"

#include <QTest>

namespace sitrel::test {
namespace {

// In client coordinates. The two leg rows are 26 pixels apart, and a leg 1 label rests at y 162,
// so a press at 171 lands inside the label and not on its edge.
constexpr int Row1Middle = 158 + 13;
constexpr int Row2Middle = 184 + 13;

// Press at the first point of the client area, move through the others and
// release at the last, all through the window as the mouse grab delivers it.
void drag(std::initializer_list<QPoint> path)
{
    QWindow* win = Reserver->windowHandle();
    // A failed assertion returns from this helper only; the calling test would go on without the
    // drag.
    ASSERT_NE(win, nullptr);
    // Paths are written in client coordinates while the events go to the whole window, so each
    // point has to be mapped first.
    const auto at = [](const QPoint& p) { return Reserver->client()->mapTo(Reserver, p); };
    // The path must hold at least one point, since both its first and its last element are read.
    QTest::mousePress(win, Qt::LeftButton, {}, at(*path.begin()));
    for (const QPoint& p : path)
        QTest::mouseMove(win, at(p));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(*(path.end() - 1)));
}

// ReservPlats[L][k] is the slot of label k, counted from 1. Element 0 is skipped, so label 5 is
// found at index 4 of the vector.
std::vector<int> slotsOf(int L) { return std::vector<int>(ReservPlats[L] + 1, ReservPlats[L] + 16); }

// The inverse view: the start number held by each slot. With label 5 moved to slot 2, slotsOf has
// a 2 in fifth place and orderOf has a 5 in second place.
std::vector<int> orderOf(int L) { return std::vector<int>(ReservOrdning[L] + 1, ReservOrdning[L] + 16); }

void openReserver(const std::function<void()>& body)
{
    whileOpen(
        Reserver, [] { click(V65x->Button13); }, body);
}

using ReserveWindow = CouponWindowsTest;

// Slot p has its left edge at 89 + 22 * (p - 1): slot 1 at 89, slot 2 at 111, slot 5 at 177. The
// press at 185 is 8 pixels into label 5, so the release at 108 leaves the left edge at 100. That
// is 11 pixels from both slot 1 and slot 2, which pins down that a tie goes to the higher slot.
TEST_F(ReserveWindow, ALabelLetGoAtLeftEdge100LandsInSlot2)
{
    openReserver([] {
        TReserver& w = *Reserver;
        ASSERT_EQ(w.R[1][5]->x(), 177);
        // The label's centre follows the mouse through the gaps between the
        // other labels; let go where its left edge is at 100.
        drag({{185, Row1Middle}, {196, Row1Middle}, {130, Row1Middle}, {108, Row1Middle}});
        EXPECT_EQ(w.SlappX, 100);
        EXPECT_EQ(w.TillPlats, 2);
        // Label 5 takes slot 2 and labels 2 to 4 each shift one slot to the right; from label 6 on
        // nothing moves.
        EXPECT_EQ(slotsOf(1), (std::vector<int>{1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        for (int k : {1, 2, 3, 4, 5})
            EXPECT_EQ(w.R[1][k]->x(), 89 + 22 * (ReservPlats[1][k] - 1)) << k;
        EXPECT_EQ(slotsOf(2)[4], 5) << "other legs stay";
    });
    EXPECT_EQ(orderOf(1), (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

// The press at 141 is 8 pixels into label 3, whose left edge is at 133. The move to x 240 is long
// enough to pass slot 7 in its own row, so the return to slot 3 comes from the release in another
// row and not from too short a drag.
TEST_F(ReserveWindow, ALegOneLabelOverLegTwosRowStaysPut)
{
    openReserver([] {
        TReserver& w = *Reserver;
        drag({{141, Row1Middle}, {141, Row2Middle}, {152, Row2Middle}, {240, Row2Middle}});
        EXPECT_EQ(w.R[1][3]->x(), 133);
        EXPECT_EQ(w.R[1][3]->y(), 162);
        EXPECT_EQ(ReservPlats[1][3], 3);
        for (int k = 1; k <= 15; ++k)
            EXPECT_EQ(w.R[2][k]->x(), 89 + 22 * (k - 1)) << k;
    });
    const std::vector<int> identity{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(orderOf(1), identity);
    EXPECT_EQ(orderOf(2), identity);
}

// The labels go group by group, by rising start number within a group, and the unmarked horses
// come last. Label 3 therefore carries start number 1: a label's index is its place at the first
// opening, not its number.
TEST_F(ReserveWindow, FirstOpeningBuildsEachLegInGroupOrderAndColour)
{
    markLegs({{2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4}});  // leg 1: A 3, 7; B 1; D 12
    openReserver([] {
        const TReserver& w = *Reserver;
        const char* want[] = {"3", "7", "1", "12", "2", "4"};
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(text(w.R[1][k]), want[k - 1]) << k;
        EXPECT_EQ(w.R[1][1]->color(), platform::groupColor(1));
        EXPECT_EQ(w.R[1][3]->color(), platform::groupColor(2));
        EXPECT_EQ(w.R[1][4]->color(), platform::groupColor(4));
        // Label 5 carries start number 2, the first unmarked horse, hence colour 0.
        EXPECT_EQ(w.R[1][5]->color(), platform::groupColor(0));
        EXPECT_EQ(w.R[1][15]->x(), 397);
    });
    EXPECT_EQ(orderOf(1), (std::vector<int>{3, 7, 1, 12, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15}));
}

TEST_F(ReserveWindow, TheCloseStoresModeOrderFixedReservesAndTheLetter)
{
    // The main window starts in the opposite state of what is expected at the end, so the
    // visibility checks after the close can't pass by themselves.
    V65x->ResF->show();
    V65x->LabelRes->hide();
    openReserver([] {
        TReserver& w = *Reserver;
        click(w.ResF);
        EXPECT_EQ(ReservLage, ReservLageKod::FastaReserver) << "the mode changes at the click";
        typeInto(w.FR[1][1], QStringLiteral("7"));
        typeInto(w.FR[1][2], QStringLiteral("0"));
        typeInto(w.FR[3][2], QStringLiteral("20"));
        drag({{185, Row1Middle}, {196, Row1Middle}, {130, Row1Middle}, {108, Row1Middle}});
        click(w.Button5);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(ReservLage, ReservLageKod::FastaReserver);
    EXPECT_EQ(text(V65x->LabelRes), "F");
    EXPECT_TRUE(V65x->LabelRes->isVisible());
    EXPECT_FALSE(V65x->ResF->isVisible());
    EXPECT_EQ(FastaReserver[1][1], 7);
    // Zero is kept as typed and not raised to 1, because it means that this reserve is left out.
    EXPECT_EQ(FastaReserver[1][2], 0);
    EXPECT_EQ(FastaReserver[3][2], 15) << "a value above the bound is the bound";
    EXPECT_EQ(FastaReserver[2][1], 1);
    EXPECT_EQ(orderOf(1), (std::vector<int>{1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    // Reopened: the stored mode is ticked and the labels keep their slots.
    openReserver([] {
        EXPECT_TRUE(Reserver->ResF->isChecked());
        // Still the label with index 5, now at 89 + 22 = 111. Had the labels been numbered anew
        // from the stored order, index 5 would be at 177.
        EXPECT_EQ(Reserver->R[1][5]->x(), 111);
        click(Reserver->ResL);
    });
    // Only the mode was clicked this time, without Button5, and the letter follows all the same.
    EXPECT_EQ(text(V65x->LabelRes), "L");
}

TEST_F(ReserveWindow, FixedReservesTypedSurviveAVisitToInfo)
{
    // The whole list is compared, so the empty lines and the trailing spaces are part of the
    // expected text.
    const QStringList help{
        QStringLiteral("Reserverna kan väljas på 4 olika sätt."),
        QString(),
        QStringLiteral("Inga reserver (-)"),
        QStringLiteral("betyder förstås att programmet inte fyller i några reserver. "),
        QStringLiteral("Turordningen gäller om du inte fyller i reserverna manuellt."),
        QString(),
        QStringLiteral("Fasta reserver (F)"),
        QStringLiteral("Alla kupongerna får samma reserver. Välj reserverna i tabellen "),
        QStringLiteral("till höger. Valet noll (0) innebär att den reserven inte fylls i på "),
        QStringLiteral("kupongerna."),
        QString(),
        QStringLiteral("Vald ordning (V)"),
        QStringLiteral("Din egen \"turordning\" gäller. Startnumren läses från vänster till "),
        QStringLiteral("höger i den ordning som du själv har valt. Första startnr som "),
        QStringLiteral("inte finns med på kupongen som ordinarie blir första reserv. "),
        QStringLiteral("Andra \"lediga\" blir andra reserv."),
        QString(),
        QStringLiteral("Närmast lägre (L)"),
        QStringLiteral("Startnumren läses från vänster till höger i den \"turordning\" som "),
        QStringLiteral("du själv har valt. Riktmärket blir den lägst rankade häst som "),
        QStringLiteral("finns på kupongen som ordinarie. Närmast lägre rankade efter "),
        QStringLiteral("den blir första reserv och nästa blir andra reserv."),
    };
    // The help is opened from within the reserve window's own body. The typed 9 has to outlive the
    // reactivation and then also reach the table at the close.
    openReserver([&help] {
        TReserver& w = *Reserver;
        typeInto(w.FR[2][1], QStringLiteral("9"));
        whileOpen(
            Reservinfo, [&w] { click(w.Button1); },
            [&help] {
                EXPECT_EQ(Reservinfo->windowTitle(), QStringLiteral("Information om reserver"));
                EXPECT_EQ(Reservinfo->Memo1->lines(), help);
                EXPECT_TRUE(Reservinfo->Memo1->isReadOnly());
            });
        EXPECT_EQ(w.FR[2][1]->value(), 9) << "the return from the help reactivates the window";
    });
    EXPECT_EQ(FastaReserver[2][1], 9);
}

}  // namespace
}  // namespace sitrel::test
