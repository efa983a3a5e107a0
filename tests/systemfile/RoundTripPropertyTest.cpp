// What the program saves it loads: random states a player can reach (start
// lists from the clipboard, the teletext tracks and the start-list file,
// marks, every condition family, reserves, texts with Swedish letters and
// blanks at their ends, no build, either coupon builder or single rows) are
// saved, loaded into a fresh program and saved again, and that program's
// file, loaded into another fresh program, is saved with the same bytes.
// The first file differs from the second only where a load by design does
// not restore a value: the start-list heading, and the scratched and present
// flags of a file that is not rebuilt.
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "coupons/ReserveSettings.h"
#include "groups/AbcdConditions.h"
#include "conditions/Grpvlk.h"
#include "conditions/StartNumberConditions.h"
#include "startlists/ClipboardImport.h"
#include "startlists/StartListFile.h"
#include "startlists/Teletext.h"
#include "singlerows/SingleRowBuilder.h"
#include "systemfile/FileLayout.h"
#include "systemfile/LoadAndSaveChild.h"
#include "systemfile/SystemFileFormat.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

enum class Build { None, GroupCoupons, HorseCoupons, SingleRows };

class Random {
public:
    explicit Random(unsigned seed) : m_gen(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // A text as players and pages write them: Swedish letters, a sign the
    // code page lacks (saved as "?"), and blanks at either end.
    std::string text(int maxChars)
    {
        static const char* const pieces[] = {"a", "Å", "ä", "Ö", "é", "k", "Z", "7", "-", " ", "ł", "€", "'", "\""};
        std::string s = chance(30) ? "  " : "";
        const int n = between(0, maxChars - 4);
        for (int i = 0; i < n; ++i)
            s += pieces[between(0, static_cast<int>(std::size(pieces)) - 1)];
        if (chance(40))
            s += "  ";
        return s;
    }

private:
    std::mt19937 m_gen;
};

// A start list from the clipboard: legs 1..5, up to 15 horses each.
void clipboardStartList(Random& r)
{
    StartListPage page;
    for (int L = 1; L <= 5; ++L) {
        page.horseCount[L] = r.between(4, 15);
        page.propLine[L] = r.text(60);
        for (int n = 1; n <= page.horseCount[L]; ++n) {
            PageHorse& h = page.horse[L][n];
            h.present = true;
            h.name = std::to_string(n) + " " + r.text(30);
            h.driver = r.text(25);
            h.stakePercent = r.between(0, 100);
            h.stakeText = std::to_string(h.stakePercent) + "%";
            h.oddsText = r.text(6);
            h.odds = r.between(100, 99999);
            h.scratched = r.chance(10) ? 1 : 0;
        }
    }
    page.heading = r.text(40);
    applyStartListPage(page);
}

// A saved start-list file read back (the "*.slc" of the start-list window).
void fileStartList(Random& r)
{
    StartListValues v;
    v.rubrik = r.text(40);
    for (int L = 1; L <= 6; ++L) {
        v.propAntal[L] = 5;
        for (int k = 1; k <= 5; ++k)
            v.propRader[L][k] = r.text(50);
        for (int n = 1; n <= 15; ++n) {
            v.hastFinns[L][n] = r.chance(80) ? 1 : 0;
            v.startStruken[L][n] = v.hastFinns[L][n] == 1 && r.chance(10) ? 1 : 0;
            v.hastNamn[L][n] = r.text(30);
            v.streckProcent[L][n] = r.between(0, 100);
            v.streckText[L][n] = std::to_string(v.streckProcent[L][n]);
            v.oddsText[L][n] = r.text(5);
            v.startTurordning[L][n] = n;
        }
    }
    applyStartList(v, StartListFileKind::Saved);
}

// Up to three teletext tracks, stakes as the page prints them (three
// characters, so up to 999), one of them or none selected.
void teletextTracks(Random& r)
{
    std::vector<TeletextGame> games(static_cast<std::size_t>(r.between(1, 3)));
    for (TeletextGame& g : games) {
        g.rubrik = r.text(30);
        g.huvud = r.text(20);
        g.omsattning = r.text(15);
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n) {
                g.finns[L][n] = r.chance(80) ? 1 : 0;
                g.struken[L][n] = g.finns[L][n] == 1 && r.chance(10) ? 1 : 0;
                g.namn[L][n] = r.text(20);
                g.streckProcent[L][n] = r.between(0, 999);
                g.streckText[L][n] = std::to_string(g.streckProcent[L][n]);
            }
    }
    storeTeletextGames(games);
    AktuellBana = r.chance(70) ? r.between(1, static_cast<int>(games.size())) : 11;
}

