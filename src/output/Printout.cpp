/*
 * Draws a system as a printout: size and stake, ranking, conditions, win chances, its single rows
 * or coupons, and a free text. printSystem checks the choices and the page, takes the measures
 * once from sidmatt and runs a new Dokument for each copy. Within a copy, run() calls the sections
 * in a set order, and they hand the position on through m_x, m_y and m_o, so moving a section
 * changes where later ones land. The system is read from global variables; choices and prepared
 * texts come in as arguments. The header and the ranking can end a copy early through m_ended.
 */
#include "output/Printout.h"

#include "platform/print/PageScale.h"
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "coupons/Reserves.h"
#include "singlerows/SingleRowBuilder.h"
#include "output/AtgFile.h"
#include "output/PaperCoupon.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace sitrel {

using platform::roundHalfEven;

namespace {

std::string num(int64_t v) { return std::to_string(v); }

// The characters from..from+count-1 (1-based) of a text, as far as it goes.
std::string chars(const std::string& s, std::size_t from, std::size_t count)
{
    // Position 0 or one past the end gives an empty text, which also keeps substr from throwing; a
    // count that runs past the end is cut. On " 100 %", from 2 and count 3 give "100".
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

// One copy of the printout. Positions are device pixels with y growing downwards. A place down the
// page is given as a section's start plus a number of lines, which at() and rule() turn into
// pixels. The object carries the position from section to section, so it is meant for a single
// run().
class Dokument {
public:
    // Choices, input, measures and the notice function are kept as references and must outlive the
    // object; the font is copied. The job's font must already be set on the target, because the
    // width of a blank is measured here and used for the whole copy.
    Dokument(platform::PrintTarget& target, const UtskriftVal& choices, const UtskriftData& input,
             const Sidmatt& measures, const std::function<void(const std::string&)>& notice)
        : m_target(target), m_val(choices), m_data(input), m_m(measures), m_info(notice), m_font(choices.font)
    {
        m_pageW = m_target.pageWidth();
        m_pageH = m_target.pageHeight();
        m_U = w(" ");
    }

    // The header comes first because it gives m_x, m_y and m_o their first values. Ranking,
    // winners and ABCD conditions may stand side by side at the top; the sections after them start
    // below m_o at the left margin.
    void run()
    {
        header();
        if (m_ended)
            return;
        if (m_val.rank)
            ranking();
        if (m_ended)
            return;
        // A single-row system lists the condition families that the boxes of
        // the second single-row window switch on; a coupon system lists
        // those of its kind.
        const bool single = EnkelraderFinns == 1;
        // For a coupon system, start numbers, points and the other conditions are printed just for
        // KupongTyp 0, whatever the boxes say. A single-row system ignores the type and goes by
        // its families.
        const bool horse = KupongTyp == 0;
        const ActiveFamilies& families = secondWindowFamilies;
        if (m_val.vinnare && (!single || families.vinnare))
            winners();
        if (m_val.villkor && (!single || families.villkor))
            abcd();
        if (m_val.startnr && (single ? families.startnr : horse))
            startNumbers();
        // The family names do not match the section names everywhere: points follow
        // families.chans, while the win chances further down follow families.abcd.
        if (m_val.poeng && (single ? families.chans : horse))
            points();
        if (m_val.ovrigt && (single ? families.ovrigt : horse))
            others();
        if (m_val.chanser && (!single || families.abcd))
            winChances();
        if (m_val.procenten && EnkelraderFinns == 1)
            stakes();
        if (m_val.avskrifter && EnkelraderFinns == 1)
            singleRows();
        if (m_val.avskrifter && KupongsystemFinns == 1)
            coupons();
        if (m_val.egenText)
            ownText();
    }

private:
    platform::PrintTarget& m_target;
    const UtskriftVal& m_val;
    const UtskriftData& m_data;
    const Sidmatt& m_m;  // the job's measures, by the layout's own names (m_m.s, m_m.T, ...)
    const std::function<void(const std::string&)>& m_info;
    // Its height is already in device pixels, set by printSystem. Helpers that change the font
    // return to this one.
    platform::PrintFont m_font;
    int m_pageW = 0, m_pageH = 0;
    int m_U = 0;           // one blank's width
    int m_y = 0, m_x = 0;  // where the section being printed stands
    int m_o = 0;           // the bottom of what the page holds so far
    int m_xR = 0;          // the right edge of the blocks printed side by side
    bool m_ended = false;  // the copy stopped short (too narrow a page, the grid at the bottom)
    // True once something stands at the top of the page, so winners sets it as well as the
    // ranking. m_x then points at the free space to the right; while it is false, abcd starts at
    // the left margin.
    bool m_rankPrinted = false;

    int w(std::string_view s) const { return m_target.textWidth(s); }
    int bottom() const { return m_pageH - m_m.B; }
    // The product is rounded once, together with the base, so half lines do not build up an error.
    // With s = 23 and base 100, 2.5 lines give 157.5, which becomes 158.
    int at(int base, double lines) const { return roundHalfEven(base + lines * m_m.s); }
    // The rule above a row is shifted by W from the top of that row's text. With s = 23, W = 2 and
    // base 100, the text of row 1 stands at 123 and its rule at 121.
    int rule(int base, double lines) const { return at(base, lines) - m_m.W; }
    void text(int px, int py, std::string_view s) { m_target.textOut(px, py, s); }
    void bold(int px, int py, std::string_view s)
    {
        // setBold changes the target's current font, and setFont(m_font) then puts the whole job
        // font back, not just the weight. A caller working with another font has to set that again
        // afterwards.
        m_target.setBold(true);
        m_target.textOut(px, py, s);
        m_target.setFont(m_font);
    }
    int boldWidth(std::string_view s)
    {
        m_target.setBold(true);
        const int r = m_target.textWidth(s);
        m_target.setFont(m_font);
        return r;
    }
    void hline(int x1, int x2, int py) { m_target.line(x1, py, x2, py); }
    void vline(int px, int y1, int y2) { m_target.line(px, y1, px, y2); }
    void centred(int x1, int x2, int py, const std::string& s)
    {
        text(x1 + roundHalfEven((x2 - x1 - w(s)) / 2.0), py, s);
    }
    // Moves m_y to the top margin but leaves m_x and m_o as they were. m_o then still holds a
    // place on the page before, which is why abcd, winChances and singleRows give it a new value
    // after a break.
    void newPage()
    {
        m_target.newPage();
        m_y = m_m.T;
    }
    // Calls come in pairs, on and then off. Doubling first makes the halving exact, so a width of
    // 3 goes to 6 and back to 3; a missing off would leave later rules thick.
    void thick(bool on)
    {
        if (on)
            m_target.setPenWidth(m_target.penWidth() * 2);
        else
            m_target.setPenWidth(roundHalfEven(m_target.penWidth() / 2.0));
    }

    // ---- header ----
    void header()
    {
        // Lines stand at set distances from the top margin, in units of the line pitch, and those
        // that do not apply leave a gap. The widest of the measured lines then decides whether the
        // copy goes on.
        const std::string title = utskriftRubrik("Sitrel V5");
        platform::PrintFont big = m_font;
        big.bold = true;
        big.height = roundHalfEven(1.3 * m_m.h);
        m_target.setFont(big);
        text(m_m.Lm, m_m.T, title);
        m_target.setFont(m_font);
        // Starts as the title so that there is a text to measure when neither kind of system
        // exists; a size line replaces it.
        std::string storlek = title;
        int widest = 0;
        if (KupongsystemFinns == 1) {
            storlek = "Storlek: " + num(RaderISystemet) + " rader, " + num(AntalValdaKuponger) + " kuponger.";
            // The percentage is added when the system is marked as reduced and has in fact fewer
            // rows than before the reduction.
            if (SystemReducerat == 1 && RaderISystemet < RaderOreducerat)
                storlek += " Reducerat " + num(Reduceringsgrad) + " %.";
            text(m_m.Lm, at(m_m.T, 1.5), storlek);
        }
        if (EnkelraderFinns == 1) {
            storlek = "Storlek: " + num(AntalEnkelrader) + " rader";
            text(m_m.Lm, at(m_m.T, 2.1), storlek);
        }
        widest = w(storlek);
        if (KupongsystemFinns == 1) {
            const std::string insats =
                "Insats: " + m_data.prisrader + " kr + avg. " + m_data.prisavg + " kr = " + m_data.pristot + " kr.";
            text(m_m.Lm, at(m_m.T, 2.5), insats);
            widest = std::max(widest, w(insats));
        }
        text(m_m.Lm, at(m_m.T, 3.7), "Inom ramen: " + num(RaderInomRamen) + " rader.");
        if (KupongsystemFinns == 1) {
            const std::string utvalda = "Utvalda: " + num(RaderOreducerat) + " rader.";
            text(m_m.Lm, at(m_m.T, 4.7), utvalda);
            widest = std::max(widest, w(utvalda));
        }
        if (m_m.Lm + widest > m_m.P) {
            text(m_m.Lm, m_m.T + 8 * m_m.s, TextForLitenPappersbredd);
            m_ended = true;
            return;
        }
        // The header's last line stands at 4.7, so 5.5 lines counts as its bottom and the next
        // section starts at 6.5.
        m_o = m_m.T + roundHalfEven(5.5 * m_m.s);
        m_x = m_m.Lm;
        m_y = m_o + m_m.s;
        m_xR = m_m.Lm;
    }

    // ---- ranking grid ----
    void ranking()
    {
        // Shows the start numbers 1 to 15 of five legs by group: groups 1 to 4 become the columns
        // A to D, each leg gets a row, and a leg with a split cell gets a second one. The column
        // widths are settled before the grid is drawn, as the rules depend on them.
        bold(m_m.Lm, m_y, "Ranking");
        struct Cell {
            std::string first, second;
        };
        // Index 0 is left empty so that the indexes match the group and leg numbers. second holds
        // what did not fit on a cell's first line.
        std::array<std::array<Cell, 6>, 5> cell{};  // [group 1..4][leg 1..5]
        std::array<int, 5> c{};
        for (int g = 1; g <= 4; ++g)
            for (int L = 1; L <= 5; ++L) {
                std::string s;
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L][0][n] == g)
                        s += " " + num(n);
                // With all 15 numbers in one group the text is 36 characters (nine of two, six of
                // three), so the limit of 40 leaves it whole.
                cell[g][L].first = platform::cutToChars(s, 40);
            }
        const int xA = m_m.Lm + w("   Avd 5:  ");
        const int A4 = m_pageW - m_m.Lm - m_m.R - w("   Avd 5:    ");
        const int q = A4 / 4;
        const int X = w("   ");
        const auto widths = [&](int g) {
            int c0 = w(" A");
            for (int L = 1; L <= 5; ++L)
                c0 = std::max(c0, w(cell[g][L].first));
            return c0;
        };
        for (int g = 1; g <= 4; ++g)
            c[g] = widths(g);
        // Four columns have three gaps of X between them. The lambda reads c afresh at each call,
        // so the loop below stops splitting as soon as a narrowed column makes the row fit.
        const auto fits = [&] { return A4 - 3 * X >= c[1] + c[2] + c[3] + c[4]; };
        // Groups are tried from A to D, and one that keeps within its quarter with the gap is left
        // alone. With A4 = 400 and X = 12 the quarter is 100, so a column wider than 88 is split
        // and one of 80 stays whole.
        for (int g = 1; g <= 4 && !fits(); ++g) {
            if (q >= c[g] + X)
                continue;
            for (int L = 1; L <= 5; ++L) {
                Cell& k = cell[g][L];
                if (w(k.first) <= q - X)
                    continue;
                std::string first, second;
                bool toSecond = false;
                for (int n = 1; n <= 15; ++n) {
                    if (Rank[L][0][n] != g)
                        continue;
                    if (!toSecond && w(first + "  15") < q)
                        first += " " + num(n);
                    else {
                        toSecond = true;
                        second += " " + num(n);
                    }
                }
                k.first = first;
                // A second line wider than the first would reach outside the column, whose width
                // is taken from the first lines below, so a message replaces the numbers.
                k.second = w(second) > w(first) ? "För lite plats" : second;
            }
            c[g] = 0;
            for (int L = 1; L <= 5; ++L)
                c[g] = std::max(c[g], w(cell[g][L].first));
        }
        // When splitting was not enough, the first three columns spell out the message "För lite
        // plats" on the rows of the legs instead of showing numbers.
        if (!fits())
            for (int L = 1; L <= 5; ++L) {
                cell[1][L] = {"För", ""};
                cell[2][L] = {"lite", ""};
                cell[3][L] = {"plats", ""};
            }
        const int xB = xA + c[1] + X, xC = xB + c[2] + X, xD = xC + c[3] + X, xE = xD + c[4] + m_U;
        const int cols[] = {0, xA, xB, xC, xD};
        const int yh = m_m.T + 8 * m_m.s;
        const char* letters[] = {"", "A", "B", "C", "D"};
        for (int g = 1; g <= 3; ++g) {
            const int tw = w(letters[g]);
            text(cols[g] + roundHalfEven((cols[g + 1] - cols[g] - tw) / 2.0) - m_U, yh, letters[g]);
        }
        text(xD + roundHalfEven((xE - xD - w("D")) / 2.0), yh, "D");
        hline(xA - m_U, xE + m_U, yh - m_m.W);
        int v = 9;
        for (int L = 1; L <= 5; ++L) {
            const int yl = m_m.T + v * m_m.s;
            hline(m_m.Lm + m_U, xE + m_U, yl - m_m.W);
            text(m_m.Lm + w("  "), yl, " Avd " + num(L));
            bool split = false;
            for (int g = 1; g <= 4; ++g) {
                text(cols[g], yl, cell[g][L].first);
                split = split || !cell[g][L].second.empty();
            }
            ++v;
            // v grows by one between tests, so equality cannot be jumped over. printSystem demands
            // N of at least 18, which means that the grid is stopped when N is 18 and four legs
            // are split, or when N is 19 and all five are.
            if (v == m_m.N)
                return stopAtBottom(v, xA, xB, xC, xD, xE);
            if (split) {
                for (int g = 1; g <= 4; ++g)
                    text(cols[g], m_m.T + v * m_m.s, cell[g][L].second);
                ++v;
                if (v == m_m.N)
                    return stopAtBottom(v, xA, xB, xC, xD, xE);
            }
        }
        frame(v, xA, xB, xC, xD, xE);
        // The grid's bottom goes to m_o for sections placed below it, while m_x and m_y point to
        // its right, level with the first line under the header, for sections that can stand
        // beside it.
        m_o = m_m.T + v * m_m.s;
        m_xR = xE + m_U;
        m_x = m_xR + w("AAAA");
        m_y = m_m.T + roundHalfEven(6.5 * m_m.s);
        m_rankPrinted = true;
    }

