#include "output/Printout.h"

#include "platform/PageScale.h"
#include "platform/TextFile.h"
#include "core/Globals.h"
#include "coupons/Reserves.h"
#include "singlerows/SingleRowBuilder.h"
#include "output/AtgFile.h"
#include "output/PaperCoupon.h"

#include <algorithm>
#include <array>

namespace sitrel {

using platform::roundHalfEven;

namespace {

std::string num(int64_t v) { return std::to_string(v); }

// The characters from..from+count-1 (1-based) of a text, as far as it goes.
std::string chars(const std::string& s, std::size_t from, std::size_t count)
{
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

class Dokument {
public:
    Dokument(platform::PrintTarget& target, const UtskriftVal& choices, const UtskriftData& input,
             const Sidmatt& measures, const std::function<void(const std::string&)>& notice)
        : t(target), val(choices), data(input), m(measures), info(notice), font(choices.font)
    {
        pageW = t.pageWidth();
        pageH = t.pageHeight();
        U = w(" ");
    }

    void run()
    {
        header();
        if (ended)
            return;
        if (val.rank)
            ranking();
        if (ended)
            return;
        // A single-row system lists the condition families that the boxes of
        // the second single-row window switch on; a coupon system lists
        // those of its kind.
        const bool single = EnkelraderFinns == 1;
        const bool horse = KupongTyp == 0;
        const ActiveFamilies& families = secondWindowFamilies;
        if (val.vinnare && (!single || families.vinnare))
            winners();
        if (val.villkor && (!single || families.villkor))
            abcd();
        if (val.startnr && (single ? families.startnr : horse))
            startNumbers();
        if (val.poeng && (single ? families.chans : horse))
            points();
        if (val.ovrigt && (single ? families.ovrigt : horse))
            others();
        if (val.chanser && (!single || families.abcd))
            winChances();
        if (val.procenten && EnkelraderFinns == 1)
            stakes();
        if (val.avskrifter && EnkelraderFinns == 1)
            singleRows();
        if (val.avskrifter && KupongsystemFinns == 1)
            coupons();
        if (val.egenText)
            ownText();
    }

private:
    platform::PrintTarget& t;
    const UtskriftVal& val;
    const UtskriftData& data;
    const Sidmatt& m;
    const std::function<void(const std::string&)>& info;
    platform::PrintFont font;
    int pageW = 0, pageH = 0, U = 0;
    int y = 0, x = 0, o = 0, xR = 0;
    bool ended = false;
    bool rankPrinted = false;

    int w(std::string_view s) const { return t.textWidth(s); }
    int bottom() const { return pageH - m.B; }
    int at(int base, double lines) const { return roundHalfEven(base + lines * m.s); }
    int rule(int base, double lines) const { return at(base, lines) - m.W; }
    void text(int px, int py, std::string_view s) { t.textOut(px, py, s); }
    void bold(int px, int py, std::string_view s)
    {
        t.setBold(true);
        t.textOut(px, py, s);
        t.setFont(font);
    }
    int boldWidth(std::string_view s)
    {
        t.setBold(true);
        const int r = t.textWidth(s);
        t.setFont(font);
        return r;
    }
    void hline(int x1, int x2, int py) { t.line(x1, py, x2, py); }
    void vline(int px, int y1, int y2) { t.line(px, y1, px, y2); }
    void centred(int x1, int x2, int py, const std::string& s)
    {
        text(x1 + roundHalfEven((x2 - x1 - w(s)) / 2.0), py, s);
    }
    void newPage()
    {
        t.newPage();
        y = m.T;
    }
    void thick(bool on)
    {
        if (on)
            t.setPenWidth(t.penWidth() * 2);
        else
            t.setPenWidth(roundHalfEven(t.penWidth() / 2.0));
    }

    // ---- header ----
    void header()
    {
        const std::string title = utskriftRubrik("Sitrel V5");
        platform::PrintFont big = font;
        big.bold = true;
        big.height = roundHalfEven(1.3 * m.h);
        t.setFont(big);
        text(m.Lm, m.T, title);
        t.setFont(font);
        std::string storlek = title;
        int widest = 0;
        if (KupongsystemFinns == 1) {
            storlek = "Storlek: " + num(RaderISystemet) + " rader, " + num(AntalValdaKuponger) + " kuponger.";
            if (SystemReducerat == 1 && RaderISystemet < RaderOreducerat)
                storlek += " Reducerat " + num(Reduceringsgrad) + " %.";
            text(m.Lm, at(m.T, 1.5), storlek);
        }
        if (EnkelraderFinns == 1) {
            storlek = "Storlek: " + num(AntalEnkelrader) + " rader";
            text(m.Lm, at(m.T, 2.1), storlek);
        }
        widest = w(storlek);
        if (KupongsystemFinns == 1) {
            const std::string insats =
                "Insats: " + data.prisrader + " kr + avg. " + data.prisavg + " kr = " + data.pristot + " kr.";
            text(m.Lm, at(m.T, 2.5), insats);
            widest = std::max(widest, w(insats));
        }
        text(m.Lm, at(m.T, 3.7), "Inom ramen: " + num(RaderInomRamen) + " rader.");
        if (KupongsystemFinns == 1) {
            const std::string utvalda = "Utvalda: " + num(RaderOreducerat) + " rader.";
            text(m.Lm, at(m.T, 4.7), utvalda);
            widest = std::max(widest, w(utvalda));
        }
        if (m.Lm + widest > m.P) {
            text(m.Lm, m.T + 8 * m.s, TextForLitenPappersbredd);
            ended = true;
            return;
        }
        o = m.T + roundHalfEven(5.5 * m.s);
        x = m.Lm;
        y = o + m.s;
        xR = m.Lm;
    }

    // ---- ranking grid ----
    void ranking()
    {
        bold(m.Lm, y, "Ranking");
        struct Cell {
            std::string first, second;
        };
        std::array<std::array<Cell, 6>, 5> cell{};  // [group 1..4][leg 1..5]
        std::array<int, 5> c{};
        for (int g = 1; g <= 4; ++g)
            for (int L = 1; L <= 5; ++L) {
                std::string s;
                for (int n = 1; n <= 15; ++n)
                    if (Rank[L][0][n] == g)
                        s += " " + num(n);
                cell[g][L].first = platform::cutToChars(s, 40);
            }
        const int xA = m.Lm + w("   Avd 5:  ");
        const int A4 = pageW - m.Lm - m.R - w("   Avd 5:    ");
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
        const auto fits = [&] { return A4 - 3 * X >= c[1] + c[2] + c[3] + c[4]; };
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
                k.second = w(second) > w(first) ? "För lite plats" : second;
            }
            c[g] = 0;
            for (int L = 1; L <= 5; ++L)
                c[g] = std::max(c[g], w(cell[g][L].first));
        }
        if (!fits())
            for (int L = 1; L <= 5; ++L) {
                cell[1][L] = {"För", ""};
                cell[2][L] = {"lite", ""};
                cell[3][L] = {"plats", ""};
            }
        const int xB = xA + c[1] + X, xC = xB + c[2] + X, xD = xC + c[3] + X, xE = xD + c[4] + U;
        const int cols[] = {0, xA, xB, xC, xD};
        const int yh = m.T + 8 * m.s;
        const char* letters[] = {"", "A", "B", "C", "D"};
        for (int g = 1; g <= 3; ++g) {
            const int tw = w(letters[g]);
            text(cols[g] + roundHalfEven((cols[g + 1] - cols[g] - tw) / 2.0) - U, yh, letters[g]);
        }
        text(xD + roundHalfEven((xE - xD - w("D")) / 2.0), yh, "D");
        hline(xA - U, xE + U, yh - m.W);
        int v = 9;
        for (int L = 1; L <= 5; ++L) {
            const int yl = m.T + v * m.s;
            hline(m.Lm + U, xE + U, yl - m.W);
            text(m.Lm + w("  "), yl, " Avd " + num(L));
            bool split = false;
            for (int g = 1; g <= 4; ++g) {
                text(cols[g], yl, cell[g][L].first);
                split = split || !cell[g][L].second.empty();
            }
            ++v;
            if (v == m.N)
                return stopAtBottom(v, xA, xB, xC, xD, xE);
            if (split) {
                for (int g = 1; g <= 4; ++g)
                    text(cols[g], m.T + v * m.s, cell[g][L].second);
                ++v;
                if (v == m.N)
                    return stopAtBottom(v, xA, xB, xC, xD, xE);
            }
        }
        frame(v, xA, xB, xC, xD, xE);
        o = m.T + v * m.s;
        xR = xE + U;
        x = xR + w("AAAA");
        y = m.T + roundHalfEven(6.5 * m.s);
        rankPrinted = true;
    }

