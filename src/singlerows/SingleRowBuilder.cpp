#include "singlerows/SingleRowBuilder.h"

#include "platform/saves/TextFile.h"
#include "platform/system/Random.h"
#include "core/Globals.h"
#include "conditions/BuilderInputs.h"
#include "conditions/GroupBound.h"
#include "singlerows/DrawPercentages.h"
#include "singlerows/RowDifference.h"
#include "singlerows/SeedCode.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sitrel {

ActiveFamilies secondWindowFamilies;

std::string zeroPercentMessage(int leg)
{
    return "Det är bara nollprocentare i avd. " + std::to_string(leg) + ". Ändra!";
}

std::string cannotExtendMessage(int32_t have, int32_t wanted)
{
    return std::to_string(have) + " rader kan inte utökas till " + std::to_string(wanted) + ".";
}

namespace {

// The rows last stored by a run or a load, legs 1..7 per row.
std::vector<int32_t> g_rememberedRows;

// One candidate: start number and group per leg 1..7.
struct Candidate {
    uint8_t nr[8];
    uint8_t group[8];
};

// A start-number or ABCD condition as the test needs it: per leg the mask of
// marked start numbers (or ticked groups), and per hit count 0..7 the counts
// that remove (or fulfil).
struct CountCondition {
    uint16_t marks[8];
    uint8_t countBits;
    uint8_t groupBits;  // start-number conditions: bit g set = member of active group g
};

struct SumCondition {
    int32_t krav, low, high;
};

struct ProductCondition {
    int32_t krav;
    double low, high;
};

struct NumberGroup {
    uint16_t members;  // bit n
    int lowest, highest;
    bool krav, taBort;
};

int hitsOf(const CountCondition& k, const uint8_t* value)
{
    int hits = 0;
    for (int L = 1; L <= 7; ++L)
        hits += (k.marks[L] >> value[L]) & 1;
    return hits;
}

// Everything of the row test that does not depend on the candidate.
struct RowTest {
    bool vinnare = false, abcd = false, villkor = false, startnr = false, chans = false, ovrigt = false;

    uint8_t compositionNej[8][8][8] = {};        // [nA][nB][nC]
    std::vector<CountCondition> abcdConditions;  // in use, some hit count removes
    std::vector<CountCondition> standalone;      // active, in no active group, some count removes
    std::vector<CountCondition> groupMembers;    // active members of active groups
    bool groupTest = false;
    bool groupActive[4] = {false, false, false, false};
    uint8_t groupLow[4] = {0, 0, 0, 0};
    uint8_t groupHigh[4] = {0, 0, 0, 0};

    // The points of the listed conditions by leg and start number, the
    // conditions side by side: [(leg * 16 + nr) * count + k].
    std::vector<SumCondition> sums;
    std::vector<int32_t> sumPoints;
    std::vector<ProductCondition> products;
    std::vector<double> productFactors;  // a point value of 0 counts as 1

    bool payoutLow = false, payoutHigh = false;
    double productMax = 0, productMin = 0;
    double payoutFactor[6][16] = {};

    bool forbiddenCount[16][8] = {};
    std::vector<NumberGroup> numberGroups;
    bool lika[8] = {};
    bool udda[8] = {};
    TParVal pairs[4] = {0, 0, 0, 0};
    bool anyPair = false;
    bool exactPairs = false;  // the second window: "exactly N" instead of "at least N"

