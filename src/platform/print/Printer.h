#pragma once
// The program-wide printer. Its font, pen width and orientation persist
// between jobs. Coordinates are device pixels with the origin at the
// printable area's top-left corner; text is drawn by its top-left corner.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace sitrel::platform {

enum class Orientation { Portrait, Landscape };

// A printer font. The pixel height (in device pixels) is what is kept; the
// point size follows from it and the device resolution, as on the printer.
struct PrinterFont {
    QString name = QStringLiteral("Arial");
    int height = 0;  // device pixels; 0 = derive from points at first use
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const PrinterFont&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // False when no printer is installed (and no PDF file was chosen).
    virtual bool isAvailable() const = 0;
    virtual QString printerName() const = 0;

    // The printable page.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int pageWidthMm() const = 0;  // whole millimetres
    virtual int pageHeightMm() const = 0;
    virtual int dpi() const = 0;

    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;

    virtual void beginDoc() = 0;
    virtual void endDoc() = 0;
    // Ends the job without output: a job that drew nothing is aborted, not
    // ended, so that no blank page comes out of the printer.
    virtual void abortDoc() = 0;
    virtual void newPage() = 0;
    virtual bool printing() const = 0;
    virtual int pageNumber() const = 0;  // 1 while the first page is drawn

    // Font.
    void setFontName(const QString& name);
    void setFontSize(int points);
    int fontSize() const;
    void setFontHeight(int pixels);
    int fontHeight() const;
    void setFontStyle(bool bold, bool italic = false, bool underline = false, bool strikeOut = false);
    void setFont(const PrinterFont& font) { m_font = font; }
    // A screen font carries its point size onto the printer.
    void setFont(const QFont& screenFont);
    PrinterFont font() const;
    QFont qfont() const;  // the font in device pixels

    void setPenWidth(int width) { m_penWidth = width; }
    int penWidth() const { return m_penWidth; }
    void setPenColor(const QColor& c) { m_penColor = c; }
    void setBrushColor(const QColor& c)
    {
        m_brushColor = c;
        m_brushClear = false;
    }
    void setBrushClear(bool clear) { m_brushClear = clear; }

    virtual void textOut(int x, int y, const QString& text) = 0;
    virtual int textWidth(const QString& text) const = 0;
    // The same for a text in UTF-8: a number ("12345.") is summed from its
    // characters as they stand, without a QString made for it.
    int utf8TextWidth(std::string_view utf8) const;
    virtual int textHeight(const QString& text) const = 0;
    void moveTo(int x, int y)
    {
        m_penX = x;
        m_penY = y;
    }
    void lineTo(int x, int y);
    // The rectangle from (x1, y1) to (x2, y2), exclusive of the right and bottom edge.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;

protected:
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // The width of a text of digits and full stops ("12345.") as the sum of
    // each one's advance and each neighbouring pair's adjustment (kerning) in
    // the current font, which is what Qt's measure gives when the font
    // adjusts only neighbours to each other; that is checked once per font
    // and resolution, on every three in a row and a sample of longer texts.
    // None for any other text or font. A long printout measures one number
    // per row. `device`: what the metrics are taken on (null: the font's
    // own resolution).
    std::optional<int> digitsWidth(const QString& text, const QPaintDevice* device) const;
    std::optional<int> digitsWidth(std::string_view text, const QPaintDevice* device) const;
    // The device textWidth takes a number's metrics on.
    virtual const QPaintDevice* digitsDevice() const { return nullptr; }
    PrinterFont m_font;
    int m_penWidth = 1;
    QColor m_penColor = Qt::black;
    QColor m_brushColor = Qt::white;
    bool m_brushClear = false;
    int m_penX = 0;
    int m_penY = 0;

private:
    // The last font built for drawing: long printouts measure and draw many
    // texts in one font.
    mutable PrinterFont m_cachedFor;
    mutable QFont m_cachedFont;
    mutable bool m_cacheValid = false;
    // digitsWidth's advances of "0".."9" and "." and the adjustment of each
    // pair in a row, in 64ths of a pixel, for the last few fonts (a printout
    // switches between plain and bold).
    struct DigitAdvances {
        PrinterFont font;
        int dpi = 0;
        bool summable = false;
        int64_t advance[11] = {};
        int64_t pair[11][11] = {};
        int64_t sum(const int* index, int count) const;
    };
    DigitAdvances measureDigits(const PrinterFont& f, int dpi, const QPaintDevice* device) const;
    std::optional<int> digitsWidth(const int* index, int count, const QPaintDevice* device) const;
    mutable std::vector<DigitAdvances> m_digitAdvances;
};

// A canvas over any paint device: the drawing, font metrics and pen of every
// canvas that puts ink somewhere. Subclasses say where the pages go.
class PaintDeviceCanvas : public Canvas {
public:
    ~PaintDeviceCanvas() override;

    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    void newPage() override;
    bool printing() const override;
    int pageNumber() const override { return m_page; }
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    void rectangle(int x1, int y1, int x2, int y2) override;

protected:
    PaintDeviceCanvas();
    void drawLine(int x1, int y1, int x2, int y2) override;
    // The device of the next page; beginDoc and newPage paint on it.
    virtual QPaintDevice* device() = 0;
    virtual const QPaintDevice* metricsDevice() const = 0;
    const QPaintDevice* digitsDevice() const override { return metricsDevice(); }
    // Moves the device on to a fresh page (the painter stays open).
    virtual bool nextPage() = 0;
    // The job is given up: whatever the device holds is dropped.
    virtual void dropJob() {}
    QPainter& painter() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_page = 0;
};