    void frame(int v, int xA, int xB, int xC, int xD, int xE)
    {
        const int yBottom = m.T + v * m.s - m.W;
        const int yTop = m.T + 8 * m.s - m.W;
        vline(m.Lm + U, m.T + 9 * m.s - m.W, yBottom);
        hline(m.Lm + U, xE + U, yBottom);
        vline(xE + U, yTop, yBottom);
        for (int sx : {xA, xB, xC, xD})
            vline(sx - U, yTop, yBottom);
    }

    void stopAtBottom(int v, int xA, int xB, int xC, int xD, int xE)
    {
        frame(v, xA, xB, xC, xD, xE);
        info(TextForLitenSkrivyta);
        ended = true;
    }

    // ---- winners per group ----
    void winners()
    {
        int wl = 0;
        for (const char* l : {"A", "B", "C", "D"})
            wl = std::max(wl, w(l));
        const int X = w("   ");
        const int bw = 2 * U + 4 * wl + 4 * X;
        const int testX = rankPrinted ? x : m.Lm + w("AAAA");
        if (testX + bw < pageW - m.R) {
            x = rankPrinted ? x : m.Lm;
            y = m.T + roundHalfEven(6.5 * m.s);
        } else if (o + 13 * m.s < bottom()) {
            x = m.Lm;
            y = o + m.s;
        } else {
            newPage();
            x = m.Lm;
        }
        bold(x, y, "Vinnare");
        const int c0 = x + U;
        const int cw = X + wl;
        const char* letters[] = {"A", "B", "C", "D"};
        for (int g = 0; g < 4; ++g)
            centred(c0 + g * cw, c0 + (g + 1) * cw, at(y, 1.5), letters[g]);
        for (int k = 5; k >= 0; --k) {
            const int yk = at(y, 2.5 + (5 - k));
            for (int g = 1; g <= 4; ++g) {
                const int count = g == 1 ? k + 2 : k;
                if (VinnareTillaten[count][g] == 1 && VinnareOmojlig[count][g] == 0)
                    centred(c0 + (g - 1) * cw, c0 + g * cw, yk, num(k));
            }
        }
        for (int i = 0; i <= 7; ++i)
            hline(c0, c0 + 4 * cw, rule(y, i + 1.5));
        for (int g = 0; g <= 4; ++g)
            vline(c0 + g * cw, rule(y, 1.5), rule(y, 8.5));
        xR = x + bw;
        o = std::max(o, y + roundHalfEven(8.5 * m.s));
        x = xR + w("AAAA");
        rankPrinted = true;  // what follows stands beside this box
    }

