/*
 * Draws the printouts' text, lines and rectangles in device pixels onto a printer or PDF file,
 * onto images, or into lists that tests read back. The base canvas keeps font, pen and brush and
 * measures plain numbers from a cached table of character widths. The paint-device layer holds one
 * QPainter whose active state is the job state: beginDoc opens it, drawing outside a job does
 * nothing, and endDoc or abortDoc closes it. The canvases beneath it supply the device, the next
 * page and the way to drop a job. Callers share one global canvas, made at first use.
 */
#include "platform/print/Printer.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <stdexcept>

namespace sitrel::platform {

// ---- Canvas ----
void Canvas::setFontName(const QString& name) { m_font.name = name; }

// Converted at the resolution of this moment. Only the pixels are kept, so a later change of
// resolution changes the point size that fontSize reports.
void Canvas::setFontSize(int points) { m_font.height = pointsToPixels(points, dpi()); }

// Goes through font(), so a height not yet set reads as the default size and not as 0.
int Canvas::fontSize() const { return pixelsToPoints(font().height, dpi()); }

// The sign is dropped: -50 and 50 both give 50 pixels. A height of 0 brings back the default of
// font().
void Canvas::setFontHeight(int pixels) { m_font.height = std::abs(pixels); }

int Canvas::fontHeight() const { return font().height; }

void Canvas::setFontStyle(bool bold, bool italic, bool underline, bool strikeOut)
{
    m_font.bold = bold;
    m_font.italic = italic;
    m_font.underline = underline;
    m_font.strikeOut = strikeOut;
}

void Canvas::setFont(const QFont& screenFont)
{
    m_font.name = screenFont.family();
    int points = screenFont.pointSize();
    // A QFont set by pixel size has no point size (-1), so its pixels are read as 96 to the inch:
    // 16 pixels are 12 points, which become 100 device pixels at 600 dpi.
    if (points <= 0)
        points = pixelsToPoints(screenFont.pixelSize(), 96);
    m_font.height = pointsToPixels(points, dpi());
    m_font.bold = screenFont.bold();
    m_font.italic = screenFont.italic();
    m_font.underline = screenFont.underline();
    m_font.strikeOut = screenFont.strikeOut();
}

// The default height is filled in on a copy. m_font stays at 0, so the default follows the
// resolution until a height is set.
PrinterFont Canvas::font() const
{
    PrinterFont f = m_font;
    // The printer's font starts as 10 points.
    if (f.height <= 0)
        f.height = pointsToPixels(10, dpi());
    return f;
}

QFont Canvas::qfont() const
{
    const PrinterFont f = font();
    // The key is the font with its height resolved, so a default height that changes with the
    // resolution misses the cache as it should.
    if (!m_cacheValid || !(f == m_cachedFor)) {
        m_cachedFont = pixelFont(f.name, f.height, f.bold, f.italic, f.underline, f.strikeOut);
        m_cachedFor = f;
        m_cacheValid = true;
    }
    return m_cachedFont;
}

namespace {

// The position of a character here is the index digitIndex gives it and its row in the advance
// tables. The count is 11 because the array also ends in a zero character.
constexpr char16_t DigitChars[] = u"0123456789.";
constexpr int DigitCount = 11;
constexpr int LongestNumber = 32;

int digitIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    // Anything but a digit or a full stop gives -1, also a minus sign, a comma or a space, and
    // sends the whole text to Qt's own measure.
    return u == u'.' ? 10 : -1;
}

}  // namespace

std::optional<int> Canvas::digitsWidth(const QString& text, const QPaintDevice* device) const
{
    // The length is checked before the fixed array is filled, and an empty text is refused because
    // the sum starts by reading the first index.
    if (text.isEmpty() || text.size() > LongestNumber)
        return std::nullopt;
    int index[LongestNumber];
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((index[i] = digitIndex(text[i])) < 0)
            return std::nullopt;
    return digitsWidth(index, static_cast<int>(text.size()), device);
}

std::optional<int> Canvas::digitsWidth(std::string_view text, const QPaintDevice* device) const
{
    if (text.empty() || text.size() > LongestNumber)
        return std::nullopt;
    int index[LongestNumber];
    // Going byte by byte is enough: the bytes of a longer UTF-8 character are 0x80 or above and
    // match no digit. The cast to unsigned char keeps such a byte from being widened as a negative
    // number.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((index[i] = digitIndex(QChar(char16_t(static_cast<unsigned char>(text[i]))))) < 0)
            return std::nullopt;
    return digitsWidth(index, static_cast<int>(text.size()), device);
}

