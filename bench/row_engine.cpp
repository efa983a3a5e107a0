// The row engine on the largest V5 systems.
//  BM_FullBuild: 15 start numbers in each of legs 1..5 (759,375 rows), 100
//    active start-number conditions (50 of them in a group), 100 point
//    conditions with both the sum and the product test, 20 number groups and the
//    payout interval; the whole build, to the stored coupons.
//  BM_Merge: ~650,000 accepted rows sorted and merged into few coupons.
//  BM_TooManyCoupons: ~650,000 accepted rows scattered so that they make far
//    more than 5,500 coupons: the build reaches the limit.
//  BM_First/...: the first build in a fresh program. What a player waits for
//    is one build after start-up, paying the first use of every page the
//    engine works in; a warm loop hides that. Each repetition runs this very
//    program again as a child, which lays out the system (untimed), times one
//    call and reports it with its processor time (cpu_ms, which a shared
//    machine disturbs less than the wall time), page faults and peak memory.
//    The median of the repetitions is the figure to quote.
//  AllInA: the 656,250-row condition on one group row (all in A).
//  HundredRejecting: 100 start-number conditions that each can remove rows,
//    with the other families of the worst case.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "conditions/RowEngine.h"
#include "core/Globals.h"

using namespace sitrel;

namespace {

void markStartNumber(int L, int nr, int g)
{
    Rank[L][0][nr] = static_cast<uint8_t>(g);
    Rank[L][g][nr] = 1;
    Rank[L][g][0] = static_cast<uint8_t>(Rank[L][g][0] + 1);
}

void countFrame()
{
    uint8_t* ram = gruppRadPlan(GruppRadPlan::IRamen);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        bool inom = true;
        for (int L = 1; L <= 7 && inom; ++L)
            inom = Rank[L][gruppRadPlan(L)[i]][0] > 0;
        ram[i] = inom ? 1 : 0;
    }
}

// Fifteen start numbers in every leg 1..5, in groups A 4, B 4, C 4, D 3.
void fullSystem()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, n, n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4);
    countFrame();
}

uint32_t nextRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

void allFamilies()
{
    fullSystem();
    uint32_t s = 12345;
    // Start-number conditions 1..50: a small block of legs 1 x 2 removed each.
    for (int c = 1; c <= 50; ++c) {
        const int a = 1 + static_cast<int>(nextRandom(s) % 15);
        const int b = 1 + static_cast<int>(nextRandom(s) % 15);
        StartnrVillkorMarkering[1][a][c] = 1;
        StartnrVillkorMarkering[2][b][c] = 1;
        StartnrVillkorForbjudet[2][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
    // 51..100 in group 1: marks over legs 1..5, counted for the group only.
    for (int c = 51; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = nextRandom(s) % 3 == 0;
        StartnrVillkorForbjudet[0][c] = StartnrVillkorForbjudet[5][c] = 1;
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
        GruppvillkorMedlem[1][c] = 1;
    }
    GruppvillkorAktiv[1] = 1;
    GruppvillkorGransText[0] = "0";
    GruppvillkorGransText[1] = "100";
    // Point conditions: points 0..100 everywhere; sums and products tested on
    // every row; condition 1 removes on leg 1 alone.
    for (int c = 1; c <= 100; ++c) {
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n)
                PoangVillkorPoang[L][n][c] = static_cast<uint8_t>(nextRandom(s) % 101);
        PoangVillkorSummaAktiv[c] = PoangVillkorProduktAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorProduktKrav[c] = 1;  // 1 .. 100 x 10^12
    }
    for (int L = 2; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            PoangVillkorPoang[L][n][1] = 0;
    PoangVillkorSummaKrav[1] = 0;
    PoangVillkorSummaLagst[1] = 95;
    PoangVillkorSummaHogst[1] = 100;
    // Twenty number groups of three start numbers each, Krav 0..5.
    for (int g = 1; g <= 20; ++g) {
        for (int k = 0; k < 3; ++k)
            OvrigaGruppMedlem[1 + (g + 5 * k) % 15][g] = 1;
        OvrigaGruppKrav[g] = 1;
        OvrigaGruppLagst[g] = 0;
        OvrigaGruppHogst[g] = 5;
    }
    // Stakes: equal in legs 3..5, spread in legs 1 and 2; the interval cuts
    // the most and the least likely rows.
    StreckFinns = 1;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            StreckProcent[L][n] = L <= 2 ? 1 + (n * 7) % 15 : 7;
    // Q = f1 x f2 x 7^3 with f1, f2 in 1..13: payouts from about 6 to 950 million.
    UtdelningLagst = 7000000;
    UtdelningHogst = 50000000;
}

const ConditionSwitches AllOn{true, true, true, true};

void BM_FullBuild(benchmark::State& state)
{
    allFamilies();
    RowEngineResult r;
    for (auto _ : state) {
        ByggKuponger = 1;
        r = runRowEngine(AllOn, [](RowEnginePhase, int32_t) { return false; });
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != RowEngineOutcome::Built)
        state.SkipWithError("the build did not store coupons");
    state.counters["accepted"] = r.accepted;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * 759375);  // rows tested
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond);

// Count mode of the same system: the enumeration and row test alone.
void BM_Count(benchmark::State& state)
{
    allFamilies();
    RowEngineResult r;
    for (auto _ : state) {
        ByggKuponger = 0;
        r = runRowEngine(AllOn, {});
        benchmark::DoNotOptimize(r);
    }
    state.counters["accepted"] = r.accepted;
    state.SetItemsProcessed(state.iterations() * 759375);
}
BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond);