    // ---- ABCD conditions ----
    static bool abcdInUse(int c)
    {
        for (int L = 1; L <= 7; ++L)
            for (int g = 1; g <= 4; ++g)
                if (AbcdVillkorTraff[L][g][c] != 0)
                    return true;
        return false;
    }

    void abcd()
    {
        if (!rankPrinted) {
            // Nothing stands at the top: the section starts at the left margin.
            x = m.Lm;
            y = m.T + roundHalfEven(5.5 * m.s) + m.s;
        }
        const int count = AbcdVillkorAntal;
        if (count == 0) {
            if (!(x + w("Finns ej") <= pageW - m.R)) {
                x = m.Lm;
                y = o + m.s;
                if (o + m.s + 2 * m.s > bottom()) {
                    newPage();
                    o = m.T + 2 * m.s;
                }
            }
            bold(x, y, "Villkor på ABCD");
            text(x, at(y, 1), "Finns ej");
            xR = x + w("Finns ej");
            o = std::max(o, y + 2 * m.s);
            return;
        }
        const int X = w("  ");
        int wl = 0;
        for (const char* l : {"A", "B", "C", "D"})
            wl = std::max(wl, w(l));
        const int cw = X + wl;
        const int bw5 = 5 * cw;
        const int labelW = w(" Avd 5  ");
        const int eh = roundHalfEven(7.5 * m.s);
        const int q = (pageW - m.R - (x + U + labelW)) / bw5;
        const int f = std::max(1, (pageW - m.R - m.Lm) / bw5);
        if ((q < count && f >= count) || q < count % f) {
            x = m.Lm;
            y = o + m.s;
            if (y + eh + 2 * m.s > bottom()) {
                newPage();
                o = m.T + eh;
            }
        }
        bool firstOfLine = true;
        bool veryFirst = true;
        int drawn = 0;
        for (int c = 1; c <= MaxVillkor && drawn < count; ++c) {
            if (!abcdInUse(c))
                continue;
            const int M = x + U;
            const int N0 = M + labelW;
            const int E = N0 + bw5;
            const int N4 = N0 + 4 * cw;
            if (firstOfLine) {
                bold(x, y, veryFirst ? "Villkor på ABCD, " + num(count) + " st" : std::string("Villkor på ABCD"));
                for (int L = 1; L <= 5; ++L)
                    centred(M, N0, at(y, L + 1.5), "Avd " + num(L));
            }
            centred(N0, E, at(y, 1.5), num(c));
            const char* letters[] = {"", "A", "B", "C", "D"};
            for (int L = 1; L <= 5; ++L)
                for (int g = 1; g <= 4; ++g)
                    if (AbcdVillkorTraff[L][g][c] != 0)
                        centred(N0 + (g - 1) * cw, N0 + g * cw, at(y, L + 1.5), letters[g]);
            for (int k = 0; k <= 5; ++k)
                if (AbcdVillkorForbjudet[k][c] == 0 && AbcdVillkorOmojligt[k][c] == 0)
                    centred(N4, E, at(y, 7.5 - k), num(k));
            thick(true);
            t.moveTo(N0, rule(y, 1.5));
            t.lineTo(E, rule(y, 1.5));
            t.lineTo(E, rule(y, 8.5));
            t.lineTo(N4, rule(y, 8.5));
            t.lineTo(N4, rule(y, 7.5));
            t.lineTo(N0, rule(y, 7.5));
            t.lineTo(N0, rule(y, 1.5));
            thick(false);
            const int from = firstOfLine ? M : N0;
            hline(from, E, rule(y, 2.5));
            for (int i = 3; i <= 7; ++i)
                hline(from, N4, rule(y, i + 0.5));
            for (int i = 1; i <= 4; ++i)
                vline(N0 + i * cw, rule(y, 2.5), rule(y, 7.5));
            if (firstOfLine)
                vline(M, rule(y, 2.5), rule(y, 7.5));
            ++drawn;
            veryFirst = false;
            firstOfLine = false;
            o = std::max(o, y + roundHalfEven(8.5 * m.s) - m.W);
            x += bw5;
            if (drawn < count && x + U + labelW + bw5 > pageW - m.R) {
                x = m.Lm;
                y = o + m.s;
                firstOfLine = true;
                if (y + eh > bottom()) {
                    newPage();
                    o = roundHalfEven(8.5 * m.s + m.T - m.W);
                }
            }
        }
    }

