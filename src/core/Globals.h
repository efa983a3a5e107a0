#pragma once
// The program-wide tables: the whole state of the system, shared by every
// window and procedure. Index conventions: legs 1..7, start numbers 1..15,
// conditions 1..100, counts 0..7; arrays are sized so those indices are used
// directly (entry 0 of a 1-based table is unused).

#include "platform/text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sitrel {

// ---------------------------------------------------------------------------
// Program version and captions

inline constexpr const char* ProgramversionText = "20.2";
// The version as the main window's caption writes it ("version 20,2").
inline constexpr const char* ProgramversionKomma = "20,2";
inline constexpr const char* ProgramTitel = "Sitrel för V5";
extern std::string Programversion;  // "20.2", set at start-up

// ---------------------------------------------------------------------------
// Edition constants: fixed for the whole run.

inline constexpr uint8_t AllaSjuAvd = 1;
inline constexpr uint8_t Utgava = 0;
inline constexpr uint8_t UtgavaV4 = 1;

// ---------------------------------------------------------------------------
// The marks

// Group of one start number in one leg: 0 unmarked, 1 A, 2 B, 3 C, 4 D.
using TGrupp = uint8_t;

// One leg's marks, 80 bytes: row 0 holds the group of each start number
// (entry 0 reserved), row g (1..4) holds in entry 0 the count of group g and
// in entry n 1 when start number n is in group g.
struct TRankAvd {
    uint8_t rad[5][16];
    uint8_t* operator[](int r) { return rad[r]; }
    const uint8_t* operator[](int r) const { return rad[r]; }

    uint8_t& Grupp(int n) { return rad[0][n]; }
    uint8_t& Antal(int g) { return rad[g][0]; }
    uint8_t& Med(int g, int n) { return rad[g][n]; }
};
static_assert(sizeof(TRankAvd) == 80);

// Legs 1..7; Rank[0] is unused. Legs 1..7 are 560 contiguous bytes.
extern TRankAvd Rank[8];

// Code of the pressed cell: group * 100 + start number (101..415).
extern int32_t KlickadMarkering;

// ---------------------------------------------------------------------------
// Group rows and group coupons: two heap blocks of 13 planes of 16,386 bytes.
// The byte of plane p for index i lies at p * 16386 + i; indices 1..16,384
// are the 4^7 group rows (or coupons); 0 and 16,385 hold nothing.

inline constexpr int GruppPlanAntal = 13;
inline constexpr int GruppPlanStorlek = 16386;
inline constexpr int GruppRadAntal = 16384;
inline constexpr std::size_t GruppBlockStorlek =
    static_cast<std::size_t>(GruppPlanAntal) * GruppPlanStorlek;  // 213,018
static_assert(GruppBlockStorlek == 213018);

// The planes of a group row (TGruppRad).
namespace GruppRadPlan {
inline constexpr int Vald = 0;            // takes part in the built system
inline constexpr int Grupp1 = 1;          // group of leg L is plane L (1..7)
inline constexpr int Fordelning = 8;      // composition index 1..120
inline constexpr int IRamen = 9;          // in the frame of the marks
inline constexpr int VinnareOK = 10;      // passes the winners condition
inline constexpr int InteNej = 11;        // composition not marked "Nej"
inline constexpr int AbcdVillkorOK = 12;  // passes every ABCD condition
}  // namespace GruppRadPlan

// The group rows' block, with its start values (initialiseTables) written
// when it is first used, so that start-up touches none of its pages until a
// window or a procedure reads the group rows. Used as the block's address.
class TGruppRadBlock {
public:
    operator uint8_t*() const { return m_ready ? m_ready : firstUse(); }

private:
    friend void initialiseTables();
    uint8_t* firstUse() const;
    mutable uint8_t* m_ready = nullptr;  // the block, once its start values are written
};
extern TGruppRadBlock GruppRader;
// Zero pages from the kernel until written.
extern uint8_t* GruppKuponger;

// Plane p of a block as a byte array indexed 0..16,385.
inline uint8_t* gruppPlan(uint8_t* block, int p) { return block + static_cast<std::size_t>(p) * GruppPlanStorlek; }
inline uint8_t* gruppRadPlan(int p) { return gruppPlan(GruppRader, p); }
inline uint8_t* gruppKupongPlan(int p) { return gruppPlan(GruppKuponger, p); }

