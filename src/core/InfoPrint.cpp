#include "core/InfoPrint.h"

#include <cmath>
#include <string>

#include "core/Info.h"
#include "platform/PrintTarget.h"
#include "platform/Utf8.h"

namespace sitrel {

using platform::toStd;

namespace {

// Halves go to the even neighbour (the default rounding mode).
int naraste(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

bool printInfoLines(platform::PrintTarget& t, int stepPoints, const QStringList& rader)
{
    const int H = t.pageHeight();
    const int W = t.pageWidth();
    const int hMm = t.pageHeightMm();
    const int wMm = t.pageWidthMm();
    if (hMm <= 0 || wMm <= 0)
        return false;

    const double pv = static_cast<double>(H) / hMm;
    const double ph = static_cast<double>(W) / wMm;
    const double f = stepPoints * pv / 2.54;
    const int radsteg = naraste(f + f / 6);

    const int top = naraste(20 * pv);
    const int bottom = top;
    const int left = naraste(20 * ph);

    // A page that holds no line (a step of 0 or taller than the page less its
    // margins) is refused like a too narrow one, so that printing always ends.
    const int raderPerSida = radsteg > 0 ? naraste(static_cast<double>(H - top - bottom) / radsteg) : 0;
    if (raderPerSida < 1 || t.textWidth(InfoProvrad) > W - 2 * left)
        return false;

    t.beginDoc();
    for (int i = 0; i < rader.size(); ++i) {
        const int line = i % raderPerSida;
        if (line == 0 && i > 0)
            t.newPage();
        t.textOut(left, top + line * radsteg, toStd(rader[i]));
    }
    t.endDoc();
    return true;
}

}  // namespace sitrel