// Accepted codes in the order of acceptance, to restore before each merge.
std::vector<int32_t> codesFrom(const ConditionSwitches& b)
{
    ByggKuponger = 0;
    runRowEngine(b, {});
    return std::vector<int32_t>(RadKoder + 1, RadKoder + 1 + RaderGodkanda);
}

void mergeOnly(benchmark::State& state, const std::vector<int32_t>& koder, RowEngineOutcome vantat)
{
    const auto ordning = enumerationOrder();
    const int32_t n = static_cast<int32_t>(koder.size());
    RowEngineResult r;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(RadKoder + 1, koder.data(), koder.size() * sizeof(int32_t));
        state.ResumeTiming();
        r = buildHorseCoupons(n, ordning, {});
        benchmark::DoNotOptimize(r);
    }
    if (r.outcome != vantat)
        state.SkipWithError(("unexpected outcome " + std::to_string(static_cast<int>(r.outcome)) + " coupons " +
                             std::to_string(r.coupons))
                                .c_str());
    state.counters["rows"] = n;
    state.counters["coupons"] = r.coupons;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Merge(benchmark::State& state)
{
    // Rows with start number 1 or 2 in leg 1 removed: 658,125 rows, one coupon
    // per group-row shape.
    fullSystem();
    StartnrVillkorMarkering[1][1][1] = StartnrVillkorMarkering[1][2][1] = 1;
    StartnrVillkorForbjudet[1][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
    mergeOnly(state, codesFrom(ConditionSwitches{true, false, false, false}), RowEngineOutcome::Built);
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

void BM_TooManyCoupons(benchmark::State& state)
{
    // Random points 0..100; eight Ta bort sum windows of five values each cut
    // holes everywhere: about 650,000 rows that make far more than 5,500 coupons.
    fullSystem();
    uint32_t s = 777;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            const uint8_t p = static_cast<uint8_t>(nextRandom(s) % 101);
            for (int c = 1; c <= 8; ++c)
                PoangVillkorPoang[L][n][c] = p;
        }
    for (int c = 1; c <= 8; ++c) {
        PoangVillkorSummaAktiv[c] = 1;
        PoangVillkorSummaKrav[c] = 0;
        PoangVillkorSummaLagst[c] = 130 + 30 * c;
        PoangVillkorSummaHogst[c] = 130 + 30 * c + 4;
    }
    mergeOnly(state, codesFrom(ConditionSwitches{false, true, false, false}), RowEngineOutcome::TooManyCoupons);
}
BENCHMARK(BM_TooManyCoupons)->Unit(benchmark::kMillisecond);

// The worst case: the system of allFamilies with every family testing every
// row and few rows removed, so that the row test and the merge both run
// full: sums and products that hold for every row, the payout bounds both
// active, the leg-1 sum cut left out.
void worstCase()
{
    allFamilies();
    PoangVillkorSummaKrav[1] = 1;
    PoangVillkorSummaLagst[1] = 0;
    PoangVillkorSummaHogst[1] = 500;
    UtdelningLagst = 1;
    UtdelningHogst = 99999999;
}

// 656,250 of the 759,375 rows: one start-number condition on start numbers
// 1..5 of legs 1..5 forbids 0 and 5 hits (33 of every 243 rows go).
void sixHundredThousand()
{
    fullSystem();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 5; ++n)
            StartnrVillkorMarkering[L][n][1] = 1;
    StartnrVillkorForbjudet[0][1] = StartnrVillkorForbjudet[5][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
}

// The same condition on one group row: all fifteen start numbers of legs
// 1..5 in A, so that the 656,250 accepted rows come from a single group row
// and merge into few coupons.
void allInA()
{
    initialiseTables();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n)
            markStartNumber(L, n, 1);
    countFrame();
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 5; ++n)
            StartnrVillkorMarkering[L][n][1] = 1;
    StartnrVillkorForbjudet[0][1] = StartnrVillkorForbjudet[5][1] = 1;
    StartnrVillkorAnvand[1] = StartnrVillkorAktiv[1] = 1;
}

