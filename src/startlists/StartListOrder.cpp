/*
 * Keeps the row order of the start-list window: EgenOrdning[leg][place] holds the start number
 * shown at a place, and it is rewritten here by sorting, restoring or moving one horse. Sorting
 * leaves EgenOrdningSparad alone; a completed drop copies the new order there, and chooseOwnOrder
 * brings it back. A drop needs EgenOrdningAktiv, which chooseOwnOrder turns on. Drags arrive as
 * codes of 100 * leg + start number in DragFranKod and DragTillKod. createStartListTables has to
 * run before the row positions are used.
 */
#include "startlists/StartListOrder.h"

#include "core/Globals.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sitrel {

int32_t EgenOrdningSparad[8][16];
uint8_t EgenOrdningAktiv = 0;
uint8_t EgenOrdningLast = 0;
uint8_t EgenOrdningVisas = 1;
// Names the order in force: "egen", "nr", "streck", "odds" or "poäng".
std::string Lordning = "egen";
int32_t Radhojd = RowHeight;
int32_t Radmellanrum = 1;
uint8_t StreckKolumnVisas = 1;
uint8_t KuskKolumnVisas = 1;
uint8_t OddsKolumnVisas = 0;
uint8_t OddsTextVisas = 1;
uint8_t PoangFilInlast = 0;

int32_t DragFranKod = 0;
int32_t DragFranAvd = 0;
int32_t DragFranRuta = 0;
int32_t DragTillKod = 0;
// 1 puts the dragged horse before the row it is dropped on, 0 after it.
uint8_t SlappFore = 0;

// Sets the same values as resetStartListWindowState and the initializers above; a new variable or
// a changed default belongs in all three places.
void setStartListOrderStartValues()
{
    std::memset(EgenOrdningSparad, 0, sizeof EgenOrdningSparad);
    EgenOrdningAktiv = 0;
    EgenOrdningLast = 0;
    EgenOrdningVisas = 1;
    Lordning = "egen";
    Radhojd = RowHeight;
    Radmellanrum = 1;
    StreckKolumnVisas = 1;
    KuskKolumnVisas = 1;
    OddsKolumnVisas = 0;
    OddsTextVisas = 1;
    PoangFilInlast = 0;
    DragFranKod = 0;
    DragFranAvd = 0;
    DragFranRuta = 0;
    DragTillKod = 0;
    SlappFore = 0;
}

namespace {

// Place of start number s in leg L's order; 0 when it is not there.
int placeOf(int L, int s)
{
    for (int p = 1; p <= 15; ++p)
        if (EgenOrdning[L][p] == s)
            return p;
    return 0;
}

// True when places 1..15 hold 1..15 once each. A leg of zeros, as in a table that was never saved,
// fails at place 1.
bool isArrangement(const int32_t order[16])
{
    bool seen[16] = {};
    for (int p = 1; p <= 15; ++p) {
        const int s = order[p];
        if (s < 1 || s > 15 || seen[s])
            return false;
        seen[s] = true;
    }
    return true;
}

void writeLeg(int L, const LegOrder& o)
{
    for (int p = 1; p <= 15; ++p)
        EgenOrdning[L][p] = o.place[p];
}

// Copies the whole table, entry 0 included, and marks that there is an order for chooseOwnOrder to
// restore.
void saveOwnOrder()
{
    std::copy(&EgenOrdning[0][0], &EgenOrdning[0][0] + 8 * 16, &EgenOrdningSparad[0][0]);
    EgenOrdningLast = 1;
}

}  // namespace

void resetStartListWindowState()
{
    std::fill(&EgenOrdningSparad[0][0], &EgenOrdningSparad[0][0] + 8 * 16, 0);
    EgenOrdningAktiv = 0;
    EgenOrdningLast = 0;
    EgenOrdningVisas = 1;
    Lordning = "egen";
    Radhojd = RowHeight;
    Radmellanrum = 1;
    StreckKolumnVisas = 1;
    KuskKolumnVisas = 1;
    OddsKolumnVisas = 0;
    OddsTextVisas = 1;
    PoangFilInlast = 0;
    DragFranKod = DragFranAvd = DragFranRuta = DragTillKod = 0;
    SlappFore = 0;
}

void createStartListTables()
{
    for (int L = 1; L <= 7; ++L) {
        EgenOrdning[L][0] = 0;
        for (int p = 1; p <= 15; ++p)
            EgenOrdning[L][p] = p;
    }
    OddsKolumnVisas = 0;
    // Rows lie 31 apart: row 1 at 23, row 2 at 54.
    for (int p = 1; p <= 15; ++p)
        RadPosition[p] = 31 * p - 8;
}

