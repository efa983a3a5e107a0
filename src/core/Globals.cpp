/*
 * Defines the program's shared tables and gives them their start values. Plain global arrays stand
 * beside two kinds of reserved memory: one engine block that also carries the row codes, and heap
 * blocks for the group rows. initialiseTables must run before the group rows are used, and may run
 * again to reset the state. On its first run the clearing helpers do nothing, because fresh memory
 * is already zero; on later runs they wipe the old contents. The group rows, and the store behind
 * BanaData, are not filled in until something needs them.
 */
#include "core/Globals.h"

#include "platform/system/LargePages.h"
#include "platform/system/Random.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace sitrel {

std::string Programversion;

// Indexed directly by leg number. Legs 6 and 7 get fixed contents from pinLegs6And7 at the end of
// each initialisation.
TRankAvd Rank[8];
int32_t KlickadMarkering = 0;

TGruppRadBlock GruppRader;
uint8_t* GruppKuponger = nullptr;
// Group rows are numbered 1 to GruppRadAntal, hence the extra element; slot 0 is no row.
int32_t GruppRadVikt[GruppRadAntal + 1];

uint8_t AbcNej[AbcAntal + 1];
uint8_t AbcNejAntal = 0;
int32_t AbcRader[AbcAntal + 1];
int32_t AbcRaderKvar[AbcAntal + 1];
uint8_t AbcListaIndex[AbcAntal + 1];
std::string AbcText[AbcAntal + 1];
std::string AbcKvarText[AbcAntal + 1];
int32_t AbcKlickKolumn = 0;
int32_t AbcKlickRad = 0;

int32_t RaderInomRamen = 0;
int32_t RaderUtanTillaggsvillkor = 0;
int32_t RaderISystemet = 0;
int32_t RaderGodkanda = 0;
int32_t RaderOreducerat = 0;

int32_t AntalKuponger = 0;
int32_t AntalValdaKuponger = 0;
uint8_t KupongMed[MaxKuponger + 1];
int32_t RaderPerKupong[MaxKuponger + 1];
int32_t ValdaKuponger[MaxKuponger + 1];
// This value counts until the first initialisation; after that the one in setSystemStartValues
// does. Change both together.
uint8_t KupongTyp = 1;
uint8_t ByggKuponger = 0;
uint8_t BehallKupongMed = 0;
int32_t Reduceringsgrad = 0;
uint8_t SystemReducerat = 0;
double Kupongavgift = 0;
double Totalpris = 0;
uint8_t KupongsystemFinns = 0;
uint8_t SystemSparat = 0;
std::string SystemNamn;
std::string SystemDatum;

int32_t RadTabell[8][MaxRader + 1];

namespace {

// The extra element makes MaxRader itself a valid index.
constexpr std::size_t RadKoderBytes = sizeof(TRadKod) * (MaxRader + 1);
// The back begins at the first 2 MiB boundary after RadKoder.
constexpr std::size_t EngineBackOffset =
    (EngineFrontSize + RadKoderBytes + platform::LargePageSize - 1) / platform::LargePageSize * platform::LargePageSize;
// RadKoder starts EngineFrontSize bytes into the block, so this size must be a multiple of the
// alignment its elements need.
static_assert(EngineFrontSize % alignof(std::max_align_t) == 0);
static_assert(EngineFrontSize < platform::LargePageSize, "the front shares the first 2 MiB page with RadKoder");

// Reserves the front, RadKoder and the back as one block. The back's offset is rounded up to a
// whole large page: if the front and RadKoder took 5 MiB together, the back would start at 6 MiB.
EngineBlock reserveEngineBlock()
{
    std::byte* block = platform::reserveLargePageBlock(EngineBackOffset + EngineBackSize);
    // RadKoder's rows past the first 2 MiB page are plain pages until a build
    // that reaches them decides otherwise.
    platform::adviseLargePages(block + platform::LargePageSize, EngineBackOffset - platform::LargePageSize, false);
    // The two sizes leave out the stretch between front and back, which belongs to RadKoder and
    // the padding after it.
    return EngineBlock{block, EngineFrontSize, block + EngineBackOffset, EngineBackSize};
}

TRadKod (&radKoderInEngineBlock())[MaxRader + 1]
{
    // The kernel's zero pages: the table starts as zero, as it did as a
    // table of the program image.
    TRadKod* first = ::new (static_cast<void*>(engineBlock().front + EngineFrontSize)) TRadKod[MaxRader + 1];
    // The new expression gives a pointer to the first element. The cast turns it into a reference
    // to the whole array, so that sizeof and zero() see the full table.
    return *reinterpret_cast<TRadKod(*)[MaxRader + 1]>(first);
}

}  // namespace

