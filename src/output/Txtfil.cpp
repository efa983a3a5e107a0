/*
 * Runs the window that shows the text report and the small help window beside it. Each activation
 * sets the captions, the suggested range and a one-line memo from textReportSetup; the report
 * itself is built when the user asks for it, through Button1Click and FyllTextfil. The range lives
 * in two globals, and the edit fields are kept equal to them by showValue. Saving and copying work
 * on whatever the memo holds at the time, be it a report, a loaded file or the opening line.
 */
#include "output/Txtfil.h"

#include "platform/saves/TextFile.h"
#include "platform/system/Clipboard.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/WaitCursor.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "output/TextReport.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace sitrel {

using namespace platform;

// The range in force, shared beyond this window object. The edit fields only mirror these two, and
// Button1Click and FyllTextfil read them instead of the fields.
int32_t TextfilFran = 0;
int32_t TextfilTill = 0;

// Clears the range without touching the edit fields; the next FormActivate sets both globals and
// fields anew.
void setTextFileRangeStartValues()
{
    TextfilFran = 0;
    TextfilTill = 0;
}

namespace {

const QString TextFilter = QStringLiteral("Textfil (*.txt)|*.txt");

}  // namespace

// Creates the controls with fixed positions and connects them. Captions that depend on the kind of
// system get coupon wording here and are replaced in FormActivate.
TTextfil::TTextfil() : Form(QStringLiteral("TTextfil"), 620, 470)
{
    setWindowTitle(QStringLiteral("Textfil"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    MemoTextfil = f.withSize(13).memo(QStringLiteral("MemoTextfil"), 8, 8, 604, 380);
    MemoTextfil->setReadOnly(true);
    // Without wrapping, each report line stays on one line in the memo; long ones are reached with
    // the horizontal scroll bar.
    MemoTextfil->setWordWrap(false);
    MemoTextfil->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTextfil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTextfil->setColor(clWhite);
    MemoTextfil->setLines({qs(KlickaVisaText)});

    // First row: the range and what to show.
    Label1 = f.label(QStringLiteral("Label1"), 8, 398, 90, 21, QStringLiteral("Kupongnummer"));
    EditKnr = f.edit(QStringLiteral("EditKnr"), 100, 398, 50, 21, QStringLiteral("0"));
    EditKnr->setMaxLength(4);
    EditKnr->setColor(clWhite);
    f.label(QStringLiteral("LabelStreck"), 152, 398, 12, 21, QStringLiteral("-"), ControlFactory::Centre);
    EditKnr2 = f.edit(QStringLiteral("EditKnr2"), 166, 398, 50, 21, QStringLiteral("0"));
    EditKnr2->setMaxLength(4);
    EditKnr2->setColor(clWhite);
    Label4 = f.label(QStringLiteral("Label4"), 222, 398, 140, 21, QStringLiteral("(totalt 0 kuponger)"));
    Button1 = f.button(QStringLiteral("Button1"), 366, 396, 70, 25, QStringLiteral("Visa"), ControlFactory::Bold);
    Endastkuponger = f.checkBox(QStringLiteral("Endastkuponger"), 446, 398, 166, 21, QStringLiteral("Endast kuponger"));

    // Second row: files, copying, font, help.
    Button2 = f.button(QStringLiteral("Button2"), 8, 432, 60, 28, QStringLiteral("Hämta"));
    Spara = f.button(QStringLiteral("Spara"), 72, 432, 60, 28, QStringLiteral("Spara"));
    Button4 = f.button(QStringLiteral("Button4"), 136, 432, 100, 28, QStringLiteral("Kopiera all text"));
    Button5 = f.button(QStringLiteral("Button5"), 240, 432, 116, 28, QStringLiteral("Kopiera märkt text"));
    Button6 = f.button(QStringLiteral("Button6"), 360, 432, 110, 28, QStringLiteral("Ändra teckensnitt"));
    Button7 = f.button(QStringLiteral("Button7"), 474, 432, 60, 28, QStringLiteral("Info"));
    Button3 = f.button(QStringLiteral("Button3"), 538, 432, 74, 28, QStringLiteral("Tillbaka"));

    SaveDialog1.filter = TextFilter;
    OpenDialog1.filter = TextFilter;

    // Connected after the fields got their initial "0", so building the window does not run the
    // handlers. From here on each change of the text does, while the user is still typing.
    connectGuarded(EditKnr, &Edit::changed, this, [this] { EditKnrChange(); });
    connectGuarded(EditKnr2, &Edit::changed, this, [this] { EditKnr2Change(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Spara, &QPushButton::clicked, this, [this] { SparaClick(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    onActivate = [this] { FormActivate(); };
}

// Moves the window only on screens wider than 800 pixels; on others it keeps the centred position
// from the constructor.
void TTextfil::FormCreate()
{
    if (screenSize().width() > 800)
        moveForWideScreen();
}

// Puts a value into a range field without starting its change handler. Equal text is left alone,
// so an accepted entry is not rewritten under the user's hands.
void TTextfil::showValue(Edit* edit, int32_t value)
{
    const QString text = QString::number(value);
    if (edit->text() == text)
        return;
    // The value is in force already: its handler has nothing to do.
    const QSignalBlocker block(edit);
    edit->setText(text);
}

// Starts the window afresh: the range goes back to the suggested one, and the memo's content,
// including a loaded file or an unsaved report, is replaced by a single line.
void TTextfil::FormActivate()
{
    const TextReportSetup s = textReportSetup();
    Label1->setText(qs(s.rangeHeading));
    Endastkuponger->setText(qs(s.onlyCaption));
    MemoTextfil->setLines({qs(s.memoText)});
    TextfilFran = s.from;
    TextfilTill = s.to;
    showValue(EditKnr, TextfilFran);
    showValue(EditKnr2, TextfilTill);
    Label4->setText(qs(s.totalText));
}

// Checks the text at every change and writes the result back. A rejected entry makes the field
// return to the last accepted number at once: with 120 coupons, going from 12 to 121 shows 12
// again.
void TTextfil::EditKnrChange()
{
    TextfilFran = textReportRangeValue(toStd(EditKnr->text()), TextfilFran);
    showValue(EditKnr, TextfilFran);
}

void TTextfil::EditKnr2Change()
{
    TextfilTill = textReportRangeValue(toStd(EditKnr2->text()), TextfilTill);
    showValue(EditKnr2, TextfilTill);
}

// Does nothing without a system, so the memo keeps its text that there is none. A range that is
// too long is refused with a message before any report is built, and the memo is then left as it
// was.
void TTextfil::Button1Click()
{
    if (!textReportSetup().system)
        return;
    if (const auto refusal = textReportLimitRefusal(TextfilFran, TextfilTill)) {
        showMessage(qs(*refusal));
        return;
    }
    FyllTextfil();
}

// Collects what the report needs from the windows and leaves the wording to textReportLines. It
// does not check the range length itself; that is done in Button1Click before the call.
void TTextfil::FyllTextfil()
{
    TextReportInput input;
    input.from = TextfilFran;
    input.to = TextfilTill;
    input.onlyList = Endastkuponger->isChecked();
    // The prices are taken as the text the main window shows, so they are no newer than its
    // labels.
    input.priceRows = toStd(V65x->Prisrader->text());
    input.priceFees = toStd(V65x->Prisavg->text());
    input.priceTotal = toStd(V65x->Pristot->text());
    const StringGrid* grid = V65x->ABClista;
    // Row 0 is skipped, as the data rows start at 1. Columns 0 and 2 are the composition and what
    // is left of it.
    for (int row = 1; row < grid->rowCount(); ++row)
        input.compositions.push_back({toStd(grid->cells(0, row)), toStd(grid->cells(2, row))});
    MemoTextfil->setLines(qs(textReportLines(input)));
}

void TTextfil::SparaClick()
{
    const std::optional<QString> chosen = saveFileDialog(this, SaveDialog1);
    if (!chosen)
        return;
    // The extension is settled before the question about replacing, so askReplace is put for the
    // very file that will be written.
    const std::string path = textReportPath(toStd(*chosen));
    if (!askReplace(path))
        return;
    writeTextLines(path, toStd(MemoTextfil->lines()));
    // Done last, so a cancelled or refused save, or a write that throws, leaves the previously
    // suggested name in place.
    SaveDialog1.fileName = qs(path);
}

// Replaces the memo only when the file could be read; otherwise the old text stays and the notices
// are shown in turn.
void TTextfil::Button2Click()
{
    const std::optional<QString> chosen = openFileDialog(this, OpenDialog1);
    if (!chosen)
        return;
    TextReportLoad load;
    {
        // The largest file of letters with many marks takes close to half a
        // second on a busy machine: Qt shapes each 10,000-character line
        // with all its marks as it lays it out.
        const platform::WaitCursor wait;
        load = loadTextReport(toStd(*chosen));
        if (load.loaded) {
            // Kept inside the block so that the wait cursor also covers filling the memo, which is
            // slow for large files. The notices come after the block, when the wait cursor object
            // is gone and the user has to answer them.
            MemoTextfil->setLines(load.lines);
            return;
        }
    }
    for (const auto& notice : load.notices)
        showInformation(qs(notice));
}

// Also leaves the whole text marked in the memo, so a marking made earlier is lost.
void TTextfil::Button4Click()
{
    MemoTextfil->selectAll();
    setClipboardText(MemoTextfil->toPlainText());
}

void TTextfil::Button5Click()
{
    QString selected = MemoTextfil->textCursor().selectedText();
    // Qt separates the paragraphs of a selection with U+2029 and not with a line feed. Without the
    // replacement, two marked lines would reach other programs with that character between them.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    setClipboardText(selected);
}

void TTextfil::Button6Click()
{
    // A cancelled dialog returns no font, and the memo then keeps the one it has. The choice
    // applies to the memo's display and is not part of the saved text.
    if (const auto font = fontDialog(this, MemoTextfil->font()))
        MemoTextfil->setFont(*font);
}

void TTextfil::Button7Click()
{
    // The help window is a separate object, so the button does nothing while the pointer is null.
    if (txtInfo)
        txtInfo->showModal();
}

void TTextfil::Button3Click() { closeForm(); }

// The help window: a fixed text in a read-only memo that wraps, unlike the report's, and a button
// that closes it.
TtxtInfo::TtxtInfo() : Form(QStringLiteral("TtxtInfo"), 420, 260)
{
    setWindowTitle(QStringLiteral("Information om textfilen"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    Memo1 = f.withSize(13).memo(QStringLiteral("Memo1"), 8, 8, 404, 210);
    Memo1->setReadOnly(true);
    Memo1->setWordWrap(true);
    Memo1->setColor(clWhite);
    // The limits of 100 coupons and 500 rows are written out here as well, so this text has to
    // follow if the constants in TextReport.h change.
    Memo1->setLines({
        QStringLiteral("Textfilen är bra när du vill läsa in systemet i ett ordbehandlingsprogram eller "
                       "publicera det på Internet."),
        QString(),
        QStringLiteral("Textfilen rymmer högst 100 kuponger (eller 500 enkelrader). Ett större system delar du "
                       "upp i flera filer: skriv numret på den första och den sista kupongen som ska visas och "
                       "tryck på \"Visa\"."),
        QString(),
        QStringLiteral("Med \"Hämta\" kan du läsa in vilken textfil (*.txt) som helst, inte bara system."),
    });
    Button1 = f.button(QStringLiteral("Button1"), 338, 226, 74, 28, QStringLiteral("Tillbaka"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

}  // namespace sitrel
