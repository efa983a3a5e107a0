// "Se kuponger" and the two coupon viewers on the running program: what they
// show of a kept coupon, their step buttons, the row-count check and a
// dropped system.
#include "platform/windows/Dialogs.h"
#include "coupons/Sekup.h"
#include "coupons/SekupE.h"
#include "groups/GroupCoupons.h"
#include "app/Huvf.h"
#include "CouponWindows.h"

namespace sitrel::test {
namespace {

constexpr unsigned A = 1, B = 2;

void setHorseLeg(int L, int c, std::initializer_list<int> numbers)
{
    RadTabell[L][c] = 0;
    for (int n : numbers)
        RadTabell[L][c] |= 1 << (n - 1);
}

// Two horse coupons: 3 x 1 x 2 x 1 x 2 = 12 rows, then a single row.
void twoHorseCoupons()
{
    setHorseLeg(1, 1, {1, 2, 3});
    setHorseLeg(2, 1, {4});
    setHorseLeg(3, 1, {5, 6});
    setHorseLeg(4, 1, {7});
    setHorseLeg(5, 1, {8, 9});
    for (int L = 1; L <= 5; ++L)
        setHorseLeg(L, 2, {L});
    for (int L = 6; L <= 7; ++L) {
        setHorseLeg(L, 1, {1});
        setHorseLeg(L, 2, {1});
    }
    builtCoupons({12, 1});
}

// Two group coupons over marks A 1-3 and B 4 in leg 1, A 1 in legs 2 and 4,
// A 1 and B 2 in legs 3 and 5: coupon 1 plays A, A, AB, A, AB (12 rows),
// coupon 2 B, A, A, A, A (1 row).
void twoGroupCoupons()
{
    markLegs({leg(3, 1), leg(1, 0), leg(1, 1), leg(1, 0), leg(1, 1)});
    const unsigned first[8] = {0, A, A, A | B, A, A | B, A, A};
    const unsigned second[8] = {0, B, A, A, A, A, A, A};
    for (int L = 1; L <= 7; ++L) {
        gruppKupongPlan(L)[1] = groupCodeOfSet(first[L]);
        gruppKupongPlan(L)[2] = groupCodeOfSet(second[L]);
    }
    builtCoupons({12, 1});
    KupongTyp = 1;
}

void seKuponger(platform::Form* viewer, const std::function<void()>& body)
{
    whileOpen(
        viewer, [] { click(V65x->Button4); }, body);
}

std::string startnr(const CouponViewerWindow& w, int L) { return text(w.Startnr[L]); }
std::string reserv(const CouponViewerWindow& w, int L) { return text(w.Reservnr[L]); }

using CouponViewers = CouponWindowsTest;

TEST_F(CouponViewers, HorseViewerShowsTheCouponsOneByOne)
{
    twoHorseCoupons();
    ReservLage = ReservLageKod::ValdOrdning;
    seKuponger(KupongerE, [] {
        const TKupongerE& w = *KupongerE;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Se kupongerna"));
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 1 av 2");
        EXPECT_EQ(startnr(w, 1), "1, 2, 3");
        EXPECT_EQ(startnr(w, 3), "5, 6");
        EXPECT_EQ(reserv(w, 1), "4, 5");
        EXPECT_EQ(reserv(w, 2), "1, 2");
        EXPECT_EQ(text(w.antalraderikup), "3 x 1 x 2 x 1 x 2 = 12 rader");
        EXPECT_FALSE(w.Startnr[6]->isVisible());

        click(w.SpinButton1->upButton());
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 2 av 2");
        EXPECT_EQ(startnr(w, 2), "2");
        EXPECT_EQ(text(w.antalraderikup), "1 x 1 x 1 x 1 x 1 = 1 rad");
        click(w.SpinButton1->upButton());  // at the end: nothing
        EXPECT_EQ(VisadKupongPlats, 2);
        click(w.SpinButton3->downButton());
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 1 av 2");
    });
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(CouponViewers, GroupViewerShowsLettersNumbersAndItsReserveVariants)
{
    twoGroupCoupons();
    ReservLage = ReservLageKod::ValdOrdning;
    seKuponger(Kuponger, [] {
        TKuponger& w = *Kuponger;
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 1 av 2");
        EXPECT_EQ(startnr(w, 1), " 1 2 3");
        EXPECT_EQ(text(w.ABC[1]), "A");
        EXPECT_EQ(text(w.ABC[3]), "AB");
        EXPECT_EQ(startnr(w, 3), " 1 2");
        EXPECT_EQ(reserv(w, 1), "4,  5");
        EXPECT_EQ(text(w.antalraderikup), " 3 x 1 x 2 x 1 x 2 = 12 rader");

        click(w.SpinButton2->upButton());  // a step of ten ends at the last coupon
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 2 av 2");
        EXPECT_EQ(text(w.ABC[1]), " B");
        EXPECT_EQ(startnr(w, 1), " 4");
        EXPECT_EQ(text(w.antalraderikup), " 1 x 1 x 1 x 1 x 1 = 1 rad");
        // The row-spread button lies below the client area.
        EXPECT_GE(w.Button2->y(), w.clientHeight());
    });

    ReservLage = ReservLageKod::FastaReserver;
    FastaReserver[1][1] = 0;
    FastaReserver[1][2] = 5;
    seKuponger(Kuponger, [] { EXPECT_EQ(reserv(*Kuponger, 1), "0, 5"); });
}

TEST_F(CouponViewers, AMismatchedRowCountIsReported)
{
    twoGroupCoupons();
    RaderPerKupong[1] = 13;
    seKuponger(Kuponger, [] {
        // The group viewer shows the whole coupon all the same.
        EXPECT_EQ(text(Kuponger->Kupongnummer), "Kupong 1 av 2");
        EXPECT_EQ(startnr(*Kuponger, 1), " 1 2 3");
    });
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Något blev FEL!   AVBRYT!")});
    ASSERT_FALSE(platform::dialogLog().empty());
    EXPECT_EQ(platform::dialogLog().back().kind, platform::DialogKind::Error);

    platform::clearDialogLog();
    twoHorseCoupons();
    RaderPerKupong[2] = 2;
    ReservLage = ReservLageKod::ValdOrdning;
    seKuponger(KupongerE, [] {
        TKupongerE& w = *KupongerE;
        click(w.SpinButton1->upButton());
        // The horse viewer stops: the number and reserves are the first coupon's.
        EXPECT_EQ(text(w.Kupongnummer), "Kupong 1 av 2");
        EXPECT_EQ(reserv(w, 1), "4, 5");
        EXPECT_EQ(startnr(w, 1), "1");
    });
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Något blev FEL!   AVBRYT!")});
}

TEST_F(CouponViewers, ADroppedSystemHasNoCouponsToStepOver)
{
    twoHorseCoupons();
    KupongsystemFinns = 0;
    seKuponger(KupongerE, [] {
        const TKupongerE& w = *KupongerE;
        EXPECT_EQ(text(w.Kupongnummer), "");
        EXPECT_EQ(startnr(w, 1), "");
        EXPECT_EQ(startnr(w, 2), "Det finns inga kuponger att visa.");
        EXPECT_EQ(startnr(w, 3), "Systemet är inte konstruerat.");
        EXPECT_EQ(text(w.antalraderikup), "");
        for (platform::SpinButton* b : {w.SpinButton1, w.SpinButton2, w.SpinButton4}) {
            click(b->upButton());
            EXPECT_EQ(VisadKupong, 0);
            EXPECT_EQ(startnr(w, 2), "Det finns inga kuponger att visa.");
        }
    });
}

}  // namespace
}  // namespace sitrel::test