void marks(Random& r)
{
    std::vector<std::vector<int>> legs(5);
    for (auto& l : legs) {
        l.assign(static_cast<std::size_t>(r.between(1, 3)), 0);
        for (int& g : l)
            g = r.between(1, 4);
        if (r.chance(30))
            l.insert(l.begin(), 0);  // start number 1 left unmarked
    }
    markLegs(legs);
}

void conditions(Random& r)
{
    // ABCD conditions through the engine's toggles, before the marks.
    for (int c = 1; c <= r.between(0, 2); ++c) {
        const int g = r.between(1, 4);
        AbcdVillkorKlickKod = 10 * g + r.between(1, 5);
        toggleAbcdHit(c);
        AbcdVillkorKlickKod = r.between(3, 5);
        toggleAbcdForbidden(c);
    }
    recountAbcdConditions();
    // Start-number conditions.
    for (int c : {r.between(1, 50), r.between(51, 100)}) {
        if (!r.chance(60))
            continue;
        for (int L = 1; L <= 5; ++L)
            StartnrVillkorMarkering[L][r.between(1, 3)][c] = 1;
        recountStartNumberCondition(c);
        StartnrVillkorForbjudet[5][c] = 1;
        StartnrVillkorAktiv[c] = 1;
        StartnrVillkorKommentar[c] = r.text(40);
    }
    countActiveStartNumberConditions();
    // Point conditions.
    for (int c : {r.between(1, 50), r.between(51, 100)}) {
        if (!r.chance(50))
            continue;
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 3; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(r.between(0, 100));
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorAktiv[c] = 1;
        ++PoangVillkorAktivAntal;
        PoangVillkorKommentar[c] = r.text(40);
    }
    // Other start-number rules.
    OvrigaPar[r.between(1, 3)] = static_cast<int32_t>(r.between(0, 2));
    OvrigaForbjudetAntal[r.between(1, 15)][r.between(0, 7)] = 1;
    if (r.chance(50)) {
        OvrigaGruppAntal = 1;
        OvrigaGruppKrav[1] = 1;
        OvrigaGruppMedlem[r.between(1, 15)][1] = 1;
        OvrigaGruppHogst[1] = static_cast<uint8_t>(r.between(1, 5));
    }
    // A group condition over a start-number condition.
    if (Gruppvillkor && r.chance(50)) {
        const int c = r.between(1, 100);
        Gruppvillkor->setValbar(1, c, r.chance(80));
        Gruppvillkor->setMedlem(1, c, true);
        Gruppvillkor->setGransText(0, QString::number(r.between(0, 3)));
        Gruppvillkor->setAktiv(1, r.chance(50));
    }
}

void reserves(Random& r)
{
    ReservLage = static_cast<uint8_t>(r.between(1, 4));
    for (int L = 1; L <= 7; ++L) {
        FastaReserver[L][1] = static_cast<uint8_t>(r.between(0, 15));
        FastaReserver[L][2] = static_cast<uint8_t>(r.between(0, 15));
        ReservNyAvd[L] = r.chance(50) ? 1 : 0;
        // The labels dragged about: any arrangement of slots and numbers.
        uint8_t places[15], numbers[15];
        for (int k = 0; k < 15; ++k)
            places[k] = numbers[k] = static_cast<uint8_t>(k + 1);
        for (int k = 14; k > 0; --k) {
            std::swap(places[k], places[r.between(0, k)]);
            std::swap(numbers[k], numbers[r.between(0, k)]);
        }
        for (int k = 1; k <= 15; ++k) {
            ReservPlats[L][k] = places[k - 1];
            ReservNr[L][k] = numbers[k - 1];
        }
    }
    storeReserveOrder();
}

