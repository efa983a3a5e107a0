#pragma once
// The program-wide printer (or any canvas) as the printouts' layout code
// sees it: texts go over as UTF-8, fonts by name, pixel height and styles.
#include "platform/print/PrintTarget.h"
#include "platform/print/Printer.h"

#include <QFont>

#include <string>
#include <string_view>

namespace sitrel::platform {

class CanvasTarget : public PrintTarget {
public:
    explicit CanvasTarget(Canvas& canvas) : m_canvas(canvas) {}

    int pageWidth() const override { return m_canvas.pageWidth(); }
    int pageHeight() const override { return m_canvas.pageHeight(); }
    int pageWidthMm() const override { return m_canvas.pageWidthMm(); }
    int pageHeightMm() const override { return m_canvas.pageHeightMm(); }
    int dpi() const override { return m_canvas.dpi(); }

    PrintFont font() const override;
    void setFont(const PrintFont& font) override;
    int penWidth() const override { return m_canvas.penWidth(); }
    void setPenWidth(int width) override { m_canvas.setPenWidth(width); }

    void setTitle(const std::string& title) override;
    void beginDoc() override { m_canvas.beginDoc(); }
    void endDoc() override { m_canvas.endDoc(); }
    void abortDoc() override { m_canvas.abortDoc(); }
    void newPage() override { m_canvas.newPage(); }

    void textOut(int x, int y, std::string_view utf8) override;
    int textWidth(std::string_view utf8) const override;
    void moveTo(int x, int y) override { m_canvas.moveTo(x, y); }
    void lineTo(int x, int y) override { m_canvas.lineTo(x, y); }

private:
    Canvas& m_canvas;
    // The last font handed over, so that switching between two fonts costs
    // no text conversion.
    PrintFont m_lastFont;
    PrinterFont m_lastPrinterFont;
    bool m_haveLast = false;
};

// A screen font as the printer takes it: its point size in device pixels.
PrintFont printFontOf(const QFont& screenFont, int dpi);
// Conversions between the two font forms.
PrintFont toPrintFont(const PrinterFont& f);
PrinterFont toPrinterFont(const PrintFont& f);

}  // namespace sitrel::platform
