/*
 * Turns a system file that the reader has already checked into the live global tables, one block
 * after another in file order, and tells the view at fixed points so that the windows show what
 * the tables then hold. applySystemFile drives it all: the reset comes first, then the blocks,
 * then four recounts that derive group-row weights and pass flags, and last the coupon rebuild.
 * The recounts talk to each other through the shared planes that gruppRadPlan hands out and
 * through GruppRadVikt, so their order matters. Totals stored in the file are compared with the
 * recounted and rebuilt ones, and a difference is reported but does not stop the load.
 */
#include "systemfile/SystemFileLoad.h"

#include "coupons/CouponList.h"
#include "groups/AbcdConditions.h"
#include "groups/RecountEngine.h"
#include "startlists/StartListOrder.h"
#include "singlerows/SingleRowBuilder.h"

#include <algorithm>
#include <cstring>

namespace sitrel {

namespace {

// The entry of BanaData that a load fills. AktuellBana is pointed at it only when the file holds a
// coupon system.
constexpr int LoadedSlot = 11;

// The flags that the controls set during a load drop through their own
// change handling; the load puts them back to what the file gave.
struct SystemFlags {
    int32_t raderISystemet;
    uint8_t kupongsystemFinns;
    uint8_t systemSparat;
    uint8_t enkelraderFinns;

    // The values are matched to the fields by position, so this list must keep the order in which
    // the fields are declared.
    static SystemFlags now() { return {RaderISystemet, KupongsystemFinns, SystemSparat, EnkelraderFinns}; }
    void putBack() const
    {
        RaderISystemet = raderISystemet;
        KupongsystemFinns = kupongsystemFinns;
        SystemSparat = systemSparat;
        EnkelraderFinns = enkelraderFinns;
    }
};

// Both arguments are references to arrays of one type, so tables of different size or element type
// do not compile. For a table such as [8][16], T is the inner array of 16 and N is 8, and sizeof
// covers the whole table. The bytes are copied raw, so tables of std::string must be assigned
// entry by entry instead.
template <class T, std::size_t N>
void copyTable(T (&to)[N], const T (&from)[N])
{
    std::memcpy(to, from, sizeof to);
}

// Blocks 21 to 24: the tables of the start-number, point and other
// conditions.
void applyConditionTables(const SystemFileContent& f)
{
    // 21: the reader gives the cleared values for the conditions not listed.
    StartnrVillkorAnvandAntal = f.startnrVillkorAnvandAntal;
    copyTable(StartnrVillkorAnvand, f.startnrVillkorAnvand);
    copyTable(StartnrVillkorForbjudet, f.startnrVillkorForbjudet);
    // Copied by loop rather than whole because condition 0 is left as it stands; the file's flags
    // for it are only placeholders.
    for (int k = 0; k <= 7; ++k)
        for (int c = 1; c <= MaxVillkor; ++c)
            StartnrVillkorOmojligt[k][c] = f.startnrVillkorOmojligt[k][c];
    copyTable(StartnrVillkorMarkering, f.startnrVillkorMarkering);
    // 22
    PoangVillkorAktuellt = 1;
    PoangVillkorAktivAntal = f.poangVillkorAktivAntal;
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorAktiv[c] = f.poangVillkorAktiv[c];
        PoangVillkorSummaHogst[c] = f.poangVillkorSummaHogst[c];
        PoangVillkorSummaLagst[c] = f.poangVillkorSummaLagst[c];
    }
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            for (int c = 1; c <= MaxVillkor; ++c)
                PoangVillkorPoang[L][n][c] = f.poangVillkorPoang[L][n][c];
    // 23
    copyTable(OvrigaForbjudetAntal, f.ovrigaForbjudetAntal);
    copyTable(OvrigaGruppMedlem, f.ovrigaGruppMedlem);
    copyTable(OvrigaGruppHogst, f.ovrigaGruppHogst);
    copyTable(OvrigaGruppLagst, f.ovrigaGruppLagst);
    copyTable(OvrigaGruppKrav, f.ovrigaGruppKrav);
    copyTable(OvrigaGruppTaBort, f.ovrigaGruppTaBort);
    OvrigaGruppAntal = f.ovrigaGruppAntal;
    // 24
    int32_t aktiva = 0;
    // The number of active start-number conditions has no value of its own in the content, so it
    // is counted from the flags while they are copied: flags set for conditions 2, 5 and 9 give 3.
    for (int c = 1; c <= MaxVillkor; ++c) {
        PoangVillkorSummaAktiv[c] = f.poangVillkorSummaAktiv[c];
        PoangVillkorProduktAktiv[c] = f.poangVillkorProduktAktiv[c];
        PoangVillkorSummaKrav[c] = f.poangVillkorSummaKrav[c];
        PoangVillkorProduktKrav[c] = f.poangVillkorProduktKrav[c];
        PoangVillkorProduktLagstTal[c] = f.poangVillkorProduktLagstTal[c];
        PoangVillkorProduktHogstTal[c] = f.poangVillkorProduktHogstTal[c];
        PoangVillkorProduktLagstNollor[c] = f.poangVillkorProduktLagstNollor[c];
        PoangVillkorProduktHogstNollor[c] = f.poangVillkorProduktHogstNollor[c];
        StartnrVillkorAktiv[c] = f.startnrVillkorAktiv[c];
        if (StartnrVillkorAktiv[c] == 1)
            ++aktiva;
    }
    StartnrVillkorAktivAntal = aktiva;
    for (int k = 1; k <= 7; ++k)
        OvrigaLika[k] = f.ovrigaLika[k];
    // This table is used from entry 0, giving eight values, while the ones before and after it
    // start at 1.
    for (int k = 0; k <= 7; ++k)
        OvrigaUdda[k] = f.ovrigaUdda[k];
    for (int k = 1; k <= 3; ++k)
        OvrigaPar[k] = f.ovrigaPar[k];
}

}  // namespace

