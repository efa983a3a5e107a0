/*
 * Fetches the start lists from a teletext page, keeps them in files in the data folder, and shows,
 * saves and prints them. A fetch does not fill the window directly: Button2Click writes the page's
 * lines to a file and LasStartlistaFil reads that file back, as it also does for Button3. Both
 * this path and Button5Click, which opens a saved list, go through readAttempt and then
 * applyStartList, which must come before visaLista and the writing of the derived files.
 * StartlistaInlast tells whether a list is loaded, which decides about overwrite notices and
 * printing.
 */
#include "startlists/ATGData.h"

#include "platform/http/Http.h"
#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "startlists/Infostartlistor.h"
#include "startlists/StartListFile.h"
#include "startlists/StartListPrint.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextFetch.h"

#include <algorithm>
#include <optional>

namespace sitrel {

using platform::qs;
using platform::toStd;

namespace {

const QString SlcFilter = QStringLiteral("Startlista (*.slc)|*.slc");

// A start-list file as one attempt of a reader sees it.
struct Attempt {
    // An attempt ends in one of three ways: missing is set, values is filled, or failure holds the
    // reason. Callers test missing first, because failure is empty in that case.
    bool missing = false;
    // Kept as read from the file, so that a backup or copy repeats the file's own lines instead of
    // rebuilding them from the values.
    std::vector<std::string> lines;
    std::optional<StartListValues> values;
    QString failure;  // the box text when the file is there but does not read
};

Attempt readAttempt(const std::string& path, StartListFileKind kind)
{
    Attempt a;
    if (!platform::fileExists(path)) {
        a.missing = true;
        return a;
    }
    try {
        a.lines = platform::readTextLines(path, StartListFileLimits);
    } catch (const platform::FileReadError& e) {
        a.failure = qs(e.text());
        return a;
    }
    StartListRead read = readStartListLines(a.lines, kind);
    if (!read.values) {
        // The error object is not thrown here. It only words the reason together with the path, so
        // that a list with bad contents is reported in the same form as a file that cannot be
        // read.
        a.failure = qs(platform::FileReadError(path, read.reason).text());
        return a;
    }
    a.values = std::move(read.values);
    return a;
}

// Writes lines; false when the writer refused.
bool tryWrite(const std::string& path, const std::vector<std::string>& lines)
{
    // Only a refused save becomes false; an exception of another type passes on to the caller.
    try {
        platform::writeTextLines(path, lines);
        return true;
    } catch (const platform::FileSaveError&) {
        return false;
    }
}

// The path with its extension replaced by ".slc".
QString withSlc(const QString& path) { return qs(platform::replaceExtension(toStd(path), ".slc")); }

}  // namespace

// Returns true once a list has been applied, whether from the fetched file or from its backup. On
// false applyStartList has not been called, and neither the window title nor the memo has been
// touched.
bool LasStartlistaFil()
{
    if (StartlistaInlast == 1)
        platform::showMessage(qs(MsgListOverwritten));

    const std::string path = Datamapp + StartlistaFileName;
    const std::string bak = Datamapp + StartlistaBakName;
    Attempt first = readAttempt(path, StartListFileKind::Fetched);
    if (first.missing)
        platform::showInformation(qs(MsgNoFileTryBak));

    const Attempt* read = &first;
    Attempt second;
    if (first.values) {
        applyStartList(*first.values, StartListFileKind::Fetched);
        // The backup is written only after the main file has been read and understood, so a
        // damaged main file leaves the previous backup in place for the branch below.
        if (!tryWrite(bak, first.lines))
            platform::showMessage(qs(MsgBakNotSaved));
    } else {
        // Reached both when the main file is missing and when it does not read. The reason for the
        // first failure is held back and shown only if the backup fails as well.
        second = readAttempt(bak, StartListFileKind::Fetched);
        if (second.missing) {
            platform::showInformation(qs(MsgNoBakEither));
            if (!first.failure.isEmpty())
                platform::showInformation(platform::outsideText(first.failure));
            return false;
        }
        if (!second.values) {
            if (!first.failure.isEmpty())
                platform::showInformation(platform::outsideText(first.failure));
            platform::showInformation(platform::outsideText(second.failure));
            return false;
        }
        read = &second;
        applyStartList(*read->values, StartListFileKind::Fetched);
    }

    if (V65x) {
        V65x->setWindowTitle(QStringLiteral("Sitrel för V5 version ") + qs(Programversion) +
                             QString(10, QLatin1Char(' ')) + platform::outsideText(SpelDatum) +
                             QString(10, QLatin1Char(' ')) + qs(settings::webAddress()));
    }
    // The memo lines are made from the applied list, so this has to follow applyStartList. Without
    // the window the list is still loaded.
    if (ATG)
        ATG->visaLista(false);
    // A stake file that cannot be written gives a message, but the result stays true because the
    // list itself is already in use.
    if (!tryWrite(Datamapp + StreckFileName, streckFileLines(StartListFileKind::Fetched)))
        platform::showMessage(qs(MsgStakeFileNotSaved));
    return true;
}

TATG::TATG() : Form(QStringLiteral("TATG"), 598, 514)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Startlistor, streck och odds"));
    setPosition(Position::MainFormCenter);
    setFormColor(clWindowColor);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Rubrikbana = f.withSize(16).label(QStringLiteral("Rubrikbana"), 8, 6, 582, 22,
                                      QStringLiteral("Det finns inga data i programmet."), ControlFactory::AlignedLeft,
                                      ControlFactory::Bold);
    Rubriktid = f.label(QStringLiteral("Rubriktid"), 8, 30, 582, 18,
                        QStringLiteral("Klicka på \"Hämta\" eller \" Läs in senast hämtade\"."));
    // Over the memo's odds and stake columns (Courier, 8 pixels a character).
    Rubrikodds = f.label(QStringLiteral("Rubrikodds"), 8 + 4 + 53 * 8, 52, 48, 16, QStringLiteral("Odds"));
    // The memo's left edge is 8, so column 58 starts at 8 + 4 + 58 * 8 = 476, five characters to
    // the right of the odds at 436. Another memo font or position needs new numbers here.
    Rubrikstreck = f.label(QStringLiteral("Rubrikstreck"), 8 + 4 + 58 * 8, 52, 60, 16, QStringLiteral("Streck"));
    // Both column heads stay hidden until visaLista has lines to put under them.
    Rubrikodds->hide();
    Rubrikstreck->hide();