// The block is reserved at the first call, whichever code makes it. That lets RadKoder's
// initialiser below rely on it during program start, before main runs.
const EngineBlock& engineBlock()
{
    static const EngineBlock block = reserveEngineBlock();
    return block;
}

// The reference is bound while this file's globals are initialised. An initialiser of a global in
// another file must not use it, as the order between files is not fixed.
TRadKod (&RadKoder)[MaxRader + 1] = radKoderInEngineBlock();

int32_t RaderPerHast[8][16];
int32_t ProcentPerHast[8][16];
uint8_t ProcentPerHastGiltig = 0;
uint8_t EnkelraderFinns = 0;
int32_t EnkelraderOnskade = 0;
int32_t AntalEnkelrader = 0;
int32_t Rattningskod = 765;

uint8_t AbcdVillkorTraff[8][5][MaxVillkor + 1];
uint8_t AbcdVillkorForbjudet[8][MaxVillkor + 1];
uint8_t AbcdVillkorOmojligt[8][MaxVillkor + 1];
uint8_t AbcdVillkorAntal = 0;
int32_t AbcdVillkorKlickKod = 0;

uint8_t VinnareTillaten[8][5];
uint8_t VinnareOmojlig[8][5];
int32_t VinnareValtAntal = 0;

uint8_t StartnrVillkorMarkering[8][16][MaxVillkor + 1];
uint8_t StartnrVillkorForbjudet[8][MaxVillkor + 1];
uint8_t StartnrVillkorOmojligt[8][MaxVillkor + 1];
uint8_t StartnrVillkorAnvand[MaxVillkor + 1];
uint8_t StartnrVillkorAktiv[MaxVillkor + 1];
int32_t StartnrVillkorAnvandAntal = 0;
int32_t StartnrVillkorAktivAntal = 0;
std::string StartnrVillkorKommentar[MaxVillkor + 1];
TStartnrVillkorUrklipp StartnrVillkorUrklipp;

uint8_t GruppvillkorGranser[6];
uint8_t GruppvillkorOppet = 0;
uint8_t GruppvillkorMedlem[4][MaxVillkor + 1];
uint8_t GruppvillkorValbar[4][MaxVillkor + 1];
uint8_t GruppvillkorAktiv[4];
std::string GruppvillkorGransText[6];

uint8_t OvrigaForbjudetAntal[16][8];
uint8_t OvrigaGruppMedlem[16][21];
uint8_t OvrigaGruppHogst[21];
uint8_t OvrigaGruppLagst[21];
uint8_t OvrigaGruppKrav[21];
uint8_t OvrigaGruppTaBort[21];
uint8_t OvrigaGruppAntal = 0;
int32_t OvrigaLika[8];
int32_t OvrigaUdda[8];
TParVal OvrigaPar[4];

uint8_t PoangVillkorPoang[8][16][MaxVillkor + 1];
int32_t PoangVillkorAktiv[MaxVillkor + 1];
int32_t PoangVillkorSummaAktiv[MaxVillkor + 1];
int32_t PoangVillkorSummaKrav[MaxVillkor + 1];
int32_t PoangVillkorSummaLagst[MaxVillkor + 1];
int32_t PoangVillkorSummaHogst[MaxVillkor + 1];
int32_t PoangVillkorProduktAktiv[MaxVillkor + 1];
int32_t PoangVillkorProduktKrav[MaxVillkor + 1];
int32_t PoangVillkorProduktHogstTal[MaxVillkor + 1];
int32_t PoangVillkorProduktHogstNollor[MaxVillkor + 1];
int32_t PoangVillkorProduktLagstTal[MaxVillkor + 1];
int32_t PoangVillkorProduktLagstNollor[MaxVillkor + 1];
double PoangVillkorProduktHogst[MaxVillkor + 1];
double PoangVillkorProduktLagst[MaxVillkor + 1];
std::string PoangVillkorKommentar[MaxVillkor + 1];
uint8_t PoangVillkorAktivAntal = 0;
uint8_t PoangVillkorAktuellt = 1;
TPoangVillkorUrklipp PoangVillkorUrklipp;
int32_t AngraPoang[8][16];
std::string AngraKommentar;

