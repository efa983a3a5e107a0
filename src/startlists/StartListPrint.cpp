/*
 * Lays out legs 1 to 6 as blocks side by side and draws them on the print target. Text widths are
 * measured first and give the column positions and the block width E; the x of a leg's text is
 * then a column position plus block * E. A running line counter carries the legs down a block, and
 * a leg that does not fit goes to the next block, or to a new page once the blocks are used up.
 * The refusal comes before beginDoc, so a refused printout never opens a document.
 */
#include "startlists/StartListPrint.h"

#include "platform/print/PageScale.h"
#include "platform/print/PrintTarget.h"
#include "platform/print/PrintText.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"

#include <QString>

#include <algorithm>

namespace sitrel {

namespace {

// Bold or plain, without italics, underline or strike-out.
void setStyle(platform::PrintTarget& t, bool bold)
{
    platform::PrintFont f = t.font();
    f.bold = bold;
    f.italic = f.underline = f.strikeOut = false;
    t.setFont(f);
}

}  // namespace

StartListPrintOutcome printStartList(platform::PrintTarget& t, double fontPoints, bool prop,
                                     const std::function<void()>& narrowPage)
{
    platform::PrintText p(t);
    const int H = t.pageHeight();
    const int W = t.pageWidth();
    const platform::PageScale scale(t);
    const int h = scale.lineStep(fontPoints);
    const int top = scale.mmV(10);
    const int bottom = top;
    const int left = scale.mmH(10);
    const int n = scale.linesIn(H - top - bottom, fontPoints);
    if (!scale.measured() || n < 25)
        return StartListPrintOutcome::TooLittleRoom;

    int widestName = 0;
    int horses[7] = {};
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j) {
            widestName = std::max(widestName, p.textWidth(platform::outsideText(HastNamn[leg][j])));
            // Must be the same test as in the row loop below, since the fit check reckons with
            // this count.
            horses[leg] += HastFinns[leg][j] == 1 ? 1 : 0;
        }
    int widestNumber = 0;
    for (int j = 1; j <= 15; ++j)
        widestNumber = std::max(widestNumber, p.textWidth(QString::number(j)));
    const int nameX = left + p.textWidth(QStringLiteral("15 "));
    const int oddsX = nameX + widestName + p.textWidth(QStringLiteral("  "));
    const int stakeX = oddsX + p.textWidth(QStringLiteral("Odds  "));
    // E is measured from the page's left edge, so it includes the left margin and a shifted block
    // gets that margin too.
    const int E = stakeX + p.textWidth(QStringLiteral("Streck"));
    if (W < stakeX + p.textWidth(QStringLiteral("Streck ")) && narrowPage)
        narrowPage();
    // Whole blocks only, and at least one: a page 2000 wide with E = 600 takes three, at offsets
    // 0, 600 and 1200.
    const int blocks = std::max(1, E > 0 ? W / E : 1);
    const int oddsEnd = oddsX + p.textWidth(QStringLiteral("Odds"));
    // The stake's digits end here, which leaves room for " %" to finish flush with the title.
    const int stakeEnd = stakeX + p.textWidth(QStringLiteral("Streck")) - p.textWidth(QStringLiteral(" %"));

    const auto y = [&](int line) { return top + line * h; };
    const auto headings = [&](int block) {
        p.textOut(oddsX + block * E, y(1), QStringLiteral("Odds"));
        p.textOut(stakeX + block * E, y(1), QStringLiteral("Streck"));
    };
    const auto pageHead = [&] {
        p.textOut(left, y(0), platform::outsideText(StartlistaRubrik));
        p.textOut(left, y(1), platform::outsideText(HamtadTid));
        headings(0);
    };

    t.beginDoc();
    pageHead();
    int block = 0;
    int line = 3;
    for (int leg = 1; leg <= 6; ++leg) {
        if (line + horses[leg] + (prop ? 8 : 2) > n) {
            ++block;
            line = 3;
            if (block >= blocks) {
                t.newPage();
                block = 0;
                pageHead();
            } else {
                headings(block);
            }
        }
        const int dx = block * E;
        // The leg's heading: its first ten characters bold.
        const QString heading = platform::outsideText(PropRader[leg][1]);
        const bool wasBold = t.font().bold;
        setStyle(t, true);
        const QString boldPart = heading.left(10);
        p.textOut(left + dx, y(line), boldPart);
        // Measured while bold is still set, so that the plain rest starts where the bold part
        // ends.
        const int boldWidth = p.textWidth(boldPart);
        setStyle(t, wasBold);
        p.textOut(left + dx + boldWidth, y(line), heading.mid(10));
        ++line;
        if (prop) {
            for (int k = 2; k <= 5; ++k)
                p.textOut(nameX + dx, y(line++), platform::outsideText(PropRader[leg][k]));
            ++line;
        }
        for (int j = 1; j <= 15; ++j) {
            if (HastFinns[leg][j] != 1)
                continue;
            const QString nr = QString::number(j);
            p.textOut(left + widestNumber - p.textWidth(nr) + dx, y(line), nr);
            p.textOut(nameX + dx, y(line), platform::outsideText(HastNamn[leg][j]));
            const QString odds =
                StartStruken[leg][j] == 1 ? QStringLiteral("Struken") : QString::number(OddsTal[leg][j]);
            p.textOut(oddsEnd - p.textWidth(odds) + dx, y(line), odds);
            const QString stake = QString::number(StreckProcent[leg][j]);
            p.textOut(stakeEnd - p.textWidth(stake) + dx, y(line), stake + QStringLiteral(" %"));
            ++line;
        }
        line += prop ? 2 : 1;
    }
    t.endDoc();
    return StartListPrintOutcome::Printed;
}

}  // namespace sitrel