    // Closes the grid at line v, whether it is complete or was stopped at the page's end. The left
    // edge starts one line lower than the others, since the row of letters has no box above the
    // leg names.
    void frame(int v, int xA, int xB, int xC, int xD, int xE)
    {
        const int yBottom = m_m.T + v * m_m.s - m_m.W;
        const int yTop = m_m.T + 8 * m_m.s - m_m.W;
        vline(m_m.Lm + m_U, m_m.T + 9 * m_m.s - m_m.W, yBottom);
        hline(m_m.Lm + m_U, xE + m_U, yBottom);
        vline(xE + m_U, yTop, yBottom);
        for (int sx : {xA, xB, xC, xD})
            vline(sx - m_U, yTop, yBottom);
    }

    // Draws the frame round the rows printed so far, hands the message to the notice function and
    // ends the copy; run() tests m_ended right after the ranking.
    void stopAtBottom(int v, int xA, int xB, int xC, int xD, int xE)
    {
        frame(v, xA, xB, xC, xD, xE);
        m_info(TextForLitenSkrivyta);
        m_ended = true;
    }

    // ---- winners per group ----
    void winners()
    {
        // Shows which numbers of winners, 5 down to 0, each group may have. The box is placed
        // beside the ranking if its width fits, otherwise below if 13 lines are left under m_o,
        // otherwise on a new page.
        int wl = 0;
        for (const char* l : {"A", "B", "C", "D"})
            wl = std::max(wl, w(l));
        const int X = w("   ");
        const int bw = 2 * m_U + 4 * wl + 4 * X;
        const int testX = m_rankPrinted ? m_x : m_m.Lm + w("AAAA");
        if (testX + bw < m_pageW - m_m.R) {
            m_x = m_rankPrinted ? m_x : m_m.Lm;
            m_y = m_m.T + roundHalfEven(6.5 * m_m.s);
        } else if (m_o + 13 * m_m.s < bottom()) {
            m_x = m_m.Lm;
            m_y = m_o + m_m.s;
        } else {
            newPage();
            m_x = m_m.Lm;
        }
        bold(m_x, m_y, "Vinnare");
        const int c0 = m_x + m_U;
        const int cw = X + wl;
        const char* letters[] = {"A", "B", "C", "D"};
        for (int g = 0; g < 4; ++g)
            centred(c0 + g * cw, c0 + (g + 1) * cw, at(m_y, 1.5), letters[g]);
        for (int k = 5; k >= 0; --k) {
            const int yk = at(m_y, 2.5 + (5 - k));
            for (int g = 1; g <= 4; ++g) {
                // Group A's entries lie two steps higher in the tables: its rows 5 to 0 read the
                // indexes 7 to 2, while B, C and D read 5 to 0. A number is printed when it is
                // allowed and not marked as impossible.
                const int count = g == 1 ? k + 2 : k;
                if (VinnareTillaten[count][g] == 1 && VinnareOmojlig[count][g] == 0)
                    centred(c0 + (g - 1) * cw, c0 + g * cw, yk, num(k));
            }
        }
        for (int i = 0; i <= 7; ++i)
            hline(c0, c0 + 4 * cw, rule(m_y, i + 1.5));
        for (int g = 0; g <= 4; ++g)
            vline(c0 + g * cw, rule(m_y, 1.5), rule(m_y, 8.5));
        m_xR = m_x + bw;
        m_o = std::max(m_o, m_y + roundHalfEven(8.5 * m_m.s));
        m_x = m_xR + w("AAAA");
        m_rankPrinted = true;  // what follows stands beside this box
    }