// A real printer through CUPS, or a PDF file: a paint-device canvas over a
// QPrinter.
// Where no printer is installed, the printer is a PDF writer, whose file is
// asked for at each print (readyToPrint in Dialogs.h) until the printer
// dialog has made a choice.
class QPrinterCanvas : public PaintDeviceCanvas {
public:
    QPrinterCanvas();
    // The machine's printers as given (tests: a machine without any).
    explicit QPrinterCanvas(bool printersInstalled);
    ~QPrinterCanvas() override;
    QPrinter& qprinter() { return *m_printer; }
    // Print into a PDF file instead of a printer.
    void setPdfFile(const QString& path);
    // The PDF file the next print writes (empty when printing to a printer).
    QString pdfFile() const;
    // Whether each print asks for the PDF file to write.
    bool asksForPdfFile() const { return m_asksForPdfFile; }
    // The printer dialog chose a printer or a file: no more asking for the
    // file. The dialog has asked before a file there is replaced, so the
    // next print writes it without asking again; every later one asks.
    void setChosenInDialog()
    {
        m_asksForPdfFile = false;
        m_replaceConfirmed = true;
    }
    // Whether the dialog's answer stands for this print (true only once).
    bool takeReplaceConfirmed() { return std::exchange(m_replaceConfirmed, false); }

    bool isAvailable() const override;
    QString printerName() const override;
    int pageWidth() const override;
    int pageHeight() const override;
    int pageWidthMm() const override;
    int pageHeightMm() const override;
    int dpi() const override;
    void setOrientation(Orientation o) override;
    Orientation orientation() const override;
    void setTitle(const QString& title) override;
    QString title() const override;

protected:
    QPaintDevice* device() override;
    const QPaintDevice* metricsDevice() const override;
    bool nextPage() override;
    void dropJob() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_asksForPdfFile = false;
    bool m_replaceConfirmed = false;
};

// Pages rendered into images, white with black ink: tests look at a printout
// as the paper would show it.
class ImageCanvas : public PaintDeviceCanvas {
public:
    ImageCanvas(int widthPx, int heightPx, int widthMm, int heightMm);
    ~ImageCanvas() override;
    std::vector<QImage> pages;  // every page of every job, in order

    bool isAvailable() const override { return true; }
    QString printerName() const override { return QStringLiteral("Image"); }
    int pageWidth() const override { return m_w; }
    int pageHeight() const override { return m_h; }
    int pageWidthMm() const override { return m_wMm; }
    int pageHeightMm() const override { return m_hMm; }
    int dpi() const override;
    void setOrientation(Orientation o) override { m_orientation = o; }
    Orientation orientation() const override { return m_orientation; }
    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }

protected:
    QPaintDevice* device() override;
    const QPaintDevice* metricsDevice() const override;
    bool nextPage() override;
    void dropJob() override;

private:
    QImage& freshPage();
    int m_w, m_h, m_wMm, m_hMm;
    int m_jobFirstPage = 0;
    Orientation m_orientation = Orientation::Portrait;
    QString m_title;
};

// Records everything drawn, for tests.
class RecordingCanvas : public Canvas {
public:
    struct Text {
        int job, page, x, y;
        QString text;
        PrinterFont font;
    };
    struct Line {
        int job, page, x1, y1, x2, y2, penWidth;
    };
    struct Rect {
        int job, page, x1, y1, x2, y2, penWidth;
        bool filled;
    };
    struct Job {
        QString title;
        int pages = 0;
        Orientation orientation;
        bool ended = false;
        bool aborted = false;
    };

    // A page of given printable pixels and millimetres (default: A4 at 600 dpi).
    RecordingCanvas(int widthPx = 4760, int heightPx = 6779, int widthMm = 201, int heightMm = 287, int dpi = 600);
    void setAvailable(bool on) { m_available = on; }

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Rect> rects;
    std::vector<Job> jobs;
    // The texts of one page of one job (0-based job, 1-based page), in drawing order.
    QStringList pageTexts(int job, int page) const;

    bool isAvailable() const override { return m_available; }
    QString printerName() const override { return QStringLiteral("Recording"); }
    int pageWidth() const override;
    int pageHeight() const override;
    int pageWidthMm() const override;
    int pageHeightMm() const override;
    int dpi() const override { return m_dpi; }
    void setOrientation(Orientation o) override { m_orientation = o; }
    Orientation orientation() const override { return m_orientation; }
    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }
    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    void newPage() override;
    bool printing() const override { return m_printing; }
    int pageNumber() const override { return m_page; }
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    void rectangle(int x1, int y1, int x2, int y2) override;

protected:
    void drawLine(int x1, int y1, int x2, int y2) override;

private:
    int m_w, m_h, m_wMm, m_hMm, m_dpi;
    bool m_available = true;
    bool m_printing = false;
    int m_page = 0;
    Orientation m_orientation = Orientation::Portrait;
    QString m_title;
};

// The program-wide printer (a QPrinterCanvas unless a test set another).
Canvas& printer();
// Tests install a recording canvas (or another) here; nullptr restores the real one.
void setPrinterForTests(std::unique_ptr<Canvas> canvas);
// The real printer, when it is the current one (for the printer dialog).
QPrinterCanvas* realPrinter();
// The text print paths show when no printer is installed.
bool printerInstalled();

}  // namespace sitrel::platform