// Horse rows that one group row stands for, [1..16,384].
extern int32_t GruppRadVikt[GruppRadAntal + 1];

// Group set of one leg of a group coupon, 1..15 in the order
// A, B, C, D, AB, AC, AD, BC, BD, CD, ABC, ABD, ACD, BCD, ABCD.
using TGruppKod = uint8_t;

// TGruppKod of a set of groups given as bits 1 << (g - 1) (A 1, B 2, C 4,
// D 8); 0 for an empty set.
TGruppKod groupCodeOfSet(unsigned groupBits);
// The set of groups (bits 1 << (g - 1)) of a TGruppKod 1..15.
unsigned groupSetOfCode(TGruppKod code);

// ---------------------------------------------------------------------------
// Compositions (number of legs in A, B, C, D), index 1..120.

inline constexpr int AbcAntal = 120;

// Index of the composition with a, b, c legs in A, B, C (d = 7 - a - b - c),
// ordered by a, then b, then c descending.
int abcFordelningIndex(int a, int b, int c);

extern uint8_t AbcNej[AbcAntal + 1];
extern uint8_t AbcNejAntal;
extern int32_t AbcRader[AbcAntal + 1];
extern int32_t AbcRaderKvar[AbcAntal + 1];
extern uint8_t AbcListaIndex[AbcAntal + 1];
extern std::string AbcText[AbcAntal + 1];      // string[21]
extern std::string AbcKvarText[AbcAntal + 1];  // string[10]
extern int32_t AbcKlickKolumn;
extern int32_t AbcKlickRad;

// ---------------------------------------------------------------------------
// Counts, coupons and price

inline constexpr int MaxKuponger = 5500;
inline constexpr int MaxRader = 1000000;

extern int32_t RaderInomRamen;
extern int32_t RaderUtanTillaggsvillkor;
extern int32_t RaderISystemet;
extern int32_t RaderGodkanda;
extern int32_t RaderOreducerat;

extern int32_t AntalKuponger;
extern int32_t AntalValdaKuponger;
extern uint8_t KupongMed[MaxKuponger + 1];
extern int32_t RaderPerKupong[MaxKuponger + 1];
extern int32_t ValdaKuponger[MaxKuponger + 1];
extern uint8_t KupongTyp;  // 1 group coupons, 0 horse coupons
// The record of the last build's mode, 1 build, 0 count. Written by the row
// engine (its mode, and 0 when it accepted no row), by "Flerkupong" (1, also
// when the group-coupon builder runs without the engine), by the load of a
// system file (1) and by the start values (0); no code of the program reads
// it.
extern uint8_t ByggKuponger;
extern uint8_t BehallKupongMed;
extern int32_t Reduceringsgrad;
extern uint8_t SystemReducerat;
extern double Kupongavgift;
extern double Totalpris;
extern uint8_t KupongsystemFinns;
extern uint8_t SystemSparat;
extern std::string SystemNamn;   // string[50]
extern std::string SystemDatum;  // string[50]

// The system table: plane 0 present flag, planes 1..7 a start-number mask
// (horse coupon) or one start number (single row) per leg; entries 0..1,000,000.
extern int32_t RadTabell[8][MaxRader + 1];
// Accepted rows packed 4 bits per leg, leg 1 in bits 24..27. The table lies
// in the row engine's block of working storage (engineBlock below) and is
// zero until written.
using TRadKod = int32_t;
extern TRadKod (&RadKoder)[MaxRader + 1];

// The row engine's block of working storage (platform/system/LargePages.h): one
// reservation aligned to 2 MiB that holds, in this order, the `front`
// storage every build works in, RadKoder, and from the first 2 MiB boundary
// after RadKoder the `back` storage of the builds that need more. The
// engine lays out both (conditions/WorkingStorage.h). The front is as small
// as a build's own storage allows, so that the first 221,184 rows a build
// leaves in RadKoder lie in the same 2 MiB page as that storage. RadKoder's
// later rows are plain pages until a build that reaches them decides on
// huge ones (conditions/WorkingStorage.h).
struct EngineBlock {
    std::byte* front;
    std::size_t frontSize;
    std::byte* back;
    std::size_t backSize;
};
inline constexpr std::size_t EngineFrontSize = std::size_t{1184} << 10;
inline constexpr std::size_t EngineBackSize = std::size_t{26} << 20;
const EngineBlock& engineBlock();