// The worst case with its start-number conditions replaced by 100 that can
// each remove rows and none of which can be left out before the enumeration:
// each marks 1 to 6 start numbers in each of legs 1..5 (drawn from a fixed
// seed) and forbids only 5 hits; no group condition.
void hundredRejecting()
{
    worstCase();
    GruppvillkorAktiv[1] = 0;
    uint32_t s = 4711;
    for (int c = 1; c <= 100; ++c) {
        GruppvillkorMedlem[1][c] = 0;
        for (int h = 0; h <= 7; ++h)
            StartnrVillkorForbjudet[h][c] = 0;
        StartnrVillkorForbjudet[5][c] = 1;
        for (int L = 1; L <= 5; ++L) {
            for (int n = 1; n <= 15; ++n)
                StartnrVillkorMarkering[L][n][c] = 0;
            const int antal = 1 + static_cast<int>(nextRandom(s) % 6);
            for (int k = 0; k < antal;) {
                const int n = 1 + static_cast<int>(nextRandom(s) % 15);
                if (StartnrVillkorMarkering[L][n][c] == 0) {
                    StartnrVillkorMarkering[L][n][c] = 1;
                    ++k;
                }
            }
        }
        StartnrVillkorAnvand[c] = StartnrVillkorAktiv[c] = 1;
    }
}

const ConditionSwitches OnlyStartNumbers{true, false, false, false};

struct Case {
    const char* namn;
    void (*arrange)();
    const ConditionSwitches* switches;
    bool bygg;
};

const Case Cases[] = {
    {"WorstCase/build", worstCase, &AllOn, true},
    {"WorstCase/count", worstCase, &AllOn, false},
    {"SixHundredThousand/build", sixHundredThousand, &OnlyStartNumbers, true},
    {"SixHundredThousand/count", sixHundredThousand, &OnlyStartNumbers, false},
    {"FullBuild/build", allFamilies, &AllOn, true},
    {"FullBuild/count", allFamilies, &AllOn, false},
    {"AllInA/build", allInA, &OnlyStartNumbers, true},
    {"AllInA/count", allInA, &OnlyStartNumbers, false},
    {"HundredRejecting/build", hundredRejecting, &AllOn, true},
    {"HundredRejecting/count", hundredRejecting, &AllOn, false},
};

