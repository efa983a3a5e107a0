/*
 * Builds the window for filling in paper coupons, keeps its settings and starts the printing. The
 * settings live in three places: the controls, the shared printer (font and orientation) and a few
 * members such as KupongStaende and SparatTal. installning gathers them into one KupongInstallning
 * for saving and printing, and setInstallning spreads a loaded one out again, so a new setting
 * must be added to both. FormActivate hands the window's orientation to the printer and FormClose
 * takes it back. The two print handlers fill a KupongUtskrift and leave the drawing to
 * printPaperCoupons and printTestCoupon.
 */
#include "output/Fyllakup.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "coupons/CouponView.h"
#include "output/PaperCoupon.h"
#include "output/Veljabanan.h"

#include <algorithm>

namespace sitrel {

using namespace platform;

namespace {

// Makes a caption and its spin edit as one row. The label sits two pixels lower than the edit, to
// line up with the text in it, and takes the edit's name plus "Label".
SpinEdit* spin(const ControlFactory& f, const QString& name, const QString& caption, int y, SpinRange range, int value)
{
    f.label(name + QStringLiteral("Label"), 8, y + 2, 110, 18, caption);
    SpinEdit* s = f.spinEdit(name, 122, y, 66, 22, range.min, range.max, QString::number(value));
    return s;
}

}  // namespace

// The start values given to the spin edits match the defaults in KupongInstallning (margins 100,
// area 1600 by 620, marks 10 and 40, adjustments 0). They are what the window shows when there is
// no settings file, so change both together.
TFyllikup::TFyllikup() : Form(QStringLiteral("TFyllikup"), 640, 430)
{
    setWindowTitle(QStringLiteral("Fylla i V5 kuponger"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);
    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);

    auto* marg =
        new GroupBox(this, QStringLiteral("GroupBoxMarg"), 12, 8, 200, 78, QStringLiteral(" Marginaler [ 0,1 mm] "));
    marg->setFont(f.font());
    // Controls made through this factory belong to the group box, so their positions count from
    // its corner and not from the window's.
    const ControlFactory mf = f.on(marg);
    vmarginalK = spin(mf, QStringLiteral("vmarginalK"), QStringLiteral("Vänstermarginal:"), 20, MarginalRange, 100);
    tmarginalK = spin(mf, QStringLiteral("tmarginalK"), QStringLiteral("Toppmarginal:"), 48, MarginalRange, 100);

    auto* yta =
        new GroupBox(this, QStringLiteral("GroupBoxYta"), 12, 92, 200, 196, QStringLiteral(" Skrivyta [ 0,1 mm] "));
    yta->setFont(f.font());
    const ControlFactory yf = f.on(yta);
    skrivbrK = spin(yf, QStringLiteral("skrivbrK"), QStringLiteral("Bredd (1600) "), 20, BreddRange, 1600);
    skrivhojdK = spin(yf, QStringLiteral("skrivhojdK"), QStringLiteral("Höjd (620) "), 48, HojdRange, 620);
    yf.label(QStringLiteral("LFlytta"), 8, 80, 180, 18, QStringLiteral("Flytta mittpunkten"),
             ControlFactory::AlignedLeft, ControlFactory::Bold);
    JusterpS = spin(yf, QStringLiteral("JusterpS"), QStringLiteral("i sidled"), 102, JusterRange, 0);
    JusterpH = spin(yf, QStringLiteral("JusterpH"), QStringLiteral("i höjdled"), 130, JusterRange, 0);
    VridN = spin(yf, QStringLiteral("VridN"), QStringLiteral("Vridning"), 160, VridRange, 0);

    auto* streck =
        new GroupBox(this, QStringLiteral("GroupBoxStreck"), 12, 294, 200, 78, QStringLiteral(" Strecken [ 0,1 mm] "));
    streck->setFont(f.font());
    const ControlFactory sf = f.on(streck);
    strecktjocklekK = spin(sf, QStringLiteral("strecktjocklekK"), QStringLiteral("Tjocklek"), 20, TjocklekRange, 10);
    StrecklengdK = spin(sf, QStringLiteral("StrecklengdK"), QStringLiteral("Längd"), 48, LangdRange, 40);

    // A picture of the coupon with the adjustments named.
    f.area(QStringLiteral("Kupongbild"), 262, 28, 330, 128, clBlack, 1, clWhite);
    // The frames are 56 wide and start 62 apart, at 270, 332, 394, 456 and 518. The last ends at
    // 574, inside the picture's right edge at 592.
    for (int c = 0; c < 5; ++c)
        f.frame(QStringLiteral("KupongAvd%1").arg(c + 1), 270 + c * 62, 56, 56, 60, clRed);
    f.label(QStringLiteral("LbildVmarg"), 228, 160, 120, 18, QStringLiteral("Vänstermarginal"));
    f.label(QStringLiteral("LbildTmarg"), 262, 8, 80, 18, QStringLiteral("Toppmarg."));
    f.label(QStringLiteral("LbildBredd"), 372, 160, 110, 18, QStringLiteral("Bredd ( 1600 )"), ControlFactory::Centre);
    f.label(QStringLiteral("LbildHojd"), 596, 72, 40, 18, QStringLiteral("Höjd"));
    f.label(QStringLiteral("LbildHojd2"), 596, 90, 44, 18, QStringLiteral("( 620 )"));
    f.label(QStringLiteral("LbildMitt"), 360, 118, 130, 18, QStringLiteral("Mittpunkt ( 0,0 )"),
            ControlFactory::Centre);
    f.label(QStringLiteral("LbildVrid"), 480, 8, 110, 18, QStringLiteral("Vridning (0)"), ControlFactory::AlignedRight);
    f.label(QStringLiteral("LbildPlus"), 596, 28, 20, 18, QStringLiteral("+"));
    f.label(QStringLiteral("LbildMinus"), 596, 138, 20, 18, QStringLiteral("-"));

    GroupBox1 = new GroupBox(this, QStringLiteral("GroupBox1"), 228, 190, 210, 78, QStringLiteral(" 0 kuponger "));
    GroupBox1->setFont(f.font());
    const ControlFactory gf = f.on(GroupBox1);
    // The range 1..0 stands for no coupons; FormActivate puts in the real count.
    Skrivfromkup = spin(gf, QStringLiteral("Skrivfromkup"), QStringLiteral("Skriv fr o m kup."), 20, {1, 0}, 1);
    Skrivtomkup = spin(gf, QStringLiteral("Skrivtomkup"), QStringLiteral("t o m kupong"), 48, {1, 0}, 0);
    Numrerakupong = f.checkBox(QStringLiteral("Numrerakupong"), 228, 276, 120, 18, QStringLiteral("Numrera kup."));
    Fyllaiinsatsen =
        f.checkBox(QStringLiteral("Fyllaiinsatsen"), 228, 300, 120, 18, QStringLiteral("Fylla i insatsen"));
    Fyllaiinsatsen->setChecked(true);
    // The box is hidden but still holds its value: installning reads it and setInstallning sets
    // it, so what the settings file says is used and written back.
    hideForGood(Fyllaiinsatsen);
    auto* sort = new GroupBox(this, QStringLiteral("RadioGroupKupong"), 360, 276, 120, 80, QStringLiteral(" Kupong "));
    sort->setFont(f.font());
    const ControlFactory kf = f.on(sort);
    Nykupong = kf.radioButton(QStringLiteral("Nykupong"), 8, 18, 100, 18, QStringLiteral("V75"));
    Kupongmedreserv = kf.radioButton(QStringLiteral("Kupongmedreserv"), 8, 38, 100, 18, QStringLiteral("Gammal, lång"));
    Kupongutanreserv =
        kf.radioButton(QStringLiteral("Kupongutanreserv"), 8, 58, 100, 18, QStringLiteral("Gammal, kort"));
    Nykupong->setChecked(true);
    // With the choice hidden, the kind can only change through the settings file; otherwise
    // Nykupong stays checked. The buttons must remain, as sort reads them.
    hideForGood(sort);
    for (QWidget* w : {static_cast<QWidget*>(Nykupong), static_cast<QWidget*>(Kupongmedreserv),
                       static_cast<QWidget*>(Kupongutanreserv)})
        hideForGood(w);

    LBankod = f.label(QStringLiteral("LBankod"), 456, 196, 170, 18, QStringLiteral("Bankod 99"),
                      ControlFactory::AlignedLeft, ControlFactory::Bold);
    Lbana = f.label(QStringLiteral("Lbana"), 456, 218, 170, 18, QStringLiteral("Bana"));
    Ldag = f.label(QStringLiteral("Ldag"), 456, 240, 170, 18, QStringLiteral("Veckodag"));

    Knappskriv =
        f.button(QStringLiteral("Knappskriv"), 228, 356, 100, 28, QStringLiteral("Skriv"), ControlFactory::Bold);
    Button4 = f.button(QStringLiteral("Button4"), 334, 356, 150, 28, QStringLiteral("Skriv ut en testkupong"));
    Knappspara = f.button(QStringLiteral("Knappspara"), 490, 356, 138, 28, QStringLiteral("Spara inställn."));
    Button3 = f.button(QStringLiteral("Button3"), 12, 392, 100, 28, QStringLiteral("Teckensnitt"));
    Button1 = f.button(QStringLiteral("Button1"), 118, 392, 100, 28, QStringLiteral("Skrivare"));
    Button5 = f.button(QStringLiteral("Button5"), 456, 264, 170, 28, QStringLiteral("Välj bana och veckodag"));
    Button2 = f.button(QStringLiteral("Button2"), 528, 392, 100, 28, QStringLiteral("Tillbaka"));
    for (QWidget* w : {static_cast<QWidget*>(Knappskriv), static_cast<QWidget*>(Button4),
                       static_cast<QWidget*>(Knappspara), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button2)})
        fitCaption(w);