// Takes the gap from rows 1 and 2, so createStartListTables must have run: a height of 30 leaves
// 54 - 23 - 30 = 1.
void takeRowMetrics(int rowHeight)
{
    Radhojd = rowHeight;
    Radmellanrum = RadPosition[2] - RadPosition[1] - Radhojd;
}

// Sorts a copy, so the caller's table is unchanged; value[0] is not used. Ties do not keep
// start-number order: with values 1, 1, 2 sorted descending, horse 3 changes place with horse 1
// and the result begins 3, 2, 1. A stable sort would show other rows.
LegOrder exchangeSortOrder(const int32_t value[17], bool ascending)
{
    int32_t v[16];
    LegOrder o;
    for (int k = 1; k <= 15; ++k) {
        v[k] = value[k];
        o.place[k] = k;
    }
    for (int i = 1; i <= 14; ++i)
        for (int j = i + 1; j <= 15; ++j)
            if (ascending ? v[i] > v[j] : v[i] < v[j]) {
                std::swap(v[i], v[j]);
                std::swap(o.place[i], o.place[j]);
            }
    return o;
}

void orderByStartNumber()
{
    Lordning = "nr";
    EgenOrdningVisas = 0;
    for (int L = 1; L <= 7; ++L)
        for (int p = 1; p <= 15; ++p)
            EgenOrdning[L][p] = p;
}

void OrdnaEfterStreck()
{
    EgenOrdningLast = 0;
    Lordning = "streck";
    EgenOrdningVisas = 0;
    for (int L = 1; L <= 5; ++L) {
        int32_t key[17] = {};
        // -1 puts scratched horses below those with a stake of 0.
        for (int n = 1; n <= 15; ++n)
            key[n] = StartStruken[L][n] == 1 ? -1 : StreckProcent[L][n];
        writeLeg(L, exchangeSortOrder(key, false));
    }
    // From here chooseOwnOrder consults EgenOrdningSparad even if no drop has saved an order; a
    // leg of zeros there fails isArrangement and keeps the sorted rows.
    EgenOrdningLast = 1;
}

void OrdnaEfterOdds()
{
    Lordning = "odds";
    EgenOrdningVisas = 0;
    for (int L = 1; L <= 5; ++L) {
        int32_t key[17] = {};
        for (int n = 1; n <= 15; ++n) {
            key[n] = OddsTal[L][n];
            // The later test wins: a number without a horse gets 10050 even if it is marked as
            // scratched, and so sorts before the scratched horses at 10100.
            if (StartStruken[L][n] == 1)
                key[n] = 10100;
            if (HastFinns[L][n] == 0)
                key[n] = 10050;
        }
        writeLeg(L, exchangeSortOrder(key, true));
    }
}

void orderByPoints()
{
    Lordning = "poäng";
    EgenOrdningVisas = 0;
    for (int L = 1; L <= 7; ++L)
        writeLeg(L, exchangeSortOrder(DataPoang[L], false));
}

// Turns on moving by drag even when there is no saved order to restore; the rows then stay as they
// are and become the starting point.
void chooseOwnOrder()
{
    Lordning = "egen";
    EgenOrdningAktiv = 1;
    EgenOrdningVisas = 1;
    if (EgenOrdningLast != 1)
        return;
    for (int L = 1; L <= 5; ++L)
        if (isArrangement(EgenOrdningSparad[L]))
            for (int p = 1; p <= 15; ++p)
                EgenOrdning[L][p] = EgenOrdningSparad[L][p];
}

// 1 means before the row, 0 after. On the panel the height decides: y = 14 gives 1 and y = 15
// gives 0. The other parts give a fixed answer, apart from the driver and points fields singled
// out below.
uint8_t dropBefore(RowPart part, int leg, int nr, int y)
{
    switch (part) {
    case RowPart::Panel:
        return y <= 14 ? 1 : 0;
    case RowPart::Name:
        return 1;
    case RowPart::Driver:
        return leg == 4 && nr == 1 ? 0 : 1;
    case RowPart::Points:
        return leg == 5 && (nr == 8 || nr == 9 || nr == 11) ? 0 : 1;
    case RowPart::Odds:
    case RowPart::Stake:
    case RowPart::Box:
        return 0;
    }
    return 0;
}