extern int32_t RaderPerHast[8][16];
extern int32_t ProcentPerHast[8][16];
extern uint8_t ProcentPerHastGiltig;
extern uint8_t EnkelraderFinns;
extern int32_t EnkelraderOnskade;
extern int32_t AntalEnkelrader;
extern int32_t Rattningskod;  // seed code of the single-row construction

// ---------------------------------------------------------------------------
// ABCD conditions

inline constexpr int MaxVillkor = 100;

// [leg][group][condition]; [0][0][c] = number of legs in which c ticks a group.
extern uint8_t AbcdVillkorTraff[8][5][MaxVillkor + 1];
extern uint8_t AbcdVillkorForbjudet[8][MaxVillkor + 1];  // [hits][condition]
extern uint8_t AbcdVillkorOmojligt[8][MaxVillkor + 1];   // [hits][condition 1..100]
extern uint8_t AbcdVillkorAntal;
extern int32_t AbcdVillkorKlickKod;

// ---------------------------------------------------------------------------
// Winners per group: [count 0..7][group 1..4]

extern uint8_t VinnareTillaten[8][5];
extern uint8_t VinnareOmojlig[8][5];
extern int32_t VinnareValtAntal;

// ---------------------------------------------------------------------------
// Start-number conditions and their three groups

extern uint8_t StartnrVillkorMarkering[8][16][MaxVillkor + 1];  // [leg][nr][cond]
extern uint8_t StartnrVillkorForbjudet[8][MaxVillkor + 1];      // [count][cond]
extern uint8_t StartnrVillkorOmojligt[8][MaxVillkor + 1];       // [count][cond 1..100]
extern uint8_t StartnrVillkorAnvand[MaxVillkor + 1];
extern uint8_t StartnrVillkorAktiv[MaxVillkor + 1];
extern int32_t StartnrVillkorAnvandAntal;
extern int32_t StartnrVillkorAktivAntal;
extern std::string StartnrVillkorKommentar[MaxVillkor + 1];  // string[40]

// The editor's clipboard for one condition.
struct TStartnrVillkorUrklipp {
    uint8_t Forbjudet[8];
    uint8_t Omojligt[8];
    uint8_t Markering[8][16];
    uint8_t Giltig;
    std::string Kommentar;
};
extern TStartnrVillkorUrklipp StartnrVillkorUrklipp;

// Group conditions 1..3 over the start-number conditions. The window shows
// these tables; every reader reads them here.
// Bounds: E1L, E1H, E2L, E2H, E3L, E3H.
extern uint8_t GruppvillkorGranser[6];
extern uint8_t GruppvillkorOppet;
extern uint8_t GruppvillkorMedlem[4][MaxVillkor + 1];  // box (g, k) ticked
extern uint8_t GruppvillkorValbar[4][MaxVillkor + 1];  // box (g, k) enabled
extern uint8_t GruppvillkorAktiv[4];                   // CBA1..CBA3 ticked
extern std::string GruppvillkorGransText[6];           // the six edits' texts as typed

// ---------------------------------------------------------------------------
// Other start-number rules

using TParVal = int32_t;  // 0 none, 1 Krav, 2 Ta bort

extern uint8_t OvrigaForbjudetAntal[16][8];  // [start number 1..15][count 0..7]
extern uint8_t OvrigaGruppMedlem[16][21];    // [start number 1..15][group 1..20]
extern uint8_t OvrigaGruppHogst[21];
extern uint8_t OvrigaGruppLagst[21];
extern uint8_t OvrigaGruppKrav[21];
extern uint8_t OvrigaGruppTaBort[21];
extern uint8_t OvrigaGruppAntal;
extern int32_t OvrigaLika[8];  // 1..7 used
extern int32_t OvrigaUdda[8];  // 0..7
extern TParVal OvrigaPar[4];   // 1..3

// ---------------------------------------------------------------------------
// Point conditions