    // ---- ABCD conditions ----
    static bool abcdInUse(int c)
    {
        // A condition is in use as soon as one group is marked in one of its legs; conditions with
        // no mark are passed over without taking up a box.
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] != 0)
                    return true;
        return false;
    }

    // Draws the conditions in use as adjoining boxes, with leg names at the left of each line of
    // boxes. A box has four group columns and a fifth for the permitted numbers of hits, thus 5 *
    // cw.
    void abcd()
    {
        if (!m_rankPrinted) {
            // Nothing stands at the top: the section starts at the left margin.
            m_x = m_m.Lm;
            m_y = m_m.T + roundHalfEven(5.5 * m_m.s) + m_m.s;
        }
        const int count = AbcdVillkorAntal;
        if (count == 0) {
            if (!(m_x + w("Finns ej") <= m_pageW - m_m.R)) {
                m_x = m_m.Lm;
                m_y = m_o + m_m.s;
                // After a page break m_o must drop to this page, or the maximum taken below would
                // keep the old, lower position.
                if (m_o + m_m.s + 2 * m_m.s > bottom()) {
                    newPage();
                    m_o = m_m.T + 2 * m_m.s;
                }
            }
            bold(m_x, m_y, "Villkor på ABCD");
            text(m_x, at(m_y, 1), "Finns ej");
            m_xR = m_x + w("Finns ej");
            m_o = std::max(m_o, m_y + 2 * m_m.s);
            return;
        }
        const int X = w("  ");
        int wl = 0;
        for (const char* l : {"A", "B", "C", "D"})
            wl = std::max(wl, w(l));
        const int cw = X + wl;
        const int bw5 = 5 * cw;
        const int labelW = w(" Avd 5  ");
        const int eh = roundHalfEven(7.5 * m_m.s);
        const int q = (m_pageW - m_m.R - (m_x + m_U + labelW)) / bw5;
        const int f = std::max(1, (m_pageW - m_m.R - m_m.Lm) / bw5);
        // q boxes fit beside what is already printed and f on a whole line. A new line is taken
        // when it holds them all at once, or when starting here would cost an extra line. With 7
        // boxes and f = 5, q = 1 would give 1 + 5 + 1, so it moves and gets 5 + 2; q = 2 gives 2 +
        // 5 and stays.
        if ((q < count && f >= count) || q < count % f) {
            m_x = m_m.Lm;
            m_y = m_o + m_m.s;
            if (m_y + eh + 2 * m_m.s > bottom()) {
                newPage();
                m_o = m_m.T + eh;
            }
        }
        bool firstOfLine = true;
        bool veryFirst = true;
        int drawn = 0;
        // The box carries the condition's own number c, which can have gaps, while drawn counts
        // the boxes and ends the search when the known count is reached.
        for (int c = 1; c <= MaxVillkor && drawn < count; ++c) {
            if (!abcdInUse(c))
                continue;
            const int M = m_x + m_U;
            const int N0 = M + labelW;
            const int E = N0 + bw5;
            const int N4 = N0 + 4 * cw;
            if (firstOfLine) {
                bold(m_x, m_y, veryFirst ? "Villkor på ABCD, " + num(count) + " st" : std::string("Villkor på ABCD"));
                for (int L = 1; L <= 5; ++L)
                    centred(M, N0, at(m_y, L + 1.5), "Avd " + num(L));
            }
            centred(N0, E, at(m_y, 1.5), num(c));
            const char* letters[] = {"", "A", "B", "C", "D"};
            for (int L = 1; L <= 5; ++L)
                for (int g = 1; g <= 4; ++g)
                    if (AbcdVillkorTraff[L][g][c] != 0)
                        centred(N0 + (g - 1) * cw, N0 + g * cw, at(m_y, L + 1.5), letters[g]);
            // The permitted numbers run from 5 on the row of leg 1 down to 0, one row below leg 5.
            // These six rows against five legs are the reason for the step in the outline.
            for (int k = 0; k <= 5; ++k)
                if (AbcdVillkorForbjudet[k][c] == 0 && AbcdVillkorOmojligt[k][c] == 0)
                    centred(N4, E, at(m_y, 7.5 - k), num(k));
            thick(true);
            // The outline goes clockwise from the top left corner, with the fifth column one row
            // longer than the rest. It is closed by returning to the starting point.
            m_target.moveTo(N0, rule(m_y, 1.5));
            m_target.lineTo(E, rule(m_y, 1.5));
            m_target.lineTo(E, rule(m_y, 8.5));
            m_target.lineTo(N4, rule(m_y, 8.5));
            m_target.lineTo(N4, rule(m_y, 7.5));
            m_target.lineTo(N0, rule(m_y, 7.5));
            m_target.lineTo(N0, rule(m_y, 1.5));
            thick(false);
            // The first box of a line draws its rules from the leg names; the others start at
            // their own left edge, which is the right edge of the box before.
            const int from = firstOfLine ? M : N0;
            hline(from, E, rule(m_y, 2.5));
            for (int i = 3; i <= 7; ++i)
                hline(from, N4, rule(m_y, i + 0.5));
            for (int i = 1; i <= 4; ++i)
                vline(N0 + i * cw, rule(m_y, 2.5), rule(m_y, 7.5));
            if (firstOfLine)
                vline(M, rule(m_y, 2.5), rule(m_y, 7.5));
            ++drawn;
            veryFirst = false;
            firstOfLine = false;
            m_o = std::max(m_o, m_y + roundHalfEven(8.5 * m_m.s) - m_m.W);
            m_x += bw5;
            // Tested just when more boxes remain, so the last one causes neither a new line nor an
            // empty page. The leg names are drawn again on the new line, and their width is part
            // of the test.
            if (drawn < count && m_x + m_U + labelW + bw5 > m_pageW - m_m.R) {
                m_x = m_m.Lm;
                m_y = m_o + m_m.s;
                firstOfLine = true;
                if (m_y + eh > bottom()) {
                    newPage();
                    // The bottom of a box that starts at the top margin, set ahead so that the
                    // maximum after the next box does not bring back the position from the page
                    // before.
                    m_o = roundHalfEven(8.5 * m_m.s + m_m.T - m_m.W);
                }
            }
        }
    }

    // ---- start-number and group conditions ----
    void startNumbers()
    {
        // Prints the active start-number conditions as boxes of varying width from left to right,
        // then the active group conditions, which refer to them by number.
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        const int count = StartnrVillkorAktivAntal;
        if (count <= 0) {
            bold(m_m.Lm, m_y, "Villkor på startnr finns ej");
            m_o = roundHalfEven(1.8 * m_m.s + m_y);
            return;
        }
        const int e = roundHalfEven(9.5 * m_m.s);
        if (m_y + e + 2 * m_m.s > bottom())
            newPage();
        const int M = m_m.Lm + m_U;
        const int N = M + w("  Avd 5  ");
        const std::string title = "Villkor på startnr, " + num(count) + (count == 1 ? " st aktiv" : " st aktiva");
        bool needTitle = true;
        int drawn = 0;
        for (int c = 1; c <= MaxVillkor && drawn < count; ++c) {
            if (StartnrVillkorAktiv[c] != 1)
                continue;
            std::array<std::string, 8> legs{};
            int sw = 0;
            for (int L = 1; L <= 7; ++L) {
                // With all 15 numbers marked the text is 1 + 9 * 3 + 6 * 4 = 52 characters, so it
                // stays within the 60 allowed.
                std::string s = " ";
                for (int n = 1; n <= 15; ++n)
                    if (StartnrVillkorMarkering[L][n][c] != 0)
                        s += num(n) + "  ";
                legs[L] = platform::cutToChars(s, 60);
                sw = std::max(sw, w(legs[L]));
            }
            sw += w("  ");
            const int bw = w(" 5 ") + sw;
            // The width is known once the leg texts are built, so the line break is decided here.
            // The first box is exempt: it stays on its line even if it is too wide, since a new
            // line would give it no more room.
            if (drawn > 0 && m_x + bw > m_pageW - m_m.R) {
                m_y = m_y + e + m_m.s;
                m_x = m_m.Lm;
                if (m_y + e + m_m.s > bottom()) {
                    newPage();
                    needTitle = true;
                }
            }
            if (needTitle) {
                bold(m_x, m_y, title);
                m_y += roundHalfEven(1.5 * m_m.s);
                needTitle = false;
            }
            // m_x equals the left margin just at the start of a line of boxes, so that is the sign
            // for drawing the leg names. Moving m_x to N afterwards keeps the next box from
            // drawing them again.
            if (m_x == m_m.Lm) {
                for (int L = 1; L <= 5; ++L)
                    text(M + m_U, at(m_y, L), " Avd " + num(L));
                vline(M, rule(m_y, 1), rule(m_y, 6));
                thick(true);
                vline(N, m_y - m_m.W, rule(m_y, 6));
                thick(false);
                for (int k = 1; k <= 6; ++k)
                    hline(M, N, rule(m_y, k));
                m_x = N;
            }
            centred(m_x, m_x + bw, m_y, num(c));
            for (int L = 1; L <= 5; ++L)
                text(m_x + m_U, at(m_y, L), legs[L]);
            // 5 stands on the row of leg 1 and 0 one row below leg 5, which gives the outline the
            // same step as in the ABCD boxes.
            for (int k = 0; k <= 5; ++k)
                if (StartnrVillkorForbjudet[k][c] == 0 && StartnrVillkorOmojligt[k][c] == 0)
                    text(m_x + sw + m_U, at(m_y, 6 - k), num(k));
            hline(m_x, m_x + bw, rule(m_y, 1));
            for (int k = 2; k <= 5; ++k)
                hline(m_x, m_x + sw, rule(m_y, k));
            vline(m_x + sw, rule(m_y, 1), rule(m_y, 6));
            thick(true);
            m_target.moveTo(m_x, m_y - m_m.W);
            m_target.lineTo(m_x + bw, m_y - m_m.W);
            m_target.lineTo(m_x + bw, rule(m_y, 7));
            m_target.lineTo(m_x + sw, rule(m_y, 7));
            m_target.lineTo(m_x + sw, rule(m_y, 6));
            m_target.lineTo(m_x, rule(m_y, 6));
            thick(false);
            m_x += bw;
            ++drawn;
        }
        m_o = 9 * m_m.s + m_y - m_m.W;
        for (int g = 1; g <= 3; ++g)
            if (GruppvillkorAktiv[g] != 0)
                groupCondition(g);
    }

    // Prints one group condition: its heading, the numbers of its member conditions, wrapped to
    // the page width, and how many of them must hold.
    void groupCondition(int g)
    {
        bool members[MaxVillkor + 1] = {};
        int count = 0;
        for (int k = 1; k <= MaxVillkor; ++k) {
            members[k] = GruppvillkorMedlem[g][k] != 0;
            count += members[k] ? 1 : 0;
        }
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        if (m_o + 5 * m_m.s > bottom())
            newPage();
        bold(m_m.Lm, m_y, "Gruppvillkor " + num(g));
        m_y += m_m.s;
        std::string line = "Startnrvillkor: ";
        bool first = true;
        for (int k = 1; k <= MaxVillkor; ++k) {
            if (!members[k])
                continue;
            line += (first ? "" : ", ") + num(k);
            first = false;
            // Room for one more number of three digits is kept, so the line is printed before the
            // next number could pass the right margin.
            if (w(line + ", 100 ") > m_pageW - m_m.Lm - m_m.R) {
                text(m_m.Lm, m_y, line);
                m_y += m_m.s;
                line.clear();
            }
        }
        text(m_m.Lm, m_y, line);
        m_y += m_m.s;
        // The limits lie in pairs, lowest before highest: group 1 uses the indexes 0 and 1, group
        // 3 uses 4 and 5. The upper limit is cut to the number of members, so 1 to 5 with three
        // members is printed as "1-3 av 3".
        const int lowest = GruppvillkorGranser[2 * (g - 1)];
        const int highest = GruppvillkorGranser[2 * (g - 1) + 1];
        text(m_m.Lm, m_y, "Krav: " + num(lowest) + "-" + num(std::min(highest, count)) + " av " + num(count));
        m_o = m_y + m_m.s;
    }

    // ---- point conditions ----
    static std::string product(int32_t tal, int32_t nollor)
    {
        // A number and its count of trailing zeros: 12 and 3 give "12*10^3", 12 and 0 give "12".
        return num(tal) + (nollor > 0 ? "*10^" + num(nollor) : std::string());
    }

    // Prints a full-width table for each active point condition, with the 15 start numbers across
    // and the five legs down.
    void points()
    {
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        if (PoangVillkorAktivAntal == 0) {
            bold(m_m.Lm, m_y, "Inget villkor på chansvärdering/poäng är aktivt");
            m_o = roundHalfEven(1.8 * m_m.s + m_y);
            return;
        }
        bold(m_m.Lm, m_y, "Villkor på chansvärdering/poäng, " + num(PoangVillkorAktivAntal) + " st aktiva");
        m_y = roundHalfEven(1.2 * m_m.s + m_y);
        const int e = roundHalfEven(9.5 * m_m.s);
        if (m_y + e + 2 * m_m.s > bottom())
            newPage();
        const int M = m_m.Lm + m_U;
        const int N = M + w("  Avd 5  ");
        const int cw = w(" 100");
        int n = 0;
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (PoangVillkorAktiv[c] == 0)
                continue;
            // The printed number counts the active conditions, unlike the boxes of the
            // start-number conditions: if 2 and 5 are active they are headed 1 and 2.
            ++n;
            if (n > 1) {
                m_y += 9 * m_m.s;
                if (m_y + e + 2 * m_m.s > bottom())
                    newPage();
            }
            std::string line = "Villkor nr " + num(n) + ".   ";
            // A requirement of 1 means that the sum must lie within the limits; another value
            // prints "ej", that it must lie outside. The product below is treated in the same way.
            if (PoangVillkorSummaAktiv[c] != 0)
                line += std::string(PoangVillkorSummaKrav[c] == 1 ? "Radsumma: " : "Radsumma: ej ") +
                        num(PoangVillkorSummaLagst[c]) + "-" + num(PoangVillkorSummaHogst[c]) + "   ";
            if (PoangVillkorProduktAktiv[c] != 0)
                line += std::string(PoangVillkorProduktKrav[c] == 1 ? "Radprodukt: " : "Radprodukt: ej ") +
                        product(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]) + " - " +
                        product(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]);
            line += ". " + PoangVillkorKommentar[c];
            bold(m_m.Lm, m_y, line);
            m_y += roundHalfEven(1.5 * m_m.s);
            for (int k = 1; k <= 15; ++k)
                centred(N + (k - 1) * cw, N + k * cw, m_y, num(k));
            for (int L = 1; L <= 5; ++L) {
                text(M + m_U, at(m_y, L), " Avd " + num(L));
                for (int k = 1; k <= 15; ++k) {
                    const int p = PoangVillkorPoang[L][k][c];
                    // Points are shown for numbers that have a rank in the leg, and zero points
                    // leave the cell empty.
                    if (Rank[L][0][k] != 0 && p != 0)
                        centred(N + (k - 1) * cw, N + k * cw, at(m_y, L), num(p));
                }
            }
            hline(N, N + 15 * cw, m_y - m_m.W);
            for (int k = 1; k <= 6; ++k)
                hline(M, N + 15 * cw, rule(m_y, k));
            vline(M, rule(m_y, 1), rule(m_y, 6));
            for (int i = 0; i <= 15; ++i)
                vline(N + i * cw, m_y - m_m.W, rule(m_y, 6));
        }
        m_o = 8 * m_m.s + m_y - m_m.W;
    }

    // ---- other start-number conditions ----
    void others()
    {
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        // Counts what there is to print before drawing: the rows of the first table and the groups
        // with at least one member. The counts give the one-line message when nothing is set, and
        // the space asked for before each table.
        int nF = 0;
        for (int n = 1; n <= 15; ++n) {
            bool any = false;
            for (int k = 0; k <= 6; ++k)
                any = any || OvrigaForbjudetAntal[n][k] != 0;
            nF += any ? 1 : 0;
        }
        bool lika = false, udda = false, par = false;
        for (int k = 1; k <= 6; ++k)
            lika = lika || OvrigaLika[k] != 0;
        for (int k = 0; k <= 6; ++k)
            udda = udda || OvrigaUdda[k] != 0;
        for (int k = 1; k <= 3; ++k)
            par = par || OvrigaPar[k] != 0;
        int groups = 0;
        for (int gi = 1; gi <= 20; ++gi) {
            bool member = false;
            for (int n = 1; n <= 15; ++n)
                member = member || OvrigaGruppMedlem[n][gi] != 0;
            groups += member ? 1 : 0;
        }
        if (nF == 0 && groups == 0 && !lika && !udda && !par) {
            bold(m_m.Lm, m_y, "Övriga villkor på startnr, 0 st");
            m_o = roundHalfEven(1.8 * m_m.s + m_y);
            return;
        }
        // Room for the headings and the whole first table is asked for at once, because the loop
        // that prints it makes no page break of its own.
        if (m_y + (nF + 3) * m_m.s > bottom())
            newPage();
        bold(m_m.Lm, m_y, "Övriga villkor på startnr");
        m_y = roundHalfEven(1.3 * m_m.s + m_y);
        if (nF > 0) {
            bold(m_m.Lm, m_y, "Nr  Förbjudna antal");
            m_y = roundHalfEven(1.1 * m_m.s + m_y);
            for (int n = 1; n <= 15; ++n) {
                std::string counts;
                for (int k = 0; k <= 7; ++k)
                    if (OvrigaForbjudetAntal[n][k] != 0)
                        counts += " " + num(k);
                bool any = false;
                for (int k = 0; k <= 6; ++k)
                    any = any || OvrigaForbjudetAntal[n][k] != 0;
                if (!any)
                    continue;
                text(m_m.Lm, m_y, (n < 10 ? " " : "") + num(n));
                text(m_m.Lm + w("Nr  "), m_y, counts);
                m_y += m_m.s;
            }
            m_o = roundHalfEven(0.8 * m_m.s + m_y);
        }
        if (groups > 0) {
            m_y = roundHalfEven(0.2 * m_m.s + m_y);
            // At least the heading and up to five groups must fit: with 12 groups, six lines are
            // asked for. The rest may run on to a new page, where the loop repeats the heading.
            if (m_y + (std::min(groups, 5) + 1) * m_m.s > bottom())
                newPage();
            bold(m_m.Lm, m_y, "Nr");
            m_y = roundHalfEven(1.1 * m_m.s + m_y);
            for (int gi = 1; gi <= 20; ++gi) {
                std::string line;
                for (int n = 1; n <= 15; ++n)
                    if (OvrigaGruppMedlem[n][gi] != 0)
                        line += num(n) + "  ";
                if (line.empty())
                    continue;
                if (m_y + m_m.s > bottom()) {
                    newPage();
                    bold(m_m.Lm, m_y, "Nr");
                    m_y = roundHalfEven(1.1 * m_m.s + m_y);
                }
                if (OvrigaGruppKrav[gi] != 0)
                    line += "  Krav ";
                if (OvrigaGruppTaBort[gi] != 0)
                    line += "  Ta bort ";
                line += num(OvrigaGruppLagst[gi]) + "-" + num(OvrigaGruppHogst[gi]);
                text(m_m.Lm, m_y, line);
                m_y += m_m.s;
            }
            m_o = roundHalfEven(0.8 * m_m.s + m_y);
        }
        if (lika) {
            std::string line = "Förbjudet antal lika nr:";
            for (int k = 1; k <= 7; ++k)
                if (OvrigaLika[k] != 0)
                    line += " " + num(k);
            text(m_m.Lm, m_y, line);
            m_y += m_m.s;
            m_o = m_y;
        }
        if (udda) {
            std::string line = "Förbjudet antal udda nr:";
            for (int k = 0; k <= 6; ++k)
                if (OvrigaUdda[k] != 0)
                    line += " " + num(k);
            text(m_m.Lm, m_y, line);
            m_y += m_m.s;
            m_o = m_y;
        }
        for (int k = 1; k <= 3; ++k) {
            if (OvrigaPar[k] == 0)
                continue;
            const std::string n = num(k);
            // The value 1 asks for exactly this many pairs; another value different from 0 says
            // that such rows have been taken out.
            text(m_m.Lm, m_y,
                 OvrigaPar[k] == 1 ? "Raderna har exakt " + n + " par."
                                   : "Rader med exakt " + n + " par har tagits bort.");
            m_y += m_m.s;
            m_o = m_y;
        }
    }

    // ---- win chances ----
    void winChances()
    {
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        std::vector<const std::pair<std::string, std::string>*> list;
        for (const auto& row : m_data.abclista) {
            // Rows without a chance are left out: an empty text, "  Nej ", or a figure of zero, as
            // in "   0 %", whose characters 2 to 4 are "  0".
            const std::string& kvar = row.second;
            if (kvar.empty() || kvar == "  Nej " || chars(kvar, 2, 3) == "  0")
                continue;
            list.push_back(&row);
        }
        int wl = 0;
        for (const char* l : {"A", "B", "C", "D"})
            wl = std::max(wl, w(l));
        const int X = w("  ");
        const int wp = std::max(w("  100 %  "), w(" 7 rätt "));
        const int l = w("       ") + 4 * wl + wp;
        const int pitch = 2 * wl + l;
        const int avail = m_pageW - m_m.Lm - m_m.R;
        // f is the number of blocks side by side. The last block needs no gap after it, so a
        // remainder wider than a block gives one more: with pitch 120 and l = 100, a width of 500
        // gives 4 and 590 gives 5.
        int f = pitch > 0 ? avail / pitch : 1;
        if (pitch > 0 && avail % pitch > l)
            ++f;
        f = std::max(f, 1);
        const int n = static_cast<int>(list.size());
        const auto freeLines = [&] { return m_m.s > 0 ? (m_pageH - m_m.B - m_o) / m_m.s : 0; };
        int F = freeLines();
        // Four lines go to the headings and spacing. With fewer than five lines for rows, and not
        // enough of them for the list, the section starts on a new page. Having 8 lines free and f
        // = 3 gives 12 places, so 14 rows move.
        if (F - 4 < 5 && (F - 4) * f < n) {
            newPage();
            m_o = m_m.T;
            m_x = m_m.Lm;
            F = freeLines();
        }
        bold(m_x, m_y, "Vinstchanser utan ev. tilläggsvillkor och reduc.");
        if (n == 0) {
            m_o = m_y + m_m.s;
            return;
        }
        int done = 0;
        bool firstPage = true;
        while (done < n) {
            if (!firstPage) {
                newPage();
                // m_o must be set before freeLines() is called, because the free space is counted
                // from it.
                m_o = m_m.T;
                m_x = m_m.Lm;
                F = freeLines();
                bold(m_x, m_y, "Vinstchanser");
            }
            firstPage = false;
            const int room = F - 4;
            if (room < 1) {
                // A page that holds no row of the list: nothing more to place.
                m_o = m_y + m_m.s;
                return;
            }
            // k rows go on this page, spread over blocks of r rows, with at least five in a block
            // when there are that many. For k = 12 and f = 4 an even spread gives 3, which is
            // raised to 5, and the blocks become 5, 5 and 2. Raising r can only lower the number
            // of blocks, so they still fit across.
            const int k = std::min(room * f, n - done);
            int r = (k + f - 1) / f;
            if (r < 5)
                r = k > 4 ? 5 : k;
            r = std::min(r, room);
            const int blocks = (k + r - 1) / r;
            for (int j = 1; j <= blocks; ++j) {
                const int bx = (j - 1) * pitch + m_x + m_U;
                const int bq = bx + l;
                const int bn = bq - wp;
                const int cols[] = {bx + X, bx + X + wl + m_U, bx + 2 * X + 2 * wl, bx + 2 * X + m_U + 3 * wl};
                // The right edge for the percentages, chosen so that "100 %" stands centred in its
                // column and shorter figures line up with its right end.
                const int pe = bq - roundHalfEven((bq - bn - w("100 %")) / 2.0);
                const char* letters[] = {"A", "B", "C", "D"};
                for (int g = 0; g < 4; ++g)
                    text(cols[g], at(m_y, 1.5), letters[g]);
                centred(bn, bq, at(m_y, 1.5), "5 rätt");
                // The last block may hold fewer rows, but its frame is drawn to the full r rows
                // like the others.
                const int inBlock = std::min(r, k - (j - 1) * r);
                for (int i = 0; i < inBlock; ++i) {
                    const auto& row = *list[static_cast<std::size_t>(done + (j - 1) * r + i)];
                    const int yi = at(m_y, 2.5 + i);
                    const std::size_t pos[] = {2, 5, 8, 11};
                    for (int g = 0; g < 4; ++g)
                        centred(cols[g], cols[g] + wl, yi, chars(row.first, pos[g], 1));
                    const std::string pc = chars(row.second, 2, 5);
                    text(pe - w(pc), yi, pc);
                }
                vline(bx, rule(m_y, 1.5), rule(m_y, r + 2.5));
                vline(bq, rule(m_y, 1.5), rule(m_y, r + 2.5));
                hline(bx, bq, rule(m_y, 1.5));
                hline(bx, bq, rule(m_y, r + 2.5));
                vline(bn, rule(m_y, 1.5), rule(m_y, r + 2.5));
                hline(bx, bq, rule(m_y, 2.5));
            }
            done += k;
            m_o = m_y + roundHalfEven((r + 2.5) * m_m.s) - m_m.W;
        }
    }

    // ---- stake distribution of a single-row system ----
    void stakes()
    {
        // A grid of five legs by 15 start numbers, kept on one page by asking for 11 lines first.
        // Zero percent leaves the cell empty, and the figures are right-aligned within the width
        // of "100".
        m_y = m_o + m_m.s;
        if (m_o + 11 * m_m.s > bottom())
            newPage();
        bold(m_m.Lm, m_y - roundHalfEven(0.3 * m_m.s), "Systemets streckfördelning [%]");
        const int S = w("100");
        const int M0 = m_m.Lm + w("   Avd 5:  ");
        const int cw = 2 * m_U + S;
        const int right = M0 + 15 * cw;
        for (int i = 1; i <= 15; ++i)
            centred(M0 + (i - 1) * cw, M0 + i * cw, at(m_y, 1), num(i));
        for (int L = 1; L <= 5; ++L) {
            text(m_m.Lm + w("  "), at(m_y, 1 + L), " Avd " + num(L));
            for (int i = 1; i <= 15; ++i) {
                const int v = EnkelradProcent[L][i];
                if (v == 0)
                    continue;
                const std::string s = num(v);
                text(M0 + (i - 1) * cw + m_U + S - w(s), at(m_y, 1 + L), s);
            }
        }
        const int left = m_m.Lm + m_U;
        // The outline leaves out the top left corner, as the row of start numbers has nothing
        // above the leg names. The left edge of the number columns is drawn by the vertical rules
        // below.
        m_target.moveTo(left, rule(m_y, 2));
        m_target.lineTo(left, rule(m_y, 7));
        m_target.lineTo(right, rule(m_y, 7));
        m_target.lineTo(right, rule(m_y, 1));
        m_target.lineTo(M0, rule(m_y, 1));
        m_target.lineTo(M0, rule(m_y, 2));
        for (int k = 2; k <= 6; ++k)
            hline(left, right, rule(m_y, k));
        for (int i = 0; i < 15; ++i)
            vline(M0 + i * cw, rule(m_y, 1), rule(m_y, 7));
        m_o = m_y + 9 * m_m.s;
    }

    // ---- single rows ----
    void singleRows()
    {
        const int cwRow = w("99999. 9,10,11,12,13,14,15   ");
        // As many columns as the widest sample row allows, then widened to share the page: P = 700
        // and a sample of 200 give 3 columns, 233 apart.
        const int c = std::max(1, cwRow > 0 ? m_m.P / cwRow : 1);
        const int S = roundHalfEven(static_cast<double>(m_m.P) / c);
        const int nw = boldWidth("99999.");
        m_y = m_o + m_m.s;
        if (m_o + 6 * m_m.s > bottom())
            newPage();
        bold(m_m.Lm, m_y - roundHalfEven(0.1 * m_m.s), "Enkelrader");
        // Cleared so that the maximum in the loop follows the lines of the current page; the
        // heading's position is already held by m_y.
        m_o = 0;
        const int first = m_val.valda ? m_val.from : 1;
        const int last = m_val.valda ? m_val.to : AntalEnkelrader;
        platform::PrintFont boldFont = m_font;
        boldFont.bold = true;
        int k0 = 0;
        for (int e = std::max(first, 1); e <= std::min(last, AntalEnkelrader); ++e) {
            const int i = e - first;
            // Rows are filled from left to right and numbered from 1. With c = 3 and first = 1,
            // row e = 8 gives i = 7, so line k = 3 and column j = 2.
            const int k = i / c + 1;
            const int j = i % c + 1;
            const int px = (j - 1) * S + m_m.Lm + nw;
            int py = m_y + (k - k0) * m_m.s;
            if (py > bottom() - 2 * m_m.s) {
                newPage();
                // k0 is the number of lines used on earlier pages. With k - 1 the current line
                // becomes the first under the top margin, and the remaining columns of the same
                // line follow it there without another break.
                k0 = k - 1;
                m_o = m_m.T + m_m.s;
                py = m_y + (k - k0) * m_m.s;
            }
            m_o = std::max(m_o, py);
            // The number and the row written in place: 99,999 rows would
            // otherwise make six strings each.
            char numberText[16];
            char* end = std::to_chars(numberText, numberText + sizeof numberText - 1, e).ptr;
            *end++ = '.';
            const std::string_view number(numberText, static_cast<std::size_t>(end - numberText));
            m_target.setFont(boldFont);
            // The number ends at px, where the row text begins, so the points line up whatever the
            // number of digits. It is measured in bold, the font it is printed in, which is why
            // setFont comes before.
            m_target.textOut(px - m_target.textWidth(number), py, number);
            m_target.setFont(m_font);
            char rowText[64];
            end = rowText;
            *end++ = ' ';
            for (int L = 1; L <= 5; ++L) {
                if (L > 1)
                    *end++ = ',';
                end = std::to_chars(end, rowText + sizeof rowText, RadTabell[L][e]).ptr;
            }
            m_target.textOut(px, py, std::string_view(rowText, static_cast<std::size_t>(end - rowText)));
        }
        m_o += m_m.s;
    }

    // ---- coupons ----
    static std::string reserveText(int L, StartNumberSet S)
    {
        // The reserves for a leg, by the chosen kind: 2 takes the numbers found by walking the
        // order past those played, of which there may be none, one or two; 3 takes the leg's
        // preset pair, whatever is played; 4 takes the pair used for the paper coupons. Other
        // values give an empty text.
        switch (ReservLage) {
        case 2: {
            const OrderWalk wlk = firstNotPlayedInOrder(L, S);
            if (wlk.found == 0)
                return {};
            if (wlk.found == 1)
                return num(wlk.first);
            return num(wlk.first) + " " + num(wlk.second);
        }
        case 3:
            return num(FastaReserver[L][1]) + " " + num(FastaReserver[L][2]);
        case 4: {
            const KupongReserver r = paperCouponReserves(L, S);
            return num(r.r1) + ", " + num(r.r2);
        }
        default:
            return {};
        }
    }

    // Prints the chosen coupons as blocks from left to right, in equal columns: the five legs with
    // their numbers, the reserves if wanted, and the size as a product.
    void coupons()
    {
        m_y = m_o + roundHalfEven(1.7 * m_m.s);
        m_x = m_m.Lm;
        const int e = roundHalfEven(7.6 * m_m.s);
        const int S = w("Avd 1: ");
        int tw = w("x5x5x2x2=444 r");
        for (int L = 1; L <= 5; ++L) {
            std::string s;
            for (int n = 1; n <= 15; ++n)
                if (Rank[L][0][n] != 0)
                    s += num(n);
            tw = std::max(tw, w(s));
        }
        const int cw = S + tw + (ReservLage != 1 ? w(" 12 13 ") : 0);
        const int g0 = w("ÅÅ");
        const int A = m_pageW - m_m.Lm - m_m.R;
        int q = A / (cw + g0);
        if (A % (cw + g0) > cw)
            ++q;
        q = std::max(q, 1);
        // The space left over is shared between the blocks. With cw = 220, g0 = 20 and A = 950,
        // three blocks leave 230, enough for a fourth, and the 70 that remain give gaps of 23.
        const int g = q > 1 ? roundHalfEven(static_cast<double>(A - q * cw) / (q - 1)) : 0;
        const int first = m_val.valda ? m_val.from : 1;
        const int last = m_val.valda ? m_val.to : AntalValdaKuponger;
        // A new page is taken if one line of coupons does not fit, or if there will be more than
        // one line and two do not fit.
        if (m_y + e > bottom() || (last - first + 1 > q && m_y + 2 * e + 2 * m_m.s > bottom()))
            newPage();
        // p is the coupon's printed number, within the chosen range cut to what exists;
        // ValdaKuponger gives the index that its legs are fetched by.
        for (int p = std::max(first, 1); p <= std::min(last, AntalValdaKuponger); ++p) {
            const int32_t c = ValdaKuponger[p];
            bold(m_x, m_y, "Kupong " + num(p));
            std::array<StartNumberSet, 6> legs{};
            int widest = 0;
            std::string size;
            int64_t rows = 1;
            for (int L = 1; L <= 5; ++L) {
                text(m_x, at(m_y, L + 0.4), "Avd " + num(L) + ":");
                legs[L] = couponLegSet(c, L);
                std::string s;
                int count = 0;
                for (int n = 1; n <= 15; ++n)
                    if (plays(legs[L], n)) {
                        s += " " + num(n);
                        ++count;
                    }
                s = platform::cutToChars(s, 40);
                text(m_x + S, at(m_y, L + 0.4), s);
                widest = std::max(widest, w(s));
                size += (L > 1 ? "x" : "") + num(count);
                // The number of single rows is the product of the counts: 2, 3, 1, 1 and 4 give
                // "2x3x1x1x4 = 24 r". A leg without numbers makes it 0.
                rows *= count;
            }
            if (ReservLage != 1) {
                // The reserves stand to the right of this coupon's widest leg, so widest has to be
                // complete, and measured in the ordinary font, before the font is made smaller.
                const int pw = w("ÅÅ") + S + widest;
                m_target.setFontHeight(roundHalfEven(0.9 * m_m.h));
                const int kr = widest < 4 * w("R") ? 0 : w("R");
                text(m_x + pw - kr, at(m_y, 0.5), "Reserv");
                for (int L = 1; L <= 5; ++L)
                    text(m_x + pw, at(m_y, L + 0.5), platform::cutToChars(reserveText(L, legs[L]), 10));
                m_target.setFont(m_font);
            }
            text(m_x, at(m_y, 6.6), size + " = " + num(rows) + " r");
            const int i = p - first + 1;
            // After q blocks the next one starts a new line, but just when more coupons follow;
            // otherwise the last one could bring out an empty page.
            if (i % q != 0)
                m_x += cw + g;
            else if (p < last) {
                m_x = m_m.Lm;
                m_y += roundHalfEven(1.7 * m_m.s) + e;
                if (m_y + e > bottom())
                    newPage();
            } else
                m_x += cw + g;
        }
        m_o = m_y + e;
    }

    // ---- own text ----
    void ownText()
    {
        // Prints the user's lines in their own font and line height. The job font is not put back:
        // this is the last section of run(), and printSystem sets the font again for the next
        // copy.
        m_y = m_o + m_m.s;
        m_x = m_m.Lm;
        platform::PrintFont f = m_data.egenFont;
        f.height = m_target.pointsToDevicePixels(m_data.egenPoints);
        m_target.setFont(f);
        const int K = std::max(1, roundHalfEven(platform::PageScale(m_target).fontHeight(m_data.egenPoints)));
        const int lines = static_cast<int>(m_data.egenText.size());
        int c = platform::PageScale::nearestLines(m_pageH - m_m.B - m_y, K);
        // A text that does not fit in what is left of the page starts on a new one, and c is then
        // counted again for a whole page; a longer text continues page by page.
        if (c < lines) {
            newPage();
            m_o = m_m.T;
            c = platform::PageScale::nearestLines(m_pageH - m_m.B - m_m.T, K);
        }
        // With c at 0 the counter would pass it after the first line and not match again, and the
        // rest of the text would run off the page.
        c = std::max(c, 1);
        int onPage = 0;
        for (int i = 0; i < lines; ++i) {
            if (onPage == c) {
                newPage();
                onPage = 0;
            }
            text(m_m.Lm, m_y + onPage * K, m_data.egenText[static_cast<std::size_t>(i)]);
            ++onPage;
        }
    }
};

}  // namespace