uint8_t HastPoang[8][16];
uint8_t HastProcent[8][16];
uint8_t EnkelradProcent[8][16];
int32_t Streck100Tabell[8][16];
int32_t AvdPoangSumma[8];
int32_t UtdelningLagst = 0;
int32_t UtdelningHogst = 100000000;

std::string HastNamn[9][16];
std::string StreckText[9][16];
std::string KuskNamn[9][16];
std::string OddsText[9][16];
std::string TrendText[9][16];
std::string PropRader[9][11];
uint8_t PropAntal[8];
int32_t OddsTal[9][17];
int32_t StreckProcent[9][17];
int32_t StartTurordning[9][17];
int32_t StartStruken[9][17];
int32_t HastFinns[9][17];
int32_t DataPoang[9][17];
int32_t EgenOrdning[8][16];
std::string StartlistaRubrik;
std::string SpelDatum;
uint8_t StartlistaInlast = 0;
uint8_t StreckFinns = 0;

TBanaStore BanaData;
int32_t AktuellBana = 11;
int32_t AntalBanor = 0;

TReservLage ReservLage = ReservLageKod::IngaReserver;
uint8_t ReservOrdning[8][16];
uint8_t ReservPlats[8][16];
uint8_t ReservNr[8][16];
uint8_t FastaReserver[8][3];
uint8_t ReservNyAvd[8];
uint8_t ReservAterstall = 0;

uint8_t RattRad[8];
uint8_t Strukna[8][16];
uint8_t Turordning[8][16];
uint8_t StartAntal[8];
int32_t KlassUtdelning[9];
int64_t KlassVinst[9];
uint8_t Rattad = 0;
int32_t OmgangSparad = 0;
uint8_t NestaAvd = 0;
uint8_t BastaKlass = 0;

std::string Datamapp;
uint8_t VisaStartruta = 1;
int32_t VersionskollAntal = 0;
uint8_t SkrivStaende = 1;
uint8_t KupongStaende = 1;
uint8_t RattningStaende = 1;

int32_t AbcSparadeTal[AbcAntal + 1];
uint8_t SystemKasserat = 0;
uint8_t PoangVillkorBorjaOm = 0;
uint8_t OrdningsfOppet = 0;
uint8_t Streck100Vald = 0;
uint8_t AvdFonsterOppet[8];
uint8_t PropFonsterOppet = 0;
int32_t Bankod = 0;
std::string BankodText = "00";
std::string HamtadTid;
int32_t RadPosition[16];
int32_t VisadKupong = 0;
int32_t VisadKupongPlats = 0;