    // ---- start-number and group conditions ----
    void startNumbers()
    {
        y = o + m.s;
        x = m.Lm;
        const int count = StartnrVillkorAktivAntal;
        if (count <= 0) {
            bold(m.Lm, y, "Villkor på startnr finns ej");
            o = roundHalfEven(1.8 * m.s + y);
            return;
        }
        const int e = roundHalfEven(9.5 * m.s);
        if (y + e + 2 * m.s > bottom())
            newPage();
        const int M = m.Lm + U;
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
                std::string s = " ";
                for (int n = 1; n <= 15; ++n)
                    if (StartnrVillkorMarkering[L][n][c] != 0)
                        s += num(n) + "  ";
                legs[L] = platform::cutToChars(s, 60);
                sw = std::max(sw, w(legs[L]));
            }
            sw += w("  ");
            const int bw = w(" 5 ") + sw;
            if (drawn > 0 && x + bw > pageW - m.R) {
                y = y + e + m.s;
                x = m.Lm;
                if (y + e + m.s > bottom()) {
                    newPage();
                    needTitle = true;
                }
            }
            if (needTitle) {
                bold(x, y, title);
                y += roundHalfEven(1.5 * m.s);
                needTitle = false;
            }
            if (x == m.Lm) {
                for (int L = 1; L <= 5; ++L)
                    text(M + U, at(y, L), " Avd " + num(L));
                vline(M, rule(y, 1), rule(y, 6));
                thick(true);
                vline(N, y - m.W, rule(y, 6));
                thick(false);
                for (int k = 1; k <= 6; ++k)
                    hline(M, N, rule(y, k));
                x = N;
            }
            centred(x, x + bw, y, num(c));
            for (int L = 1; L <= 5; ++L)
                text(x + U, at(y, L), legs[L]);
            for (int k = 0; k <= 5; ++k)
                if (StartnrVillkorForbjudet[k][c] == 0 && StartnrVillkorOmojligt[k][c] == 0)
                    text(x + sw + U, at(y, 6 - k), num(k));
            hline(x, x + bw, rule(y, 1));
            for (int k = 2; k <= 5; ++k)
                hline(x, x + sw, rule(y, k));
            vline(x + sw, rule(y, 1), rule(y, 6));
            thick(true);
            t.moveTo(x, y - m.W);
            t.lineTo(x + bw, y - m.W);
            t.lineTo(x + bw, rule(y, 7));
            t.lineTo(x + sw, rule(y, 7));
            t.lineTo(x + sw, rule(y, 6));
            t.lineTo(x, rule(y, 6));
            thick(false);
            x += bw;
            ++drawn;
        }
        o = 9 * m.s + y - m.W;
        for (int g = 1; g <= 3; ++g)
            if (GruppvillkorAktiv[g] != 0)
                groupCondition(g);
    }

    void groupCondition(int g)
    {
        bool members[MaxVillkor + 1] = {};
        int count = 0;
        for (int k = 1; k <= MaxVillkor; ++k) {
            members[k] = GruppvillkorMedlem[g][k] != 0;
            count += members[k] ? 1 : 0;
        }
        y = o + m.s;
        x = m.Lm;
        if (o + 5 * m.s > bottom())
            newPage();
        bold(m.Lm, y, "Gruppvillkor " + num(g));
        y += m.s;
        std::string line = "Startnrvillkor: ";
        bool first = true;
        for (int k = 1; k <= MaxVillkor; ++k) {
            if (!members[k])
                continue;
            line += (first ? "" : ", ") + num(k);
            first = false;
            if (w(line + ", 100 ") > pageW - m.Lm - m.R) {
                text(m.Lm, y, line);
                y += m.s;
                line.clear();
            }
        }
        text(m.Lm, y, line);
        y += m.s;
        const int lowest = GruppvillkorGranser[2 * (g - 1)];
        const int highest = GruppvillkorGranser[2 * (g - 1) + 1];
        text(m.Lm, y, "Krav: " + num(lowest) + "-" + num(std::min(highest, count)) + " av " + num(count));
        o = y + m.s;
    }

    // ---- point conditions ----
    static std::string product(int32_t tal, int32_t nollor)
    {
        return num(tal) + (nollor > 0 ? "*10^" + num(nollor) : std::string());
    }

    void points()
    {
        y = o + m.s;
        x = m.Lm;
        if (PoangVillkorAktivAntal == 0) {
            bold(m.Lm, y, "Inget villkor på chansvärdering/poäng är aktivt");
            o = roundHalfEven(1.8 * m.s + y);
            return;
        }
        bold(m.Lm, y, "Villkor på chansvärdering/poäng, " + num(PoangVillkorAktivAntal) + " st aktiva");
        y = roundHalfEven(1.2 * m.s + y);
        const int e = roundHalfEven(9.5 * m.s);
        if (y + e + 2 * m.s > bottom())
            newPage();
        const int M = m.Lm + U;
        const int N = M + w("  Avd 5  ");
        const int cw = w(" 100");
        int n = 0;
        for (int c = 1; c <= MaxVillkor; ++c) {
            if (PoangVillkorAktiv[c] == 0)
                continue;
            ++n;
            if (n > 1) {
                y += 9 * m.s;
                if (y + e + 2 * m.s > bottom())
                    newPage();
            }
            std::string line = "Villkor nr " + num(n) + ".   ";
            if (PoangVillkorSummaAktiv[c] != 0)
                line += std::string(PoangVillkorSummaKrav[c] == 1 ? "Radsumma: " : "Radsumma: ej ") +
                        num(PoangVillkorSummaLagst[c]) + "-" + num(PoangVillkorSummaHogst[c]) + "   ";
            if (PoangVillkorProduktAktiv[c] != 0)
                line += std::string(PoangVillkorProduktKrav[c] == 1 ? "Radprodukt: " : "Radprodukt: ej ") +
                        product(PoangVillkorProduktLagstTal[c], PoangVillkorProduktLagstNollor[c]) + " - " +
                        product(PoangVillkorProduktHogstTal[c], PoangVillkorProduktHogstNollor[c]);
            line += ". " + PoangVillkorKommentar[c];
            bold(m.Lm, y, line);
            y += roundHalfEven(1.5 * m.s);
            for (int k = 1; k <= 15; ++k)
                centred(N + (k - 1) * cw, N + k * cw, y, num(k));
            for (int L = 1; L <= 5; ++L) {
                text(M + U, at(y, L), " Avd " + num(L));
                for (int k = 1; k <= 15; ++k) {
                    const int p = PoangVillkorPoang[L][k][c];
                    if (Rank[L][0][k] != 0 && p != 0)
                        centred(N + (k - 1) * cw, N + k * cw, at(y, L), num(p));
                }
            }
            hline(N, N + 15 * cw, y - m.W);
            for (int k = 1; k <= 6; ++k)
                hline(M, N + 15 * cw, rule(y, k));
            vline(M, rule(y, 1), rule(y, 6));
            for (int i = 0; i <= 15; ++i)
                vline(N + i * cw, y - m.W, rule(y, 6));
        }
        o = 8 * m.s + y - m.W;
    }

    // ---- other start-number conditions ----
    void others()
    {
        y = o + m.s;
        x = m.Lm;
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
            bold(m.Lm, y, "Övriga villkor på startnr, 0 st");
            o = roundHalfEven(1.8 * m.s + y);
            return;
        }
        if (y + (nF + 3) * m.s > bottom())
            newPage();
        bold(m.Lm, y, "Övriga villkor på startnr");
        y = roundHalfEven(1.3 * m.s + y);
        if (nF > 0) {
            bold(m.Lm, y, "Nr  Förbjudna antal");
            y = roundHalfEven(1.1 * m.s + y);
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
                text(m.Lm, y, (n < 10 ? " " : "") + num(n));
                text(m.Lm + w("Nr  "), y, counts);
                y += m.s;
            }
            o = roundHalfEven(0.8 * m.s + y);
        }
        if (groups > 0) {
            y = roundHalfEven(0.2 * m.s + y);
            if (y + (std::min(groups, 5) + 1) * m.s > bottom())
                newPage();
            bold(m.Lm, y, "Nr");
            y = roundHalfEven(1.1 * m.s + y);
            for (int gi = 1; gi <= 20; ++gi) {
                std::string line;
                for (int n = 1; n <= 15; ++n)
                    if (OvrigaGruppMedlem[n][gi] != 0)
                        line += num(n) + "  ";
                if (line.empty())
                    continue;
                if (y + m.s > bottom()) {
                    newPage();
                    bold(m.Lm, y, "Nr");
                    y = roundHalfEven(1.1 * m.s + y);
                }
                if (OvrigaGruppKrav[gi] != 0)
                    line += "  Krav ";
                if (OvrigaGruppTaBort[gi] != 0)
                    line += "  Ta bort ";
                line += num(OvrigaGruppLagst[gi]) + "-" + num(OvrigaGruppHogst[gi]);
                text(m.Lm, y, line);
                y += m.s;
            }
            o = roundHalfEven(0.8 * m.s + y);
        }
        if (lika) {
            std::string line = "Förbjudet antal lika nr:";
            for (int k = 1; k <= 7; ++k)
                if (OvrigaLika[k] != 0)
                    line += " " + num(k);
            text(m.Lm, y, line);
            y += m.s;
            o = y;
        }
        if (udda) {
            std::string line = "Förbjudet antal udda nr:";
            for (int k = 0; k <= 6; ++k)
                if (OvrigaUdda[k] != 0)
                    line += " " + num(k);
            text(m.Lm, y, line);
            y += m.s;
            o = y;
        }
        for (int k = 1; k <= 3; ++k) {
            if (OvrigaPar[k] == 0)
                continue;
            const std::string n = num(k);
            text(m.Lm, y,
                 OvrigaPar[k] == 1 ? "Raderna har exakt " + n + " par."
                                   : "Rader med exakt " + n + " par har tagits bort.");
            y += m.s;
            o = y;
        }
    }

    // ---- win chances ----
    void winChances()
    {
        y = o + m.s;
        x = m.Lm;
        std::vector<const std::pair<std::string, std::string>*> list;
        for (const auto& row : data.abclista) {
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
        const int avail = pageW - m.Lm - m.R;
        int f = pitch > 0 ? avail / pitch : 1;
        if (pitch > 0 && avail % pitch > l)
            ++f;
        f = std::max(f, 1);
        const int n = static_cast<int>(list.size());
        const auto freeLines = [&] { return m.s > 0 ? (pageH - m.B - o) / m.s : 0; };
        int F = freeLines();
        if (F - 4 < 5 && (F - 4) * f < n) {
            newPage();
            o = m.T;
            x = m.Lm;
            F = freeLines();
        }
        bold(x, y, "Vinstchanser utan ev. tilläggsvillkor och reduc.");
        if (n == 0) {
            o = y + m.s;
            return;
        }
        int done = 0;
        bool firstPage = true;
        while (done < n) {
            if (!firstPage) {
                newPage();
                o = m.T;
                x = m.Lm;
                F = freeLines();
                bold(x, y, "Vinstchanser");
            }
            firstPage = false;
            const int room = F - 4;
            if (room < 1) {
                // A page that holds no row of the list: nothing more to place.
                o = y + m.s;
                return;
            }
            const int k = std::min(room * f, n - done);
            int r = (k + f - 1) / f;
            if (r < 5)
                r = k > 4 ? 5 : k;
            r = std::min(r, room);
            const int blocks = (k + r - 1) / r;
            for (int j = 1; j <= blocks; ++j) {
                const int bx = (j - 1) * pitch + x + U;
                const int bq = bx + l;
                const int bn = bq - wp;
                const int cols[] = {bx + X, bx + X + wl + U, bx + 2 * X + 2 * wl, bx + 2 * X + U + 3 * wl};
                const int pe = bq - roundHalfEven((bq - bn - w("100 %")) / 2.0);
                const char* letters[] = {"A", "B", "C", "D"};
                for (int g = 0; g < 4; ++g)
                    text(cols[g], at(y, 1.5), letters[g]);
                centred(bn, bq, at(y, 1.5), "5 rätt");
                const int inBlock = std::min(r, k - (j - 1) * r);
                for (int i = 0; i < inBlock; ++i) {
                    const auto& row = *list[static_cast<std::size_t>(done + (j - 1) * r + i)];
                    const int yi = at(y, 2.5 + i);
                    const std::size_t pos[] = {2, 5, 8, 11};
                    for (int g = 0; g < 4; ++g)
                        centred(cols[g], cols[g] + wl, yi, chars(row.first, pos[g], 1));
                    const std::string pc = chars(row.second, 2, 5);
                    text(pe - w(pc), yi, pc);
                }
                vline(bx, rule(y, 1.5), rule(y, r + 2.5));
                vline(bq, rule(y, 1.5), rule(y, r + 2.5));
                hline(bx, bq, rule(y, 1.5));
                hline(bx, bq, rule(y, r + 2.5));
                vline(bn, rule(y, 1.5), rule(y, r + 2.5));
                hline(bx, bq, rule(y, 2.5));
            }
            done += k;
            o = y + roundHalfEven((r + 2.5) * m.s) - m.W;
        }
    }

    // ---- stake distribution of a single-row system ----
    void stakes()
    {
        y = o + m.s;
        if (o + 11 * m.s > bottom())
            newPage();
        bold(m.Lm, y - roundHalfEven(0.3 * m.s), "Systemets streckfördelning [%]");
        const int S = w("100");
        const int M0 = m.Lm + w("   Avd 5:  ");
        const int cw = 2 * U + S;
        const int right = M0 + 15 * cw;
        for (int i = 1; i <= 15; ++i)
            centred(M0 + (i - 1) * cw, M0 + i * cw, at(y, 1), num(i));
        for (int L = 1; L <= 5; ++L) {
            text(m.Lm + w("  "), at(y, 1 + L), " Avd " + num(L));
            for (int i = 1; i <= 15; ++i) {
                const int v = EnkelradProcent[L][i];
                if (v == 0)
                    continue;
                const std::string s = num(v);
                text(M0 + (i - 1) * cw + U + S - w(s), at(y, 1 + L), s);
            }
        }
        const int left = m.Lm + U;
        t.moveTo(left, rule(y, 2));
        t.lineTo(left, rule(y, 7));
        t.lineTo(right, rule(y, 7));
        t.lineTo(right, rule(y, 1));
        t.lineTo(M0, rule(y, 1));
        t.lineTo(M0, rule(y, 2));
        for (int k = 2; k <= 6; ++k)
            hline(left, right, rule(y, k));
        for (int i = 0; i < 15; ++i)
            vline(M0 + i * cw, rule(y, 1), rule(y, 7));
        o = y + 9 * m.s;
    }

    // ---- single rows ----
    void singleRows()
    {
        const int cwRow = w("99999. 9,10,11,12,13,14,15   ");
        const int c = std::max(1, cwRow > 0 ? m.P / cwRow : 1);
        const int S = roundHalfEven(static_cast<double>(m.P) / c);
        const int nw = boldWidth("99999.");
        y = o + m.s;
        if (o + 6 * m.s > bottom())
            newPage();
        bold(m.Lm, y - roundHalfEven(0.1 * m.s), "Enkelrader");
        o = 0;
        const int first = val.valda ? val.from : 1;
        const int last = val.valda ? val.to : AntalEnkelrader;
        platform::PrintFont boldFont = font;
        boldFont.bold = true;
        int k0 = 0;
        for (int e = std::max(first, 1); e <= std::min(last, AntalEnkelrader); ++e) {
            const int i = e - first;
            const int k = i / c + 1;
            const int j = i % c + 1;
            const int px = (j - 1) * S + m.Lm + nw;
            int py = y + (k - k0) * m.s;
            if (py > bottom() - 2 * m.s) {
                newPage();
                k0 = k - 1;
                o = m.T + m.s;
                py = y + (k - k0) * m.s;
            }
            o = std::max(o, py);
            const std::string number = num(e) + ".";
            t.setFont(boldFont);
            t.textOut(px - t.textWidth(number), py, number);
            t.setFont(font);
            std::string row = " ";
            for (int L = 1; L <= 5; ++L) {
                if (L > 1)
                    row += ",";
                row += num(RadTabell[L][e]);
            }
            t.textOut(px, py, row);
        }
        o += m.s;
    }

    // ---- coupons ----
    static std::string reserveText(int L, StartNumberSet S)
    {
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

    void coupons()
    {
        y = o + roundHalfEven(1.7 * m.s);
        x = m.Lm;
        const int e = roundHalfEven(7.6 * m.s);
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
        const int A = pageW - m.Lm - m.R;
        int q = A / (cw + g0);
        if (A % (cw + g0) > cw)
            ++q;
        q = std::max(q, 1);
        const int g = q > 1 ? roundHalfEven(static_cast<double>(A - q * cw) / (q - 1)) : 0;
        const int first = val.valda ? val.from : 1;
        const int last = val.valda ? val.to : AntalValdaKuponger;
        if (y + e > bottom() || (last - first + 1 > q && y + 2 * e + 2 * m.s > bottom()))
            newPage();
        for (int p = std::max(first, 1); p <= std::min(last, AntalValdaKuponger); ++p) {
            const int32_t c = ValdaKuponger[p];
            bold(x, y, "Kupong " + num(p));
            std::array<StartNumberSet, 6> legs{};
            int widest = 0;
            std::string size;
            int64_t rows = 1;
            for (int L = 1; L <= 5; ++L) {
                text(x, at(y, L + 0.4), "Avd " + num(L) + ":");
                legs[L] = couponLegSet(c, L);
                std::string s;
                int count = 0;
                for (int n = 1; n <= 15; ++n)
                    if (plays(legs[L], n)) {
                        s += " " + num(n);
                        ++count;
                    }
                s = platform::cutToChars(s, 40);
                text(x + S, at(y, L + 0.4), s);
                widest = std::max(widest, w(s));
                size += (L > 1 ? "x" : "") + num(count);
                rows *= count;
            }
            if (ReservLage != 1) {
                const int pw = w("ÅÅ") + S + widest;
                t.setFontHeight(roundHalfEven(0.9 * m.h));
                const int kr = widest < 4 * w("R") ? 0 : w("R");
                text(x + pw - kr, at(y, 0.5), "Reserv");
                for (int L = 1; L <= 5; ++L)
                    text(x + pw, at(y, L + 0.5), platform::cutToChars(reserveText(L, legs[L]), 10));
                t.setFont(font);
            }
            text(x, at(y, 6.6), size + " = " + num(rows) + " r");
            const int i = p - first + 1;
            if (i % q != 0)
                x += cw + g;
            else if (p < last) {
                x = m.Lm;
                y += roundHalfEven(1.7 * m.s) + e;
                if (y + e > bottom())
                    newPage();
            } else
                x += cw + g;
        }
        o = y + e;
    }

    // ---- own text ----
    void ownText()
    {
        y = o + m.s;
        x = m.Lm;
        platform::PrintFont f = data.egenFont;
        f.height = t.pointsToDevicePixels(data.egenPoints);
        t.setFont(f);
        const int K = std::max(1, roundHalfEven(platform::PageScale(t).fontHeight(data.egenPoints)));
        const int lines = static_cast<int>(data.egenText.size());
        int c = platform::PageScale::nearestLines(pageH - m.B - y, K);
        if (c < lines) {
            newPage();
            o = m.T;
            c = platform::PageScale::nearestLines(pageH - m.B - m.T, K);
        }
        c = std::max(c, 1);
        int onPage = 0;
        for (int i = 0; i < lines; ++i) {
            if (onPage == c) {
                newPage();
                onPage = 0;
            }
            text(m.Lm, y + onPage * K, data.egenText[static_cast<std::size_t>(i)]);
            ++onPage;
        }
    }
};

}  // namespace

