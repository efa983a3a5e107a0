#include "startlists/StartListPrint.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/PrintTarget.h"
#include "platform/Utf8.h"

namespace sitrel {

namespace {

int naraste(double v) { return static_cast<int>(std::nearbyint(v)); }

// The target in the form the layout below is written in: texts as QString.
class Page {
public:
    explicit Page(platform::PrintTarget& t) : m_t(t) {}
    void text(int x, int y, const QString& s) { m_t.textOut(x, y, platform::toStd(s)); }
    int width(const QString& s) const { return m_t.textWidth(platform::toStd(s)); }
    // Bold or plain, without italics, underline or strike-out.
    void setStyle(bool bold)
    {
        platform::PrintFont f = m_t.font();
        f.bold = bold;
        f.italic = f.underline = f.strikeOut = false;
        m_t.setFont(f);
    }

private:
    platform::PrintTarget& m_t;
};

}  // namespace

StartListPrintOutcome printStartList(platform::PrintTarget& t, double fontPoints, bool prop,
                                     const std::function<void()>& narrowPage)
{
    Page p(t);
    const int H = t.pageHeight();
    const int W = t.pageWidth();
    const int hMm = t.pageHeightMm();
    const int wMm = t.pageWidthMm();
    const double pv = hMm > 0 ? static_cast<double>(H) / hMm : 0;
    const double ph = wMm > 0 ? static_cast<double>(W) / wMm : 0;
    const double f = fontPoints * pv / 2.54;
    const int h = naraste(f + f / 6);
    const int top = naraste(10 * pv);
    const int bottom = top;
    const int left = naraste(10 * ph);
    const int n = f > 0 ? static_cast<int>((H - top - bottom) / (f + f / 6)) : 0;
    if (n < 25)
        return StartListPrintOutcome::TooLittleRoom;

    int widestName = 0;
    int horses[7] = {};
    for (int leg = 1; leg <= 6; ++leg)
        for (int j = 1; j <= 15; ++j) {
            widestName = std::max(widestName, p.width(platform::outsideText(HastNamn[leg][j])));
            horses[leg] += HastFinns[leg][j] == 1 ? 1 : 0;
        }
    int widestNumber = 0;
    for (int j = 1; j <= 15; ++j)
        widestNumber = std::max(widestNumber, p.width(QString::number(j)));
    const int nameX = left + p.width(QStringLiteral("15 "));
    const int oddsX = nameX + widestName + p.width(QStringLiteral("  "));
    const int stakeX = oddsX + p.width(QStringLiteral("Odds  "));
    const int E = stakeX + p.width(QStringLiteral("Streck"));
    if (W < stakeX + p.width(QStringLiteral("Streck ")) && narrowPage)
        narrowPage();
    const int blocks = std::max(1, E > 0 ? W / E : 1);
    const int oddsEnd = oddsX + p.width(QStringLiteral("Odds"));
    const int stakeEnd = stakeX + p.width(QStringLiteral("Streck")) - p.width(QStringLiteral(" %"));

    const auto y = [&](int line) { return top + line * h; };
    const auto headings = [&](int block) {
        p.text(oddsX + block * E, y(1), QStringLiteral("Odds"));
        p.text(stakeX + block * E, y(1), QStringLiteral("Streck"));
    };
    const auto pageHead = [&] {
        p.text(left, y(0), platform::outsideText(StartlistaRubrik));
        p.text(left, y(1), platform::outsideText(HamtadTid));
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
        p.setStyle(true);
        const QString boldPart = heading.left(10);
        p.text(left + dx, y(line), boldPart);
        const int boldWidth = p.width(boldPart);
        p.setStyle(wasBold);
        p.text(left + dx + boldWidth, y(line), heading.mid(10));
        ++line;
        if (prop) {
            for (int k = 2; k <= 5; ++k)
                p.text(nameX + dx, y(line++), platform::outsideText(PropRader[leg][k]));
            ++line;
        }
        for (int j = 1; j <= 15; ++j) {
            if (HastFinns[leg][j] != 1)
                continue;
            const QString nr = QString::number(j);
            p.text(left + widestNumber - p.width(nr) + dx, y(line), nr);
            p.text(nameX + dx, y(line), platform::outsideText(HastNamn[leg][j]));
            const QString odds =
                StartStruken[leg][j] == 1 ? QStringLiteral("Struken") : QString::number(OddsTal[leg][j]);
            p.text(oddsEnd - p.width(odds) + dx, y(line), odds);
            const QString stake = QString::number(StreckProcent[leg][j]);
            p.text(stakeEnd - p.width(stake) + dx, y(line), stake + QStringLiteral(" %"));
            ++line;
        }
        line += prop ? 2 : 1;
    }
    t.endDoc();
    return StartListPrintOutcome::Printed;
}

}  // namespace sitrel
