// The bounds of the text report's "Hämta": the largest report the program
// writes loads back, and a file beyond the bounds is refused before the
// memo is touched.
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Windows.h"
#include "output/TextReport.h"
#include "output/Txtfil.h"
#include "app/Huvf.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "OutputFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using namespace sitrel;
using namespace sitrel::test;

namespace {

std::size_t chars(const std::string& s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every family of the report at its largest: 100 conditions of each kind
// over fifteen marked horses a leg, every other rule set, 120 listed
// compositions, the longest name, date and comments.
TextReportInput largestSystem()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markLeg(L, 1 + (n - 1) % 4, {n});
    SystemNamn = std::string(48, 'N') + "åä";
    SystemDatum = std::string(49, 'D') + "ö";
    for (int c = 1; c <= MaxVillkor; ++c) {
        AbcdVillkorTraff[0][0][c] = 5;
        for (int L = 1; L <= 5; ++L)
            for (int g = 1; g <= 4; ++g)
                AbcdVillkorTraff[L][g][c] = 1;
        StartnrVillkorAnvand[c] = 1;
        StartnrVillkorKommentar[c] = std::string(39, 'k') + "å";
        PoangVillkorKommentar[c] = std::string(39, 'p') + "ä";
        PoangVillkorAktiv[c] = 1;
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaLagst[c] = 500;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorProduktLagstTal[c] = INT32_MIN;
        PoangVillkorProduktHogstTal[c] = INT32_MIN;
        PoangVillkorProduktLagstNollor[c] = 12;
        PoangVillkorProduktHogstNollor[c] = 12;
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n) {
                StartnrVillkorMarkering[L][n][c] = 1;
                PoangVillkorPoang[L][n][c] = 100;
            }
    }
    AbcdVillkorAntal = MaxVillkor;
    StartnrVillkorAnvandAntal = MaxVillkor;
    PoangVillkorAktivAntal = MaxVillkor;
    for (int n = 1; n <= 15; ++n)
        for (int k = 0; k <= 7; ++k)
            OvrigaForbjudetAntal[n][k] = 1;
    for (int g = 1; g <= 20; ++g) {
        OvrigaGruppTaBort[g] = 1;
        OvrigaGruppLagst[g] = 255;
        OvrigaGruppHogst[g] = 255;
        for (int n = 1; n <= 15; ++n)
            OvrigaGruppMedlem[n][g] = 1;
    }
    for (int k = 0; k <= 7; ++k)
        OvrigaLika[k] = OvrigaUdda[k] = 1;
    for (int p = 1; p <= 3; ++p)
        OvrigaPar[p] = 2;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            HastProcent[L][n] = 100;
    ReservLage = ReservLageKod::FastaReserver;
    for (int L = 1; L <= 7; ++L)
        FastaReserver[L][1] = FastaReserver[L][2] = 15;

    TextReportInput in;
    in.from = 1;
    in.to = TextReportMaxRows;
    in.priceRows = "759375";
    in.priceFees = "137500";
    in.priceTotal = "896875";
    for (int k = 1; k <= AbcAntal; ++k)
        in.compositions.push_back({std::string(21, 'c'), std::string(9, 'v') + "%"});
    return in;
}

struct Extent {
    std::size_t lines = 0;
    std::size_t longest = 0;
};

Extent extentOf(const std::vector<std::string>& lines)
{
    Extent e{lines.size(), 0};
    for (const std::string& l : lines)
        e.longest = std::max(e.longest, chars(l));
    return e;
}

}  // namespace

// The bounds come from the report itself: its largest coupon and single-row
// forms stay inside them, and a saved report of either loads back whole.
TEST(ReportLimits, LargestReportsOfTheProgramLoadBack)
{
    TextReportInput in = largestSystem();
    std::vector<int32_t> all(15);
    for (int n = 1; n <= 15; ++n)
        all[static_cast<std::size_t>(n - 1)] = n;
    std::vector<std::vector<std::vector<int>>> coupons(
        TextReportMaxCoupons, std::vector<std::vector<int>>(5, std::vector<int>(all.begin(), all.end())));
    setHorseCoupons(coupons);
    in.to = TextReportMaxCoupons;
    const auto couponReport = textReportLines(in);
    const Extent c = extentOf(couponReport);
    EXPECT_EQ(c.lines, 3499u);
    EXPECT_EQ(c.longest, 147u);

    setSingleRows(std::vector<std::vector<int>>(TextReportMaxRows, std::vector<int>{15, 15, 15, 15, 15}));
    in.to = TextReportMaxRows;
    const auto rowReport = textReportLines(in);
    const Extent r = extentOf(rowReport);
    EXPECT_EQ(r.lines, 3205u);
    EXPECT_EQ(r.longest, 147u);

    const std::string dir = testTempDir() + "/storsta";
    std::filesystem::create_directories(dir);
    for (const auto* report : {&couponReport, &rowReport}) {
        EXPECT_LE(report->size(), TextReportMaxLines);
        platform::writeTextLines(dir + "/rapport.txt", *report);
        const TextReportLoad l = loadTextReport(dir + "/rapport.txt");
        ASSERT_TRUE(l.loaded) << (l.notices.empty() ? "" : l.notices[0]);
        EXPECT_EQ(l.lines, *report);
    }
}

