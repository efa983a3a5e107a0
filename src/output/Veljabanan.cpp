/*
 * Builds the window for a track and a weekday, and hands the choice on when it closes. Ticking a
 * track only writes its code into Edit2; the text in that edit, typed or filled in, is what
 * FormClose reads. A valid code goes to the globals Bankod and BankodText and, with the weekday,
 * to the labels of Fyllikup. A refused one changes none of these.
 */
#include "output/Veljabanan.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "output/AtgFile.h"
#include "output/Fyllakup.h"
#include "output/PaperCoupon.h"

#include <optional>
#include <string>

namespace sitrel {

using namespace platform;

namespace {

// Indexed by veckodag's 0 to 6; the entries also end the names of the day buttons.
const char* const DayNames[7] = {"Ma", "Ti", "On", "To", "Fr", "Lo", "So"};

// A track's code as the edit shows it: two digits.
QString codeText(int code) { return qs(twoDigitBankCode(code)); }

}  // namespace

TVeljbana::TVeljbana(QWidget* parent) : Form(QStringLiteral("TVeljbana"), 417, 376, parent)
{
    setWindowTitle(QStringLiteral("Välja bana och veckodag"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);

    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);
    Panel1 = f.panel(QStringLiteral("Panel1"), 12, 10, 393, 250);
    Panel1->setColor(clSilver);
    const ControlFactory pf = f.on(Panel1);
    pf.label(QStringLiteral("LValjBana"), 8, 4, 377, 20, QStringLiteral("Välj bana!"), ControlFactory::Centre,
             ControlFactory::Bold);
    // Columns of eleven, filled downwards: index 25 gives column 2 and row 3, so the button stands
    // at x 268, y 88.
    for (std::size_t i = 0; i < AtgTracks.size(); ++i) {
        const int code = AtgTracks[i].code;
        const int column = static_cast<int>(i / 11);
        const int row = static_cast<int>(i % 11);
        // Indexed by bank code, not by position in AtgTracks: slots of codes without a track stay
        // null, and a code must be below 100.
        Bana[code] = pf.radioButton(QStringLiteral("RadioButton%1").arg(code), 12 + column * 128, 28 + row * 20, 122,
                                    18, qs(AtgTracks[i].name));
        fitCaption(Bana[code]);
        // The signal also comes from the button losing its tick, which must not write its code.
        connectGuarded(Bana[code], &QRadioButton::toggled, this, [this, code](bool on) {
            if (on)
                RadioButtonClick(code);
        });
        // A click on the track already ticked refills the code too: after a typed
        // code was refused, that click is the player's way back to a valid one.
        connectGuarded(Bana[code], &QRadioButton::clicked, this, [this, code] {
            // Qt sends toggled before clicked, so after a new tick the text already matches and
            // nothing is written twice.
            if (Edit2->text() != codeText(code))
                RadioButtonClick(code);
        });
    }
    f.label(QStringLiteral("Label1"), 24, 272, 100, 20, QStringLiteral("Aktuell bankod"));
    Edit2 = f.edit(QStringLiteral("Edit2"), 128, 270, 40, 22, QStringLiteral("05"));

    GroupBox* dag = new GroupBox(this, QStringLiteral("GroupBox5"), 190, 262, 215, 62, QStringLiteral("Veckodag"));
    dag->setFont(f.font());
    const ControlFactory df = f.on(dag);
    for (int d = 0; d < 7; ++d)
        Dag[d] = df.radioButton(QStringLiteral("RadioButton") + qs(DayNames[d]), 12 + d * 28, 20, 18, 18);
    df.withFont(QStringLiteral("Courier New"), 13)
        .label(QStringLiteral("Label2"), 12, 40, 200, 16, QStringLiteral("M   T   O   T   F   L   S"));
    // Needs a track with code 5 in AtgTracks, as its slot would otherwise be null.
    Bana[5]->setChecked(true);
    Dag[0]->setChecked(true);
    // The design code stays "05" although ticking Solvalla wrote it too.
    Edit2->setText(QStringLiteral("05"));

    Button2 = f.button(QStringLiteral("Button2"), 312, 336, 90, 26, QStringLiteral("Tillbaka"));
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { closeForm(); });
    onCloseQuery = [this] { return FormClose(); };
}

void TVeljbana::FormCreate()
{
    const QSize screen = screenSize();
    // A screen exactly 800 wide gets neither scroll bars nor the move.
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

void TVeljbana::RadioButtonClick(int code) { Edit2->setText(codeText(code)); }

int TVeljbana::veckodag() const
{
    for (int d = 0; d < 7; ++d)
        if (Dag[d]->isChecked())
            return d;
    // With no day ticked, Monday is the answer.
    return 0;
}

bool TVeljbana::FormClose()
{
    // Checked before anything is stored, so a refusal leaves the previous code in force.
    const std::optional<int> code = parseBankCode(toStd(Edit2->text()));
    if (!code) {
        showMessage(QStringLiteral("Ogiltig bankod. Välj bana eller skriv bankoden med 2 siffror."));
        return false;
    }
    const int v = *code;
    // Unlike the coupon file's, this window's text has no leading zero.
    BankodText = std::to_string(v);
    // For "05" the text becomes "5" and the number 5; both globals must change together.
    Bankod = v;
    // Without a coupon window only the globals are set; the weekday goes nowhere else from here.
    if (Fyllikup) {
        Fyllikup->LBankod->setText(QStringLiteral("Bankod ") + qs(BankodText));
        Fyllikup->Ldag->setText(qs(veckodagNamn(veckodag())));
        Fyllikup->Lbana->setText(qs(banaNamn(v)));
    }
    return true;
}

}  // namespace sitrel