void resetTablesBeforeLoad()
{
    // The widest interval, with the same limits that block 5 is clamped to later.
    UtdelningLagst = 0;
    UtdelningHogst = 100000000;
    std::memset(Rank, 0, sizeof Rank);
    for (int k = 0; k <= 7; ++k)
        for (int g = 1; g <= 4; ++g) {
            VinnareTillaten[k][g] = 1;
            VinnareOmojlig[k][g] = 1;
        }
    for (int L = 1; L <= 7; ++L)
        std::memset(AbcdVillkorTraff[L], 0, sizeof AbcdVillkorTraff[L]);
    // With no condition set, each group row passes. The planes are used from index 1 up to and
    // including GruppRadAntal.
    uint8_t* ok = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    for (int i = 1; i <= GruppRadAntal; ++i)
        ok[i] = 1;
    for (int k = 0; k <= 7; ++k)
        for (int c = 0; c <= MaxVillkor; ++c) {
            AbcdVillkorForbjudet[k][c] = 0;
            if (c >= 1)
                AbcdVillkorOmojligt[k][c] = 1;
        }
    AbcdVillkorAntal = 0;
    for (int k = 1; k <= AbcAntal; ++k)
        AbcNej[k] = 0;
    uint8_t* inteNej = gruppRadPlan(GruppRadPlan::InteNej);
    for (int i = 1; i <= GruppRadAntal; ++i)
        inteNej[i] = 1;
    AbcNejAntal = 0;
}

// Gives each group row its weight, the number of single rows it stands for: the product over the
// seven legs of the count held in entry 0 of the group that the row has in that leg. Counts 2, 3,
// 1, 2, 1, 1, 1 give 12. One empty group makes the product 0, and the row is then outside the
// frame. The weights are also summed per composition into AbcRader. Rank must be filled first.
void RaknaGruppRadVikt()
{
    const uint8_t* grupp[8];
    for (int L = 1; L <= 7; ++L)
        grupp[L] = gruppRadPlan(GruppRadPlan::Grupp1 + L - 1);
    const uint8_t* fordelning = gruppRadPlan(GruppRadPlan::Fordelning);
    uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    int64_t perComposition[AbcAntal + 1] = {};
    for (int i = 1; i <= GruppRadAntal; ++i) {
        int32_t w = 1;
        for (int L = 1; L <= 7; ++L)
            w *= Rank[L].rad[grupp[L][i]][0];
        GruppRadVikt[i] = w;
        iRamen[i] = w > 0 ? 1 : 0;
        // A row whose composition number is outside 1..AbcAntal still gets its weight and frame
        // flag but is added to no composition.
        const int k = fordelning[i];
        if (k >= 1 && k <= AbcAntal)
            perComposition[k] += w;
    }
    for (int k = 1; k <= AbcAntal; ++k)
        AbcRader[k] = static_cast<int32_t>(perComposition[k]);
}

