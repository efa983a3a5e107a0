/*
 * Turns kept coupons into pen strokes and short texts on printer pages. For each coupon the legs'
 * start numbers and reserves become a grid of ticked boxes, KupongGeometri turns grid positions
 * into corrected pixels, and drawCoupon strokes the boxes and places the figures. The test coupon
 * takes the same path with a fixed set of boxes. The kept list, the reserve mode and the reserve
 * tables are global state, so they have to be set up before a print starts.
 */
#include "output/PaperCoupon.h"

#include "platform/print/PageScale.h"
#include "platform/text/Numbers.h"
#include "core/Globals.h"
#include "coupons/CouponList.h"
#include "output/AtgFile.h"

namespace sitrel {

using platform::roundHalfEven;

namespace {

bool validNumber(int n) { return n >= 1 && n <= 15; }

int countOf(StartNumberSet s)
{
    int k = 0;
    for (int n = 1; n <= 15; ++n)
        k += plays(s, n) ? 1 : 0;
    return k;
}

// Positions outside the grid are dropped, which keeps the writes inside the array whatever a
// caller computes.
void flagBox(KupongRutor& g, int c, int r)
{
    if (c >= 0 && c < KupongKolumner && r >= 0 && r < KupongRader)
        g.box[r][c] = true;
}

// Without reserves a leg is two columns wide and its numbers run in pairs down the rows; the other
// kinds use four columns. Number 7 in leg 2 lands in column 2, row 3 in the first layout and in
// column 6, row 1 in the second.
void flagNumber(KupongRutor& g, KupongSort kind, int L, int n)
{
    if (!validNumber(n))
        return;
    if (kind == KupongSort::UtanReserv)
        flagBox(g, 2 * (L - 1) + (n - 1) % 2, (n - 1) / 2);
    else
        flagBox(g, 4 * (L - 1) + (n - 1) % 4, (n - 1) / 4);
}

// Repeats the four-column pattern of flagNumber lower down. On the new coupon reserve 15 of leg 1
// lands in column 2, row 8. A reserve of 0 means none and falls out at the validNumber test.
void flagReserve(KupongRutor& g, KupongSort kind, int L, int n)
{
    if (!validNumber(n) || !longKind(kind))
        return;
    const int firstRow = kind == KupongSort::Ny ? 5 : 6;
    flagBox(g, 4 * (L - 1) + (n - 1) % 4, firstRow + (n - 1) / 4);
}

// Uses the second column of the leg when the first reserve is the lower number, otherwise the
// third: for leg 3 that is column 9 or 10.
void flagOrder(KupongRutor& g, KupongSort kind, int L, bool r1Lower)
{
    if (!longKind(kind))
        return;
    flagBox(g, 4 * (L - 1) + (r1Lower ? 1 : 2), 9);
}

}  // namespace

// ReservLage chooses the method: 2 takes the first unplayed numbers in the leg's order, 3 the
// fixed reserves whatever S holds, 4 the numbers that follow the last played one in the order. Any
// other value, or a leg outside 1 to 7, gives no reserves.
KupongReserver paperCouponReserves(int L, StartNumberSet S)
{
    KupongReserver r;
    if (L < 1 || L > 7)
        return r;
    const uint8_t* O = ReservOrdning[L];
    switch (ReservLage) {
    case 2: {
        const OrderWalk w = firstNotPlayedInOrder(L, S);
        r.r1 = w.found >= 1 ? w.first : 0;
        r.r2 = w.found >= 2 ? w.second : 0;
        r.pair = w.found == 2;
        break;
    }
    case 3:
        r.r1 = validNumber(FastaReserver[L][1]) ? FastaReserver[L][1] : 0;
        r.r2 = validNumber(FastaReserver[L][2]) ? FastaReserver[L][2] : 0;
        r.pair = r.r1 != 0 && r.r2 != 0;
        break;
    case 4: {
        // z becomes the last position in the order whose number is played, or 0 when none is. If
        // the order begins 7, 3, 9, 1, 5 and S holds 7 and 9, z is 3 and the reserves are 1 and 5;
        // the unplayed 3 is passed over because it stands before z.
        int z = 0;
        for (int k = 1; k <= 15; ++k)
            if (plays(S, O[k]))
                z = k;
        // Up to 13, both z + 1 and z + 2 stay within the order's 15 positions; the last two values
        // need their own branches.
        if (z <= 13) {
            r.r1 = O[z + 1];
            r.r2 = O[z + 2];
        } else if (z == 14) {
            r.r1 = O[15];
            r.r2 = O[14];
        } else {
            r.r1 = O[14];
            r.r2 = O[15];
        }
        // An order entry outside 1 to 15 counts as no reserve, and then pair is false too.
        if (!validNumber(r.r1))
            r.r1 = 0;
        if (!validNumber(r.r2))
            r.r2 = 0;
        r.pair = r.r1 != 0 && r.r2 != 0;
        break;
    }
    default:
        break;
    }
    return r;
}

// Slot 0 stays empty so that a leg's number is its index.
std::array<StartNumberSet, 8> couponLegs(int32_t c)
{
    std::array<StartNumberSet, 8> legs{};
    for (int L = 1; L <= 7; ++L)
        legs[static_cast<std::size_t>(L)] = couponLegSet(c, L);
    return legs;
}

// Only legs 1 to 5 get boxes, though the data carries seven.
KupongRutor couponBoxes(KupongSort kind, const KupongData& coupon)
{
    KupongRutor g;
    for (int L = 1; L <= 5; ++L) {
        const StartNumberSet S = coupon.legs[static_cast<std::size_t>(L)];
        for (int n = 1; n <= 15; ++n)
            if (plays(S, n))
                flagNumber(g, kind, L, n);
        // Comes after the played numbers are flagged, so a coupon without reserves still gets
        // those.
        if (ReservLage == 1 || !longKind(kind))
            continue;
        const KupongReserver r = paperCouponReserves(L, S);
        flagReserve(g, kind, L, r.r1);
        flagReserve(g, kind, L, r.r2);
        // With a single reserve there is no order to record, so the order box stays empty.
        if (r.pair)
            flagOrder(g, kind, L, r.r1 < r.r2);
    }
    // Monday goes to column 13 and Sunday to column 19 of the bottom row; a day outside 0 to 6
    // leaves the row unmarked.
    if (coupon.veckodag >= 0 && coupon.veckodag <= 6)
        flagBox(g, 13 + coupon.veckodag, 10);
    // A code out of range is marked as 00. Tens and units each have a column that counts upwards
    // from row 9: code 47 flags row 5 in column 21 and row 2 in column 22.
    const int code = coupon.bankod >= 0 && coupon.bankod <= 99 ? coupon.bankod : 0;
    const int t = code / 10;
    const int u = code - 10 * t;
    flagBox(g, 21, 9 - t);
    flagBox(g, 22, 9 - u);
    return g;
}

KupongRutor testCouponBoxes(KupongSort kind)
{
    KupongRutor g;
    for (int L = 1; L <= 5; ++L) {
        for (int n : {1, 4, 13, 15})
            flagNumber(g, kind, L, n);
        // The first order box of each leg: the test shows where both lie.
        flagOrder(g, kind, L, true);
    }
    // These bring leg 1 to six numbers against four in the others, which the fixed counts in
    // printTestCoupon must match.
    flagNumber(g, kind, 1, 5);
    flagNumber(g, kind, 1, 9);
    flagReserve(g, kind, 1, 5);
    flagReserve(g, kind, 1, 9);
    return g;
}

// Settings are in tenths of a millimetre, hence the division by 10. The column and row pitches
// stay unrounded so that errors do not add up across the grid: at 10 pixels per millimetre column
// 10 lies at 444, where a pitch rounded to 44 would give 440.
KupongGeometri::KupongGeometri(const platform::PrintTarget& target, const KupongInstallning& s) : m_s(s)
{
    // A page without millimetres is reckoned at one millimetre a side.
    const platform::PageScale scale(target);
    m_pxX = scale.perMmH();
    m_pxY = scale.perMmV();
    m_Lx = roundHalfEven(s.vmarginal * m_pxX / 10);
    m_Ty = roundHalfEven(s.tmarginal * m_pxY / 10);
    m_cp = 4.44 * m_pxX;
    m_rp = 6.33 * m_pxY;
    m_sl = roundHalfEven(s.langd * m_pxY / 10);
}

int KupongGeometri::nominalX(double k) const { return roundHalfEven(k * m_cp) + m_Lx; }
int KupongGeometri::nominalY(double q) const { return roundHalfEven(q * m_rp) + m_Ty; }

// Returns the shift in pixels for a nominal point; a and b are its distances from the left and top
// margins. All parts are summed before rounding, so small ones are not lost one by one.
KupongGeometri::Punkt KupongGeometri::correction(int x0, int y0, double a, double b) const
{
    const bool shortKind = m_s.sort == KupongSort::UtanReserv;
    // Stretches in proportion to the distance from the margin, with 1600 and 620 as the neutral
    // width and height. A width of 1616 is one percent more, so a point 500 pixels in moves 5
    // pixels right.
    double dx = (m_s.bredd - 1600) * a / 1600;
    double dy = (m_s.hojd - 620) * b / 620;
    const double W = shortKind ? 110 : 160;
    // h is the distance to the nearer side edge, so this shift is zero at both edges and largest
    // in the middle. There h is 80 mm, or 55 mm on the short coupon, and the divisor makes the
    // shift justerS tenths of a millimetre. The vertical part does the same around 29 mm.
    const double h = x0 < roundHalfEven(m_Lx + (W / 2) * m_pxX) ? x0 - m_Lx : roundHalfEven(m_Lx + W * m_pxX - x0);
    dx += m_s.justerS * h / (shortKind ? 550.0 : 800.0);
    const double v = y0 < roundHalfEven(m_Ty + 29 * m_pxY) ? y0 - m_Ty : roundHalfEven(m_Ty + 58 * m_pxY - y0);
    dy += m_s.justerH * v / 290;
    // Tilts the rows: the further right a point lies, the more it moves towards row 0, reaching
    // vrid tenths of a millimetre at 160 mm. The factor m_pxY / m_pxX turns horizontal pixels into
    // vertical ones where the two resolutions differ.
    dy -= m_s.vrid * (x0 - m_Lx) * m_pxY / (1600 * m_pxX);
    return {roundHalfEven(dx), roundHalfEven(dy)};
}

KupongGeometri::Punkt KupongGeometri::box(int c, int r) const
{
    const int x0 = nominalX(c);
    const int y0 = nominalY(r);
    const Punkt d = correction(x0, y0, c * m_cp, r * m_rp);
    return {x0 + d.x, y0 + d.y};
}

// Only the pixel point is known here, so the distances are recovered by taking off the margins,
// whereas box passes the unrounded ones.
KupongGeometri::Punkt KupongGeometri::text(int x0, int y0) const
{
    const Punkt d = correction(x0, y0, x0 - m_Lx, y0 - m_Ty);
    return {x0 + d.x, y0 + d.y};
}

std::vector<KupongText> couponFigures(const KupongGeometri& g, KupongSort kind, const std::array<int, 6>& counts,
                                      int64_t rows, bool numrera, int32_t position, int32_t total, bool testCoupon)
{
    std::vector<KupongText> out;
    const double cp = g.columnPitch();
    // Places the figures just under the number boxes, which end at row 3 on the long kinds and at
    // row 7 on the short one.
    const double q = longKind(kind) ? 3.95 : 8.95;
    const int y0 = g.nominalY(q);
    const bool oldLongNumbered = kind == KupongSort::MedReserv && numrera;
    for (int L = 1; L <= 5; ++L) {
        const int k = counts[static_cast<std::size_t>(L)];
        if (oldLongNumbered && L <= 2)
            continue;  // the coupon number stands there
        // A one-digit count starts further right than a two-digit one, to sit centred under its
        // leg: on the long kinds leg 2 uses column 5 for 12 and 5.5 for 6.
        double col;
        if (kind == KupongSort::UtanReserv)
            col = k >= 10 ? 2 * L - 1.75 : 2 * L - 1.5;
        else
            col = k >= 10 ? 4 * L - 3 : 4 * L - 2.5;
        int x0 = g.nominalX(col);
        if (kind == KupongSort::Ny)
            x0 -= roundHalfEven(1.4 * cp);
        out.push_back({x0, y0, std::to_string(k)});
    }
    // Each digit short of three moves the text half a column right: on the new coupon 5 rows start
    // at column 19, 120 rows at 18.
    double rowsCol = kind == KupongSort::Ny ? 18 : kind == KupongSort::MedReserv ? 20 : 14.5;
    if (rows < 100)
        rowsCol += 0.5;
    if (rows < 10)
        rowsCol += 0.5;
    const int rowsX = g.nominalX(rowsCol);
    // Has to come directly before the "Kup. " text, because drawCoupon gives that text the
    // correction of the last ordinary text drawn.
    out.push_back({rowsX, y0, std::to_string(rows)});
    if (kind == KupongSort::Ny && (numrera || testCoupon)) {
        const int x0 = roundHalfEven(20 * cp) - roundHalfEven(2 * cp) + roundHalfEven(6 * cp) + g.Lx();
        KupongText t{x0, y0, "Kup. " + std::to_string(position), true};
        out.push_back(t);
    } else if (oldLongNumbered) {
        out.push_back({g.nominalX(0.5), y0, "K " + std::to_string(position)});
        out.push_back({g.nominalX(4.5), y0, "av " + std::to_string(total)});
    }
    return out;
}

namespace {

void drawCoupon(platform::PrintTarget& t, const KupongGeometri& g, const KupongRutor& boxes, int rows, int cols,
                const std::vector<KupongText>& figures)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!boxes.box[r][c])
                continue;
            const KupongGeometri::Punkt p = g.box(c, r);
            // Only the top point is corrected; the lower end reuses its x, so strokes stay
            // vertical and equally long at any tilt.
            t.line(p.x, p.y, p.x, p.y + g.strokeLength());
        }
    // The "Kup. " text takes the correction of the rows text after its moves.
    KupongGeometri::Punkt rowsCorrection{0, 0};
    for (const KupongText& f : figures) {
        if (f.numberText) {
            t.textOut(f.x0 + rowsCorrection.x, f.y0 + rowsCorrection.y, f.text);
            continue;
        }
        const KupongGeometri::Punkt p = g.text(f.x0, f.y0);
        rowsCorrection = {p.x - f.x0, p.y - f.y0};
        t.textOut(p.x, p.y, f.text);
    }
}

