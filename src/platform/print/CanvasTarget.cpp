/*
 * Carries fonts and texts between the printouts' layout code, which uses std::string in UTF-8, and
 * a canvas that takes QString. Setting a font reuses the last converted family name, so a
 * CanvasTarget holds that state between calls.
 */
#include "platform/print/CanvasTarget.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"

#include <QString>

namespace sitrel::platform {

PrintFont toPrintFont(const PrinterFont& f)
{
    return PrintFont{toStd(f.name), f.height, f.bold, f.italic, f.underline, f.strikeOut};
}

PrinterFont toPrinterFont(const PrintFont& f)
{
    return PrinterFont{qs(f.name), f.height, f.bold, f.italic, f.underline, f.strikeOut};
}

PrintFont printFontOf(const QFont& screenFont, int dpi)
{
    int points = screenFont.pointSize();
    // Qt answers -1 points for a font whose size was set in pixels; its pixel size is then
    // converted at 96 dots per inch.
    if (points <= 0)
        points = pixelsToPoints(screenFont.pixelSize(), 96);
    return PrintFont{toStd(screenFont.family()), pointsToPixels(points, dpi), screenFont.bold(),
                     screenFont.italic(),        screenFont.underline(),      screenFont.strikeOut()};
}

PrintFont CanvasTarget::font() const { return toPrintFont(m_canvas.font()); }

void CanvasTarget::setFont(const PrintFont& font)
{
    // Only the name decides, since it alone needs converting; m_haveLast makes the first call
    // convert even an empty name.
    if (!m_haveLast || font.name != m_lastFont.name) {
        m_lastPrinterFont = toPrinterFont(font);
        m_lastFont = font;
        m_haveLast = true;
    }
    // Works on a copy and takes size and styles from the argument, as the cached ones may be from
    // an earlier call.
    PrinterFont f = m_lastPrinterFont;
    f.height = font.height;
    f.bold = font.bold;
    f.italic = font.italic;
    f.underline = font.underline;
    f.strikeOut = font.strikeOut;
    m_canvas.setFont(f);
}

void CanvasTarget::setTitle(const std::string& title) { m_canvas.setTitle(qs(title)); }

void CanvasTarget::textOut(int x, int y, std::string_view utf8) { m_canvas.textOut(x, y, qs(utf8)); }

int CanvasTarget::textWidth(std::string_view utf8) const { return m_canvas.utf8TextWidth(utf8); }

}  // namespace sitrel::platform
