/*
 * Prints legs 1 to 7 below each other, the rows of a leg ordered by Radplats, which must hold the
 * window's current places before the call. Column positions are worked out once from text widths
 * in the target's font; then a running line counter carries the legs down the page, and a leg is
 * never split between pages. Each font change inside the loop is undone before the next leg,
 * because the page heading and the column titles rely on the regular font.
 */
#include "startlists/StartListWindowPrint.h"

#include "platform/print/PageScale.h"
#include "platform/print/PrintTarget.h"
#include "platform/print/PrintText.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "startlists/StartListTexts.h"

#include <QString>

#include <algorithm>

namespace sitrel {

using platform::outsideText;

StartListWindowPrintOutcome printStartListWindow(platform::PrintTarget& t0, double S,
                                                 const StartListWindowColumns& columns)
{
    platform::PrintText pr(t0);
    const int pageH = t0.pageHeight();
    // Without the page's millimetres there is no scale to reckon lines in.
    const platform::PageScale scale(t0);
    if (!scale.measured())
        return StartListWindowPrintOutcome::TooLittleRoom;
    const int g = scale.lineStep(S);
    const int t = scale.mmV(10);
    const int b = scale.mmV(10);
    const int l = scale.mmH(10);
    const int lines = scale.linesIn(pageH - t - b, S);

    if (lines < 25)
        return StartListWindowPrintOutcome::TooLittleRoom;

    const platform::PrintFont regular = t0.font();
    int widestNumber = 0;
    for (int n = 1; n <= 15; ++n)
        widestNumber = std::max(widestNumber, pr.textWidth(QString::number(n)));
    // A right edge, unlike the other column positions: the start numbers end at it.
    const int xNr = l + widestNumber;
    const int xNamn = l + pr.textWidth(QStringLiteral("15 "));
    int N = 0;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            N = std::max(N, pr.textWidth(outsideText(HastNamn[L][n])));
    const int xPoang = xNamn + N + pr.textWidth(QStringLiteral("   "));
    // A column that is not chosen adds no width, so the ones after it move left.
    const int xStreck = xPoang + (columns.points ? pr.textWidth(QStringLiteral("Poäng  ")) : 0);
    const int xStr100 = xStreck + (columns.stake ? pr.textWidth(QStringLiteral("Streck  ")) : 0);
    const int xOdds = xStr100 + (columns.str100 ? pr.textWidth(QStringLiteral("Str100  ")) : 0);

    t0.setTitle("Startlista");
    t0.beginDoc();
    const auto y = [&](int line) { return t + g * line; };
    const auto pageHeading = [&] {
        pr.textOut(l, t, outsideText(StartlistaRubrik));
        pr.textOut(l, t + g, outsideText(HamtadTid));
    };
    const auto rightAt = [&pr](int x, int yy, const QString& text) { pr.textOut(x - pr.textWidth(text), yy, text); };
    pageHeading();
    int line = 3;
    for (int L = 1; L <= 7; ++L) {
        // Counts the leg's horses whether or not they have a place, so c is at least the number of
        // rows printed below.
        int c = 0;
        for (int n = 1; n <= 15; ++n)
            if (HastFinns[L][n] == 1)
                ++c;
        // The 2 is the heading line and the blank after the leg. With 40 lines, two legs of 15
        // take the counter from 3 to 20 and then 37; a third would need 37 + 17 = 54, so it opens
        // a new page.
        if (line + c + 2 > lines) {
            t0.newPage();
            pageHeading();
            line = 3;
        }
        // The leg heading: its first ten characters in bold, the rest plain.
        const QString prop = outsideText(PropRader[L][1]);
        platform::PrintFont bold = regular;
        bold.bold = true;
        t0.setFont(bold);
        const QString boldPart = prop.left(10);
        pr.textOut(l, y(line), boldPart);
        // Measured before the font goes back to regular, as bold text may be wider.
        const int after = l + pr.textWidth(boldPart);
        t0.setFont(regular);
        if (prop.size() > 10)
            pr.textOut(after, y(line), prop.mid(10));
        if (columns.points)
            pr.textOut(xPoang, y(line), QStringLiteral("Poäng"));
        if (columns.stake)
            pr.textOut(xStreck, y(line), QStringLiteral("Streck"));
        if (columns.str100)
            pr.textOut(xStr100, y(line), QStringLiteral("Str100"));
        if (columns.odds)
            pr.textOut(xOdds, y(line), QStringLiteral("Odds"));
        ++line;
        for (int p = 1; p <= 15; ++p) {
            int n = 0;
            // Radplats gives the place of a start number, so the reverse has to be searched for;
            // the lowest number wins a shared place, and an entry of 0 is never found.
            for (int k = 1; k <= 15; ++k)
                if (Radplats[L][k] == p) {
                    n = k;
                    break;
                }
            if (n == 0 || HastFinns[L][n] != 1)
                continue;
            const bool struck = StartStruken[L][n] == 1;
            platform::PrintFont lineFont = regular;
            lineFont.strikeOut = struck;
            t0.setFont(lineFont);
            rightAt(xNr, y(line), QString::number(n));
            pr.textOut(xNamn, y(line), outsideText(HastNamn[L][n]));
            if (columns.points)
                rightAt(xPoang + pr.textWidth(QStringLiteral("Poäng")), y(line), QString::number(DataPoang[L][n]));
            if (columns.stake)
                rightAt(xStreck + pr.textWidth(QStringLiteral("Streck")), y(line),
                        QString::number(StreckProcent[L][n]) + QStringLiteral(" %"));
            if (columns.str100)
                rightAt(xStr100 + pr.textWidth(QStringLiteral("Str100")), y(line),
                        QString::number(printStr100(L, n)) + QStringLiteral(" %"));
            if (columns.odds)
                rightAt(xOdds + pr.textWidth(QStringLiteral("Odds")), y(line), QString::number(OddsTal[L][n]));
            t0.setFont(regular);
            ++line;
        }
        ++line;
    }
    t0.endDoc();
    return StartListWindowPrintOutcome::Printed;
}

}  // namespace sitrel