    Memo1 = f.withFont(QStringLiteral("Courier"), 13).memo(QStringLiteral("Memo1"), 8, 70, 582, 362);
    Memo1->setReadOnly(true);
    Memo1->setColor(clWhite);
    // A wrapped line would push its odds and stakes out from under the two column heads.
    Memo1->setWordWrap(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Button2 = f.button(QStringLiteral("Button2"), 8, 442, 110, 28, QStringLiteral("Hämta "));
    Button3 = f.button(QStringLiteral("Button3"), 124, 442, 170, 28, QStringLiteral("Läs in senast hämtade"));
    Button4 = f.button(QStringLiteral("Button4"), 300, 442, 140, 28, QStringLiteral("Spara aktuell data"));
    Button5 = f.button(QStringLiteral("Button5"), 446, 442, 144, 28, QStringLiteral("Läs in sparad data"));
    Button9 = f.button(QStringLiteral("Button9"), 8, 478, 70, 28, QStringLiteral("Info"));
    Button6 = f.button(QStringLiteral("Button6"), 124, 478, 90, 28, QStringLiteral("Skrivare"));
    Button7 = f.button(QStringLiteral("Button7"), 220, 478, 100, 28, QStringLiteral("Teckensnitt"));
    Button1 = f.button(QStringLiteral("Button1"), 326, 478, 80, 28, QStringLiteral("Skriv"));
    Button8 = f.button(QStringLiteral("Button8"), 510, 478, 80, 28, QStringLiteral("Tillbaka"));
    CBProp = f.checkBox(QStringLiteral("CBProp"), 412, 482, 95, 20, QStringLiteral("Proposition"));
    // The box is hidden here, but its state is still passed on by visaLista and Button1Click.
    CBProp->hide();
    Button10 = f.button(QStringLiteral("Button10"), 412, 478, 60, 28, QStringLiteral("Info"));
    Button10->hide();

    connectGuarded(Button9, &QPushButton::clicked, this, [] {
        if (Form2)
            Form2->showModeless();
    });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // This handler does not use the window it belongs to: LasStartlistaFil reaches the memo
    // through the global ATG.
    connectGuarded(Button3, &QPushButton::clicked, this, [] { LasStartlistaFil(); });
    connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button8, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

void TATG::FormCreate()
{
    if (platform::screenSize().width() > 800)
        moveForWideScreen();
}

void TATG::visaLista(bool sparad)
{
    Rubrikbana->setText(platform::outsideText(StartlistaRubrik));
    Rubrikodds->show();
    Rubrikstreck->show();
    // The kind must match the one last given to applyStartList; sparad is true for a list opened
    // by Button5Click and false for a fetched one.
    const StartListFileKind kind = sparad ? StartListFileKind::Saved : StartListFileKind::Fetched;
    QStringList lines;
    for (const std::string& line : startListMemoLines(kind, CBProp->isChecked()))
        lines << (line.empty() ? QString() : platform::outsideText(line));
    Memo1->setLines(lines);
}

void TATG::Button2Click()
{
    HamtningOk = 1;
    Rubriktid->setText(qs(MsgFetching));
    // The page is waited for beside the event loop: the window paints, a
    // click stops the fetch, and what was typed meanwhile is dropped when
    // the fetch fails.
    platform::FetchHold fetching;
    // Shared by the failure exits below. It ends the hold as failed, puts the reason in the
    // heading and clears HamtningOk; the caller must still return by itself.
    const auto fail = [this, &fetching](const char* text) {
        fetching.end(false);
        Rubrikbana->setText(qs(text));
        Rubriktid->setText(qs(MsgTryLater));
        HamtningOk = 0;
    };

    const platform::HttpResult answer =
        teletextGet(Page574Path, {{"Accept", "text/html, */*"}, platform::userAgentHeader()});
    // Tested before ok, so that a fetch stopped by the user gets its own message and is not
    // reported as a failed request.
    if (answer.stopped) {
        fail(MsgFetchStopped);
        return;
    }
    if (!answer.ok) {
        fail(MsgRequestFailed574);
        return;
    }
    const Page574Result page = parsePage574(answer.body);
    if (page.failure) {
        fail(page.failure->c_str());
        return;
    }
    fetching.end(true);
    // One spelling for the file this fetch writes and the reader reads.
    if (!page.fileLines.empty() && !tryWrite(Datamapp + StartlistaFileName, page.fileLines)) {
        fail(MsgFetchFailed574);
        return;
    }
    // The race-day date of the system changes only with a fetch that
    // succeeds: a failed one, or a page with an empty date, leaves it as it was.
    if (page.spelDatum)
        SpelDatum = *page.spelDatum;
    // The file is read back from disk, so a fetched list passes the same checks as one loaded by
    // Button3 and gets its backup there. SpelDatum has to be set before this call, because
    // LasStartlistaFil puts it in the main window's title.
    if (HamtningOk == 1)
        LasStartlistaFil();
}

void TATG::Button4Click()
{
    platform::FileDialogOptions options;
    options.filter = SlcFilter;
    options.fileName = SaveDialog1FileName;
    const auto chosen = platform::saveFileDialog(this, options);
    if (!chosen)
        return;
    // The extension is settled before the question about replacing, so that the question concerns
    // the file that will be written: "lista.txt" becomes "lista.slc".
    const QString path = withSlc(*chosen);
    if (!platform::askReplace(toStd(path)))
        return;
    platform::writeTextLines(toStd(path), savedStartListLines());
    // Remembered only after the write has succeeded; a failing write throws past this line and the
    // next dialog offers the earlier name.
    SaveDialog1FileName = path;
}

void TATG::Button5Click()
{
    if (StartlistaInlast == 1)
        platform::showMessage(qs(MsgSavedListOverwritten));
    platform::FileDialogOptions options;
    options.filter = SlcFilter;
    options.fileName = OpenDialog1FileName;
    const auto chosen = platform::openFileDialog(this, options);
    if (!chosen)
        return;
    const QString path = withSlc(*chosen);
    if (!platform::fileExists(toStd(path))) {
        platform::showInformation(QStringLiteral("Filen ") + path + QStringLiteral(" finns ej."));
        return;
    }
    const Attempt read = readAttempt(toStd(path), StartListFileKind::Saved);
    // The name is kept even if the contents turn out not to read, so the next dialog offers it
    // again. A cancelled dialog or a missing file leaves the earlier name.
    OpenDialog1FileName = path;
    if (!read.values) {
        platform::showInformation(platform::outsideText(read.failure));
        return;
    }
    // The copy in the data folder is secondary: if it cannot be written the user is told, and the
    // list is loaded all the same.
    try {
        platform::writeTextLines(Datamapp + StartlistaGFileName, read.lines);
    } catch (const platform::FileSaveError& e) {
        platform::showMessage(platform::outsideText(e.text()));
    }
    // From here on the order matters: visaLista and the two file writers below are given no values
    // of their own and work from what this call has applied.
    applyStartList(*read.values, StartListFileKind::Saved);
    visaLista(true);
    if (!tryWrite(Datamapp + StreckGFileName, streckFileLines(StartListFileKind::Saved)))
        platform::showMessage(qs(MsgStakeFileNotSaved));
    if (!tryWrite(Datamapp + TurordningGFileName, turordningFileLines()))
        platform::showMessage(qs(MsgOrderFileNotSaved));
}

void TATG::Button6Click() { platform::printerDialog(this); }

void TATG::Button7Click()
{
    platform::Canvas& p = platform::printer();
    // This is the starting choice of the dialog, and also what the printer gets when no font is
    // chosen.
    QFont font = platform::pointFont(QStringLiteral("MS Sans Serif"), 8);
    if (auto chosen = platform::fontDialog(this, font))
        font = *chosen;
    p.setFont(font);
    // Read back from the printer and not from the chosen font, so that the stored size is the one
    // the printer reports.
    Utskriftsstorlek = p.fontSize();
}

void TATG::Button1Click()
{
    platform::Canvas& p = platform::printer();
    // Taken again before each printout, as the printer's font may have changed since Button7Click.
    Utskriftsstorlek = p.fontSize();
    if (StartlistaInlast == 0) {
        platform::showMessage(QStringLiteral("Det finns inget att skriva ut."));
        return;
    }
    // Asked only once there is a list to print, and before the drawing target is made.
    if (!platform::readyToPrint(this))
        return;
    platform::CanvasTarget target(p);
    // The callback reports a print area that is too small while printStartList is still running;
    // the outcome tested below is known only after it returns.
    const StartListPrintOutcome r = printStartList(target, Utskriftsstorlek, CBProp->isChecked(), [] {
        platform::showInformation(QStringLiteral("För liten skrivyta. Ändra tecken/pappersstorl"));
    });
    if (r == StartListPrintOutcome::TooLittleRoom)
        platform::showMessage(QStringLiteral("Texten får inte plats"));
}

}  // namespace sitrel