bool moveToPlace(int L, int s, int place)
{
    if (L < 1 || L > 7 || place < 1 || place > 15)
        return false;
    const int a = placeOf(L, s);
    if (a == 0)
        return false;
    // Entry 0 holds the moving horse while the others shift.
    EgenOrdning[L][0] = s;
    // The shift starts at the horse's old place and works towards the new one, so no entry is
    // overwritten before it is copied. Moving horse 4 to place 2 in 1, 2, 3, 4, 5 gives 1, 4, 2,
    // 3, 5.
    if (place < a)
        for (int p = a; p > place; --p)
            EgenOrdning[L][p] = EgenOrdning[L][p - 1];
    else
        for (int p = a; p < place; ++p)
            EgenOrdning[L][p] = EgenOrdning[L][p + 1];
    EgenOrdning[L][place] = EgenOrdning[L][0];
    return true;
}

MoveResult FlyttaIEgenOrdning()
{
    if (EgenOrdningAktiv == 0)
        return MoveResult::OwnOrderNotOn;
    const int L = DragFranKod / 100;
    const int s = DragFranKod - 100 * L;
    // The target's leg is dropped: its start number is looked up in the leg the drag came from.
    const int t = DragTillKod % 100;
    if (L < 1 || L > 7)
        return MoveResult::NotFound;
    const int a = placeOf(L, s);
    const int b = placeOf(L, t);
    if (a == 0 || b == 0)
        return MoveResult::NotFound;
    // Taking the horse out moves the later rows up by one. From place 2 to before place 5 the new
    // place is therefore 4, and after place 5 it is 5. A drop on its own row keeps the place.
    int to = a;
    if (b < a)
        to = SlappFore == 1 ? b : b + 1;
    else if (a < b)
        to = SlappFore == 1 ? b - 1 : b;
    moveToPlace(L, s, to);
    saveOwnOrder();
    return MoveResult::Moved;
}

// Finds the last row whose middle lies above y. With a row height of 30 the middles are at 38 and
// 69, so y = 69 gives place 1 and y = 70 place 2; above the first row it is still 1.
int backgroundDropPlace(int y)
{
    int place = 1;
    for (int p = 1; p <= 15; ++p)
        if (y > RadPosition[p] + Radhojd / 2)
            place = p;
    return place;
}

BackgroundDrop dropOnBackground(int y)
{
    BackgroundDrop d;
    // A drag that started with DragFranRuta set moves no row, so the default result goes back
    // without a message.
    if (DragFranRuta == 1)
        return d;
    const int place = backgroundDropPlace(y);
    if (place > 14) {
        d.message = MsgSomethingWrong;
        return d;
    }
    if (EgenOrdningVisas == 0 || EgenOrdningAktiv == 0) {
        d.result = MoveResult::OwnOrderNotOn;
        d.message = MsgOwnOrderFirstQuoted;
        return d;
    }
    const int L = DragFranKod / 100;
    if (!moveToPlace(L, DragFranKod - 100 * L, place))
        return d;
    saveOwnOrder();
    d.result = MoveResult::Moved;
    return d;
}

std::vector<MarkCall> MarkeraRankOmrade()
{
    std::vector<MarkCall> calls;
    const int Ls = DragFranAvd;
    const int s = DragFranKod - 100 * Ls;
    const int Lt = DragTillKod / 100;
    const int t = DragTillKod - 100 * Lt;
    const int g = KlickadMarkering / 100;
    if (Ls < 1 || Ls > 5)
        return calls;
    // The horse where the drag began is marked even when the target turns out unusable. It comes
    // again in the rectangle below, so callers get it twice.
    calls.push_back({Ls, 100 * g + s});
    if (Lt < 1 || Lt > 7)
        return calls;
    const int a = placeOf(Ls, s);
    const int b = placeOf(Lt, t);
    if (a == 0 || b == 0)
        return calls;
    // The rectangle spans legs and shown places, not start numbers. From leg 2, place 3 to leg 4,
    // place 1 it covers places 1..3 of legs 2..4: nine calls after the first one. Legs 6 and 7 may
    // end the drag but get no marks.
    for (int L = std::min(Ls, Lt); L <= std::max(Ls, Lt); ++L) {
        if (L > 5)
            continue;
        for (int p = std::min(a, b); p <= std::max(a, b); ++p)
            calls.push_back({L, 100 * g + EgenOrdning[L][p]});
    }
    return calls;
}

bool rowVisible(int leg, int nr)
{
    if (leg < 1 || leg > 7 || nr < 1 || nr > 15)
        return false;
    // A row without a horse stays visible while its Rank entry is set.
    return HastFinns[leg][nr] != 0 || Rank[leg].rad[0][nr] != 0;
}

}  // namespace sitrel
