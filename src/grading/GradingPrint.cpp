/*
 * Lays out the last grading on a print target and picks the font for it. Page and font measures
 * become margins, a line step and a line count, and a page that is too small is turned down before
 * the print job begins. Title, class table and total stand at fixed line positions on the first
 * page; the entries from reportEntries follow and run on to further pages. The figures are read
 * from the globals of the grading, so that must have been done first.
 */
#include "grading/GradingPrint.h"

#include "platform/print/PageScale.h"
#include "platform/print/PrintTarget.h"
#include "platform/print/PrintText.h"
#include "platform/print/Printer.h"
#include "platform/text/Numbers.h"
#include "platform/text/Utf8.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "output/Skrivaut.h"
#include "grading/Grading.h"
#include "grading/GradingTexts.h"

#include <algorithm>
#include <vector>

namespace sitrel {

using platform::qs;
using platform::roundHalfEven;

QFont gradingPrintFont()
{
    // The system printout's font dialog holds the print font of the system.
    if (Skriva)
        return Skriva->FontDialog1;
    const platform::Canvas& p = platform::printer();
    const platform::PrinterFont pf = p.font();
    QFont f(pf.name);
    // Qt takes only point sizes above 0, so a size of 0 or less becomes 1.
    f.setPointSize(std::max(1, p.fontSize()));
    f.setBold(pf.bold);
    f.setItalic(pf.italic);
    f.setUnderline(pf.underline);
    f.setStrikeOut(pf.strikeOut);
    return f;
}

GradingPrintOutcome printGradingResult(platform::PrintTarget& t, int fontPoints)
{
    platform::PrintText p(t);
    const int H = t.pageHeight();
    const int W = t.pageWidth();
    const platform::PageScale scale(t);
    if (!scale.measured())
        return GradingPrintOutcome::TooLittleRoom;
    const double e = scale.fontHeight(fontPoints);
    const int LH = scale.lineStep(fontPoints);
    const int T = scale.mmV(20);
    const int L = scale.mmH(20);
    // A line height of nothing would leave the page count without end.
    if (LH <= 0)
        return GradingPrintOutcome::TooLittleRoom;
    const int N = platform::PageScale::nearestLines(H - 2 * T, LH);
    if (N < 14 || p.textWidth(qs(TextProvrad)) > W - 2 * L)
        return GradingPrintOutcome::TooLittleRoom;
    // Positions may be fractions of a line step: with T = 100 and LH = 40, at(3.7) is 100 + 148 =
    // 248.
    const auto at = [&](double lines) { return T + roundHalfEven(lines * LH); };

    const platform::PrintFont chosen = t.font();
    t.beginDoc();
    platform::PrintFont title = chosen;
    title.bold = true;
    title.height = std::max(1, roundHalfEven(1.3 * e));
    t.setFont(title);
    p.textOut(L, T, qs(reportTitle(true)));
    // The chosen font must be back before the table is laid out, since its columns are measured
    // with textWidth and drawn in this font.
    t.setFont(chosen);

    p.textOut(L, at(1.5), qs(reportSizeText()));
    p.textOut(L, at(2.5), qs(reportWinnerText()));
    if (rowsWithCorrect(7) == 0 && rowsWithCorrect(6) == 0 && rowsWithCorrect(5) == 0) {
        p.textOut(L, at(3.7), QStringLiteral("Ingen vinst."));
        t.endDoc();
        return GradingPrintOutcome::Printed;
    }

    const bool known = payoutsKnown();
    const int X0 = L + p.textWidth(QStringLiteral("Re"));
    int labelWidth = 0;
    int countWidth = 0;
    int payoutWidth = 0;
    for (int k = 7; k >= 5; --k) {
        labelWidth = std::max(labelWidth, p.textWidth(QString::number(k) + QStringLiteral(" rätt:  ")));
        countWidth = std::max(countWidth, p.textWidth(QString::number(rowsWithCorrect(k))));
        payoutWidth = std::max(payoutWidth, p.textWidth(QString::number(KlassUtdelning[k])));
    }
    // X1 and X2 are the right edges of the counts and the payouts. A number is drawn at its edge
    // minus its own width, so 3 and 427 end at the same place.
    const int X1 = X0 + labelWidth + countWidth;
    const int X2 = X1 + p.textWidth(QStringLiteral(" st  á  ")) + payoutWidth;
    for (int k = 7; k >= 5; --k) {
        const int y = at(3.7 + (7 - k));
        p.textOut(X0, y, QString::number(k) + QStringLiteral(" rätt:  "));
        const QString count = QString::number(rowsWithCorrect(k));
        p.textOut(X1 - p.textWidth(count), y, count + (known ? QStringLiteral(" st  á") : QStringLiteral(" st")));
        if (known) {
            const QString payout = QString::number(KlassUtdelning[k]);
            p.textOut(X2 - p.textWidth(payout), y, payout + QStringLiteral(" kr"));
        }
    }
    p.textOut(X0, at(7),
              known ? QStringLiteral("Vinst: ") + qs(totalWinningsText()) + QStringLiteral(" kr.")
                    : QStringLiteral("Vinst:  ? kr"));

    const double offset = EnkelraderFinns == 1 ? 0.0 : 0.3;
    int line = 7;
    for (const std::string& entry : reportEntries(true)) {
        if (++line > N) {
            t.newPage();
            line = 1;
        }
        p.textOut(L, at(line + offset), qs(entry));
    }
    t.endDoc();
    return GradingPrintOutcome::Printed;
}

}  // namespace sitrel
