// The coupon-reduction window on the running program: the recount's figures
// on its own labels and on the main window's, and each way of taking coupons
// out and putting them back.
#include "platform/text/Utf8.h"
#include "coupons/CouponList.h"
#include "app/Huvf.h"
#include "CouponWindows.h"

#include <QApplication>
#include <QTest>

namespace sitrel::test {
namespace {

// The figures as label text, so that the percent sign and the number format are compared as well.
struct Shown {
    std::string keptRows, keptCoupons, percent, fees, total;
};

// The figures on TReducera, checked against the same figures on TV65x.
Shown shown()
{
    const TReducera& r = *Reducera;
    const MainWindowControls& m = *V65x;
    EXPECT_EQ(text(r.LRaderefterreduc), text(m.LabelRadantal));
    EXPECT_EQ(text(r.LRaderefterreduc), text(m.Prisrader));
    EXPECT_EQ(text(r.LKupongerefterreduc), text(m.LabelKup));
    EXPECT_EQ(text(r.LReducprocent), text(m.LReducgrad));
    for (const platform::Label* l : {m.Pris1, m.Pris3, m.Pris4, m.Prisrader, m.Prisavg, m.Pristot})
        EXPECT_TRUE(l->isVisible()) << platform::toStd(l->objectName());
    // The fees and the total are read from the main window; the first three are the reduction
    // window's, already matched against the main window above.
    return {text(r.LRaderefterreduc), text(r.LKupongerefterreduc), text(r.LReducprocent), text(m.Prisavg),
            text(m.Pristot)};
}

// Goes through shown(), so each call also checks that the two windows agree.
void expectShown(const Shown& want)
{
    const Shown s = shown();
    EXPECT_EQ(s.keptRows, want.keptRows);
    EXPECT_EQ(s.keptCoupons, want.keptCoupons);
    EXPECT_EQ(s.percent, want.percent);
    EXPECT_EQ(s.fees, want.fees);
    EXPECT_EQ(s.total, want.total);
}

// KnReducera must be enabled beforehand: built() does it, and tests that fill the tables another
// way do it themselves.
void openReducera(const std::function<void()>& body)
{
    whileOpen(
        Reducera, [] { V65x->KnReducera->click(); }, body);
}

// Steps the shown coupon up by one n times.
void stepUp(int n)
{
    for (int i = 0; i < n; ++i)
        click(Reducera->SpinButton5->upButton());
}

using CouponReductionWindow = CouponWindowsTest;

TEST_F(CouponReductionWindow, RecountFollowsToggleAndMaximumRows)
{
    // 751 + 300 + 96 + 48 = 1195 rows, the figure that stays as the count before reduction.
    built({751, 300, 96, 48});
    openReducera([] {
        TReducera& r = *Reducera;
        EXPECT_EQ(text(r.LKupongnr), "1");
        EXPECT_EQ(text(r.LAntalrader), "751");
        EXPECT_EQ(r.KnTB->text(), QStringLiteral("Ta bort kupongen"));
        EXPECT_EQ(text(r.LRaderforereduc), "1195");
        EXPECT_EQ(r.SMaxrader->value(), 1195);

        click(r.Button5);  // everything kept: the recount as after a build
        expectShown({"1195", "4", "0 %", "41", "1236"});

        click(r.KnTB);  // the 751-row coupon out
        // 1195 - 751 leaves 444 rows. 751 of 1195 is 62.8, shown as 63 %. The fees fall by the 25
        // of a 751-row coupon, from 41 to 16, and 444 + 16 = 460.
        expectShown({"444", "3", "63 %", "16", "460"});
        EXPECT_EQ(r.KnTB->text(), QStringLiteral("Lägg till kupongen"));
        // The upper bound of the edit follows the kept rows, so the coupon has to go back in
        // before a limit is tried against the full system.
        EXPECT_EQ(r.SMaxrader->maxValue(), 444);

        click(r.KnTB);
        click(r.Button5);
        typeInto(r.SMaxrader, QStringLiteral("400"));
        click(r.Button6);
        // With a limit of 400, 751 is too large, 300 and 96 fit and make 396, and 48 more would
        // make 444. 799 of 1195 rows are gone, 66.9 and so 67 %.
        expectShown({"396", "2", "67 %", "14", "410"});
        // Coupon 1 is the one shown and the limit took it out, so the button now offers to add it.
        EXPECT_EQ(r.KnTB->text(), QStringLiteral("Lägg till kupongen"));
        EXPECT_EQ(text(r.LRaderforereduc), "1195") << "the build's figures stay";
    });
}

TEST_F(CouponReductionWindow, PercentRoundsHalvesToEven)
{
    // Eight rows in total, so one row is 12.5 percent and both results below are exact halves.
    built({4, 2, 1, 1});
    openReducera([] {
        TReducera& r = *Reducera;
        stepUp(3);
        EXPECT_EQ(text(r.LKupongnr), "4");
        EXPECT_EQ(text(r.LAntalrader), "1");
        click(r.KnTB);
        // 1 of 8 rows out is 12.5, which goes down to the even 12.
        expectShown({"7", "3", "12 %", "6", "13"});
        click(r.Button5);
        typeInto(r.SMaxrader, QStringLiteral("1"));
        click(r.Button6);
        // The coupons of 4 and 2 rows exceed the limit, the third fits and the fourth would make
        // 2. 7 of 8 rows out is 87.5, which goes up to the even 88.
        expectShown({"1", "1", "88 %", "2", "3"});
    });
}

TEST_F(CouponReductionWindow, FeeBandsAreInclusiveAtTheirTops)
{
    struct Case {
        int32_t rows;
        const char* fee;
        const char* total;
    };
    // Neighbouring sizes on both sides of two band limits: 50 pays 2 and 51 pays 4, 750 pays 23
    // and 751 pays 25. The total is rows plus fee, as in 51 + 4 = 55.
    for (const Case& c : {Case{50, "2", "52"}, Case{51, "4", "55"}, Case{750, "23", "773"}, Case{751, "25", "776"}}) {
        built({c.rows});
        openReducera([&c] {
            // Nothing is out, so this click serves to run the recount that writes the figures.
            click(Reducera->Button5);
            expectShown({std::to_string(c.rows), "1", "0 %", c.fee, c.total});
        });
    }
}

TEST_F(CouponReductionWindow, RangeWithStepOverKeptCouponsAndItsUndo)
{
    tenCoupons();
    KupongMed[3] = 0;
    KupongMed[7] = 0;
    // KupongMed was written directly, so the kept list and its count must be recomputed before the
    // window reads them.
    RaknaKupongerOchPris();
    V65x->KnReducera->setEnabled(true);
    openReducera([] {
        TReducera& r = *Reducera;
        EXPECT_FALSE(r.KAngra->isVisible());
        EXPECT_EQ(r.SValjbortfrom->value(), 8) << "the last kept coupon alone";
        EXPECT_EQ(r.SValjborttom->value(), 8);

        // The range counts positions in the kept list, not coupon numbers. With 3 and 7 out,
        // positions 2 to 7 are coupons 2, 4, 5, 6, 8 and 9.
        typeInto(r.SValjbortfrom, QStringLiteral("2"));
        typeInto(r.SValjborttom, QStringLiteral("7"));
        // Selects a step of two, so coupons 2, 5 and 8 of that range go out, next to 3 and 7 which
        // were out already.
        click(r.RB2);
        click(r.Button4);
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{2, 3, 5, 7, 8}));
        // Five coupons of ten rows remain, with a fee of 2 each: 50 + 10 = 60.
        expectShown({"50", "5", "50 %", "10", "60"});
        EXPECT_TRUE(r.KAngra->isVisible());
        EXPECT_EQ(r.SValjbortfrom->value(), 5) << "both range edits follow the count";
        EXPECT_EQ(r.SValjborttom->value(), 5);

        click(r.KAngra);
        // The undo puts back what the last removal took, so 3 and 7 stay out.
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{3, 7}));
        EXPECT_TRUE(r.KAngra->isVisible());
        click(r.KAngra);
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{3, 7})) << "a second undo changes nothing";

        // A reversed range takes nothing out and leaves "Ångra" as it was.
        click(r.Button5);
        // Putting everything back also hides the undo button, which gives the reversed range below
        // a known start.
        EXPECT_FALSE(r.KAngra->isVisible());
        typeInto(r.SValjbortfrom, QStringLiteral("6"));
        typeInto(r.SValjborttom, QStringLiteral("2"));
        click(r.Button4);
        EXPECT_TRUE(takenOut().empty());
        EXPECT_FALSE(r.KAngra->isVisible());
    });
}

