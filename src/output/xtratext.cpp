#include "output/xtratext.h"

#include "platform/system/Clipboard.h"
#include "platform/text/CombiningMarks.h"
#include "platform/text/Numbers.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/WaitCursor.h"
#include "core/Globals.h"

#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace sitrel {

using namespace platform;

namespace {

constexpr int MemoTop = 40;
constexpr int MemoWidth = 285;
constexpr int MemoHeight = 300;

// A font the player chose, as the block keeps it: a size in whole points
// within what the window allows.
OwnTextFont fromQFont(const QFont& font)
{
    OwnTextFont f;
    f.name = toStd(font.family());
    int points = font.pointSize();
    if (points <= 0)
        points = pixelsToPoints(font.pixelSize());
    f.points = std::clamp(points, OwnTextMinPoints, OwnTextMaxPoints);
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    return f;
}

}  // namespace

TEgentext::TEgentext() : Form(QStringLiteral("TEgentext"), 560, 420)
{
    setWindowTitle(QStringLiteral("Egen text"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    Label1 = f.label(QStringLiteral("Label1"), 12, 10, 70, 20, QStringLiteral("Spaltbredd"));
    // The up/down spin button: two halves, up on top.
    SpinButton1Up = f.withSize(8).button(QStringLiteral("SpinButton1Up"), 84, 6, 22, 14, QStringLiteral("▲"));
    SpinButton1Down = f.withSize(8).button(QStringLiteral("SpinButton1Down"), 84, 20, 22, 14, QStringLiteral("▼"));

    Memo1 = f.memo(QStringLiteral("Memo1"), 0, MemoTop, MemoWidth, MemoHeight);
    Memo1->setWordWrap(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setColor(clWhite);
    Memo1->setFillsInSteps(true);
    Memo1->setLines({QStringLiteral("Plats för egen text.")});
    Memo1->setBounds({static_cast<qsizetype>(OwnTextMaxLines), static_cast<qsizetype>(OwnTextMaxLineChars),
                      static_cast<qsizetype>(OwnTextMaxTextBytes), qs(MsgOwnTextPasteTooLarge),
                      static_cast<qsizetype>(MaxCombiningRun)});
    setMemoWidth(MemoWidth);

    Kopiera = f.button(QStringLiteral("Kopiera"), 12, 350, 100, 26, QStringLiteral("Kopiera"));
    Klistra = f.button(QStringLiteral("Klistra"), 118, 350, 160, 26, QStringLiteral("Klistra in från \"clipboard\""));
    Button1 = f.button(QStringLiteral("Button1"), 284, 350, 150, 26, QStringLiteral("Klistra in kommentarer"));
    Tecken = f.button(QStringLiteral("Tecken"), 440, 350, 114, 26, QStringLiteral("Ändra teckensnitt"));
    Radera = f.button(QStringLiteral("Radera"), 12, 384, 100, 26, QStringLiteral("Radera allt"));
    Lesain = f.button(QStringLiteral("Lesain"), 118, 384, 100, 26, QStringLiteral("Läs in"));
    Spara = f.button(QStringLiteral("Spara"), 224, 384, 100, 26, QStringLiteral("Spara"));
    Tillbaka = f.button(QStringLiteral("Tillbaka"), 440, 384, 114, 26, QStringLiteral("Tillbaka"));

    connectGuarded(SpinButton1Up, &QPushButton::clicked, this, [this] { SpinButton1UpClick(); });
    connectGuarded(SpinButton1Down, &QPushButton::clicked, this, [this] { SpinButton1DownClick(); });
    connectGuarded(Kopiera, &QPushButton::clicked, this, [this] { KopieraClick(); });
    connectGuarded(Klistra, &QPushButton::clicked, this, [this] { KlistraClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Tecken, &QPushButton::clicked, this, [this] { TeckenClick(); });
    connectGuarded(Radera, &QPushButton::clicked, this, [this] { RaderaClick(); });
    connectGuarded(Lesain, &QPushButton::clicked, this, [this] { LesainClick(); });
    connectGuarded(Spara, &QPushButton::clicked, this, [this] { SparaClick(); });
    connectGuarded(Tillbaka, &QPushButton::clicked, this, [this] { TillbakaClick(); });
}

QFont TEgentext::memoFont() const
{
    const OwnTextFont& f = FontDialogMemo;
    return pointFont(qs(f.name), f.points, f.bold, f.italic, f.underline, f.strikeOut);
}

OwnTextLimits TEgentext::widthLimits() const { return {145, clientWidth() - 45}; }

void TEgentext::setMemoWidth(int width)
{
    const int left = platform::roundHalfEven((clientWidth() - width) / 2.0);
    Memo1->setGeometry(left, Memo1->y(), width, Memo1->height());
}

void TEgentext::FormCreate()
{
    Memo1->setFont(memoFont());
    setMemoWidth(Memo1->width());
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

void TEgentext::SpinButton1DownClick()
{
    if (Memo1->width() > 150)
        Memo1->setGeometry(Memo1->x() + 3, Memo1->y(), Memo1->width() - 6, Memo1->height());
}

void TEgentext::SpinButton1UpClick()
{
    if (Memo1->width() < clientWidth() - 50)
        Memo1->setGeometry(Memo1->x() - 3, Memo1->y(), Memo1->width() + 6, Memo1->height());
}

void TEgentext::KopieraClick()
{
    QString selected = Memo1->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    setClipboardText(selected);
}

void TEgentext::KlistraClick() { Memo1->pasteText(clipboardText()); }

void TEgentext::Button1Click()
{
    const std::string comments = conditionCommentsText();
    if (comments.empty())
        return;
    Memo1->finishFill();  // the comments go after the whole text
    QTextCursor end(Memo1->document());
    end.movePosition(QTextCursor::End);
    end.insertText(qs(comments));
}

void TEgentext::TeckenClick()
{
    if (const auto font = fontDialog(this, memoFont())) {
        FontDialogMemo = fromQFont(*font);
        Memo1->setFont(memoFont());
    }
}

// Also gives up the rest of a "Läs in" under way (Memo::putStep).
void TEgentext::RaderaClick() { Memo1->clear(); }

void TEgentext::LesainClick()
{
    // The largest own text (120,000 paragraphs) takes Qt close to half a
    // second on a busy machine to put in the memo: the memo takes its first
    // step at once and the rest from the event loop (Memo::setFillsInSteps).
    const WaitCursor wait;
    Memo1->clear();
    const OwnTextLoad load = loadOwnText(Datamapp, FontDialogMemo, Memo1->width(), widthLimits());
    if (!load.settingsFound)
        return;
    FontDialogMemo = load.settings.font;
    if (load.settings.widthRead)
        setMemoWidth(load.settings.memoWidth);
    // The font first: given after the text, it would lay out and sort the
    // whole text into fonts a second time.
    Memo1->setFont(memoFont());
    if (!load.lines.empty())
        Memo1->setLines(load.lines);
}

void TEgentext::SparaClick()
{
    // Text typed past the paste bounds, or wrapped into more than the file
    // holds, would be saved but never read back.
    if (!saveOwnText(Datamapp, FontDialogMemo, Memo1->width(), toStd(Memo1->displayedLines())))
        showInformation(qs(MsgOwnTextTooLarge));
}

void TEgentext::TillbakaClick() { closeForm(); }

}  // namespace sitrel