// A file of ten times the lines, a line of ten times the length, or ten
// times the bytes is refused with its reason, and nothing is read.
TEST(ReportLimits, FilesBeyondTheBoundsAreRefusedWithTheirReason)
{
    const std::string dir = testTempDir() + "/for-stora";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/rapport.txt";
    const struct {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {std::string(TextReportMaxLines, '\n'), ""},
        {std::string(TextReportMaxLineChars, 'x'), ""},
        {std::string(TextReportMaxLines + 1, '\n'), "Filen har fler än 10000 rader."},
        {std::string(10 * TextReportMaxLines, '\n'), "Filen har fler än 10000 rader."},
        {"rad 1\r\n" + std::string(TextReportMaxLineChars + 1, 'x'), "Rad 2 är längre än 10000 tecken."},
        {std::string(10 * TextReportMaxLineChars, 'x'), "Rad 1 är längre än 10000 tecken."},
        {"\xEF\xBB\xBF" + stackedMarks(2, 30), ""},
        {"\xEF\xBB\xBF" + stackedMarks(52, 9999), "Rad 1 har ett tecken med fler än 30 kombinerande tecken."},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const TextReportLoad l = loadTextReport(path);
        EXPECT_EQ(l.loaded, c.reason.empty()) << c.reason;
        if (!c.reason.empty()) {
            EXPECT_TRUE(l.lines.empty());
            EXPECT_EQ(l.notices, std::vector<std::string>{"Filen " + path + " kunde inte läsas. " + c.reason});
        }
    }
    std::filesystem::resize_file(path, 10 * TextReportMaxFileBytes);
    const TextReportLoad big = loadTextReport(path);
    EXPECT_FALSE(big.loaded);
    EXPECT_EQ(big.notices,
              std::vector<std::string>{"Filen " + path + " kunde inte läsas. Filen är större än 1048576 byte."});
}

// Any text file opens, not only reports: one paragraph per line, a line as
// long as the memo takes, and as many lines as it takes.
TEST(ReportLimits, OrdinaryTextsOpen)
{
    const std::string dir = testTempDir() + "/vanlig-text";
    std::filesystem::create_directories(dir);
    std::string paragraph;
    while (paragraph.size() < 1500)
        paragraph += "Hästen gick fint i sista varvet och vann med en längd. ";
    const std::vector<std::vector<std::string>> texts = {
        std::vector<std::string>(300, paragraph),
        {"rubrik", std::string(TextReportMaxLineChars, 'x')},
        std::vector<std::string>(TextReportMaxLines, "rad"),
    };
    for (const auto& text : texts) {
        platform::writeTextLines(dir + "/text.txt", text);
        const TextReportLoad l = loadTextReport(dir + "/text.txt");
        ASSERT_TRUE(l.loaded) << (l.notices.empty() ? "" : l.notices[0]);
        EXPECT_EQ(l.lines, text);
    }
}

class ReportLimitsWindow : public ProgramFixture {};

// "Hämta" with a file of 1.04 MB in which every letter carries 9,999
// accents, which the memo would take seconds to lay out: refused at once.
TEST_F(ReportLimitsWindow, AFileOfLettersCarryingThousandsOfAccentsIsRefused)
{
    QTest::mouseClick(V65x->Button11, Qt::LeftButton);
    const QStringList before = Textfil->MemoTextfil->lines();
    const std::string path = testTempDir() + "/accenter.txt";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" + stackedMarks(52, 9999);
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(Textfil->Button2, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(),
              QStringList{platform::qs("Filen " + path +
                                       " kunde inte läsas. Rad 1 har ett tecken med fler än 30 kombinerande tecken.")});
    EXPECT_EQ(Textfil->MemoTextfil->lines(), before);
}

// "Hämta" with a file of a million line ends: the box says why and the memo
// keeps what it showed.
TEST_F(ReportLimitsWindow, RefusedFileLeavesTheMemoAsItWas)
{
    QTest::mouseClick(V65x->Button11, Qt::LeftButton);
    ASSERT_TRUE(Textfil->isVisible());
    const QStringList before = Textfil->MemoTextfil->lines();
    const std::string path = testTempDir() + "/radbrytningar.txt";
    std::ofstream(path, std::ios::binary) << std::string(1u << 20, '\n');
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(Textfil->Button2, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(),
              QStringList{platform::qs("Filen " + path + " kunde inte läsas. Filen har fler än 10000 rader.")});
    EXPECT_EQ(Textfil->MemoTextfil->lines(), before);
}
