// Which condition families the printout of a single-row system lists: each
// family's section needs its box in the printout window and its box under
// "Aktiva begränsningar" of the second single-row window; a coupon system
// does not look at the second window's boxes.
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "singlerows/Reducrader.h"
#include "output/Skrivaut.h"
#include "app/Huvf.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "OutputFixture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sitrel;
using namespace sitrel::test;
using platform::RecordingCanvas;

namespace {

// The title that shows each family's section on the page.
const QString WinnersSection = QStringLiteral("Vinnare");
const QString AbcdSection = QStringLiteral("Villkor på ABCD");
// The tests set no such conditions, so the section prints this "none" text instead of a list. It
// still shows that the section ran, as do the next two titles.
const QString StartNumbersSection = QStringLiteral("Villkor på startnr finns ej");
const QString PointsSection = QStringLiteral("Inget villkor på chansvärdering/poäng är aktivt");
const QString Others = QStringLiteral("Övriga villkor på startnr, 0 st");
const QString WinChancesSection = QStringLiteral("Vinstchanser utan ev. tilläggsvillkor och reduc.");

// Prints through the real windows onto a recording canvas and reads back which section titles came
// out. The base set-up runs first, and the printer is installed before a test can start a job.
class SingleRowPrintSections : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // An A4 page at 600 dots per inch: 210 mm / 25.4 * 600 is about 4961 dots across, and 297
        // mm gives about 7016 down.
        recording = printers.install(4961, 7016, 210, 297, 600);
        markExampleSystem();
    }

    // "Skriv" in the printout window, every one of its boxes ticked; the
    // section titles of the job in the order printed.
    std::string printedTitles()
    {
        // Taken before the click, so that the check below proves this call added exactly one job.
        const std::size_t jobs = recording->jobs.size();
        // Queued before the click on Button3, because the ticking, printing and closing have to
        // happen while that click is still being handled. The lines after the click already expect
        // the finished job.
        QTimer::singleShot(0, Skriva, [] {
            for (platform::CheckBox* box :
                 {Skriva->Kollarank, Skriva->Kollavinnare, Skriva->Kollavillkor, Skriva->Kollastartnr,
                  Skriva->Kollapoeng, Skriva->Kollaovrigt, Skriva->Kollachanser})
                box->setChecked(true);
            Skriva->Button2->click();
            Skriva->closeForm();
        });
        V65x->Button3->click();
        EXPECT_EQ(recording->jobs.size(), jobs + 1);
        EXPECT_TRUE(platform::shownTexts().isEmpty()) << platform::toStd(platform::shownTexts().join(QLatin1Char('|')));
        QStringList titles;
        // The recording keeps the texts of earlier jobs as well, and one test prints many times.
        // Filtering on the last job keeps the titles of earlier cases out of the result.
        const int job = static_cast<int>(recording->jobs.size()) - 1;
        for (const auto& t : recording->texts)
            if (t.job == job && (t.text == WinnersSection || t.text == AbcdSection || t.text == StartNumbersSection ||
                                 t.text == PointsSection || t.text == Others || t.text == WinChancesSection))
                titles << t.text;
        return platform::toStd(titles.join(QLatin1Char('|')));
    }

    // Member of the fixture so that the installed printer lasts as long as the test; recording
    // points at the canvas that install returned.
    RecordingPrinter printers;
    RecordingCanvas* recording = nullptr;
};

}  // namespace

TEST_F(SingleRowPrintSections, TheSecondWindowsBoxesChooseTheFamiliesOfASingleRowSystem)
{
    setSingleRows({{1, 2, 3, 7, 1}, {4, 2, 5, 7, 2}});
    // The reference is const, but the boxes are reached through pointers, so the cases can still
    // change them. The lambdas capture r by reference and run inside this test, while it is valid.
    const TReducerader& r = *Reducerader;
    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList titles;
    };
    // Each case names its change from the starting state set in the loop below. Note which box
    // rules which section: CBVillkor drops the ABCD conditions, while CBABCD drops the win
    // chances. The last case shows that the two boxes that start unticked add their sections
    // independently, in page order.
    const Case cases[] = {
        {"the boxes as they start", [] {}, {WinnersSection, AbcdSection, StartNumbersSection, WinChancesSection}},
        {"Vinnare off",
         [&r] { r.CBVinnare->setChecked(false); },
         {AbcdSection, StartNumbersSection, WinChancesSection}},
        {"Villkor off",
         [&r] { r.CBVillkor->setChecked(false); },
         {WinnersSection, StartNumbersSection, WinChancesSection}},
        {"Startnummer off", [&r] { r.CBStartnr->setChecked(false); }, {WinnersSection, AbcdSection, WinChancesSection}},
        {"ABCD-listan off", [&r] { r.CBABCD->setChecked(false); }, {WinnersSection, AbcdSection, StartNumbersSection}},
        {"Chans/poäng on alone",
         [&r] { r.CBChans->setChecked(true); },
         {WinnersSection, AbcdSection, StartNumbersSection, PointsSection, WinChancesSection}},
        {"Övrigt on alone",
         [&r] { r.CBOvrigt->setChecked(true); },
         {WinnersSection, AbcdSection, StartNumbersSection, Others, WinChancesSection}},
        {"Chans/poäng and Övrigt on",
         [&r] {
             r.CBChans->setChecked(true);
             r.CBOvrigt->setChecked(true);
         },
         {WinnersSection, AbcdSection, StartNumbersSection, PointsSection, Others, WinChancesSection}},
    };
    for (const Case& c : cases) {
        // The boxes keep their state between cases, so all six are put back before the case makes
        // its change. Without this, "Vinnare off" would still be in force when "Villkor off" is
        // printed.
        r.CBVinnare->setChecked(true);
        r.CBVillkor->setChecked(true);
        r.CBABCD->setChecked(true);
        r.CBStartnr->setChecked(true);
        r.CBChans->setChecked(false);
        r.CBOvrigt->setChecked(false);
        c.set();
        // Titles are joined into one string, so a missing, extra or misplaced section fails the
        // comparison, and the message names the case.
        EXPECT_EQ(printedTitles(), platform::toStd(c.titles.join(QLatin1Char('|')))) << c.what;
    }
}

TEST_F(SingleRowPrintSections, ACouponSystemIgnoresTheSecondWindowsBoxes)
{
    // Coupons instead of single rows are the one difference that matters here; the printout
    // window's boxes are ticked as in the other test.
    setHorseCoupons({{{1, 4}, {2}, {3}, {7}, {1}}});
    const TReducerader& r = *Reducerader;
    // With every box off, a single-row system would lose these sections. Finding all six titles
    // below shows that the boxes are not consulted for coupons.
    for (platform::CheckBox* box : {r.CBVinnare, r.CBVillkor, r.CBABCD, r.CBStartnr, r.CBChans, r.CBOvrigt})
        box->setChecked(false);
    EXPECT_EQ(printedTitles(), platform::toStd((QStringList{WinnersSection, AbcdSection, StartNumbersSection,
                                                            PointsSection, Others, WinChancesSection})
                                                   .join(QLatin1Char('|'))));
}