extern uint8_t PoangVillkorPoang[8][16][MaxVillkor + 1];  // [leg][nr][cond]
extern int32_t PoangVillkorAktiv[MaxVillkor + 1];
extern int32_t PoangVillkorSummaAktiv[MaxVillkor + 1];
extern int32_t PoangVillkorSummaKrav[MaxVillkor + 1];
extern int32_t PoangVillkorSummaLagst[MaxVillkor + 1];
extern int32_t PoangVillkorSummaHogst[MaxVillkor + 1];
extern int32_t PoangVillkorProduktAktiv[MaxVillkor + 1];
extern int32_t PoangVillkorProduktKrav[MaxVillkor + 1];
extern int32_t PoangVillkorProduktHogstTal[MaxVillkor + 1];
extern int32_t PoangVillkorProduktHogstNollor[MaxVillkor + 1];
extern int32_t PoangVillkorProduktLagstTal[MaxVillkor + 1];
extern int32_t PoangVillkorProduktLagstNollor[MaxVillkor + 1];
extern double PoangVillkorProduktHogst[MaxVillkor + 1];
extern double PoangVillkorProduktLagst[MaxVillkor + 1];
extern std::string PoangVillkorKommentar[MaxVillkor + 1];  // string[40]
extern uint8_t PoangVillkorAktivAntal;
extern uint8_t PoangVillkorAktuellt;

struct TPoangVillkorUrklipp {
    uint8_t Poang[8][16];
    uint8_t SummaAktiv;
    uint8_t ProduktAktiv;
    uint8_t SummaKrav;
    uint8_t ProduktKrav;
    uint8_t Giltig;
    int32_t SummaHogst;
    int32_t SummaLagst;
    double ProduktHogst;
    double ProduktLagst;
    std::string Kommentar;
};
extern TPoangVillkorUrklipp PoangVillkorUrklipp;
// The undo of the "100" fill: the points and the comment before the last "100".
extern int32_t AngraPoang[8][16];  // [leg 1..7][start number 1..15]
extern std::string AngraKommentar;

// ---------------------------------------------------------------------------
// Points, draw percentages, payout interval

extern uint8_t HastPoang[8][16];
extern uint8_t HastProcent[8][16];
extern int32_t AvdPoangSumma[8];
extern int32_t UtdelningLagst;  // kr
extern int32_t UtdelningHogst;  // kr
// The single rows' share of each horse as last shown, and the Streck-100
// value of each horse as last computed: [leg 1..7][start number 1..15].
extern uint8_t EnkelradProcent[8][16];
extern int32_t Streck100Tabell[8][16];
inline constexpr double UtdelningKonstant = 3.25e11;

// ---------------------------------------------------------------------------
// Start lists: texts [leg 1..8][start number 1..15], numbers [0..8][0..16]

extern std::string HastNamn[9][16];
extern std::string StreckText[9][16];
extern std::string KuskNamn[9][16];
extern std::string OddsText[9][16];
extern std::string TrendText[9][16];
extern std::string PropRader[9][11];  // [leg][line 1..10]
extern uint8_t PropAntal[8];
extern int32_t OddsTal[9][17];
extern int32_t StreckProcent[9][17];
extern int32_t StartTurordning[9][17];
extern int32_t StartStruken[9][17];
extern int32_t HastFinns[9][17];
extern int32_t DataPoang[9][17];
extern int32_t EgenOrdning[8][16];  // [leg][place 0..15]
extern std::string StartlistaRubrik;
extern std::string SpelDatum;
extern uint8_t StartlistaInlast;
extern uint8_t StreckFinns;

// One track slot of the teletext store.
struct TBanaData {
    std::string Rubrik;
    std::string Huvud;
    std::string Omsattning;
    std::string Namn[8][16];
    std::string Namn2[8][16];
    std::string StreckText[8][16];
    int32_t Struken[8][16];
    int32_t Finns[8][16];
    int32_t StreckProcent[8][16];
    int32_t OddsTal[8][16];
};
// The teletext store, slots 1..11 (0 unused), made when first used, so
// that start-up touches none of its pages.
class TBanaStore {
public:
    TBanaData& operator[](int slot) { return madeStore()[slot]; }
    TBanaData* begin() { return madeStore(); }
    TBanaData* end() { return madeStore() + 12; }
    // Whether the slots have been made: if not, they are as made.
    static bool made();

private:
    static TBanaData* madeStore();
};
extern TBanaStore BanaData;
extern int32_t AktuellBana;
extern int32_t AntalBanor;

