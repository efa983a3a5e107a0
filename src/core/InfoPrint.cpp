#include "core/InfoPrint.h"

#include "platform/print/PageScale.h"
#include "platform/print/PrintTarget.h"
#include "platform/text/Utf8.h"
#include "core/Info.h"

#include <string>

namespace sitrel {

using platform::toStd;

bool printInfoLines(platform::PrintTarget& t, int stepPoints, const QStringList& rader)
{
    const int H = t.pageHeight();
    const int W = t.pageWidth();
    const platform::PageScale scale(t);
    if (!scale.measured())
        return false;

    const int radsteg = scale.lineStep(stepPoints);

    const int top = scale.mmV(20);
    const int bottom = top;
    const int left = scale.mmH(20);

    // A page that holds no line (a step of 0 or taller than the page less its
    // margins) is refused like a too narrow one, so that printing always ends.
    const int raderPerSida = platform::PageScale::nearestLines(H - top - bottom, radsteg);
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
