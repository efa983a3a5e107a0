// The start-list window's commands around its rows: the own-order file, the
// points file, the printout and the spreadsheet export, the per-leg pop-ups
// and the proposition window.
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/Datavisa.h"
#include "startlists/HN.h"
#include "startlists/ListPoints.h"
#include "startlists/OwnOrderFile.h"
#include "startlists/Prop.h"
#include "startlists/StartListOrder.h"
#include "startlists/StartListTexts.h"
#include "startlists/StartListWindowPrint.h"

#include <QEvent>

#include <cmath>

namespace sitrel {

using namespace platform;

namespace {

// The chosen name with the format's extension, asked about when a file of
// that name exists. Empty when the dialog was cancelled, the player keeps the
// old file or the name is a folder's (refused at once).
std::string chosenSavePath(QWidget* parent, FileDialogOptions& dialog, const char* ext)
{
    // The dialog and then askReplace can each end the save. The extension is set before the
    // question, so the player is asked about the file that will really be written, not the name as
    // typed.
    const auto chosen = saveFileDialog(parent, dialog);
    if (!chosen)
        return {};
    const std::string path = replaceExtension(toStd(*chosen), ext);
    return askReplace(path) ? path : std::string();
}

// A failed save is told to the player and ends here; the callers do nothing after it, so no result
// is returned. Other exceptions pass through.
void saveLines(const std::string& path, const std::vector<std::string>& lines)
{
    try {
        writeTextLines(path, lines);
    } catch (const FileSaveError& e) {
        showExceptionText(qs(e.text()));
    }
}

// Mouse moves over the window's own surface.
class MouseMoveFilter : public QObject {
public:
    // The window is also the filter's QObject parent, so Qt deletes the filter together with the
    // window and connectCommands keeps no pointer to it.
    explicit MouseMoveFilter(TData* w) : QObject(w), m_w(w) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            // Qt does not support exceptions leaving an event handler, so they are reported here.
            // The false below lets the event go on to its normal receiver.
            try {
                m_w->FormMouseMove();
            } catch (...) {
                reportCurrentException();
            }
        }
        return false;
    }

private:
    TData* m_w;
};

}  // namespace

