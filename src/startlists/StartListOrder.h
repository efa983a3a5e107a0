#pragma once
// The row order of the start-list window and what a drag does to it: the
// orders by start number, stake, odds, points and the user's own order, the
// move of one horse, the range marking and where a drop puts the dragged
// horse. No Qt: these work on EgenOrdning and the window's state below; the
// window then places its row panels (the row of EgenOrdning[L][p] at
// RadPosition[p]) and runs the marking procedures.
//
// Invariant kept by every function here: for every leg 1..7,
// EgenOrdning[L][1..15] is an arrangement of 1..15.

#include <cstdint>
#include <string>
#include <vector>

namespace sitrel {

// ---- state of the start-list window (program-wide, not in the system file)

extern int32_t EgenOrdningSparad[8][16];  // the own order saved after every move
extern uint8_t EgenOrdningAktiv;          // "Egen" has been pressed this run
extern uint8_t EgenOrdningLast;           // the shown order is fixed into EgenOrdning
extern uint8_t EgenOrdningVisas;          // the rows show the own order
extern std::string Lordning;              // the caption of the order label
extern int32_t Radhojd;                   // height of a row (30)
extern int32_t Radmellanrum;              // gap between two row places (1)
extern uint8_t StreckKolumnVisas;
extern uint8_t KuskKolumnVisas;
extern uint8_t OddsKolumnVisas;
extern uint8_t OddsTextVisas;  // 1 odds, 0 trend in the odds/trend labels
extern uint8_t PoangFilInlast;

// Drag state: one drag at a time, overwritten by the next press.
extern int32_t DragFranKod;   // 100 * leg + start number of the dragged row
extern int32_t DragFranAvd;   // its leg
extern int32_t DragFranRuta;  // 1: the drag began on an A-D box
extern int32_t DragTillKod;   // 100 * leg + start number of the row dropped on
extern uint8_t SlappFore;     // 1: the dragged horse goes before that row

// Sets these tables to their start values again, as a fresh process has
// them: for a program started anew in one process (app/Program.h).
void setStartListOrderStartValues();

inline constexpr int RowHeight = 30;
inline constexpr int RowWidth = 119;

// The start-up values of the window's state.
void resetStartListWindowState();

// The window's creation: EgenOrdning the identity for legs 1..7 (entry 0
// cleared), OddsKolumnVisas := 0, RadPosition[p] := 31 * p - 8.
void createStartListTables();

// The window's activation: Radhojd and Radmellanrum from the row height and
// RadPosition.
void takeRowMetrics(int rowHeight);

// ---- orders

// The ordering step: the fifteen (value, start number) pairs of a leg in
// start-number order, exchange-sorted (pairs i < j change places when value
// i is below value j, or above it when ascending; equal values never
// change places). Returns place -> start number in entries 1..15.
struct LegOrder {
    int place[16] = {};
};
LegOrder exchangeSortOrder(const int32_t value[17], bool ascending);

// "Nr": Lordning "nr", EgenOrdningVisas := 0, EgenOrdning the identity in
// legs 1..7.
void orderByStartNumber();
// OrdnaEfterStreck: EgenOrdningLast := 0, Lordning "streck",
// EgenOrdningVisas := 0; legs 1..5 by StreckProcent, highest first, a
// scratched horse as -1; EgenOrdningLast := 1.
void OrdnaEfterStreck();
// OrdnaEfterOdds: Lordning "odds", EgenOrdningVisas := 0; legs 1..5 by
// OddsTal, lowest first, a scratched horse as 10,100 and a start number
// without a horse as 10,050 (this wins).
void OrdnaEfterOdds();
// "Poäng": Lordning "poäng", EgenOrdningVisas := 0; legs 1..7 by DataPoang,
// highest first.
void orderByPoints();
// "Egen": Lordning "egen", EgenOrdningAktiv := 1, EgenOrdningVisas := 1;
// while EgenOrdningLast is 1, EgenOrdning of legs 1..5 takes the saved own
// order (a leg whose saved order is not an arrangement of 1..15, as before
// the first move, stays as it is).
void chooseOwnOrder();

// ---- drag and drop

// The part of a row a drop lands on.
enum class RowPart { Panel, Name, Driver, Points, Odds, Stake, Box };

// SlappFore of a drop on that part of row (leg, nr): the name, driver and
// points labels put the dragged horse before the row, the odds and stake
// labels and the boxes after it, the panel itself before when the drop
// point lies 14 pixels or less below the panel's top (y relative to the
// panel), so that a drop on the upper line goes before and one on the lower
// line after, as on the labels of those lines. The points labels of start
// numbers 8, 9 and 11 of leg 5 and the driver label of start number 1 of
// leg 4 put it after.
uint8_t dropBefore(RowPart part, int leg, int nr, int y);

enum class MoveResult {
    Moved,          // the order changed (or stayed, dropped on itself) and was saved
    OwnOrderNotOn,  // show MsgOwnOrderFirst; nothing changed
    NotFound,       // a start number is missing from the order; nothing changed
};
inline constexpr const char* MsgOwnOrderFirst = "Klicka först på Egen ordning.";
inline constexpr const char* MsgOwnOrderFirstQuoted = "Klicka först på \"Egen\" ordning!";
inline constexpr const char* MsgSomethingWrong = "Något ät fel. Avbryt.";

// FlyttaIEgenOrdning: moves the horse of DragFranKod in its own leg before
// (SlappFore 1) or after the horse whose start number DragTillKod names,
// looked up in the dragged horse's leg. Then EgenOrdningSparad := EgenOrdning
// and EgenOrdningLast := 1. The window places the rows of the leg when it is
// 1..5.
MoveResult FlyttaIEgenOrdning();

// Moves start number s of leg L to place `place` (1..15) of that leg, the
// horses between shifting by one; nothing when s is not in the order.
bool moveToPlace(int L, int s, int place);

// A drop on the window's background at height y (window pixels): the
// highest place p whose row middle RadPosition[p] + Radhojd / 2 lies above
// y, or 1 when there is none.
int backgroundDropPlace(int y);

struct BackgroundDrop {
    MoveResult result = MoveResult::NotFound;
    const char* message = nullptr;  // show this, when set
};
// The drop on the background: a box drag does nothing; a place above 14
// shows MsgSomethingWrong and moves nothing; while the rows do not show the
// own order MsgOwnOrderFirstQuoted; otherwise the dragged horse goes to that
// place of its own leg and the order is saved as after a move.
BackgroundDrop dropOnBackground(int y);

// One call of a leg's marking procedure: KlickadMarkering := code, then
// MarkeraRankAvd<leg>.
struct MarkCall {
    int leg;
    int32_t code;
};

// MarkeraRankOmrade: the marking calls of a box drag from DragFranKod to
// DragTillKod with the group of KlickadMarkering. First the undo of the
// box press on the dragged horse, then every horse of the rectangle, leg by
// leg and place by place in each leg's EgenOrdning; legs outside 1..5 are
// skipped. When a corner is not in its leg's order only the undo is given.
std::vector<MarkCall> MarkeraRankOmrade();

// A row is shown while its horse exists or is marked in a group.
bool rowVisible(int leg, int nr);

}  // namespace sitrel