Build build(Random& r)
{
    const Build kind = static_cast<Build>(r.between(0, 3));
    switch (kind) {
    case Build::None:
        break;
    case Build::GroupCoupons:
        pressFlerkupong();
        break;
    case Build::HorseCoupons:
        V65x->VlkstartnrJA->setChecked(true);
        V65x->Vlkovrigt->setChecked(r.chance(50));
        pressFlerkupong();
        if (KupongsystemFinns == 1 && AntalKuponger > 1 && r.chance(50)) {
            toggleCoupon(1);
            const CouponListTexts t = couponListTexts();
            V65x->Prisrader->setText(platform::qs(t.keptRows));
            V65x->Prisavg->setText(platform::qs(t.fees));
            V65x->Pristot->setText(platform::qs(t.total));
        }
        break;
    case Build::SingleRows: {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                HastPoang[L][n] = static_cast<uint8_t>(Rank[L][0][n] != 0 ? r.between(1, 100) : 0);
        SingleRowSettings s;
        s.normal = false;
        // No more rows than the marks give: the builder draws until the
        // player stops it otherwise.
        EnkelraderOnskade = r.between(1, std::min(30, RaderInomRamen));
        buildSingleRows(s, {}, {});
        break;
    }
    }
    return kind;
}

// The lines a load by design does not restore in a fresh program.
std::vector<bool> notRestored(const std::vector<std::string>& lines)
{
    std::vector<bool> skip(lines.size() + 1, false);
    std::size_t block9 = 0;
    for (std::size_t i = 0; i < lines.size() && block9 == 0; ++i)
        if (lines[i] == "Systemfinns" || lines[i] == "Systemfinnsej")
            block9 = i + 1;
    const bool rebuilt = lines.at(block9 - 1) == "Systemfinns" && lines.at(0) == "V5 v9 ur";
    const FileLayout l = layoutOf({});
    skip[static_cast<std::size_t>(l.start[7] + 3)] = true;  // the start-list heading
    if (!rebuilt)
        for (int L = 0; L < 5; ++L)
            for (int n = 0; n < 15; ++n) {
                const int horse = l.start[8] + 106 * L + 1 + 7 * n;
                skip[static_cast<std::size_t>(horse)] = true;      // StartStruken
                skip[static_cast<std::size_t>(horse + 6)] = true;  // HastFinns
            }
    return skip;
}

class SystemFileRoundTrip : public ProgramFixture, public ::testing::WithParamInterface<unsigned> {};

}  // namespace

TEST_P(SystemFileRoundTrip, RandomReachableStateLoadsAndSavesTheSameBytes)
{
    Random r(GetParam());
    switch (r.between(0, 2)) {
    case 0:
        clipboardStartList(r);
        break;
    case 1:
        fileStartList(r);
        break;
    default:
        break;
    }
    if (r.chance(60))
        teletextTracks(r);
    conditions(r);
    marks(r);
    reserves(r);
    UtdelningLagst = r.between(0, 1000);
    UtdelningHogst = r.between(1000000, 100000000);
    V65x->Namn->setText(platform::qs(r.text(50)));
    V65x->Datum->setText(platform::qs(r.text(20)));
    const Build kind = build(r);
    // The payout test is left off a horse-coupon rebuild: a fresh program has
    // no stakes checked yet, so its rebuild would drop it by design.
    V65x->CBUtdelning->setChecked(kind != Build::HorseCoupons && r.chance(50));

    const std::string a = testTempDir() + "/a.V5", b = testTempDir() + "/b.V5", c = testTempDir() + "/c.V5";
    platform::clearDialogLog();
    platform::pushFileAnswer(platform::qs(a));
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
    ASSERT_TRUE(platform::shownTexts().isEmpty()) << platform::toStd(platform::shownTexts().join(QLatin1Char('|')));

    QStringList shown;
    loadAndSaveInFreshProgram(a, b, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    loadAndSaveInFreshProgram(b, c, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    EXPECT_EQ(fileBytes(b), fileBytes(c)) << "build " << static_cast<int>(kind);

    const auto la = fileLines(a), lb = fileLines(b);
    ASSERT_EQ(la.size(), lb.size()) << "build " << static_cast<int>(kind);
    const std::vector<bool> skip = notRestored(la);
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (!skip[i + 1]) {
            EXPECT_EQ(la[i], lb[i]) << "line " << i + 1 << ", build " << static_cast<int>(kind);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SystemFileRoundTrip, ::testing::Range(1u, 13u));
