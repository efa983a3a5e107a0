#pragma once
// The program's printer replaced for a test: every print path draws on a
// recording canvas (or another canvas the test gives), and the real printer
// comes back when this ends, also when the test stopped at a failed
// assertion. Hold one in the fixture or in the test.
#include "platform/print/Printer.h"

#include <QString>

#include <memory>
#include <utility>

namespace sitrel::test {

// A whole A4 sheet at 600 dpi, to its edges (RecordingCanvas's own default
// is the printable part of one).
inline platform::RecordingCanvas a4() { return platform::RecordingCanvas(4961, 7016, 210, 297, 600); }

// The first text drawn on the canvas that is exactly `text`; null when none is.
inline const platform::RecordingCanvas::Text* drawnText(const platform::RecordingCanvas& canvas, const QString& text)
{
    for (const auto& t : canvas.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

class RecordingPrinter {
public:
    RecordingPrinter() = default;
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;
    ~RecordingPrinter()
    {
        if (m_installed)
            platform::setPrinterForTests(nullptr);
    }

    // A fresh recording canvas as the program's printer, with RecordingCanvas's
    // arguments (none: its A4 at 600 dpi); it replaces any canvas installed
    // before.
    template <typename... Page>
    platform::RecordingCanvas* install(Page... page)
    {
        auto canvas = std::make_unique<platform::RecordingCanvas>(page...);
        platform::RecordingCanvas* recording = canvas.get();
        installCanvas(std::move(canvas));
        return recording;
    }
    // Another canvas as the printer (a PDF writer, a printer that is missing).
    void installCanvas(std::unique_ptr<platform::Canvas> canvas)
    {
        platform::setPrinterForTests(std::move(canvas));
        m_installed = true;
    }

private:
    bool m_installed = false;
};

}  // namespace sitrel::test