namespace {

uint8_t* gruppRadBlock = nullptr;  // the group rows' block, from the first initialisation on
// Tells the helpers below whether the tables may hold old contents. It turns true at the end of
// the first initialiseTables.
bool initialisedBefore = false;

// Tables of the program image are zero, and its texts empty, from program
// load: only a repeated initialisation has to clear them.
template <typename T, std::size_t N>
void zero(T (&a)[N])
{
    // The array comes by reference, so sizeof covers the whole table in any number of dimensions.
    // Use it only for element types where all-zero bytes are a valid value; texts go through
    // clearStrings.
    if (initialisedBefore)
        std::memset(a, 0, sizeof a);
}

// Strings manage their own memory, so they are emptied one by one and never overwritten as bytes.
template <std::size_t N>
void clearStrings(std::string (&a)[N])
{
    if (initialisedBefore)
        for (auto& s : a)
            s.clear();
}

template <std::size_t N, std::size_t M>
void clearStrings(std::string (&a)[N][M])
{
    if (initialisedBefore)
        for (auto& row : a)
            for (auto& s : row)
                s.clear();
}

// Zero pages from the kernel, not written here.
uint8_t* zeroBlock()
{
    // Nothing exists yet that could go on without these blocks.
    void* block = std::calloc(GruppBlockStorlek, 1);
    if (!block)
        throw std::bad_alloc();
    return static_cast<uint8_t*>(block);
}

// The blocks are allocated once and kept, so the pointers to them stay the same through a repeated
// initialisation.
void allocateBlocks()
{
    if (gruppRadBlock)
        return;
    gruppRadBlock = zeroBlock();
    GruppKuponger = zeroBlock();
}

// Rows i = 1..16,384 hold the groups g1..g7 with
// i - 1 = sum (gL - 1) * 4^(7 - L): leg 7 varies fastest.
void enumerateGroupRows(uint8_t* block)
{
    // One digit per leg, 1 to 4; element 0 is not used.
    int d[8];
    for (int L = 1; L <= 7; ++L)
        d[L] = 1;
    for (int i = 1; i <= GruppRadAntal; ++i) {
        for (int L = 1; L <= 7; ++L)
            gruppPlan(block, L)[i] = static_cast<uint8_t>(d[L]);
        // Counts like an odometer in base 4. Row 4 is 1,1,1,1,1,1,4; the step makes the last digit
        // 5, the carry below raises leg 6, and row 5 becomes 1,1,1,1,1,2,1.
        ++d[7];
        // Going from leg 7 towards leg 1 lets one step carry through several legs. After the last
        // row leg 1 reaches 5, but the outer loop ends before that is stored.
        for (int L = 7; L >= 2; --L) {
            if (d[L] == 5) {
                ++d[L - 1];
                for (int k = L; k <= 7; ++k)
                    d[k] = 1;
            }
        }
    }
}

// The group rows' start values; planes 0 (Vald) and 9 (IRamen) are 0, which
// a block from zeroBlock already holds (`zeroPlanes` false).
void setGroupRowStartValues(uint8_t* block, bool zeroPlanes)
{
    // The groups must be in place first, because the loop below counts them to find each row's
    // distribution.
    enumerateGroupRows(block);
    uint8_t* fordelning = gruppPlan(block, GruppRadPlan::Fordelning);
    for (int i = 1; i <= GruppRadAntal; ++i) {
        int count[5] = {0, 0, 0, 0, 0};
        for (int L = 1; L <= 7; ++L)
            ++count[gruppPlan(block, L)[i]];
        // The number of legs in group 4 need not be passed, as it is 7 less the other three. The
        // index is at most 120 and fits in a byte.
        fordelning[i] = static_cast<uint8_t>(abcFordelningIndex(count[1], count[2], count[3]));
        if (zeroPlanes) {
            gruppPlan(block, GruppRadPlan::Vald)[i] = 0;
            gruppPlan(block, GruppRadPlan::IRamen)[i] = 0;
        }
        // These three planes start as 1, so a row counts as accepted until something marks it
        // otherwise.
        gruppPlan(block, GruppRadPlan::VinnareOK)[i] = 1;
        gruppPlan(block, GruppRadPlan::InteNej)[i] = 1;
        gruppPlan(block, GruppRadPlan::AbcdVillkorOK)[i] = 1;
    }
}

void setSystemStartValues()
{
    // Cleared at every initialisation, the first one included, unlike the tables that go through
    // zero().
    std::memset(Rank, 0, sizeof Rank);
    KlickadMarkering = 0;
    zero(GruppRadVikt);

    zero(AbcNej);
    AbcNejAntal = 0;
    zero(AbcRader);
    zero(AbcRaderKvar);
    zero(AbcListaIndex);
    clearStrings(AbcText);
    clearStrings(AbcKvarText);
    AbcKlickKolumn = 0;
    AbcKlickRad = 0;

    RaderInomRamen = RaderUtanTillaggsvillkor = RaderISystemet = 0;
    RaderGodkanda = RaderOreducerat = 0;
    AntalKuponger = AntalValdaKuponger = 0;
    zero(KupongMed);
    zero(RaderPerKupong);
    zero(ValdaKuponger);
    KupongTyp = 1;
    ByggKuponger = BehallKupongMed = 0;
    Reduceringsgrad = 0;
    SystemReducerat = 0;
    Kupongavgift = Totalpris = 0;
    KupongsystemFinns = SystemSparat = 0;
    SystemNamn.clear();
    SystemDatum.clear();

    zero(RadTabell);
    // On the first run this leaves the pages of the table untouched; a repeated run writes the
    // whole table.
    zero(RadKoder);

    zero(RaderPerHast);
    zero(ProcentPerHast);
    ProcentPerHastGiltig = 0;
    EnkelraderFinns = 0;
    EnkelraderOnskade = AntalEnkelrader = 0;
    Rattningskod = 765;
    // The text is empty until the first initialisation has come this far.
    Programversion = ProgramversionText;
}

// Resets the conditions to a state in which none is set. Tables whose start value is not zero are
// cleared first and then filled, so that slots outside the loops go back to zero as well.
void setConditionStartValues()
{
    zero(AbcdVillkorTraff);
    zero(AbcdVillkorForbjudet);
    zero(AbcdVillkorOmojligt);
    // k runs from 0 to 7, with 0 a real value here, while conditions count from 1 and slot 0 stays
    // zero.
    for (int k = 0; k <= 7; ++k)
        for (int c = 1; c <= MaxVillkor; ++c)
            AbcdVillkorOmojligt[k][c] = 1;
    AbcdVillkorAntal = 0;
    AbcdVillkorKlickKod = 0;

    zero(VinnareTillaten);
    zero(VinnareOmojlig);
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g) {
            VinnareTillaten[k][g] = 1;
            VinnareOmojlig[k][g] = 1;
        }
    VinnareValtAntal = 0;

