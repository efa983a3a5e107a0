#include "grading/EkonomiU.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <cmath>

#include "conditions/PoangFil.h"
#include "core/Windows.h"
#include "platform/ControlFactory.h"
#include "platform/Guarded.h"
#include "platform/Printer.h"
#include "platform/Style.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace sitrel {

using namespace platform;

namespace {

const QString kFilter = QStringLiteral("Ekonomi (*.eko)|*.eko");
const QString kTooSmall = QStringLiteral("För liten skrivyta. Välj mindre tecken.");
const QString kNarrow = QStringLiteral("För liten skrivyta. Ändra tecken/pappersstorl");
const QString kSample = QStringLiteral("123456789  12345678  12345678  12345678 123456789101234567891012345");
const int kColumnWidths[LedgerColumns] = {71, 60, 60, 60, 244};

int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TEkonomi::TEkonomi() : Form(QStringLiteral("TEkonomi"), 556, 308)
{
    setWindowTitle(QStringLiteral("Ekonomi"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    // Arial 9 pt.
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    StringGrid1 = new EditGrid(this, QStringLiteral("StringGrid1"), 12, 8, 532, 258, LedgerColumns, LedgerRows);
    StringGrid1->setFont(f.font());
    StringGrid1->horizontalHeader()->setFont(f.font());
    StringGrid1->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: black; border: 1px solid "
                                              "black; border-left: none; padding: 0; }")
                                   .arg(clCream.name()));
    StringGrid1->setHeadings({QStringLiteral("Datum"), QStringLiteral("Insats"), QStringLiteral("Vinst"),
                              QStringLiteral("Saldo"), QStringLiteral("Anteckningar")});
    for (int c = 0; c < LedgerColumns; ++c)
        StringGrid1->setColWidth(c, kColumnWidths[c]);
    StringGrid1->setRowHeight(20);
    // As wide as its columns and the scroll bar, centred over the buttons.
    const int gridWidth = 495 + 2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
    StringGrid1->setGeometry((556 - gridWidth) / 2, 8, gridWidth, 258);
    StringGrid1->horizontalHeader()->setFixedHeight(20);
    StringGrid1->setCellRule([](const QString& t) { return qs(ledgerCellText(t.toStdString())); });

    Button2 = f.button(QStringLiteral("Button2"), 12, 276, 96, 25, QStringLiteral("Hämta"));
    Button3 = f.button(QStringLiteral("Button3"), 121, 276, 96, 25, QStringLiteral("Spara"));
    Button4 = f.button(QStringLiteral("Button4"), 230, 276, 96, 25, QStringLiteral("Skriv"));
    Button5 = f.button(QStringLiteral("Button5"), 339, 276, 96, 25, QStringLiteral("Teckensnitt"));
    Button1 = f.button(QStringLiteral("Button1"), 448, 276, 96, 25, QStringLiteral("Tillbaka"));

    SaveDialog1.filter = kFilter;
    OpenDialog1.filter = kFilter;
    FontDialog1 = QFont(QStringLiteral("MS Sans Serif"));
    FontDialog1.setPointSize(8);

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

void TEkonomi::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreenByHeight();
}

LedgerCells TEkonomi::cells() const
{
    LedgerCells c;
    for (int r = 1; r <= LedgerRows; ++r)
        for (int k = 1; k <= LedgerColumns; ++k)
            c[ledgerIndex(r, k)] = StringGrid1->cell(k - 1, r - 1).toStdString();
    return c;
}

void TEkonomi::setCells(const LedgerCells& c)
{
    for (int r = 1; r <= LedgerRows; ++r)
        for (int k = 1; k <= LedgerColumns; ++k)
            StringGrid1->setCell(k - 1, r - 1, qs(c[ledgerIndex(r, k)]));
}

void TEkonomi::Button1Click() { closeForm(); }

void TEkonomi::Button2Click()
{
    // The whole file is read before a cell changes: a cancelled dialog, a
    // missing file or one that cannot be read keeps what the player has.
    const auto chosen = openFileDialog(this, OpenDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(chosen->toStdString(), LedgerExtension);
    if (!QFileInfo(qs(path)).isFile()) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    LedgerCells read;
    try {
        read = readLedgerFile(path);
    } catch (const FileReadError& e) {
        showExceptionText(qs(e.text()));
        return;
    }
    OpenDialog1.fileName = qs(path);
    setCells(read);
}

void TEkonomi::Button3Click()
{
    const auto chosen = saveFileDialog(this, SaveDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(chosen->toStdString(), LedgerExtension);
    if (QFileInfo::exists(qs(path)) && askYesNo(QStringLiteral("Ska filen ") + qs(fileNameWithoutFolder(path)) +
                                                QStringLiteral(" skrivas över?")) != Answer::Yes)
        return;
    try {
        writeLedgerFile(path, cells());
    } catch (const FileSaveError& e) {
        showExceptionText(qs(e.text()));
        return;
    }
    SaveDialog1.fileName = qs(path);
}

void TEkonomi::Button5Click()
{
    if (auto font = fontDialog(this, FontDialog1))
        FontDialog1 = *font;
    // Whatever the answer, the printer takes the dialog's font.
    printer().setFont(FontDialog1);
}

void TEkonomi::Button4Click()
{
    Canvas& p = printer();
    if (!readyToPrint(this))
        return;
    const int S = p.fontSize();
    const int H = p.pageHeight();
    const int W = p.pageWidth();
    const int hMm = p.pageHeightMm();
    const int wMm = p.pageWidthMm();
    const double v = hMm > 0 ? static_cast<double>(H) / hMm : 0;
    const double h = wMm > 0 ? static_cast<double>(W) / wMm : 0;
    const double f = S * v / 2.54;
    const int pitch = rounded(f + f / 6);
    const int top = rounded(10 * v);
    const int bottom = top;
    const int left = rounded(10 * h);
    // A page must hold the heading and at least one row: a pitch of 0 or
    // less would otherwise divide by zero, and a page of fewer lines never breaks.
    const int L = pitch > 0 ? static_cast<int>((H - top - bottom) / (f + f / 6)) : 0;
    if (pitch <= 0 || L < 3) {
        showMessage(kTooSmall);
        return;
    }
    p.setFont(FontDialog1);

    p.beginDoc();
    if (W < p.textWidth(kSample))
        showInformation(kNarrow);
    int x[LedgerColumns];
    x[0] = left;
    x[1] = x[0] + p.textWidth(QStringLiteral("123456789  "));
    x[2] = x[1] + p.textWidth(QStringLiteral("12345678  "));
    x[3] = x[2] + p.textWidth(QStringLiteral("12345678  "));
    x[4] = x[3] + p.textWidth(QStringLiteral("12345678  "));
    const QString headings[LedgerColumns] = {QStringLiteral("Datum"), QStringLiteral("Insats"), QStringLiteral("Vinst"),
                                             QStringLiteral("Saldo"), QStringLiteral("Anteckningar")};
    const auto heading = [&] {
        for (int c = 0; c < LedgerColumns; ++c)
            p.textOut(x[c], top, headings[c]);
    };

    heading();
    const LedgerCells c = cells();
    int n = 1;
    bool pageFull = false;
    for (int r = 1; r <= LedgerRows; ++r) {
        if (ledgerRowEmpty(c, r))
            continue;
        // A full page turns only when another row comes: no page of a heading alone.
        if (pageFull) {
            p.newPage();
            heading();
            n = 1;
            pageFull = false;
        }
        for (int k = 1; k <= LedgerColumns; ++k)
            p.textOut(x[k - 1], top + n * pitch, qs(c[ledgerIndex(r, k)]));
        ++n;
        if (n == L - 1)
            pageFull = true;
    }
    p.endDoc();
}

void showLedger()
{
    if (Ekonomi)
        Ekonomi->showModeless();
}

}  // namespace sitrel
