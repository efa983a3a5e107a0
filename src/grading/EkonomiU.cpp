/*
 * Shows and edits a ledger whose only store is the grid itself: cells() reads StringGrid1 into a
 * LedgerCells, and setCells() writes one back. Loading goes from the dialog through the file into
 * setCells(), while saving and printing both start from cells(). File errors end in the button
 * handlers as a message, with the grid left as it was. The print font lives in FontDialog1 and is
 * handed to the shared printer once the font dialog has closed.
 */
#include "grading/EkonomiU.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Windows.h"
#include "grading/LedgerPrint.h"

#include <QHeaderView>
#include <QScrollBar>

namespace sitrel {

using namespace platform;

namespace {

const QString FileFilter = QStringLiteral("Ekonomi (*.eko)|*.eko");
const QString TooSmall = QStringLiteral("För liten skrivyta. Välj mindre tecken.");
const QString NarrowPageText = QStringLiteral("För liten skrivyta. Ändra tecken/pappersstorl");
// The widths add up to 71 + 3 * 60 + 244 = 495, the figure the constructor uses for the grid's
// width, so the two must change together.
const int ColumnWidths[LedgerColumns] = {71, 60, 60, 60, 244};

}  // namespace

TEkonomi::TEkonomi() : Form(QStringLiteral("TEkonomi"), 556, 308)
{
    setWindowTitle(QStringLiteral("Ekonomi"));
    setBorderIcons(MinimizeButton::Remove);
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    // Arial 9 pt.
    const ControlFactory f(this, QStringLiteral("Arial"), 12);
    // These bounds are provisional: the frame and scroll bar widths can be asked only of a grid
    // that exists, so the final geometry is set further down.
    StringGrid1 = new EditGrid(this, QStringLiteral("StringGrid1"), 12, 8, 532, 258, LedgerColumns, LedgerRows);
    StringGrid1->setFont(f.font());
    StringGrid1->horizontalHeader()->setFont(f.font());
    StringGrid1->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: black; border: 1px solid "
                                              "black; border-left: none; padding: 0; }")
                                   .arg(clCream.name()));
    StringGrid1->setHeadings({QStringLiteral("Datum"), QStringLiteral("Insats"), QStringLiteral("Vinst"),
                              QStringLiteral("Saldo"), QStringLiteral("Anteckningar")});
    for (int c = 0; c < LedgerColumns; ++c)
        StringGrid1->setColWidth(c, ColumnWidths[c]);
    StringGrid1->setRowHeight(20);
    // As wide as its columns and the scroll bar, centred over the buttons.
    const int gridWidth = 495 + 2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
    // 556 is the form's width, and half of what the grid leaves over goes on its left: a grid 515
    // wide would start at 41 / 2 = 20.
    StringGrid1->setGeometry((556 - gridWidth) / 2, 8, gridWidth, 258);
    StringGrid1->horizontalHeader()->setFixedHeight(20);
    StringGrid1->setCellRule([](const QString& t) { return qs(ledgerCellText(toStd(t))); });

    Button2 = f.button(QStringLiteral("Button2"), 12, 276, 96, 25, QStringLiteral("Hämta"));
    Button3 = f.button(QStringLiteral("Button3"), 121, 276, 96, 25, QStringLiteral("Spara"));
    Button4 = f.button(QStringLiteral("Button4"), 230, 276, 96, 25, QStringLiteral("Skriv"));
    Button5 = f.button(QStringLiteral("Button5"), 339, 276, 96, 25, QStringLiteral("Teckensnitt"));
    Button1 = f.button(QStringLiteral("Button1"), 448, 276, 96, 25, QStringLiteral("Tillbaka"));

    SaveDialog1.filter = FileFilter;
    OpenDialog1.filter = FileFilter;
    // The print font is kept apart from the Arial of the controls, so choosing another one leaves
    // the screen as it is.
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
    // At exactly 800 pixels the centred position from the constructor still stands.
    if (screenSize().width() > 800)
        moveForWideScreenByHeight();
}

LedgerCells TEkonomi::cells() const
{
    LedgerCells c;
    // Ledger rows and columns count from 1, grid cells from 0 with the column first: row 1, column
    // 5 is cell(4, 0).
    for (int r = 1; r <= LedgerRows; ++r)
        for (int k = 1; k <= LedgerColumns; ++k)
            c[ledgerIndex(r, k)] = toStd(StringGrid1->cell(k - 1, r - 1));
    return c;
}

void TEkonomi::setCells(const LedgerCells& c)
{
    // Empty entries are written too, so no text of the former ledger stays between the new ones.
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
    // The check, the message and the read all use the path with the ledger extension, whatever
    // extension was picked.
    const std::string path = replaceExtension(toStd(*chosen), LedgerExtension);
    if (!fileExists(path)) {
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
    // Remembered only after a successful read, so a failed one leaves the dialog with its former
    // name.
    OpenDialog1.fileName = qs(path);
    setCells(read);
}

void TEkonomi::Button3Click()
{
    const auto chosen = saveFileDialog(this, SaveDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(toStd(*chosen), LedgerExtension);
    // Asked about the final path, which can differ from the name chosen in the dialog once the
    // extension is replaced. A refusal ends the save before anything is written.
    if (!askReplace(path))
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
    CanvasTarget target(p);
    // The grid is printed as it stands, saved or not. A narrow page is reported through the
    // callback from within printLedger, while too little room comes back as the result and is
    // shown afterwards.
    const LedgerPrintOutcome r = printLedger(target, cells(), p.fontSize(), printFontOf(FontDialog1, p.dpi()),
                                             [] { showInformation(NarrowPageText); });
    if (r == LedgerPrintOutcome::TooLittleRoom)
        showMessage(TooSmall);
}

void showLedger()
{
    if (Ekonomi)
        Ekonomi->showModeless();
}

}  // namespace sitrel