std::string utskriftRubrik(const char* noName)
{
    std::string title = SystemNamn.empty() || SystemNamn == "NN" ? std::string(noName) : SystemNamn;
    if (SystemDatum == "DD")
        SystemDatum.clear();
    if (!SystemDatum.empty())
        title += "  " + SystemDatum;
    return title;
}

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
    m.N = platform::PageScale::wholeLines(t.pageHeight() - m.T - m.B, m.h + m.e);
    m.P = t.pageWidth() - m.Lm - m.R;
    const bool boldOnly = val.font.bold && !val.font.italic && !val.font.underline && !val.font.strikeOut;
    m.pen = (roundHalfEven(m.h / 50) + 1) * (boldOnly ? 2 : 1);
    m.W = m.s - roundHalfEven(1.05 * m.h);
    return m;
}

UtskriftUtfall printSystem(platform::PrintTarget& t, const UtskriftVal& val, const UtskriftData& data,
                           const std::function<void(const std::string&)>& information)
{
    if (val.avskrifter && val.valda && val.to < val.from)
        return UtskriftUtfall::FelKupongnummer;
    const Sidmatt m = sidmatt(t, val);
    platform::PrintFont font = val.font;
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
    UtskriftVal job = val;
    job.font = font;
    for (int copy = 0; copy < val.kopior; ++copy) {
        t.setTitle(utskriftRubrik("Sitrel V5"));
        t.beginDoc();
        t.setFont(font);
        t.setPenWidth(m.pen);
        Dokument d(t, job, data, m, information);
        d.run();
        t.endDoc();
    }
    return UtskriftUtfall::Utskriven;
}

}  // namespace sitrel