// Run once, after the buttons and labels exist: a second call would install a second mouse filter.
void TData::connectCommands()
{
    SaveDialogOrdning.filter = OpenDialogOrdning.filter = QStringLiteral("Egen ordning (*.odg)|*.odg");
    OpenDialog1.filter = QStringLiteral("Poäng(*.str)|*.str");
    SaveDialogcsv.filter = QStringLiteral("För kalkylprogram (*.csv)|*.csv");
    FontDialog1 = QFont(QStringLiteral("MS Sans Serif"));
    FontDialog1.setPointSize(8);
    UtskriftTeckenstorlek = 8;

    connectGuarded(SparaKnapp, &QPushButton::clicked, this, [this] { SparaKnappClick(); });
    connectGuarded(HemtaKnapp, &QPushButton::clicked, this, [this] { HemtaKnappClick(); });
    connectGuarded(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    connectGuarded(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    connectGuarded(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    connectGuarded(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
    for (int L = 1; L <= 7; ++L) {
        // L is captured by value, so each button keeps its own leg after the loop has moved on.
        connectGuarded(Kavd[L], &QPushButton::clicked, this, [this, L] { KavdClick(L); });
        connectGuarded(PButton[L], &QPushButton::clicked, this, [this, L] { PButtonClick(L); });
        if (L >= 3)
            connectGuarded(Lavd[L], &Label::clicked, this, [this, L] { LavdClick(L); });
    }
    // Without tracking, Qt sends move events only while a mouse button is held, and open pop-ups
    // would be moved along only then.
    client()->setMouseTracking(true);
    client()->installEventFilter(new MouseMoveFilter(this));
}

// ---- own order

void TData::SparaKnappClick()
{
    const std::string path = chosenSavePath(this, SaveDialogOrdning, ".odg");
    if (path.empty())
        return;
    saveLines(path, ownOrderFileLines());
}

void TData::HemtaKnappClick()
{
    const auto chosen = openFileDialog(this, OpenDialogOrdning);
    if (!chosen)
        return;
    const std::string path = replaceExtension(toStd(*chosen), ".odg");
    if (!fileExists(path)) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    // Every line is read and checked before anything changes: the rows, the
    // range marking and the drags all rely on each leg holding 1..15 once.
    OwnOrder order;
    try {
        order = readOwnOrderFile(path);
    } catch (const FileReadError& e) {
        showInformation(qs(e.text()));
        return;
    } catch (const OwnOrderFileError& e) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" kunde inte läsas. ") + qs(e.text()));
        return;
    }
    // Stored only after the whole file was read and checked, so the name of a missing or faulty
    // file is not kept here.
    OpenDialogOrdning.fileName = qs(path);
    applyOwnOrder(order);
    placeRows(1, 5);
}

// ---- points file

void TData::Button12Click()
{
    const auto chosen = openFileDialog(this, OpenDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(toStd(*chosen), ".str");
    if (!fileExists(path)) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    OpenDialog1.fileName = qs(path);
    ListPoints points;
    try {
        points = readListPointsFile(path);
    } catch (const TextError&) {
        // Too few lines, a bad point or an unreadable file: nothing changes.
        showInformation(qs(MsgPointsNotRead));
        return;
    }
    // Reached only with a complete set of points. They are applied before VisaPoangKolumn is
    // called, and the points box is enabled after a good read.
    applyListPoints(points);
    Pfil->setText(outsideText(points.comment));
    CBPoeng->setEnabled(true);
    VisaPoangKolumn();
}

// ---- printout and export

void TData::BeraknaRadplatser()
{
    // Turns each row's pixel position back into a place from 1 to 15 by looking for its exact y in
    // RadPosition. If the row of number 7 in leg 2 lies at RadPosition[3], Radplats[2][7] becomes
    // 3. A row whose y matches no entry keeps its earlier place.
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            for (int p = 1; p <= 15; ++p)
                if (Row[L][n]->y() == RadPosition[p]) {
                    Radplats[L][n] = p;
                    break;
                }
}

void TData::Button14Click()
{
    if (const auto font = fontDialog(this, FontDialog1))
        FontDialog1 = *font;
    Canvas& pr = printer();
    pr.setFont(FontDialog1);
    // pointSizeF is -1 for a font sized in pixels; the printer's own size is used then.
    UtskriftTeckenstorlek = FontDialog1.pointSizeF() > 0 ? FontDialog1.pointSizeF() : pr.fontSize();
}

void TData::Button13Click()
{
    // The columns are taken from the check boxes and Radplats is worked out from the rows at each
    // click, since both may have changed after the last printout.
    StartListWindowColumns columns;
    columns.points = CBPoeng->isChecked();
    columns.stake = CBStreck->isChecked();
    columns.str100 = CBStr100->isChecked();
    columns.odds = CBOdds->isChecked();
    BeraknaRadplatser();

    Canvas& pr = printer();
    const double S = pr.fontSize();
    UtskriftTeckenstorlek = S;
    pr.setFont(FontDialog1);
    if (StartlistaInlast == 0) {
        showMessage(QStringLiteral("Det finns inget att skriva ut."));
        return;
    }
    if (!readyToPrint(this))
        return;
    CanvasTarget target(pr);
    if (printStartListWindow(target, S, columns) == StartListWindowPrintOutcome::TooLittleRoom)
        showMessage(QStringLiteral("Texten får inte plats"));
}

void TData::Button15Click()
{
    // Checked before the dialog, so no file name is asked for when there is nothing to export.
    if (StartlistaInlast == 0) {
        showMessage(qs(MsgReadStartListFirst));
        return;
    }
    const std::string path = chosenSavePath(this, SaveDialogcsv, ".csv");
    if (path.empty())
        return;
    saveLines(path, startListCsvLines());
}

// ---- pop-ups and propositions

void TData::KavdClick(int k)
{
    TLegPopup* popup = legPopup(k);
    if (!popup)
        return;
    // The flag decides, not the pop-up's own visibility: 1 hides it, 0 shows it, hides the others
    // and sets their flags to 0. A click on leg 3 while leg 2 is open leaves only flag 3 set. Code
    // that closes a pop-up must reset the flag too, as closeSelf does.
    if (AvdFonsterOppet[k] == 1) {
        popup->hide();
    } else {
        popup->showModeless();
        for (int L = 1; L <= 7; ++L) {
            if (L == k)
                continue;
            if (TLegPopup* other = legPopup(L))
                other->hide();
            AvdFonsterOppet[L] = 0;
        }
    }
    AvdFonsterOppet[k] = static_cast<uint8_t>(1 - AvdFonsterOppet[k]);
}

void TData::PButtonClick(int L)
{
    // One proposition window serves every leg and is refilled for each; before it is made the
    // click does nothing.
    if (Proppen)
        Proppen->fillAndShow(L);
}

void TData::LavdClick(int L)
{
    // The hidden headers of legs 3..7: leg 3's shows leg 2.
    if (TLegPopup* popup = legPopup(L == 3 ? 2 : L))
        popup->showModeless();
}

void TData::LegHeaderClick(int L)
{
    if (TLegPopup* popup = legPopup(L))
        popup->showModeless();
}

void TData::FormMouseMove()
{
    // Brings an open pop-up back beside the window. The offset and the 32 pixels down are the same
    // as in TLegPopup::FormActivate, so the two have to be changed together.
    for (int k = 1; k <= 7; ++k)
        if (AvdFonsterOppet[k] == 1)
            if (TLegPopup* popup = legPopup(k))
                popup->move(left() + TLegPopup::offset(k), top() + 32);
}

void TData::relayAfterLeg2Popup()
{
    // Called by TLegPopup::FormDblClick for leg 2. The shapes are looked up by object name, so a
    // renamed or absent line is skipped without a message.
    for (const char* name : {"LinjeV1", "LinjeV2", "LinjeV3"})
        if (auto* s = findControl<Shape>(this, qs(name)))
            s->resize(750, s->height());
    for (const char* name : {"LinjeV4", "LinjeV6", "LinjeV10", "LinjeV11"})
        if (auto* s = findControl<Shape>(this, qs(name)))
            s->show();
    for (int L = 2; L <= 4; ++L)
        Kavd[L]->show();
    Kavd[2]->move(115, Kavd[2]->y());
    Lavd2->move(150, Lavd2->y());
    LProp[2]->move(183, LProp[2]->y());
    // Only x changes. The y of a row is its place in the order, which BeraknaRadplatser and the
    // pop-ups look up in RadPosition, so it has to stay exact.
    for (int n = 1; n <= 15; ++n)
        Row[2][n]->move(126, Row[2][n]->y());
    Kavd[1]->show();
    LProp[3]->show();
}

}  // namespace sitrel