    // This font is sized in pixels, so it has no point size of its own; FormCreate and
    // Button3Click convert to points where they need them.
    FontDialogV75 = pixelFont(QStringLiteral("System"), 13);

    connectGuarded(Knappskriv, &QPushButton::clicked, this, [this] { KnappskrivClick(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connectGuarded(Knappspara, &QPushButton::clicked, this, [this] { KnappsparaClick(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { closeForm(); });
    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// Ny is the fallback, so it is also the answer if no button is checked.
KupongSort TFyllikup::sort() const
{
    if (Kupongmedreserv->isChecked())
        return KupongSort::MedReserv;
    if (Kupongutanreserv->isChecked())
        return KupongSort::UtanReserv;
    return KupongSort::Ny;
}

KupongInstallning TFyllikup::installning() const
{
    KupongInstallning s;
    s.tmarginal = tmarginalK->value();
    s.vmarginal = vmarginalK->value();
    s.hojd = skrivhojdK->value();
    s.bredd = skrivbrK->value();
    s.tjocklek = strecktjocklekK->value();
    s.langd = StrecklengdK->value();
    s.fyllaInsats = Fyllaiinsatsen->isChecked();
    s.sort = sort();
    // The font is read from the printer and not from FontDialogV75, which is why applyFont and
    // Button3Click pass each new font on to the printer.
    const PrinterFont pf = printer().font();
    s.fontName = toStd(pf.name);
    // Keeps the size within 1..14, the same limits the reader applies, so a saved size comes back
    // unchanged.
    s.fontSize = KupongTeckenRange.clamp(printer().fontSize());
    s.portrait = printer().orientation() == Orientation::Portrait;
    s.fet = pf.bold;
    s.kursiv = pf.italic;
    s.understruken = pf.underline;
    s.genomstruken = pf.strikeOut;
    // No control shows this number; it is only carried from the settings file to the next save.
    s.sparatTal = SparatTal;
    s.justerS = JusterpS->value();
    s.justerH = JusterpH->value();
    s.vrid = VridN->value();
    s.numrera = Numrerakupong->isChecked();
    return s;
}

// Sets the window's font and the printer's together: printing uses FontDialogV75, while
// installning reads the printer.
void TFyllikup::applyFont(const KupongInstallning& s)
{
    FontDialogV75 = pointFont(qs(s.fontName), s.fontSize, s.fet, s.kursiv, s.understruken, s.genomstruken);
    printer().setFont(FontDialogV75);
}

void TFyllikup::setInstallning(const KupongInstallning& s)
{
    tmarginalK->setValue(s.tmarginal);
    vmarginalK->setValue(s.vmarginal);
    skrivhojdK->setValue(s.hojd);
    skrivbrK->setValue(s.bredd);
    strecktjocklekK->setValue(s.tjocklek);
    StrecklengdK->setValue(s.langd);
    Fyllaiinsatsen->setChecked(s.fyllaInsats);
    Nykupong->setChecked(s.sort == KupongSort::Ny);
    Kupongmedreserv->setChecked(s.sort == KupongSort::MedReserv);
    Kupongutanreserv->setChecked(s.sort == KupongSort::UtanReserv);
    applyFont(s);
    // Only the member is set here. The printer gets the orientation when FormActivate runs.
    KupongStaende = s.portrait ? 1 : 0;
    SparatTal = s.sparatTal;
    JusterpS->setValue(s.justerS);
    JusterpH->setValue(s.justerH);
    VridN->setValue(s.vrid);
    Numrerakupong->setChecked(s.numrera);
}

void TFyllikup::FormCreate()
{
    // A screen exactly 800 wide gets neither scroll bars nor the wide layout.
    const QSize screen = screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
    // The values at creation, then the settings file when there is one.
    KupongInstallning start = installning();
    // installning took the font and orientation from the printer, which need not have this
    // window's yet. They are replaced by the window's own, so that a file that breaks off early
    // falls back on these.
    start.fontName = toStd(FontDialogV75.family());
    start.fontSize = pixelsToPoints(13);
    start.portrait = KupongStaende == 1;
    start.fet = start.kursiv = start.understruken = start.genomstruken = false;
    bool found = false;
    const KupongInstRead r = loadKupongInst(Datamapp, start, &found);
    // found is true for a damaged file too, so whatever was read before the failure is applied,
    // with the margins at 100. Without a file the controls stay as they were built.
    if (found)
        setInstallning(r.settings);
}

// Runs at each activation, so the count follows the current coupon list and a range typed earlier
// goes back to the whole list. With no coupons the edits show 1 and 0.
void TFyllikup::FormActivate()
{
    const int32_t n = keptCouponCount();
    GroupBox1->setTitle(QStringLiteral(" %1 kuponger ").arg(n));
    Skrivfromkup->setRange(1, n);
    Skrivtomkup->setRange(1, n);
    Skrivfromkup->setText(QStringLiteral("1"));
    Skrivtomkup->setText(QString::number(n));
    printer().setOrientation(KupongStaende == 1 ? Orientation::Portrait : Orientation::Landscape);
}

// Picks up an orientation changed while the window was open, for instance in the printer dialog,
// so the next FormActivate does not undo it.
void TFyllikup::FormClose() { KupongStaende = printer().orientation() == Orientation::Landscape ? 0 : 1; }

void TFyllikup::KnappskrivClick()
{
    // Without a coupon system there is nothing to print, whatever the range says.
    if (KupongsystemFinns != 1) {
        showMessage(qs(TextIngaKupongerAttVisa));
        return;
    }
    Canvas& p = printer();
    if (!readyToPrint(this))
        return;
    KupongUtskrift job;
    job.kind = sort();
    job.settings = installning();
    job.numrera = Numrerakupong->isChecked();
    // The range is passed on as it stands; when printPaperCoupons returns false, the message about
    // the coupon numbers is shown below.
    job.from = Skrivfromkup->value();
    job.to = Skrivtomkup->value();
    job.total = keptCouponCount();
    job.bankod = Bankod;
    // Passed as a function, so the weekday is looked up when the printing asks for it. It gives 0
    // while the track window does not exist.
    job.weekday = [] { return Veljbana ? Veljbana->veckodag() : 0; };
    job.title = SystemNamn;
    job.font = printFontOf(FontDialogV75, p.dpi());
    CanvasTarget target(p);
    if (!printPaperCoupons(target, job))
        showMessage(qs(TextKupongnumrenFel));
}

// Needs no coupon system. The range, total, bank code, weekday and title keep the defaults of
// KupongUtskrift, while kind, settings and font are set as in KnappskrivClick, so the test sheet
// shows the effect of the current adjustments.
void TFyllikup::Button4Click()
{
    Canvas& p = printer();
    if (!readyToPrint(this))
        return;
    KupongUtskrift job;
    job.kind = sort();
    job.settings = installning();
    job.numrera = Numrerakupong->isChecked();
    job.font = printFontOf(FontDialogV75, p.dpi());
    CanvasTarget target(p);
    printTestCoupon(target, job);
}

// Saves what the controls and the printer hold now, to the file FormCreate loads. FormClose does
// not save, so changes reach the file only through this button.
void TFyllikup::KnappsparaClick() { saveKupongInst(Datamapp, installning()); }

void TFyllikup::Button3Click()
{
    // A cancelled dialog gives no font and leaves FontDialogV75 alone; the printer is then simply
    // given the same font again.
    if (auto font = fontDialog(this, FontDialogV75)) {
        // The dialog offers sizes up to 14 points.
        int points = font->pointSize() > 0 ? font->pointSize() : pixelsToPoints(font->pixelSize());
        // pointSize is -1 for a font sized in pixels, hence the conversion above. The clamp turns
        // a chosen 20 into 14.
        font->setPointSize(KupongTeckenRange.clamp(points));
        FontDialogV75 = *font;
    }
    printer().setFont(FontDialogV75);
}

// No result is kept here: installning and FormClose read the orientation from the printer
// afterwards.
void TFyllikup::Button1Click() { printerDialog(this); }

void TFyllikup::Button5Click()
{
    // Does nothing until the track window exists. As it is modeless, this window stays usable
    // beside it.
    if (Veljbana)
        Veljbana->showModeless();
}

}  // namespace sitrel