    bool passes(const Candidate& r) const;
};

bool RowTest::passes(const Candidate& r) const
{
    int n[5] = {0, 0, 0, 0, 0};
    for (int L = 1; L <= 7; ++L)
        ++n[r.group[L]];
    // A start number of a candidate is always marked, so n[0] stays 0.

    if (vinnare && (VinnareTillaten[n[1]][1] == 0 || VinnareTillaten[n[2]][2] == 0 || VinnareTillaten[n[3]][3] == 0 ||
                    VinnareTillaten[n[4]][4] == 0))
        return false;
    if (abcd && compositionNej[n[1]][n[2]][n[3]])
        return false;
    if (villkor)
        for (const auto& k : abcdConditions)
            if ((k.countBits >> hitsOf(k, r.group)) & 1)
                return false;
    if (startnr) {
        for (const auto& k : standalone)
            if ((k.countBits >> hitsOf(k, r.nr)) & 1)
                return false;
        if (groupTest) {
            int fulfilled[4] = {0, 0, 0, 0};
            for (const auto& k : groupMembers) {
                if ((k.countBits >> hitsOf(k, r.nr)) & 1)
                    for (int g = 1; g <= 3; ++g)
                        fulfilled[g] += (k.groupBits >> g) & 1;
            }
            for (int g = 1; g <= 3; ++g)
                if (groupActive[g] && (fulfilled[g] < groupLow[g] || fulfilled[g] > groupHigh[g]))
                    return false;
        }
    }
    if (chans) {
        const std::size_t ns = sums.size();
        const int32_t* sp[8];
        for (int L = 1; L <= 7; ++L)
            sp[L] = sumPoints.data() + (L * 16 + r.nr[L]) * ns;
        for (std::size_t k = 0; k < ns; ++k) {
            const int32_t sum = sp[1][k] + sp[2][k] + sp[3][k] + sp[4][k] + sp[5][k] + sp[6][k] + sp[7][k];
            const int outside = sum > sums[k].high || sum < sums[k].low;
            if (sums[k].krav == outside)
                return false;
        }
        const std::size_t np = products.size();
        const double* pp[8];
        for (int L = 1; L <= 7; ++L)
            pp[L] = productFactors.data() + (L * 16 + r.nr[L]) * np;
        for (std::size_t k = 0; k < np; ++k) {
            // Multiplied leg by leg from 1.0, as the rounding of the double must be.
            const double product =
                (((((1.0 * pp[1][k]) * pp[2][k]) * pp[3][k]) * pp[4][k]) * pp[5][k]) * pp[6][k] * pp[7][k];
            const int outside = product > products[k].high || product < products[k].low;
            if (products[k].krav == outside)
                return false;
        }
    }
    if (payoutLow || payoutHigh) {
        double q = 1.0;
        for (int L = 1; L <= 5; ++L)
            q *= payoutFactor[L][r.nr[L]];
        if ((payoutHigh && q < productMin) || (payoutLow && q > productMax))
            return false;
    }
    if (ovrigt) {
        int count[16] = {};
        for (int L = 1; L <= 5; ++L)
            ++count[r.nr[L]];
        for (int nr = 1; nr <= 15; ++nr)
            if (forbiddenCount[nr][count[nr]])
                return false;
        for (const auto& g : numberGroups) {
            int m = 0;
            for (int nr = 1; nr <= 15; ++nr)
                if ((g.members >> nr) & 1)
                    m += count[nr];
            const bool outside = m > g.highest || m < g.lowest;
            if ((g.krav && outside) || (g.taBort && !outside))
                return false;
        }
        int seen = 0;  // bit k: some start number in exactly k legs
        int paired = 0;
        int odd = 0;
        for (int nr = 1; nr <= 15; ++nr) {
            seen |= 1 << count[nr];
            paired += count[nr] >= 2;
            if (nr & 1)
                odd += count[nr];
        }
        for (int k = 6; k >= 2; --k)
            if (lika[k] && ((seen >> k) & 1))
                return false;
        if (lika[1] && paired == 0)
            return false;
        if (udda[odd])
            return false;
        if (anyPair)
            for (int N = 1; N <= 3; ++N) {
                const bool hit = exactPairs ? paired == N : paired >= N;
                if ((pairs[N] == 1 && !hit) || (pairs[N] == 2 && hit))
                    return false;
            }
    }
    return true;
}

// Step 1.6: the payout factors and bounds.
void preparePayout(bool utdelning, RowTest& t)
{
    const StakeFactors stakes = stakeFactors();
    for (int L = 1; L <= 5; ++L)
        for (int nr = 0; nr <= 15; ++nr)  // a factor of 0 counts as 1
            t.payoutFactor[L][nr] = stakes.of[L][nr] == 0 ? 1.0 : static_cast<double>(stakes.of[L][nr]);
    const PayoutBounds bounds = payoutBounds(utdelning);
    t.payoutLow = bounds.lowestActive;
    t.productMax = bounds.qmax;
    t.payoutHigh = bounds.highestActive;
    t.productMin = bounds.qmin;
}

// Step 1.14 and the tables of the other families.
void prepareConditions(RowTest& t)
{
    for (int a = 0; a <= 7; ++a)
        for (int b = 0; a + b <= 7; ++b)
            for (int c = 0; a + b + c <= 7; ++c)
                t.compositionNej[a][b][c] = AbcNej[abcFordelningIndex(a, b, c)] == 1;

    for (int c = 1; c <= MaxVillkor; ++c) {
        if (AbcdVillkorTraff[0][0][c] == 0)
            continue;
        CountCondition k{};
        for (int h = 0; h <= 7; ++h)
            if (AbcdVillkorOmojligt[h][c] == 0 && AbcdVillkorForbjudet[h][c] == 1)
                k.countBits |= static_cast<uint8_t>(1u << h);
        if (k.countBits == 0)
            continue;
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] == 1)
                    k.marks[L] |= static_cast<uint16_t>(1u << g);
        t.abcdConditions.push_back(k);
    }

    for (int g = 1; g <= 3; ++g) {
        t.groupActive[g] = GruppvillkorAktiv[g] != 0;
        t.groupTest = t.groupTest || t.groupActive[g];
    }
    for (int g = 1; g <= 3; ++g) {
        const GroupBounds b = groupBounds(g);
        t.groupLow[g] = b.lowest;
        t.groupHigh[g] = b.highest;
    }
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (StartnrVillkorAktiv[c] != 1)
            continue;
        CountCondition k{};
        for (int g = 1; g <= 3; ++g)
            if (t.groupActive[g] && GruppvillkorMedlem[g][c] != 0)
                k.groupBits |= static_cast<uint8_t>(1u << g);
        for (int L = 1; L <= 7; ++L)
            for (int nr = 1; nr <= 15; ++nr)
                if (StartnrVillkorMarkering[L][nr][c] == 1)
                    k.marks[L] |= static_cast<uint16_t>(1u << nr);
        if (k.groupBits == 0) {
            for (int h = 0; h <= 7; ++h)
                if (StartnrVillkorOmojligt[h][c] == 0 && StartnrVillkorForbjudet[h][c] == 1)
                    k.countBits |= static_cast<uint8_t>(1u << h);
            if (k.countBits != 0)
                t.standalone.push_back(k);
        } else {
            for (int h = 0; h <= 7; ++h)
                if (StartnrVillkorOmojligt[h][c] == 0 && StartnrVillkorForbjudet[h][c] == 0)
                    k.countBits |= static_cast<uint8_t>(1u << h);
            t.groupMembers.push_back(k);
        }
    }

    std::vector<int> sumOf, productOf;
    for (int c = 1; c <= MaxVillkor; ++c) {
        if (PoangVillkorAktiv[c] != 1)
            continue;
        if (PoangVillkorSummaAktiv[c] == 1) {
            sumOf.push_back(c);
            t.sums.push_back({PoangVillkorSummaKrav[c], PoangVillkorSummaLagst[c], PoangVillkorSummaHogst[c]});
        }
        if (PoangVillkorProduktAktiv[c] == 1) {
            productOf.push_back(c);
            t.products.push_back({PoangVillkorProduktKrav[c], lowestProductBound(c), highestProductBound(c)});
        }
    }
    t.sumPoints.assign(8 * 16 * sumOf.size(), 0);
    t.productFactors.assign(8 * 16 * productOf.size(), 1.0);
    for (int L = 1; L <= 7; ++L)
        for (int nr = 0; nr <= 15; ++nr) {
            for (std::size_t k = 0; k < sumOf.size(); ++k)
                t.sumPoints[(L * 16 + nr) * sumOf.size() + k] = PoangVillkorPoang[L][nr][sumOf[k]];
            for (std::size_t k = 0; k < productOf.size(); ++k) {
                const uint8_t v = PoangVillkorPoang[L][nr][productOf[k]];
                t.productFactors[(L * 16 + nr) * productOf.size() + k] = v == 0 ? 1.0 : static_cast<double>(v);
            }
        }

    for (int nr = 1; nr <= 15; ++nr)
        for (int m = 0; m <= 7; ++m)
            t.forbiddenCount[nr][m] = OvrigaForbjudetAntal[nr][m] == 1;
    for (int g = 1; g <= 20; ++g) {
        if (OvrigaGruppKrav[g] != 1 && OvrigaGruppTaBort[g] != 1)
            continue;
        NumberGroup ng{};
        for (int nr = 1; nr <= 15; ++nr)
            if (OvrigaGruppMedlem[nr][g] == 1)
                ng.members |= static_cast<uint16_t>(1u << nr);
        ng.lowest = OvrigaGruppLagst[g];
        ng.highest = OvrigaGruppHogst[g];
        ng.krav = OvrigaGruppKrav[g] == 1;
        ng.taBort = OvrigaGruppTaBort[g] == 1;
        t.numberGroups.push_back(ng);
    }
    for (int k = 1; k <= 7; ++k)
        t.lika[k] = OvrigaLika[k] == 1;
    for (int k = 0; k <= 7; ++k)
        t.udda[k] = OvrigaUdda[k] == 1;
}

