#pragma once
// Making a checked system file the current system: the reset before the
// blocks, the blocks into the tables, the recount after them, the kept-coupon
// list and the rebuild. No Qt: at each point where the load shows something
// or runs a window's procedure it calls the view, and where a control's own
// change handling drops the built system it puts the system's flags back.

#include "systemfile/SystemFileFormat.h"

#include <cstdint>
#include <string>

namespace sitrel {

// The windows' part of a load, called in the load's order. Each method names
// the window work it stands for.
class SystemFileLoadView {
public:
    virtual ~SystemFileLoadView() = default;

    // NollaForeHamtning's window steps after its table steps: the payout
    // edits "0" and "100000000", CBUtdelning unticked, NollaRankVisning,
    // "Villkor, 0 st", NollaAbcdVillkorRader, RaknaRaderInomRamen (which also
    // recounts the cleared tables), "0 Nej" and "XX" in LabelKup.
    virtual void resetShown() = 0;
    // The first line taken: the main window's own caption, LReducgrad hidden
    // for single rows and shown otherwise, TGruppvillkor closed.
    virtual void headerTaken(bool singleRows) = 0;
    // After block 4: ProcentPerHast into the row-share labels of "Reducera"
    // and of the stake window.
    virtual void VisaOreduceratProcent() = 0;
    // Block 5: the payout edits show the values (their change handling may
    // drop the system, which block 9 sets anew), CBUtdelning as read.
    virtual void payoutIntervalRead(bool aktiv) = 0;
    // Block 6: Namn and Datum show SystemNamn and SystemDatum.
    virtual void nameAndDateRead() = 0;
    // Block 7: the captions of TV65x and TData.
    virtual void captionsRead(const std::string& mainCaption, const std::string& dataCaption) = 0;
    // Block 9: NejPanel shows AbcNejAntal.
    virtual void summaryRead() = 0;
    // Block 10: FargaRankHuvud and FargaRankData.
    virtual void marksRead() = 0;
    // Block 13: cells of rows 0..listed as given, the rows below emptied.
    virtual void compositionListRead(const SystemFileContent& file) = 0;
    // Block 16: VisaAbcdVillkorRader.
    virtual void abcdConditionsRead() = 0;
    // Block 20: the three switches ticked as read (their handlers may drop
    // the system; the load puts its flags back).
    virtual void switchesRead(bool startnr, bool vinstch, bool ovrigt) = 0;
    // Block 25: the seed edit shows Rattningskod (765 after a coupon file),
    // for a file of single rows the win-chance window their number, then
    // VisaReduceratProcent.
    virtual void singleRowsRead(bool singleRows) = 0;
    // Block 26: the boxes and edits of TGruppvillkor from the tables (the
    // bound edits' change handling may set GruppvillkorGranser).
    virtual void groupConditionsRead() = 0;
    // After the recount: FargaVinnareVisning and the counts it wrote
    // (Maxrader, Lantalraderutan, Antalkusar with its word, Labelantalvlk).
    virtual void recounted() = 0;
    // Vlkrubrik of TRadvillkor and Lsnvlk.
    virtual void conditionCountsShown() = 0;
    // VisaPoangvillkor and FargaRankPoangvillkor of the condition shown.
    virtual void pointEditorFilled() = 0;
    // VisaPoangvillkorRubrik, Lvchvlk, SEMax and SEMin.
    virtual void pointEditorHeadingShown() = 0;
    // A message box with the text, OK.
    virtual void message(const std::string& text) = 0;
    // VisaReservOrdning: LabelRes and the order labels of TReserver, numbered
    // and in their groups' colours.
    virtual void VisaReservOrdning() = 0;
    // LabelRadantal and LabelKup: "x", or the single rows and "enkelrader".
    virtual void countLabelsSet() = 0;
    // The builder of the stored kind with its window side: ReduceraRader for
    // horse coupons (0), KonstrueraGruppkuponger for group coupons (1).
    virtual void rebuildCoupons(uint8_t kupongTyp) = 0;
    // After the load's own recount of the kept coupons: RaknaKupongerOchPris,
    // whose window side repeats that recount (same tables, same result) and
    // writes the count, reduction and price labels of the main window and
    // the reduction window.
    virtual void keptCouponsShown() = 0;
    // The start-list window's rows at the places OrdnaEfterStreck gave them.
    virtual void startListOrdered() = 0;
};

// ---- the reset and the recount around a load

// NollaForeHamtning's table steps: payout interval, marks, winners,
// ABCD conditions, "Nej" flags (the rest of the families are overwritten by
// their blocks).
void resetTablesBeforeLoad();

// The four recounts, in this order.
void RaknaGruppRadVikt();
void RaknaVinnareOK();
void RaknaInteNejOchHastar();
void RaknaAbcdVillkorOchRader();

// ---- the load

// What the load found beside the tables.
struct SystemFileApplied {
    bool frameDiffered = false;    // RaderInomRamen against block 9
    bool rebuildDiffered = false;  // AntalKuponger or RaderISystemet after the rebuild
};

// Makes the checked file the current system, calling the view at each of its
// points. Cannot fail: everything that could was refused by the reader.
SystemFileApplied applySystemFile(const SystemFileContent& file, SystemFileLoadView& view);

}  // namespace sitrel