void RaknaVinnareOK() { computeVinnareOK(); }

void RaknaInteNejOchHastar()
{
    // Works from the "Nej" flags, so AbcNej must already hold the file's values.
    applyNejFlagsToPlane();
    // The number of marked horses is the window's to show (countMarkedHorses).
}

// Finds how many single rows remain after the winner, "Nej" and ABCD tests. It needs the weights
// and frame flags from RaknaGruppRadVikt and the planes of the two recounts between them, so it
// must run last.
void RaknaAbcdVillkorOchRader()
{
    computeAbcdVillkorOK();
    const uint8_t* iRamen = gruppRadPlan(GruppRadPlan::IRamen);
    const uint8_t* vinnareOK = gruppRadPlan(GruppRadPlan::VinnareOK);
    const uint8_t* inteNej = gruppRadPlan(GruppRadPlan::InteNej);
    const uint8_t* abcdOK = gruppRadPlan(GruppRadPlan::AbcdVillkorOK);
    int64_t excluded = 0;
    // The tests are joined with "or", so a group row that fails several of them is subtracted
    // once: a row of weight 12 that fails two tests takes away 12, not 24.
    for (int i = 1; i <= GruppRadAntal; ++i)
        if (iRamen[i] == 1 && (vinnareOK[i] == 0 || inteNej[i] == 0 || abcdOK[i] == 0))
            excluded += GruppRadVikt[i];
    RaderInomRamen = computeRaderInomRamen();
    RaderUtanTillaggsvillkor = static_cast<int32_t>(RaderInomRamen - excluded);
    // A condition counts as in use when its entry at [0][0] is not 0.
    int n = 0;
    for (int c = 1; c <= MaxVillkor; ++c)
        if (AbcdVillkorTraff[0][0][c] != 0)
            ++n;
    AbcdVillkorAntal = static_cast<uint8_t>(n);
}

