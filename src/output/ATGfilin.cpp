/*
 * Builds the window for the coupon file and carries the player's choices into it. The constructor
 * lays out the controls and connects them, FormCreate fills in today's date, and FormActivate
 * refreshes the coupon count at each activation. Button1Click checks the bank code and the range,
 * gathers an AtgFileRequest and hands it to SkrivAtgFil, which makes the text, asks for a name and
 * writes. The date and bank code last used are also left in the globals SpelDatum and BankodText.
 */
#include "output/ATGfilin.h"

#include "platform/saves/TextFile.h"
#include "platform/system/Shell.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/WaitCursor.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "output/Txtfil.h"

#include <QApplication>
#include <QDate>

namespace sitrel {

using namespace platform;

namespace {

void openSetting(const std::string& address)
{
    // Unset: the button does nothing.
    if (!address.empty())
        openUrl(qs(address));
}

}  // namespace

// Controls are made in a fixed order with fixed coordinates. The button handlers are connected
// last, when the controls they read exist.
TATGFilform::TATGFilform() : Form(QStringLiteral("TATGFilform"), 658, 323)
{
    setWindowTitle(QStringLiteral("ATG-fil"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);

    // Tracks, three columns of eleven.
    PanelBana = f.panel(QStringLiteral("PanelBana"), 0, 0, 330, 323);
    PanelBana->setColor(clCream);
    // Qt lets one radio button per parent be ticked. With a panel each, the track, the range and
    // the game stay three separate choices.
    const ControlFactory bana = f.on(PanelBana);
    bana.withSize(13).label(QStringLiteral("LabelValjBana"), 8, 4, 200, 18, QStringLiteral("Välj bana!"),
                            ControlFactory::AlignedLeft, ControlFactory::Bold);
    for (std::size_t i = 0; i < AtgTracks.size(); ++i) {
        const AtgTrack& t = AtgTracks[i];
        // Fills column by column. Solvalla, at index 22, lands in column 2, row 0, which puts it
        // at left 216 and top 24.
        const int column = static_cast<int>(i / 11);
        const int row = static_cast<int>(i % 11);
        RadioButton* b = bana.radioButton(QStringLiteral("RadioButton%1").arg(t.code), 8 + 104 * column, 24 + 21 * row,
                                          100, 17, qs(t.name));
        trackButtons[i] = b;
        // Solvalla is ticked at design, before any handler runs.
        if (t.code == 5)
            b->setChecked(true);
        const int code = t.code;
        // A change of track fires toggled twice, once for the button that loses its tick and once
        // for the one that gains it; only the latter writes the code. The field stays editable,
        // and it is the field, not the radio buttons, that Button1Click reads.
        connectGuarded(b, &QRadioButton::toggled, this, [this, code](bool ticked) {
            if (ticked)
                Edit2->setText(qs(twoDigitBankCode(code)));
        });
    }
    bana.label(QStringLiteral("LabelBankod"), 8, 262, 90, 21, QStringLiteral("Aktuell bankod"));
    Edit2 = bana.edit(QStringLiteral("Edit2"), 104, 262, 40, 21, QStringLiteral("05"));
    Edit2->setColor(clWhite);
    Label* hint =
        bana.label(QStringLiteral("LabelBankodInfo"), 8, 288, 314, 30,
                   QStringLiteral("Fyll i bankoden för spel på bana som inte finns ovan."), ControlFactory::TopLeft);
    hint->setWordWrap(true);
    // The operator's documents of the bank codes; not shown.
    Button3 = bana.button(QStringLiteral("Button3"), 160, 260, 80, 22, QStringLiteral("Nordiska bankoder"));
    // Nothing in the system shows the two bank-code buttons.
    hideForGood(Button3);
    Button4 = bana.button(QStringLiteral("Button4"), 244, 260, 80, 22,
                          QStringLiteral("Svenska och internationella bankoder bankoder"));
    hideForGood(Button4);

    // What the file holds.
    PanelFil = f.panel(QStringLiteral("PanelFil"), 338, 0, 320, 323);
    PanelFil->setColor(clCream);
    const ControlFactory fil = f.on(PanelFil);
    Label2 = fil.withSize(13).label(QStringLiteral("Label2"), 16, 10, 280, 18, QStringLiteral("Filen ska innehålla"),
                                    ControlFactory::AlignedLeft, ControlFactory::Bold);
    RadioButton1 = fil.radioButton(QStringLiteral("RadioButton1"), 16, 38, 18, 18);
    RadioButton1->setChecked(true);
    labelalla = fil.label(QStringLiteral("labelalla"), 36, 38, 260, 18, QStringLiteral("alla kuponger, 0 st"));
    RadioButton2 = fil.radioButton(QStringLiteral("RadioButton2"), 16, 66, 18, 18);
    fil.label(QStringLiteral("LabelKupongerna"), 36, 66, 80, 18, QStringLiteral("kupongerna"));
    // The range 1 to 1 is a placeholder until FormActivate sets the real upper end.
    SpinEdit1 = fil.spinEdit(QStringLiteral("SpinEdit1"), 120, 64, 70, 22, 1, 1, QStringLiteral("1"));
    fil.label(QStringLiteral("LabelStreck"), 196, 64, 12, 22, QStringLiteral("-"), ControlFactory::Centre);
    SpinEdit2 = fil.spinEdit(QStringLiteral("SpinEdit2"), 212, 64, 70, 22, 1, 1, QStringLiteral("1"));

    Label4 = fil.label(QStringLiteral("Label4"), 16, 104, 140, 16, QStringLiteral("Skriv tävlings-"));
    Label8 = fil.label(QStringLiteral("Label8"), 16, 120, 140, 16, QStringLiteral("dagen i formatet:"));
    Label5 = fil.label(QStringLiteral("Label5"), 16, 136, 140, 16, QStringLiteral("åååå-mm-dd"),
                       ControlFactory::AlignedLeft, ControlFactory::Bold);
    Label7 = fil.label(QStringLiteral("Label7"), 16, 154, 200, 16, QStringLiteral("Exempel:    2014-02-06"));
    Edit1 = fil.edit(QStringLiteral("Edit1"), 16, 178, 130, 21);
    Edit1->setColor(clWhite);

    Button1 =
        fil.button(QStringLiteral("Button1"), 16, 216, 130, 28, QStringLiteral("Spara filen"), ControlFactory::Bold);
    CBAndroid =
        fil.checkBox(QStringLiteral("CBAndroid"), 16, 250, 290, 18, QStringLiteral("Gör även en fil för Dorarevide."));
    // SkrivAtgFil still reads the tick of this hidden box to decide on the companion file.
    CBAndroid->hide();
    Button2 = fil.button(QStringLiteral("Button2"), 16, 280, 130, 28, QStringLiteral("Tillbaka"));

    // The game of the file: below the client area, out of the player's reach.
    PanelSpel = f.panel(QStringLiteral("PanelSpel"), 0, 330, 250, 30);
    const ControlFactory spel = f.on(PanelSpel);
    spel.label(QStringLiteral("LabelSpel"), 8, 6, 90, 18, QStringLiteral("Gör filen för "));
    RBV5 = spel.radioButton(QStringLiteral("RBV5"), 100, 6, 50, 18, QStringLiteral("V5"));
    // Button1Click looks at RBV4 alone and takes V5 whenever it is not ticked.
    RBV5->setChecked(true);
    RBV4 = spel.radioButton(QStringLiteral("RBV4"), 160, 6, 50, 18, QStringLiteral("V4"));

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    onActivate = [this] { FormActivate(); };
}

void TATGFilform::FormCreate()
{
    // The window asks for the date as åååå-mm-dd and the coupon file carries it as
    // typed, so today is proposed in that form whatever the desktop's locale is.
    SpelDatum = toStd(QDate::currentDate().toString(Qt::ISODate));
    Edit1->setText(qs(SpelDatum));
    // This start value differs from the "05" in Edit2. Button1Click replaces it with the two-digit
    // form before a file is made.
    BankodText = std::string("1");
    if (screenSize().width() > 800)
        moveForWideScreen();
}

void TATGFilform::FormActivate()
{
    // The count is fetched anew at each activation, since the system may have changed while the
    // window was in the background. It means single rows or chosen coupons, whichever the system
    // holds.
    const int32_t count = atgFileCount();
    labelalla->setText(QStringLiteral("alla kuponger, %1 st").arg(count));
    // The values stay; one outside the range counts as its nearer end.
    SpinEdit1->setRange(1, count);
    SpinEdit2->setRange(1, count);
}

void TATGFilform::Button1Click()
{
    // The code is checked before anything is stored, so a refused one leaves BankodText as it was
    // and the window open for another try.
    const std::optional<int> code = parseBankCode(toStd(Edit2->text()));
    if (!code) {
        showMessage(qs(OgiltigBankodText));
        return;
    }
    BankodText = twoDigitBankCode(*code);
    AtgFileRequest request;
    request.wholeSystem = RadioButton1->isChecked();
    // The spin values go along even when the whole system is wanted; the range functions ignore
    // them in that case and otherwise clamp them to the coupons that exist.
    request.first = SpinEdit1->value();
    request.last = SpinEdit2->value();
    request.date = toStd(Edit1->text());
    request.trackCode = BankodText;
    request.game = RBV4->isChecked() ? AtgGame::V4 : AtgGame::V5;
    if (const auto refusal = atgRangeRefusal(request)) {
        showMessage(qs(*refusal));
        return;
    }
    SkrivAtgFil(request);
}

void TATGFilform::SkrivAtgFil(const AtgFileRequest& request)
{
    // Stored before the dialog, so the typed date is kept even if the player cancels.
    SpelDatum = request.date;
    const WaitCursor wait;
    // The text has to be ready before the name is settled, because its checksum becomes part of
    // the file name.
    const AtgFileText text = atgFileText(request);

    FileDialogOptions& dialog = V65x->SaveDialogFil;
    std::optional<QString> chosen;
    {
        // The wait cursor is lifted just for this block, while the player works in the dialog, and
        // returns when the block ends.
        const WaitCursor::Lifted lifted;
        chosen = saveFileDialog(this, dialog);
    }
    if (!chosen)
        return;
    const AtgFilePaths paths = atgFilePaths(toStd(*chosen), text.crc);
    {
        const WaitCursor::Lifted lifted;
        // The question concerns the final name with the check digits, which differs from the name
        // picked in the dialog. Declining ends the save with nothing written.
        if (!askReplace(paths.file))
            return;
    }
    writeTextFile(paths.file, text.text);
    // The dialog options live in the main window, so the name written here outlasts this window's
    // call.
    dialog.fileName = qs(paths.file);
    if (CBAndroid->isChecked())
        writeTextFile(paths.companion, companionText(text));
}

void TATGFilform::Button2Click() { closeForm(); }

void TATGFilform::Button3Click() { openSetting(settings::bankcodeDoc1()); }

void TATGFilform::Button4Click() { openSetting(settings::bankcodeDoc2()); }

}  // namespace sitrel