std::vector<int32_t> rowsOfTable(int32_t count)
{
    std::vector<int32_t> rows;
    rows.reserve(static_cast<std::size_t>(std::max(count, 0)) * 7);
    for (int32_t j = 1; j <= count; ++j)
        for (int L = 1; L <= 7; ++L)
            rows.push_back(RadTabell[L][j]);
    return rows;
}

}  // namespace

void rememberSingleRows() { g_rememberedRows = rowsOfTable(std::clamp(AntalEnkelrader, 0, MaxRader)); }

bool singleRowsStillStored()
{
    return AntalEnkelrader >= 0 && AntalEnkelrader <= MaxRader &&
           g_rememberedRows.size() == static_cast<std::size_t>(AntalEnkelrader) * 7 &&
           g_rememberedRows == rowsOfTable(AntalEnkelrader);
}

SingleRowResult buildSingleRows(const SingleRowSettings& settings, const platform::PollFn& poll,
                                const std::function<void(int32_t)>& showCount)
{
    SingleRowResult result;
    auto test = std::make_unique<RowTest>();
    RowTest& t = *test;
    const bool second = settings.variant == SingleRowVariant::SecondWindow;
    t.exactPairs = second;

    for (int N = 1; N <= 3; ++N) {
        t.pairs[N] = OvrigaPar[N];
        t.anyPair = t.anyPair || OvrigaPar[N] != 0;
    }
    seedForConstruction(settings.normal);
    RaknaHastProcent();
    t.vinnare = settings.vinnare;
    t.abcd = settings.abcd;
    t.villkor = settings.villkor;
    t.startnr = settings.startnr;
    t.chans = settings.chans;
    t.ovrigt = settings.ovrigt;
    if (!second) {
        preparePayout(settings.utdelning, t);
        for (int L = 6; L <= 7; ++L) {
            HastPoang[L][1] = 1;
            HastProcent[L][1] = 100;
            AvdPoangSumma[L] = 1;
        }
    }
    int emptyLeg = 0;
    for (int L = 1; L <= 7; ++L) {
        int sum = 0;
        for (int nr = 1; nr <= 15; ++nr)
            sum += HastProcent[L][nr];
        if (sum == 0)
            emptyLeg = L;
    }
    if (emptyLeg != 0) {
        result.outcome = SingleRowOutcome::ZeroPercentLeg;
        result.message = zeroPercentMessage(emptyLeg);
        return result;
    }

    const int radskillnad = std::clamp(settings.radskillnad, 1, 5);
    const int maxLikaAvd = 7 - radskillnad;

    // The draw table as a lookup by the draw 0..99: the first horse whose
    // cumulative percentage is above it.
    uint8_t pick[8][100];
    for (int L = 1; L <= 7; ++L) {
        int cumulative = 0;
        int z = 0;
        for (int nr = 1; nr <= 15; ++nr) {
            if (HastProcent[L][nr] == 0)
                continue;
            cumulative += HastProcent[L][nr];
            for (; z < cumulative && z < 100; ++z)
                pick[L][z] = static_cast<uint8_t>(nr);
        }
    }

    // A coupon merge since the last run or load wrote over the rows: start
    // from none instead of extending coupon masks.
    const int32_t existing = settings.nytt ? 0 : (singleRowsStillStored() ? AntalEnkelrader : 0);
    int32_t v = existing;
    if (!settings.nytt && EnkelraderOnskade <= existing) {
        result.outcome = SingleRowOutcome::CannotExtend;
        result.message = cannotExtendMessage(existing, EnkelraderOnskade);
        return result;
    }
    if (EnkelraderOnskade <= 0 || EnkelraderOnskade > MaxEnkelrader) {
        result.outcome = SingleRowOutcome::NoCountAsked;
        result.message = TextRadantal;
        return result;
    }
    const int32_t wanted = EnkelraderOnskade;
    if (showCount)
        showCount(v);

    prepareConditions(t);

    const bool useIndex = settings.differenceCheck == RowDifferenceCheck::Index;
    std::unique_ptr<RowDifferenceIndex> index;
    if (useIndex) {
        index = std::make_unique<RowDifferenceIndex>(radskillnad);
        int32_t row[8];
        for (int32_t j = 1; j <= v; ++j) {
            for (int L = 1; L <= 7; ++L)
                row[L] = RadTabell[L][j];
            index->add(row);
        }
    }

    Candidate r{};
    bool done = false;
    while (!done) {
        for (int L = 1; L <= 7; ++L) {
            r.nr[L] = pick[L][randomBelow(100)];
            r.group[L] = Rank[L][0][r.nr[L]];
        }
        ++result.candidates;
        if (t.passes(r)) {
            const bool close =
                useIndex && r.nr[6] == 1 && r.nr[7] == 1 ? index->tooClose(r.nr) : tooCloseByScan(r.nr, v, maxLikaAvd);
            if (!close) {
                ++v;
                int32_t row[8];
                for (int L = 1; L <= 7; ++L)
                    row[L] = RadTabell[L][v] = r.nr[L];
                if (useIndex)
                    index->add(row);
                if (showCount && (second || v % 100 == 0))
                    showCount(v);
                if (v == wanted)
                    done = true;
            }
        }
        if (poll && poll() && !done) {
            done = true;
            result.outcome = SingleRowOutcome::Stopped;
        }
    }

    EnkelraderOnskade = v;
    AntalEnkelrader = v;
    EnkelraderFinns = v >= 1 ? 1 : 0;
    if (v >= 1)
        KupongsystemFinns = 0;
    std::vector<TRadKod> codes(static_cast<std::size_t>(v));
    for (int32_t j = 1; j <= v; ++j) {
        TRadKod code = 0;
        for (int L = 1; L <= 7; ++L)
            code = code * 16 + (RadTabell[L][j] & 0xF);
        codes[static_cast<std::size_t>(j - 1)] = code;
    }
    std::sort(codes.begin(), codes.end());
    for (int32_t j = 1; j <= v; ++j) {
        const TRadKod code = codes[static_cast<std::size_t>(j - 1)];
        RadKoder[j] = code;
        RadTabell[0][j] = 1;
        for (int L = 1; L <= 7; ++L)
            RadTabell[L][j] = (code >> (4 * (7 - L))) & 0xF;
    }
    rememberSingleRows();
    result.rows = v;
    return result;
}

}  // namespace sitrel