int Canvas::utf8TextWidth(std::string_view utf8) const
{
    if (const std::optional<int> w = digitsWidth(utf8, digitsDevice()))
        return *w;
    return textWidth(qs(utf8));
}

std::optional<int> Canvas::digitsWidth(const int* index, int count, const QPaintDevice* device) const
{
    const int dpi = device ? device->logicalDpiY() : 0;
    const PrinterFont f = font();
    const DigitAdvances* a = nullptr;
    // A table fits only the same font at the same resolution; without a device the resolution
    // counts as 0.
    for (const DigitAdvances& e : m_digitAdvances)
        if (e.dpi == dpi && e.font == f)
            a = &e;
    if (!a) {
        // At most four tables are kept, and the one made first goes first. The pointer is taken
        // after the insertion, since erasing and adding both move the elements.
        if (m_digitAdvances.size() >= 4)
            m_digitAdvances.erase(m_digitAdvances.begin());
        m_digitAdvances.push_back(measureDigits(f, dpi, device));
        a = &m_digitAdvances.back();
    }
    // Tables that failed the check are kept too, so such a font is not measured through again for
    // every number.
    if (!a->summable)
        return std::nullopt;
    // From 64ths to whole pixels, half up: a sum of 1000 is 15.625 pixels, and (1000 + 32) >> 6
    // gives 16.
    return static_cast<int>((a->sum(index, count) + 32) >> 6);
}

int64_t Canvas::DigitAdvances::sum(const int* index, int count) const
{
    // "105" is the advances of 1, 0 and 5 plus the adjustments of the pairs 1-0 and 0-5. The count
    // must be at least 1.
    int64_t w = advance[index[0]];
    for (int i = 1; i < count; ++i)
        w += advance[index[i]] + pair[index[i - 1]][index[i]];
    return w;
}

// Fills the table by measuring and then tests it on longer texts, stopping at the first that does
// not fit. The metrics come from qfont(), so f must be the canvas's current font, as it is when
// digitsWidth calls.
Canvas::DigitAdvances Canvas::measureDigits(const PrinterFont& f, int dpi, const QPaintDevice* device) const
{
    DigitAdvances e;
    e.font = f;
    e.dpi = dpi;
    const QFont q = qfont();
    const QFontMetricsF exact = device ? QFontMetricsF(q, device) : QFontMetricsF(q);
    const QFontMetrics whole = device ? QFontMetrics(q, device) : QFontMetrics(q);
    const auto textOf = [](const int* index, int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(DigitChars[index[i]]);
        return s;
    };
    // Qt sums the advances in 64ths of a pixel and rounds the sum half up;
    // the sum of the model must be the exact measure and round to Qt's whole
    // measure.
    const auto holds = [&](const int* index, int count, bool fromMeasure) {
        const QString s = textOf(index, count);
        const qreal w = exact.horizontalAdvance(s) * 64;
        const int64_t w64 = std::llround(w);
        // The width must be an exact count of 64ths: 7.5 pixels are 480 and pass, 7.01 pixels are
        // 448.64 and fail. The upper limit keeps the sums far from overflowing.
        if (static_cast<qreal>(w64) != w || w64 < 0 || w64 >= (int64_t{1} << 40))
            return false;
        if (fromMeasure) {
            if (count == 1)
                e.advance[index[0]] = w64;
            else
                e.pair[index[0]][index[1]] = w64 - e.advance[index[0]] - e.advance[index[1]];
        }
        // For one or two characters the sum fits by construction, so the comparison with Qt's
        // whole pixels is the real test there; for longer texts both halves are.
        return w64 == e.sum(index, count) && whole.horizontalAdvance(s) == static_cast<int>((w64 + 32) >> 6);
    };
    e.summable = true;
    int t[8] = {};
    // Single characters come first, because the pairs subtract their advances.
    for (t[0] = 0; t[0] < DigitCount && e.summable; ++t[0])
        e.summable = holds(t, 1, true);
    for (t[0] = 0; t[0] < DigitCount && e.summable; ++t[0])
        for (t[1] = 0; t[1] < DigitCount && e.summable; ++t[1])
            e.summable = holds(t, 2, true);
    // Every three in a row, and a fixed sample of longer texts: a font that
    // adjusts more than neighbours to each other is measured by Qt instead.
    for (t[0] = 0; t[0] < DigitCount && e.summable; ++t[0])
        for (t[1] = 0; t[1] < DigitCount && e.summable; ++t[1])
            for (t[2] = 0; t[2] < DigitCount && e.summable; ++t[2])
                e.summable = holds(t, 3, false);
    // The fixed seed gives a font the same sample each time. Lengths run from 4 to 8, the size of
    // t, and the low eight bits are shifted away because they repeat soonest in a generator of
    // this kind.
    uint32_t seed = 1;
    for (int n = 0; n < 200 && e.summable; ++n) {
        const int count = 4 + n % 5;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            t[i] = static_cast<int>((seed >> 8) % DigitCount);
        }
        e.summable = holds(t, count, false);
    }
    return e;
}