    zero(StartnrVillkorMarkering);
    zero(StartnrVillkorForbjudet);
    zero(StartnrVillkorOmojligt);
    for (int k = 0; k <= 7; ++k)
        for (int c = 1; c <= MaxVillkor; ++c)
            StartnrVillkorOmojligt[k][c] = 1;
    zero(StartnrVillkorAnvand);
    zero(StartnrVillkorAktiv);
    StartnrVillkorAnvandAntal = StartnrVillkorAktivAntal = 0;
    clearStrings(StartnrVillkorKommentar);
    StartnrVillkorUrklipp = TStartnrVillkorUrklipp{};

    // Three pairs of lowest and highest, each 0 to 100. Number and text are set from the same
    // value so that they agree.
    static constexpr uint8_t granser[6] = {0, 100, 0, 100, 0, 100};
    for (int i = 0; i < 6; ++i) {
        GruppvillkorGranser[i] = granser[i];
        GruppvillkorGransText[i] = std::to_string(granser[i]);
    }
    GruppvillkorOppet = 0;
    zero(GruppvillkorMedlem);
    zero(GruppvillkorValbar);
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= MaxVillkor; ++k)
            GruppvillkorValbar[g][k] = 1;
    zero(GruppvillkorAktiv);

    zero(OvrigaForbjudetAntal);
    zero(OvrigaGruppMedlem);
    zero(OvrigaGruppHogst);
    // Groups 1 to 20 get 7 as their highest value, against a lowest of 0 just below; slot 0 keeps
    // zero.
    for (int g = 1; g <= 20; ++g)
        OvrigaGruppHogst[g] = 7;
    zero(OvrigaGruppLagst);
    zero(OvrigaGruppKrav);
    zero(OvrigaGruppTaBort);
    OvrigaGruppAntal = 0;
    zero(OvrigaLika);
    zero(OvrigaUdda);
    zero(OvrigaPar);

    zero(PoangVillkorPoang);
    zero(PoangVillkorAktiv);
    zero(PoangVillkorSummaAktiv);
    zero(PoangVillkorProduktAktiv);
    zero(PoangVillkorSummaKrav);
    zero(PoangVillkorProduktKrav);
    zero(PoangVillkorSummaLagst);
    zero(PoangVillkorSummaHogst);
    zero(PoangVillkorProduktLagstTal);
    zero(PoangVillkorProduktLagstNollor);
    zero(PoangVillkorProduktHogstTal);
    zero(PoangVillkorProduktHogstNollor);
    zero(PoangVillkorProduktLagst);
    zero(PoangVillkorProduktHogst);
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorSummaKrav[c] = 1;
        PoangVillkorProduktKrav[c] = 1;
        PoangVillkorSummaLagst[c] = 0;
        PoangVillkorSummaHogst[c] = 500;
        PoangVillkorProduktLagstTal[c] = 1;
        PoangVillkorProduktLagstNollor[c] = 0;
        // The upper product limit is held three ways: 100 followed by 12 zeros is 100 * 10^12, the
        // 1e14 stored below. Change all three together.
        PoangVillkorProduktHogstTal[c] = 100;
        PoangVillkorProduktHogstNollor[c] = 12;
        PoangVillkorProduktLagst[c] = 0;
        PoangVillkorProduktHogst[c] = 1e14;
    }
    clearStrings(PoangVillkorKommentar);
    PoangVillkorAktuellt = 1;
    PoangVillkorAktivAntal = 0;
    PoangVillkorUrklipp = TPoangVillkorUrklipp{};
    zero(AngraPoang);
    AngraKommentar.clear();

    zero(HastPoang);
    zero(HastProcent);
    zero(EnkelradProcent);
    zero(Streck100Tabell);
    zero(AvdPoangSumma);
    UtdelningLagst = 0;
    UtdelningHogst = 100000000;
}