// Copies the blocks in file order, calling the view as soon as the tables it shows are filled,
// then recounts, checks and rebuilds. The content is only read, so f keeps the file's own totals
// for comparison after the globals have been recalculated.
SystemFileApplied applySystemFile(const SystemFileContent& f, SystemFileLoadView& view)
{
    SystemFileApplied applied;

    // The first line was taken: the reset, then the header's settings.
    resetTablesBeforeLoad();
    view.resetShown();
    // Must be set before block 9, where SystemSparat is worked out from it.
    EnkelraderFinns = f.singleRows ? 1 : 0;
    view.headerTaken(f.singleRows);

    TBanaData& slot = BanaData[LoadedSlot];
    // 2 to 4
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            StreckProcent[L][n] = f.streckProcent[L][n];
            StreckText[L][n] = f.streckText[L][n];
            ProcentPerHast[L][n] = f.procentPerHast[L][n];
            slot.StreckProcent[L][n] = f.banaStreckProcent[L][n];
        }
    view.VisaOreduceratProcent();
    // 5: the payout edits keep their values within 0 to 100,000,000.
    UtdelningLagst = std::clamp<int32_t>(f.utdelningLagst, 0, 100000000);
    // Each end is clamped by itself: -5 becomes 0 and 250,000,000 becomes 100,000,000.
    UtdelningHogst = std::clamp<int32_t>(f.utdelningHogst, 0, 100000000);
    view.payoutIntervalRead(f.utdelningAktiv);
    // 6
    SystemNamn = f.namn;
    SystemDatum = f.datum;
    view.nameAndDateRead();
    // 7
    view.captionsRead(f.mainCaption, f.dataCaption);
    slot.Huvud = f.huvud;
    slot.Rubrik = f.rubrik;
    slot.Omsattning = f.omsattning;
    // 8
    for (int L = 1; L <= 5; ++L) {
        PropRader[L][1] = f.propRad[L];
        for (int n = 1; n <= 15; ++n) {
            slot.Struken[L][n] = f.struken[L][n];
            slot.Namn2[L][n] = f.namn2[L][n];
            HastNamn[L][n] = f.hastNamn[L][n];
            KuskNamn[L][n] = f.kuskNamn[L][n];
            OddsText[L][n] = f.oddsText[L][n];
            slot.StreckText[L][n] = f.banaStreckText[L][n];
            slot.Finns[L][n] = f.finns[L][n];
        }
    }
    // 9
    KupongsystemFinns = f.systemFinns ? 1 : 0;
    // The system counts as saved when the file brought either coupons or single rows.
    SystemSparat = (KupongsystemFinns == 1 || EnkelraderFinns == 1) ? 1 : 0;
    KupongTyp = f.kupongTyp;
    AntalKuponger = f.antalKuponger;
    RaderInomRamen = f.raderInomRamen;
    RaderISystemet = f.raderISystemet;
    RaderUtanTillaggsvillkor = f.raderUtanTillaggsvillkor;
    RaderGodkanda = f.raderGodkanda;
    AbcNejAntal = f.abcNejAntal;
    view.summaryRead();
    // 10
    std::memcpy(&Rank[1], &f.rank[1], 7 * sizeof(TRankAvd));
    view.marksRead();
    // 11
    copyTable(VinnareTillaten, f.vinnareTillaten);
    copyTable(VinnareOmojlig, f.vinnareOmojlig);
    // 12 (AbcSparadeTal waits for the check)
    for (int k = 1; k <= AbcAntal; ++k) {
        AbcNej[k] = f.abcNej[k];
        // This value lasts only until RaknaGruppRadVikt sums the compositions anew further down.
        AbcRader[k] = f.abcRader[k];
        AbcRaderKvar[k] = f.abcRaderKvar[k];
        AbcListaIndex[k] = f.abcListaIndex[k];
    }
    // 13
    view.compositionListRead(f);
    // 14
    for (int c = 1; c <= f.antalKuponger; ++c)
        KupongMed[c] = f.kupongMed[c];
    // 15, 16
    copyTable(AbcdVillkorTraff, f.abcdVillkorTraff);
    for (int k = 0; k <= 7; ++k)
        for (int c = 0; c <= MaxVillkor; ++c) {
            AbcdVillkorForbjudet[k][c] = f.abcdVillkorForbjudet[k][c];
            if (c >= 1)
                AbcdVillkorOmojligt[k][c] = f.abcdVillkorOmojligt[k][c];
        }
    view.abcdConditionsRead();
    // 17, 18
    ReservLage = f.reservLage;
    for (int L = 1; L <= 7; ++L) {
        ReservNyAvd[L] = f.reservNyAvd[L];
        for (int p = 1; p <= 15; ++p) {
            ReservPlats[L][p] = f.reservPlats[L][p];
            ReservNr[L][p] = f.reservNr[L][p];
            ReservOrdning[L][p] = f.reservOrdning[L][p];
        }
        FastaReserver[L][1] = f.fastaReserver[L][1];
        FastaReserver[L][2] = f.fastaReserver[L][2];
    }
    // 19 holds the price texts, which the rebuild writes anew.
    const SystemFlags flags = SystemFlags::now();
    // 20
    view.switchesRead(f.vlkStartnr, f.vlkVinstch, f.vlkOvrigt);
    // The snapshot was taken just before the switches were ticked, so whatever their handlers
    // dropped comes back here. The same snapshot serves once more after the recounts.
    flags.putBack();
    applyConditionTables(f);
    // 25
    if (f.singleRows) {
        Rattningskod = f.rattningskod;
        copyTable(HastPoang, f.hastPoang);
        copyTable(HastProcent, f.hastProcent);
        copyTable(AvdPoangSumma, f.avdPoangSumma);
        AntalEnkelrader = f.antalEnkelrader;
        // The rows lie end to end, seven numbers each, while RadTabell is ordered by leg first and
        // counts rows from 1. Row 2 starts at index 7, so its leg 3 is read from index 9.
        const uint8_t* row = f.rader.data();
        for (int32_t r = 1; r <= f.antalEnkelrader; ++r, row += 7)
            for (int L = 1; L <= 7; ++L)
                RadTabell[L][r] = row[L - 1];
        // Called only when both the row table and AntalEnkelrader are in place.
        rememberSingleRows();
    } else {
        Rattningskod = 765;
        for (int L = 1; L <= 7; ++L) {
            for (int n = 0; n <= 15; ++n) {
                HastPoang[L][n] = 0;
                HastProcent[L][n] = 0;
            }
            AvdPoangSumma[L] = 0;
        }
        // Legs 6 and 7 get their one point back, as at start.
        pinLegs6And7();
        AntalEnkelrader = 0;
        EnkelraderFinns = 0;
    }
    view.singleRowsRead(f.singleRows);
    // 26: every box enabled, ticked by its own key.
    for (int g = 1; g <= 3; ++g) {
        for (int n = 1; n <= MaxVillkor; ++n) {
            GruppvillkorMedlem[g][n] = f.gruppvillkorMedlem[g][n];
            GruppvillkorValbar[g][n] = 1;
        }
        GruppvillkorAktiv[g] = f.gruppvillkorAktiv[g];
    }
    copyTable(GruppvillkorGranser, f.gruppvillkorGranser);
    for (int i = 0; i < 6; ++i)
        GruppvillkorGransText[i] = f.gruppvillkorGransText[i];
    view.groupConditionsRead();
    // 27
    for (int c = 1; c <= MaxVillkor; ++c) {
        StartnrVillkorKommentar[c] = f.startNumberConditionComment[c];
        PoangVillkorKommentar[c] = f.poangVillkorKommentar[c];
    }

    // After the blocks.
    BehallKupongMed = 1;
    PoangVillkorBorjaOm = 1;
    // These four must keep their order, since the last one reads what the others wrote.
    RaknaGruppRadVikt();
    RaknaVinnareOK();
    RaknaInteNejOchHastar();
    RaknaAbcdVillkorOchRader();
    view.recounted();
    view.conditionCountsShown();
    view.pointEditorFilled();
    // Second restore, after the view calls that follow the recounts. It must come before the
    // rebuild below, which is entered only if KupongsystemFinns is 1.
    flags.putBack();
    view.pointEditorHeadingShown();

    // RaderInomRamen was recounted from the marks just loaded, while f still has the number stored
    // in the file. A difference is noted and shown, and the load goes on.
    if (RaderInomRamen != f.raderInomRamen) {
        applied.frameDiffered = true;
        view.message(TextLoadWentWrong);
    }

    copyTable(AbcSparadeTal, f.abcSparadeTal);
    AntalValdaKuponger = f.antalValdaKuponger;
    // Packs the numbers of the kept coupons together from entry 1: if coupons 2 and 5 are kept,
    // entries 1 and 2 become 2 and 5.
    int32_t pos = 0;
    for (int32_t c = 1; c <= AntalKuponger; ++c)
        if (KupongMed[c] == 1)
            ValdaKuponger[++pos] = c;

    ReservAterstall = 1;
    view.VisaReservOrdning();

    ByggKuponger = 1;
    ProcentPerHastGiltig = 0;
    view.countLabelsSet();

    if (KupongsystemFinns == 1) {
        view.rebuildCoupons(KupongTyp);
        // A rebuild that ended without coupons (stopped, or refused by its
        // builder, which said so) leaves the crossed-out labels.
        if (KupongsystemFinns == 1) {
            // Runs only if the rebuild left a coupon system standing, which is why the flag is
            // tested a second time.
            recountKeptCoupons();
            view.keptCouponsShown();
            if (AntalKuponger != f.antalKuponger || RaderISystemet != f.raderISystemet) {
                applied.rebuildDiffered = true;
                view.message(TextLoadWentWrong);
            }
        }
        // Done even when the rebuild ended without coupons, because the outer test was made before
        // it. A file without a coupon system leaves AktuellBana, HastFinns and StartStruken as
        // they were.
        AktuellBana = LoadedSlot;
        for (int L = 1; L <= 5; ++L)
            for (int n = 1; n <= 15; ++n) {
                HastFinns[L][n] = slot.Finns[L][n];
                StartStruken[L][n] = slot.Struken[L][n];
            }
    }

    // Runs for both kinds of file, and before the view call, which shows the rows at the places
    // given here.
    OrdnaEfterStreck();
    view.startListOrdered();
    return applied;
}

}  // namespace sitrel