// The pen moves on even when drawLine draws nothing because no job is open.
void Canvas::lineTo(int x, int y)
{
    drawLine(m_penX, m_penY, x, y);
    m_penX = x;
    m_penY = y;
}

// ---- PaintDeviceCanvas ----
struct PaintDeviceCanvas::Impl {
    QPainter painter;
};

PaintDeviceCanvas::PaintDeviceCanvas() : m_impl(new Impl) {}

PaintDeviceCanvas::~PaintDeviceCanvas()
{
    if (m_impl->painter.isActive())
        m_impl->painter.end();
}

QPainter& PaintDeviceCanvas::painter() const { return m_impl->painter; }

void PaintDeviceCanvas::beginDoc()
{
    // Tested before device() is called, since ImageCanvas adds a page and moves the start of its
    // job there.
    if (m_impl->painter.isActive())
        throw std::runtime_error("Utskrift pågår redan.");
    if (!m_impl->painter.begin(device()))
        throw std::runtime_error("Skrivaren kunde inte startas.");
    m_page = 1;
}

void PaintDeviceCanvas::endDoc()
{
    if (m_impl->painter.isActive())
        m_impl->painter.end();
    m_page = 0;
}

void PaintDeviceCanvas::abortDoc()
{
    if (!m_impl->painter.isActive())
        return;
    dropJob();
    // dropJob may already have ended the painter, as ImageCanvas does, so its state is asked
    // again.
    if (m_impl->painter.isActive())
        m_impl->painter.end();
    m_page = 0;
}

void PaintDeviceCanvas::newPage()
{
    if (!m_impl->painter.isActive())
        return;
    // The page number rises only when the device really moved on.
    if (nextPage())
        ++m_page;
}

bool PaintDeviceCanvas::printing() const { return m_impl->painter.isActive(); }

void PaintDeviceCanvas::textOut(int x, int y, const QString& text)
{
    if (!m_impl->painter.isActive())
        return;
    QPainter& p = m_impl->painter;
    p.setFont(qfont());
    p.setPen(QPen(m_penColor));
    const QFontMetrics fm(p.font(), metricsDevice());
    // Callers give the top of the text but QPainter draws from the baseline: y = 100 with an
    // ascent of 90 draws at 190.
    p.drawText(x, y + fm.ascent(), text);
}

int PaintDeviceCanvas::textWidth(const QString& text) const
{
    if (const std::optional<int> w = digitsWidth(text, metricsDevice()))
        return *w;
    return QFontMetrics(qfont(), metricsDevice()).horizontalAdvance(text);
}

int PaintDeviceCanvas::textHeight(const QString&) const { return QFontMetrics(qfont(), metricsDevice()).height(); }

void PaintDeviceCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_impl->painter.isActive())
        return;
    QPainter& p = m_impl->painter;
    QPen pen(m_penColor);
    pen.setWidth(m_penWidth);
    p.setPen(pen);
    p.setBrush(m_brushClear ? QBrush(Qt::NoBrush) : QBrush(m_brushColor));
    // Qt's outline lies one pixel beyond the width given, so one is taken off: from 10 to 20 the
    // width is 9 and the right edge falls on 19, leaving out x2.
    p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void PaintDeviceCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_impl->painter.isActive())
        return;
    QPainter& p = m_impl->painter;
    QPen pen(m_penColor);
    pen.setWidth(m_penWidth);
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
}

// ---- QPrinterCanvas ----
QPrinterCanvas::QPrinterCanvas() : QPrinterCanvas(!QPrinterInfo::availablePrinters().isEmpty()) {}