void setStartListStartValues()
{
    clearStrings(HastNamn);
    clearStrings(StreckText);
    clearStrings(KuskNamn);
    clearStrings(OddsText);
    clearStrings(TrendText);
    clearStrings(PropRader);
    zero(PropAntal);
    zero(OddsTal);
    zero(StreckProcent);
    zero(StartTurordning);
    zero(StartStruken);
    zero(HastFinns);
    zero(DataPoang);
    zero(EgenOrdning);
    StartlistaRubrik.clear();
    SpelDatum.clear();
    StartlistaInlast = StreckFinns = 0;
    // Clears the store only if it has been made; when it has not, there is nothing old in it to
    // remove.
    if (TBanaStore::made())
        for (auto& slot : BanaData)
            slot = TBanaData{};
    AktuellBana = 11;
    AntalBanor = 0;
}

void setReserveAndGradingStartValues()
{
    ReservLage = ReservLageKod::IngaReserver;
    zero(ReservOrdning);
    zero(ReservPlats);
    zero(ReservNr);
    zero(FastaReserver);
    zero(ReservNyAvd);
    zero(Strukna);
    zero(Turordning);
    zero(StartAntal);
    // Each leg starts in plain number order: place k holds number k for 1 to 15, the two fixed
    // reserves are 1 and 2, and 15 horses start. Index 0 stays zero in both directions.
    for (int L = 1; L <= 7; ++L) {
        for (int k = 1; k <= 15; ++k) {
            ReservOrdning[L][k] = static_cast<uint8_t>(k);
            ReservPlats[L][k] = static_cast<uint8_t>(k);
            ReservNr[L][k] = static_cast<uint8_t>(k);
            Turordning[L][k] = static_cast<uint8_t>(k);
        }
        FastaReserver[L][1] = 1;
        FastaReserver[L][2] = 2;
        ReservNyAvd[L] = 1;
        StartAntal[L] = 15;
    }
    ReservAterstall = 0;

    zero(RattRad);
    zero(KlassUtdelning);
    zero(KlassVinst);
    Rattad = 0;
    OmgangSparad = 0;
    NestaAvd = BastaKlass = 0;

    // This empties the text, so a value for it has to be set after the initialisation, not before.
    Datamapp.clear();
    VisaStartruta = 1;
    VersionskollAntal = 0;
    SkrivStaende = KupongStaende = RattningStaende = 1;
}

void setFurtherStartValues()
{
    zero(AbcSparadeTal);
    SystemKasserat = PoangVillkorBorjaOm = OrdningsfOppet = Streck100Vald = 0;
    zero(AvdFonsterOppet);
    PropFonsterOppet = 0;
    Bankod = 0;
    // Must match the number 0 given to Bankod above.
    BankodText = "00";
    HamtadTid.clear();
    zero(RadPosition);
    VisadKupong = VisadKupongPlats = 0;
}

}  // namespace