// ---------------------------------------------------------------------------
// Reserves

using TReservLage = uint8_t;
namespace ReservLageKod {
inline constexpr TReservLage IngaReserver = 1;
inline constexpr TReservLage ValdOrdning = 2;
inline constexpr TReservLage FastaReserver = 3;
inline constexpr TReservLage NarmastLagre = 4;
}  // namespace ReservLageKod

extern TReservLage ReservLage;
extern uint8_t ReservOrdning[8][16];
extern uint8_t ReservPlats[8][16];
extern uint8_t ReservNr[8][16];
extern uint8_t FastaReserver[8][3];
extern uint8_t ReservNyAvd[8];
extern uint8_t ReservAterstall;

// ---------------------------------------------------------------------------
// Grading

extern uint8_t RattRad[8];
extern uint8_t Strukna[8][16];
extern uint8_t Turordning[8][16];  // [leg][place 1..15]
extern uint8_t StartAntal[8];
extern int32_t KlassUtdelning[9];  // classes 4..8
extern int64_t KlassVinst[9];      // winnings per class; 64 bits, as payout times rows exceeds 32
extern uint8_t Rattad;
extern int32_t OmgangSparad;
extern uint8_t NestaAvd;
extern uint8_t BastaKlass;

// ---------------------------------------------------------------------------
// Program state of the main window and remembered window settings

extern std::string Datamapp;
extern uint8_t VisaStartruta;
extern int32_t VersionskollAntal;
extern uint8_t SkrivStaende;     // printout window orientation, 1 portrait
extern uint8_t KupongStaende;    // paper-coupon window orientation, 1 portrait
extern uint8_t RattningStaende;  // grading window orientation, 1 portrait

// ---------------------------------------------------------------------------
// Further values of the unit that other subsystems keep here

// Per composition; only a loaded system file fills it, and a horse-coupon
// merge clears it.
extern int32_t AbcSparadeTal[AbcAntal + 1];
extern uint8_t SystemKasserat;
extern uint8_t PoangVillkorBorjaOm;
extern uint8_t OrdningsfOppet;
extern uint8_t Streck100Vald;
extern uint8_t AvdFonsterOppet[8];  // per-leg window open, legs 1..7
extern uint8_t PropFonsterOppet;
extern int32_t Bankod;
extern std::string BankodText;  // "00" at start-up
extern std::string HamtadTid;
extern int32_t RadPosition[16];   // [place 1..15], filled by the start-list window
extern int32_t VisadKupong;       // coupon shown in a coupon viewer, 0 none
extern int32_t VisadKupongPlats;  // its place in ValdaKuponger

// ---------------------------------------------------------------------------
// Start-up

// Gives every table its start value, in order: allocates the two group
// blocks, seeds the random generator from the clock, sets the start values
// (enumerating the group rows with leg 7 fastest, then their composition
// indices), pins legs 6 and 7. The first call writes only what is not
// already so from program load (zero tables, empty texts, the group-row
// block as the kernel gives it) and leaves the group rows' start values to
// their first use; later calls write everything.
void initialiseTables();

// Legs 6 and 7, which a V5 does not play, hold start number 1 in group A
// (Rank) with one point (HastPoang). Called at start (initialiseTables), by
// the clear of the marks (NollaRank, which clears Rank of legs 1 to 5 only,
// so that this gives back the points of legs 6 and 7) and after a system
// without single rows is loaded, whose points were cleared. Not after every
// change of Rank or HastPoang: a loaded system brings Rank of legs 6 and 7
// from its file (whose reader takes no other marks there) and, with single
// rows, their points; the single-row window's "0" and "1" set the points of
// all seven legs, and the single-row build pins the points again itself.
void pinLegs6And7();

// Bounded strings are cut by characters, not bytes (platform/text/CodePage.h).
using platform::cutToChars;

}  // namespace sitrel