QPrinterCanvas::QPrinterCanvas(bool printersInstalled) : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setFullPage(false);
    if (!printersInstalled) {
        // The PDF printer every player's platform offers stands in.
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(600);
        m_asksForPdfFile = true;
        return;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // With no default printer on the machine, the first one listed is used.
    if (QPrinterInfo::defaultPrinter().isNull() && !printers.isEmpty())
        m_printer->setPrinterName(printers.constFirst().printerName());
}

// The job must end here, while m_printer still exists: it is destroyed before the base destructor
// runs, and the painter would be ended on a device already gone.
QPrinterCanvas::~QPrinterCanvas() { endDoc(); }

// Leaves m_asksForPdfFile as it is; setChosenInDialog is what clears it.
void QPrinterCanvas::setPdfFile(const QString& path)
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
    m_printer->setResolution(600);
}

QString QPrinterCanvas::pdfFile() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
}

bool QPrinterCanvas::isAvailable() const
{
    // A PDF printer counts as available with a file name, or without one when the file is still to
    // be asked for.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_asksForPdfFile || !m_printer->outputFileName().isEmpty();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QString QPrinterCanvas::printerName() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_printer->outputFileName();
    return m_printer->printerName();
}

int QPrinterCanvas::pageWidth() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}
int QPrinterCanvas::pageHeight() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
}
int QPrinterCanvas::pageWidthMm() const
{
    // Rounded down: 201.9 mm gives 201, and a side under a millimetre gives 0.
    return int(std::floor(m_printer->pageLayout().paintRect(QPageLayout::Millimeter).width()));
}
int QPrinterCanvas::pageHeightMm() const
{
    return int(std::floor(m_printer->pageLayout().paintRect(QPageLayout::Millimeter).height()));
}
int QPrinterCanvas::dpi() const { return m_printer->resolution(); }

void QPrinterCanvas::setOrientation(Orientation o)
{
    m_printer->setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

Orientation QPrinterCanvas::orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                           : Orientation::Portrait;
}

void QPrinterCanvas::setTitle(const QString& title) { m_printer->setDocName(title); }
QString QPrinterCanvas::title() const { return m_printer->docName(); }

QPaintDevice* QPrinterCanvas::device() { return m_printer.get(); }
const QPaintDevice* QPrinterCanvas::metricsDevice() const { return m_printer.get(); }
bool QPrinterCanvas::nextPage() { return m_printer->newPage(); }
void QPrinterCanvas::dropJob() { m_printer->abort(); }

// ---- ImageCanvas ----
ImageCanvas::ImageCanvas(int widthPx, int heightPx, int widthMm, int heightMm)
    : m_w(widthPx), m_h(heightPx), m_wMm(widthMm), m_hMm(heightMm)
{}

// Ends the painter before the images it may be painting on are destroyed.
ImageCanvas::~ImageCanvas() { endDoc(); }

// Worked out from whole millimetres, so it can be slightly off: 4760 pixels over 201 mm give 602.
// A page without a width counts as 96.
int ImageCanvas::dpi() const { return m_wMm > 0 ? static_cast<int>(std::lround(m_w * 25.4 / m_wMm)) : 96; }

QImage& ImageCanvas::freshPage()
{
    QImage page(m_w, m_h, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi() / 0.0254));
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    page.fill(Qt::white);
    pages.push_back(std::move(page));
    // The reference holds only until the next page is added, which may move the images.
    return pages.back();
}

QPaintDevice* ImageCanvas::device()
{
    // Asking for the device starts a job: it notes how many pages earlier jobs left, so that
    // dropJob can go back to them, and adds the first page.
    m_jobFirstPage = static_cast<int>(pages.size());
    return &freshPage();
}

const QPaintDevice* ImageCanvas::metricsDevice() const
{
    // The metrics of the page's resolution, also before the first page.
    static thread_local QImage probe;
    const int dpm = static_cast<int>(std::lround(dpi() / 0.0254));
    // One probe serves every ImageCanvas on the thread and is rebuilt when the resolution asked
    // for differs.
    if (probe.isNull() || probe.dotsPerMeterX() != dpm) {
        probe = QImage(1, 1, QImage::Format_RGB32);
        probe.setDotsPerMeterX(dpm);
        probe.setDotsPerMeterY(dpm);
    }
    return &probe;
}

