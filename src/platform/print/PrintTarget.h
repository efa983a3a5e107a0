#pragma once
// What the printouts draw on, without Qt: a page in device pixels with its
// size in whole millimetres, a font by name, pixel height and styles, a pen,
// text by its top-left corner, lines, pages and jobs. The windows hand the
// program-wide printer over through an adapter (platform/print/CanvasTarget.h);
// the layout code of the printouts only sees this.

#include <cmath>
#include <string>
#include <string_view>

namespace sitrel::platform {

struct PrintFont {
    std::string name = "Arial";
    int height = 0;  // device pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int pageWidthMm() const = 0;
    virtual int pageHeightMm() const = 0;
    virtual int dpi() const = 0;

    virtual PrintFont font() const = 0;
    virtual void setFont(const PrintFont& font) = 0;
    virtual int penWidth() const = 0;
    virtual void setPenWidth(int width) = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual void beginDoc() = 0;
    virtual void endDoc() = 0;
    // Ends a job that drew nothing, so that no empty page comes out.
    virtual void abortDoc() = 0;
    virtual void newPage() = 0;

    virtual void textOut(int x, int y, std::string_view utf8) = 0;
    virtual int textWidth(std::string_view utf8) const = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;

    // Conveniences over the font.
    void setFontHeight(int pixels)
    {
        PrintFont f = font();
        f.height = pixels < 0 ? -pixels : pixels;
        setFont(f);
    }
    void setBold(bool bold)
    {
        PrintFont f = font();
        f.bold = bold;
        setFont(f);
    }
    // A font size in points as device pixels, and back, at this resolution.
    int pointsToDevicePixels(double points) const { return static_cast<int>(std::lround(points * dpi() / 72.0)); }
    double fontPoints() const { return static_cast<double>(std::lround(font().height * 72.0 / dpi())); }
    void line(int x1, int y1, int x2, int y2)
    {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }
};

}  // namespace sitrel::platform