TEST_F(CouponReductionWindow, AReversedRangeAfterARemovalLeavesAnUndoThatPutsNothingBack)
{
    tenCoupons();
    V65x->KnReducera->setEnabled(true);
    openReducera([] {
        TReducera& r = *Reducera;
        // All ten are kept here, so positions and coupon numbers coincide.
        typeInto(r.SValjbortfrom, QStringLiteral("9"));
        typeInto(r.SValjborttom, QStringLiteral("10"));
        click(r.Button4);
        // A failed ASSERT returns from this body only; whileOpen still closes the window
        // afterwards.
        ASSERT_EQ(takenOut(), (std::vector<int32_t>{9, 10}));
        ASSERT_TRUE(r.KAngra->isVisible());

        typeInto(r.SValjbortfrom, QStringLiteral("5"));
        typeInto(r.SValjborttom, QStringLiteral("3"));
        click(r.Button4);
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{9, 10}));
        EXPECT_TRUE(r.KAngra->isVisible()) << "\"Ångra\" stays as it was";
        expectShown({"80", "8", "20 %", "16", "96"});

        click(r.KAngra);
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{9, 10})) << "the reversed range emptied what it puts back";
        expectShown({"80", "8", "20 %", "16", "96"});
    });
}

TEST_F(CouponReductionWindow, MaximumRowsIsFirstFitInCouponOrder)
{
    built({100, 80, 60, 20});
    openReducera([] {
        TReducera& r = *Reducera;
        typeInto(r.SMaxrader, QStringLiteral("150"));
        click(r.Button6);
        // 100 fits, 80 would make 180 and 60 would make 160, but 20 still fits and makes 120. A
        // coupon that does not fit is skipped and the search goes on.
        EXPECT_EQ(takenOut(), (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(text(r.LRaderefterreduc), "120");
        // A value typed above the bound and not yet left counts as the bound.
        click(r.Button5);
        // The bound is 260, the sum of the four coupons, so nothing has to go.
        typeOver(r.SMaxrader->lineEdit(), QStringLiteral("9999"));
        click(r.Button6);
        EXPECT_TRUE(takenOut().empty());
    });
}

TEST_F(CouponReductionWindow, NavigationStopsAtTheEndsAndOpeningReturnsToCouponOne)
{
    for (int32_t c = 1; c <= 300; ++c) {
        RaderPerKupong[c] = 1;
        KupongMed[c] = 1;
    }
    AntalKuponger = 300;
    KupongsystemFinns = 1;
    RaderOreducerat = 300;
    // Builds the kept list from the flags set by hand above.
    RaknaKupongerOchPris();
    V65x->KnReducera->setEnabled(true);
    openReducera([] {
        TReducera& r = *Reducera;
        click(r.SpinButton2->upButton());
        EXPECT_EQ(text(r.LKupongnr), "300");
        EXPECT_EQ(ReduceraKupong, 300);
        // Two clicks go from 300 to 280, ten coupons at a time.
        click(r.SpinButton4->downButton());
        click(r.SpinButton4->downButton());
        EXPECT_EQ(text(r.LKupongnr), "280");
        // The larger step from 280 is cut off at the last coupon.
        click(r.SpinButton3->upButton());
        EXPECT_EQ(text(r.LKupongnr), "300");
        click(r.KnTB);
        EXPECT_EQ(KupongMed[300], 0);
    });
    // The first opening ended on coupon 300, so this one shows that the position is set back
    // rather than remembered.
    openReducera([] {
        EXPECT_EQ(text(Reducera->LKupongnr), "1");
        EXPECT_EQ(Reducera->KnTB->text(), QStringLiteral("Ta bort kupongen"));
        click(Reducera->KnTB);
        EXPECT_EQ(KupongMed[1], 0) << "the toggle acts on the coupon shown";
    });
}

TEST_F(CouponReductionWindow, ADroppedSystemShowsAndTogglesNoCoupon)
{
    built({10, 5});
    // Cleared after built(), which sets it. The two coupons stay in the tables, so a click that
    // still reached them would show in KupongMed.
    KupongsystemFinns = 0;
    openReducera([] {
        TReducera& r = *Reducera;
        EXPECT_EQ(text(r.LKupongnr), "");
        EXPECT_EQ(text(r.LAntalrader), "");
        click(r.KnTB);
        click(r.SpinButton5->upButton());
        click(r.Button5);
        typeInto(r.SValjbortfrom, QStringLiteral("1"));
        click(r.Button4);
        EXPECT_EQ(KupongMed[1], 1);
        EXPECT_EQ(KupongMed[2], 1);
        EXPECT_EQ(ReduceraKupong, 1);
        EXPECT_FALSE(r.KAngra->isVisible());
    });
}

TEST_F(CouponReductionWindow, InfoShowsTheHelpText)
{
    built({10});
    openReducera([] {
        // A modal window inside another: the inner call returns once the help is closed, and the
        // outer body then ends.
        whileOpen(
            Reducinfo, [] { click(Reducera->Button2); },
            [] {
                EXPECT_EQ(Reducinfo->windowTitle(), QStringLiteral("Om reducering"));
                EXPECT_EQ(Reducinfo->Memo1->lines(), ReducinfoText());
                EXPECT_TRUE(Reducinfo->Memo1->isReadOnly());
            });
    });
}

// The player's hands on the window: it opens with "Max antal rader" focused
// and selected, so typing 400 gives 400 (not 1195400, clamped back to 1195);
// Tab reaches "OK" and Enter presses it. In "Om reducering" Tab reaches
// "Tillbaka" and Enter closes the window.
TEST_F(CouponReductionWindow, KeysTypeOverTheMaximumAndEnterPressesTheFocusedButton)
{
    built({751, 300, 96, 48});
    openReducera([] {
        TReducera& r = *Reducera;
        // Qt reports a focus widget only for the active window, so without this the next check
        // could see null.
        QApplication::setActiveWindow(&r);
        ASSERT_EQ(QApplication::focusWidget(), r.SMaxrader->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("400"));
        EXPECT_EQ(r.SMaxrader->text(), QStringLiteral("400"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), r.Button6);
        // The keyboard route must give the same result as typing 400 and clicking in the recount
        // test.
        QTest::keyClick(r.Button6, Qt::Key_Return);
        expectShown({"396", "2", "67 %", "14", "410"});

        ASSERT_NE(Reducinfo, nullptr);
        whileOpen(
            Reducinfo, [&r] { click(r.Button2); },
            [] {
                QApplication::setActiveWindow(Reducinfo);
                // The limit ends the loop if Tab never reaches the button; the ASSERT after it
                // then reports that.
                for (int i = 0; i < 5 && QApplication::focusWidget() != Reducinfo->Button1; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), Reducinfo->Button1);
                QTest::keyClick(Reducinfo->Button1, Qt::Key_Return);
                EXPECT_FALSE(Reducinfo->isVisible());
            });
    });
}

}  // namespace
}  // namespace sitrel::test