// Numbers the ways to split seven legs over four groups, from 1 to 120, with a falling, then b,
// then c. It adds up the splits that come earlier. Seven in the first group gives 1; a = 6, b = 0,
// c = 1 gives 1 + 1 + 1 + 0 = 3; all seven in the fourth group gives 1 + 84 + 28 + 7 = 120. The
// arguments must not be negative or sum to more than 7.
int abcFordelningIndex(int a, int b, int c)
{
    int index = 1;
    // With a2 legs in the first group, the other 7 - a2 can be split over three groups in (8 -
    // a2)(9 - a2) / 2 ways; for a2 = 6 that is 3.
    for (int a2 = a + 1; a2 <= 7; ++a2)
        index += (8 - a2) * (9 - a2) / 2;
    // With a and b2 fixed, the remaining legs are split over two groups, which gives 8 - a - b2
    // ways.
    for (int b2 = b + 1; b2 <= 7 - a; ++b2)
        index += 8 - a - b2;
    index += 7 - a - b - c;
    return index;
}

// Gives legs 6 and 7 one single choice, number 1 in group 1 with one point, so that code which
// walks all seven legs finds a filled leg there. It must run after Rank and HastPoang have been
// cleared.
void pinLegs6And7()
{
    for (int L = 6; L <= 7; ++L) {
        Rank[L].Grupp(1) = 1;
        Rank[L].Med(1, 1) = 1;
        Rank[L].Antal(1) = 1;
        HastPoang[L][1] = 1;
    }
}

// Fills the group rows when they are first asked for and remembers the block in m_ready. Returns
// null, and remembers nothing, until initialiseTables has allocated the block, so a later call can
// still succeed.
uint8_t* TGruppRadBlock::firstUse() const
{
    if (!gruppRadBlock)
        return nullptr;  // before the first initialisation
    // The zero planes can be skipped, because nothing has been written to the block before this
    // point.
    setGroupRowStartValues(gruppRadBlock, false);
    m_ready = gruppRadBlock;
    return m_ready;
}

namespace {

bool banaStoreMade = false;

}  // namespace

// The twelve elements are constructed at the first call and live until the program ends; later
// calls return the same store.
TBanaData* TBanaStore::madeStore()
{
    static TBanaData store[12];
    banaStoreMade = true;
    return store;
}

// Answers without making the store, which a call to madeStore would do.
bool TBanaStore::made() { return banaStoreMade; }

// The blocks come first and the flag last. Set earlier, the flag would make the first run write
// zeros over tables that are already zero.
void initialiseTables()
{
    allocateBlocks();
    seedRandomFromClock();
    setSystemStartValues();
    // The group rows' start values: now when they have been used, else at
    // their first use.
    if (GruppRader.m_ready)
        setGroupRowStartValues(GruppRader.m_ready, true);
    setConditionStartValues();
    setStartListStartValues();
    setReserveAndGradingStartValues();
    setFurtherStartValues();
    // Has to follow the system and condition start values, which clear the two tables it writes
    // to.
    pinLegs6And7();
    initialisedBefore = true;
}

namespace {

// Group set (A 1, B 2, C 4, D 8) -> TGruppKod, and back.
constexpr TGruppKod kodAvMangd[16] = {0, 1, 2, 5, 3, 6, 8, 11, 4, 7, 9, 12, 10, 13, 14, 15};
// The exact inverse of the table above: groups A and B make set 3, which has code 5, and entry 5
// here is 3 again. A change in one table needs the matching change in the other.
constexpr uint8_t mangdAvKod[16] = {0, 1, 2, 4, 8, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14, 15};

}  // namespace

// Only the low four bits count, so the index stays within the table whatever else is set.
TGruppKod groupCodeOfSet(unsigned groupBits) { return kodAvMangd[groupBits & 15u]; }

// A code above 15 gives the empty set, the same answer as code 0.
unsigned groupSetOfCode(TGruppKod code) { return code <= 15 ? mangdAvKod[code] : 0u; }

}  // namespace sitrel