bool ImageCanvas::nextPage()
{
    // The painter must let go of the old image before freshPage grows the vector. Beginning anew
    // resets its font and pen, which is why the drawing methods set them at each call.
    painter().end();
    return painter().begin(&freshPage());
}

void ImageCanvas::dropJob()
{
    painter().end();
    // Earlier jobs stay: if they left two pages, the list is cut back to two.
    pages.resize(static_cast<std::size_t>(m_jobFirstPage));
}

// ---- RecordingCanvas ----
RecordingCanvas::RecordingCanvas(int widthPx, int heightPx, int widthMm, int heightMm, int dpi)
    : m_w(widthPx), m_h(heightPx), m_wMm(widthMm), m_hMm(heightMm), m_dpi(dpi)
{}

// The sizes are stored for portrait, and landscape swaps them: the default page is then 6779
// pixels wide and 4760 high.
int RecordingCanvas::pageWidth() const { return m_orientation == Orientation::Portrait ? m_w : m_h; }
int RecordingCanvas::pageHeight() const { return m_orientation == Orientation::Portrait ? m_h : m_w; }
int RecordingCanvas::pageWidthMm() const { return m_orientation == Orientation::Portrait ? m_wMm : m_hMm; }
int RecordingCanvas::pageHeightMm() const { return m_orientation == Orientation::Portrait ? m_hMm : m_wMm; }

void RecordingCanvas::beginDoc()
{
    if (m_printing)
        throw std::runtime_error("Utskrift pågår redan.");
    m_printing = true;
    m_page = 1;
    // Title and orientation are copied as the job begins; later changes show only in the next job.
    jobs.push_back(Job{m_title, 1, m_orientation, false});
}

void RecordingCanvas::endDoc()
{
    if (!m_printing)
        return;
    m_printing = false;
    jobs.back().ended = true;
    m_page = 0;
}

void RecordingCanvas::abortDoc()
{
    if (!m_printing)
        return;
    m_printing = false;
    // What the job drew stays in the lists; the job is only marked as aborted.
    jobs.back().aborted = true;
    m_page = 0;
}

void RecordingCanvas::newPage()
{
    if (!m_printing)
        return;
    ++m_page;
    jobs.back().pages = m_page;
}

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    if (!m_printing)
        return;
    // The job number is the index of the last entry in jobs, and the font is stored with its
    // height resolved.
    texts.push_back(Text{int(jobs.size()) - 1, m_page, x, y, text, font()});
    // The pen stays where it was, as a printer's text output leaves it;
    // measuring every text here would double the cost of long printouts.
}

int RecordingCanvas::textWidth(const QString& text) const
{
    if (const std::optional<int> w = digitsWidth(text, nullptr))
        return *w;
    return QFontMetrics(qfont()).horizontalAdvance(text);
}
int RecordingCanvas::textHeight(const QString&) const { return QFontMetrics(qfont()).height(); }

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_printing)
        return;
    // The corners are kept as given, without the pixel PaintDeviceCanvas takes off.
    rects.push_back(Rect{int(jobs.size()) - 1, m_page, x1, y1, x2, y2, m_penWidth, !m_brushClear});
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_printing)
        return;
    lines.push_back(Line{int(jobs.size()) - 1, m_page, x1, y1, x2, y2, m_penWidth});
}

QStringList RecordingCanvas::pageTexts(int job, int page) const
{
    QStringList out;
    for (const auto& t : texts)
        if (t.job == job && t.page == page)
            out << t.text;
    return out;
}

// ---- the program-wide printer ----
namespace {
std::unique_ptr<Canvas> g_printer;
Canvas& ensurePrinter()
{
    if (!g_printer)
        g_printer = std::make_unique<QPrinterCanvas>();
    return *g_printer;
}
}  // namespace

Canvas& printer() { return ensurePrinter(); }

// The canvas before is destroyed here, so a reference taken from printer() earlier must not be
// used afterwards. After nullptr, the next call makes a new QPrinterCanvas.
void setPrinterForTests(std::unique_ptr<Canvas> canvas) { g_printer = std::move(canvas); }

// Null while another kind of canvas is installed, so callers must check.
QPrinterCanvas* realPrinter() { return dynamic_cast<QPrinterCanvas*>(&ensurePrinter()); }

bool printerInstalled() { return ensurePrinter().isAvailable(); }

}  // namespace sitrel::platform