// The warm figures of the same calls, beside the first ones.
void BM_Warm(benchmark::State& state, const Case* f)
{
    f->arrange();
    RowEngineResult r;
    for (auto _ : state) {
        ByggKuponger = f->bygg ? 1 : 0;
        r = runRowEngine(*f->switches, [](RowEnginePhase, int32_t) { return false; });
        benchmark::DoNotOptimize(r);
    }
    state.counters["accepted"] = r.accepted;
    state.counters["coupons"] = r.coupons;
}

// The peak resident memory of this program image, in kB. ru_maxrss would
// carry the parent's peak over fork and exec; VmHWM starts again with the new
// image and is what ru_maxrss shows for a program started on its own.
long peakMemoryKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char rad[256];
    long kb = -1;
    while (std::fgets(rad, sizeof rad, f))
        if (std::sscanf(rad, "VmHWM: %ld", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// In the child: one call after the system is laid out. Prints seconds, the
// page faults of the call, the peak memory before and after (kB), accepted
// rows, coupons and the outcome.
int firstBuild(const char* namn)
{
    for (const Case& f : Cases) {
        if (std::strcmp(f.namn, namn) != 0)
            continue;
        f.arrange();
        ByggKuponger = f.bygg ? 1 : 0;
        const long toppFore = peakMemoryKb();
        rusage fore{};
        getrusage(RUSAGE_SELF, &fore);
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        const RowEngineResult r = runRowEngine(*f.switches, [](RowEnginePhase, int32_t) { return false; });
        const auto t1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        rusage efter{};
        getrusage(RUSAGE_SELF, &efter);
        const double cpu =
            static_cast<double>(c1.tv_sec - c0.tv_sec) + 1e-9 * static_cast<double>(c1.tv_nsec - c0.tv_nsec);
        std::printf("%.9f %ld %ld %ld %d %d %d %.9f\n", std::chrono::duration<double>(t1 - t0).count(),
                    efter.ru_minflt - fore.ru_minflt, toppFore, peakMemoryKb(), r.accepted, r.coupons,
                    static_cast<int>(r.outcome), cpu);
        return 0;
    }
    return 2;
}

std::string ownProgram()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

// Runs this program as a child for one first build and reads its line.
bool runChild(const char* namn, std::string& rad)
{
    const std::string fil = ownProgram();
    int ror[2];
    if (fil.empty() || pipe(ror) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(ror[1], STDOUT_FILENO);
        close(ror[0]);
        close(ror[1]);
        const std::string arg = std::string("--first=") + namn;
        execl(fil.c_str(), fil.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ror[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(ror[0], buf, sizeof buf)) > 0)
        rad.append(buf, static_cast<size_t>(n));
    close(ror[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_First(benchmark::State& state, const Case* f)
{
    for (auto _ : state) {
        std::string rad;
        double sek = 0, cpu = 0;
        long fel = 0, fore = 0, efter = 0;
        int godkanda = 0, kuponger = 0, utfall = 0;
        if (!runChild(f->namn, rad) || std::sscanf(rad.c_str(), "%lf %ld %ld %ld %d %d %d %lf", &sek, &fel, &fore,
                                                   &efter, &godkanda, &kuponger, &utfall, &cpu) != 8) {
            state.SkipWithError("the child run failed");
            break;
        }
        state.SetIterationTime(sek);
        state.counters["cpu_ms"] = 1000 * cpu;  // the call's own processor time: what a busy machine leaves of it
        state.counters["faults"] = static_cast<double>(fel);
        state.counters["peak_kB"] = static_cast<double>(efter);
        state.counters["rise_kB"] = static_cast<double>(efter - fore);
        state.counters["accepted"] = godkanda;
        state.counters["coupons"] = kuponger;
        state.counters["outcome"] = utfall;
    }
}

const bool registered = [] {
    for (const Case& f : Cases) {
        benchmark::RegisterBenchmark((std::string("BM_Warm/") + f.namn).c_str(), BM_Warm, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_First/") + f.namn).c_str(), BM_First, &f)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv)
{
    // A child of BM_First: one first build, no benchmark machinery.
    if (argc == 2 && std::strncmp(argv[1], "--first=", 8) == 0)
        return firstBuild(argv[1] + 8);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