void prepare(platform::PrintTarget& t, const KupongUtskrift& job)
{
    if (job.font.height > 0)
        t.setFont(job.font);
    // A negative thickness leaves the pen as the last print set it.
    if (job.settings.tjocklek >= 0)
        t.setPenWidth(job.settings.tjocklek);
}

}  // namespace

bool printPaperCoupons(platform::PrintTarget& target, const KupongUtskrift& job)
{
    // Only a coupon system prints: after a drop or a single-row build the kept
    // list in memory is left over, and RadTabell may hold single rows.
    if (job.from > job.to || job.from < 1 || job.to > keptCouponCount())
        return false;
    const KupongGeometri g(target, job.settings);
    prepare(target, job);
    target.setTitle(job.title);
    target.beginDoc();
    // i is the position in the kept list and also the printed coupon number, so printing 5 to 7
    // numbers the pages 5, 6 and 7 rather than 1 to 3.
    for (int32_t i = job.from; i <= job.to; ++i) {
        const int32_t c = ValdaKuponger[i];
        KupongData d;
        d.legs = couponLegs(c);
        d.bankod = job.bankod;
        d.veckodag = job.weekday ? job.weekday() : 0;
        const KupongRutor boxes = couponBoxes(job.kind, d);
        std::array<int, 6> counts{};
        // The rows are the product of the five leg counts: 3, 2, 1, 4 and 5 numbers give 120. A
        // leg without numbers makes it 0.
        int64_t rows = 1;
        for (int L = 1; L <= 5; ++L) {
            counts[static_cast<std::size_t>(L)] = countOf(d.legs[static_cast<std::size_t>(L)]);
            rows *= counts[static_cast<std::size_t>(L)];
        }
        // 24 columns are enough, since the highest one couponBoxes flags is 22, the units of the
        // bank code.
        drawCoupon(target, g, boxes, KupongRader, 24,
                   couponFigures(g, job.kind, counts, rows, job.numrera, i, job.total));
        // Breaks only between coupons, so the job does not end with a blank page.
        if (i < job.to)
            target.newPage();
    }
    target.endDoc();
    return true;
}