// Gives the name, then two blanks and the date if there is one; an empty name or "NN" is replaced
// by noName. The call also changes a global: a SystemDatum of "DD" is cleared and stays empty for
// later readers.
std::string utskriftRubrik(const char* noName)
{
    std::string title = SystemNamn.empty() || SystemNamn == "NN" ? std::string(noName) : SystemNamn;
    if (SystemDatum == "DD")
        SystemDatum.clear();
    if (!SystemDatum.empty())
        title += "  " + SystemDatum;
    return title;
}

// Turns the choices into the measures that the whole layout is built on: margins in pixels, line
// height h, extra spacing e, pitch s, lines per page N, usable width P, pen width and the offset W
// of the rules. The page does not change between copies, so one result serves the whole job.
Sidmatt sidmatt(const platform::PrintTarget& t, const UtskriftVal& val)
{
    Sidmatt m;
    const platform::PageScale scale(t);
    m.measured = scale.measured();
    m.pyv = scale.perMmV();
    m.pxh = scale.perMmH();
    m.h = scale.fontHeight(val.teckenstorlek);
    switch (val.avstand) {
    case Radavstand::ExtraStor:
        m.e = m.h / 1.4;
        break;
    case Radavstand::Stor:
        m.e = m.h / 2.5;
        break;
    case Radavstand::Normal:
        m.e = m.h / 6;
        break;
    case Radavstand::Liten:
        m.e = 0;
        break;
    }
    m.s = roundHalfEven(m.h + m.e);
    m.T = scale.mmV(val.tmarginal);
    m.B = scale.mmV(val.bmarginal);
    m.Lm = scale.mmH(val.vmarginal);
    m.R = scale.mmH(val.hmarginal);
    // Counted with the unrounded pitch, while the sections step by the rounded s.
    m.N = platform::PageScale::wholeLines(t.pageHeight() - m.T - m.B, m.h + m.e);
    m.P = t.pageWidth() - m.Lm - m.R;
    const bool boldOnly = val.font.bold && !val.font.italic && !val.font.underline && !val.font.strikeOut;
    // A bold font with no other style doubles the pen: h = 100 gives 3, or 6 when bold.
    m.pen = (roundHalfEven(m.h / 50) + 1) * (boldOnly ? 2 : 1);
    // Places a rule 1.05 font heights below the top of the row above it. With h = 20 and normal
    // spacing, s is 23 and W is 2. With the smallest spacing s is 20 and W becomes -1, so the rule
    // falls just below the top of the next row.
    m.W = m.s - roundHalfEven(1.05 * m.h);
    return m;
}

