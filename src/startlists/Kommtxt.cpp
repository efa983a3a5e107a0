/*
 * Edits a free-text comment in a memo, saves it to .kom files and loads it from them. The font is
 * held in FontDialogMemo as a CommentFont and is turned into a QFont for the memo and the font
 * dialog. It is saved apart from the notes, as settings in the data folder, so loading a note
 * brings in that font and not one of the note's own. The memo, the save and the load share the
 * size limits, so that a saved note can be read again.
 */
#include "startlists/Kommtxt.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"

namespace sitrel {

using namespace platform;

namespace {

const QString FileFilter = QStringLiteral("Kommentar (*.kom)|*.kom");

QFont qfontOf(const CommentFont& c)
{
    QFont f(qs(c.name));
    f.setPointSize(c.points);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikeOut);
    return f;
}

CommentFont commentFontOf(const QFont& f)
{
    CommentFont c;
    c.name = toSystemText(toStd(f.family()), CommentMaxNameChars);
    // pointSize is -1 for a font sized in pixels; 8 is taken then. The clamp comes after, so the
    // size handed on is always within the limits.
    const int points = f.pointSize() > 0 ? f.pointSize() : 8;
    c.points = std::clamp(points, CommentMinPoints, CommentMaxPoints);
    c.bold = f.bold();
    c.italic = f.italic();
    c.underline = f.underline();
    c.strikeOut = f.strikeOut();
    return c;
}

// Returns whether the file was written, so that SparaKnappClick can stop when the note failed; the
// player has been told by then.
bool saveLines(const std::string& path, const std::vector<std::string>& lines)
{
    try {
        writeTextLines(path, lines);
        return true;
    } catch (const FileSaveError& e) {
        showExceptionText(qs(e.text()));
        return false;
    }
}

}  // namespace

TKommentar::TKommentar() : Form(QStringLiteral("TKommentar"), 411, 348)
{
    setWindowTitle(QStringLiteral("Kommentar"));
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("Arial"), 13);
    Memo1 = f.memo(QStringLiteral("Memo1"), 9, 8, 393, 297);
    // The note takes what "Hämta" reads back.
    Memo1->setBounds({static_cast<qsizetype>(CommentNoteMaxLines), static_cast<qsizetype>(CommentNoteMaxLineChars),
                      static_cast<qsizetype>(CommentNoteMaxBytes), qs(MsgCommentPasteTooLarge),
                      static_cast<qsizetype>(platform::MaxCombiningRun)});
    Button3 = f.button(QStringLiteral("Button3"), 9, 316, 62, 24, QStringLiteral("Rensa"));
    Button2 = f.button(QStringLiteral("Button2"), 75, 316, 62, 24, QStringLiteral("Hämta"));
    SparaKnapp = f.button(QStringLiteral("SparaKnapp"), 141, 316, 62, 24, QStringLiteral("Spara"));
    Button1 = f.button(QStringLiteral("Button1"), 207, 316, 120, 24, QStringLiteral("Ändra teckensnitt"));
    Button4 = f.button(QStringLiteral("Button4"), 331, 316, 71, 24, QStringLiteral("Tillbaka"));
    OpenDialog1.filter = FileFilter;
    SaveDialog1.filter = FileFilter;

    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(SparaKnapp, &QPushButton::clicked, this, [this] { SparaKnappClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TKommentar::FormCreate()
{
    const QSize screen = screenSize();
    // Below 800 pixels wide the window gets scroll bars, above 800 moveForWideScreen runs, and at
    // exactly 800 neither happens.
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    if (screen.width() > 800)
        moveForWideScreen();
    applyMemoFont();
    // A client width of 411 and a memo width of 393 give x = 9.
    Memo1->move((clientWidth() - Memo1->width()) / 2, Memo1->y());
}

void TKommentar::applyMemoFont() { Memo1->setFont(qfontOf(FontDialogMemo)); }

void TKommentar::Button3Click() { Memo1->clear(); }

void TKommentar::Button2Click()
{
    // The font is set before the dialog opens, so it can change even when the player then cancels.
    // Without saved settings the current font stays.
    const CommentSettingsLoad settings = loadCommentSettings(Datamapp, FontDialogMemo);
    if (settings.found)
        FontDialogMemo = settings.settings.font;
    applyMemoFont();

    // The note is replaced only by a comment file that was read: a cancelled
    // dialog or a missing file keeps what the player wrote.
    const auto chosen = openFileDialog(this, OpenDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(toStd(*chosen), ".kom");
    if (!fileExists(path)) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = readCommentNote(path);
    } catch (const FileReadError& e) {
        showExceptionText(qs(e.text()));
        return;
    }
    OpenDialog1.fileName = qs(path);
    Memo1->setLines(qs(lines));
}

void TKommentar::SparaKnappClick()
{
    const std::vector<std::string> lines = toStd(Memo1->lines());
    // A note larger than "Hämta" takes would be saved but never loaded again;
    // said before a name is asked for.
    if (!commentNoteFits(lines)) {
        showInformation(qs(MsgCommentNoteTooLarge));
        return;
    }
    const auto chosen = saveFileDialog(this, SaveDialog1);
    if (!chosen)
        return;
    const std::string path = replaceExtension(toStd(*chosen), ".kom");
    if (!askReplace(path))
        return;
    // The font settings are written only after the note itself is saved. If they fail, the player
    // is told but the note stands.
    if (!saveLines(path, lines))
        return;
    SaveDialog1.fileName = qs(path);
    saveLines(Datamapp + KommentarInstNamn, commentSettingsLines(FontDialogMemo));
}

void TKommentar::Button1Click()
{
    if (const auto font = fontDialog(this, qfontOf(FontDialogMemo))) {
        // The choice goes through commentFontOf before it is shown, so the memo has the clamped
        // size that would be saved and not the raw one from the dialog.
        FontDialogMemo = commentFontOf(*font);
        applyMemoFont();
    }
}

void TKommentar::Button4Click() { closeForm(); }

}  // namespace sitrel