void printTestCoupon(platform::PrintTarget& target, const KupongUtskrift& job)
{
    const KupongGeometri g(target, job.settings);
    prepare(target, job);
    target.setTitle(TextTestkupong);
    target.beginDoc();
    // The counts start with an unused slot 0, and 1536 is 6 * 4 * 4 * 4 * 4. Change them together
    // with testCouponBoxes. Ten rows suffice because the test flags nothing in row 10.
    drawCoupon(target, g, testCouponBoxes(job.kind), 10, KupongKolumner,
               couponFigures(g, job.kind, {0, 6, 4, 4, 4, 4}, 1536, job.numrera, 1, 1, true));
    target.endDoc();
}

namespace {
// Indexed directly by bank code, so the order is fixed: Solvalla must stay at 5 and Breeders Crown
// at 99. A removed entry would shift all later names and leave a null pointer at the end.
const char* const Banor[100] = {
    "",
    "Rikstoto",
    "Riksspel",
    "Rikssexan",
    "RiksDubbel",
    "Solvalla",
    "Åby",
    "Jägersro Trav",
    "Axevalla",
    "Bergsåker",
    "Internationellt",
    "Boden",
    "Bollnäs",
    "Dannero",
    "Eskilstuna",
    "Färjestad",
    "Gävle",
    "Hagmyren",
    "Halmstad",
    "Kalmar",
    "Extra C",
    "Lindesberg",
    "Mantorp",
    "Romme",
    "Rättvik",
    "Skellefteå",
    "Solänget",
    "Umeå",
    "Visby",
    "Åmål",
    "Extra D",
    "Årjäng",
    "Örebro",
    "Östersund",
    "Jägersro Galopp",
    "Täby Galopp",
    "Arvika",
    "Hoting",
    "Lycksele",
    "Oviken",
    "Extra E",
    "Strömsholm",
    "Blommeröd",
    "Vaggeryd",
    "Karlshamn",
    "Göteborg Galopp",
    "Tingsryd",
    "ATG Jippo",
    "Täby Trav",
    "Extra J",
    "Mariehamn",
    "Australien",
    "Belgien",
    "Canada",
    "Danmark",
    "Charlottenlund",
    "Köpenhamn Galopp",
    "U.A.E. - Dubai",
    "Estland",
    "Finland",
    "Vermo",
    "St Mikkeli",
    "Frankrike",
    "Vincennes",
    "Cagnes sur Mer",
    "Enghien",
    "Longchamps",
    "England",
    "Hong Kong",
    "Irland",
    "Italien",
    "Milano",
    "Neapel",
    "Rom",
    "Nya Zeeland",
    "Japan",
    "Nederländerna",
    "Norge",
    "Bjerke",
    "Övrevoll",
    "Momarken",
    "Forus",
    "Jarlsberg",
    "Polen",
    "Ryssland",
    "Schweiz",
    "Tyskland",
    "Gelsenkirchen",
    "Berlin",
    "Munchen",
    "Ungern",
    "USA",
    "Meadowlands",
    "Pompano Park",
    "Österrike",
    "Spanien",
    "Tjeckien",
    "Malta",
    "Slovenien",
    "Breeders Crown",
};
const char* const Dagar[7] = {"Måndag", "Tisdag", "Onsdag", "Torsdag", "Fredag", "Lördag", "Söndag"};
}  // namespace

// Code 0 and anything outside the table give an empty string, never null.
const char* banaNamn(int code) { return code >= 1 && code <= 99 ? Banor[code] : ""; }
const char* veckodagNamn(int day) { return day >= 0 && day <= 6 ? Dagar[day] : ""; }

}  // namespace sitrel