// The tests come before the first beginDoc, so a refused job starts no document. Utskriven is also
// returned when a copy ended early, since run() gives no result; the message is then on the page
// or has gone to the information function.
UtskriftUtfall printSystem(platform::PrintTarget& t, const UtskriftVal& val, const UtskriftData& data,
                           const std::function<void(const std::string&)>& information)
{
    if (val.avskrifter && val.valda && val.to < val.from)
        return UtskriftUtfall::FelKupongnummer;
    const Sidmatt m = sidmatt(t, val);
    platform::PrintFont font = val.font;
    // The font's size comes from fontPoints, while the line distances in m come from
    // teckenstorlek. The two have to agree for the text to suit its rows. The font is set before
    // the widths below are measured.
    font.height = t.pointsToDevicePixels(val.fontPoints);
    t.setFont(font);
    t.setPenWidth(m.pen);
    int widest = t.textWidth("   Avd 1:   1 2 3 4 5 6 7 8 9 10 11 12 13 14 15   ");
    if (val.poeng && KupongTyp == 0)
        widest = std::max(widest, 15 * t.textWidth(" 100") + t.textWidth("  Avd 5   "));
    if (!m.measured || widest > m.P || m.N < 18)
        return UtskriftUtfall::ForLitenYta;
    if (val.kopior <= 0)
        return UtskriftUtfall::IngaKopior;
    // A copy of the choices whose font has its height in pixels; Dokument keeps a reference to it,
    // so it is declared outside the loop.
    UtskriftVal job = val;
    job.font = font;
    for (int copy = 0; copy < val.kopior; ++copy) {
        t.setTitle(utskriftRubrik("Sitrel V5"));
        t.beginDoc();
        // Set anew for each copy, because the copy before may have ended in the font of the user's
        // own text.
        t.setFont(font);
        t.setPenWidth(m.pen);
        Dokument d(t, job, data, m, information);
        d.run();
        t.endDoc();
    }
    return UtskriftUtfall::Utskriven;
}

}  // namespace sitrel
