/*
 * Runs the window where a printout of the system is set up and started. The controls hold the
 * choices; installning and setInstallning carry the part of them that is stored on disk, while
 * utskriftVal gathers the full set for one print job. The font, its size and the paper orientation
 * are shared with the global printer object, so FontDialog1, Teckenstorlek and SkrivStaende must
 * be kept in step with it. FormCreate loads stored settings, FormActivate fits the window to the
 * current system at each showing, and Button2Click copies what other windows show and hands it all
 * to printSystem.
 */
#include "output/Skrivaut.h"

#include "platform/print/CanvasTarget.h"
#include "platform/print/Printer.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"
#include "output/Fyllakup.h"
#include "output/xtratext.h"

#include <algorithm>
#include <cmath>

namespace sitrel {

using namespace platform;

// Builds the controls at fixed places and connects the buttons last, when the controls their
// handlers use exist. Values that depend on the system, such as the coupon count and the upper
// limit of the range, are placeholders until FormActivate sets them.
TSkriva::TSkriva() : Form(QStringLiteral("TSkriva"), 560, 400)
{
    setWindowTitle(QStringLiteral("Skriva ut systemet på papper"));
    setPosition(Position::MainFormCenter);
    setBorderIcons(MinimizeButton::Remove);
    setFormColor(clCream);
    const ControlFactory f(this, QStringLiteral("MS Sans Serif"), 11);

    auto* val = new GroupBox(this, QStringLiteral("GroupBoxSektioner"), 12, 8, 250, 230, QStringLiteral(" Skriv ut "));
    val->setFont(f.font());
    const ControlFactory vf = f.on(val);
    Kollarank = vf.checkBox(QStringLiteral("Kollarank"), 10, 20, 98, 18, QStringLiteral("Ranking"));
    Kollavinnare = vf.checkBox(QStringLiteral("Kollavinnare"), 10, 42, 98, 18, QStringLiteral("Vinnare"));
    Kollavillkor = vf.checkBox(QStringLiteral("Kollavillkor"), 10, 64, 98, 18, QStringLiteral("Villkor på ABCD"));
    vf.label(QStringLiteral("LTillagg"), 10, 88, 120, 18, QStringLiteral("Tilläggsvillkor"),
             ControlFactory::AlignedLeft, ControlFactory::Bold);
    Kollastartnr = vf.checkBox(QStringLiteral("Kollastartnr"), 22, 108, 100, 18, QStringLiteral("startnr"));
    Kollapoeng = vf.checkBox(QStringLiteral("Kollapoeng"), 22, 130, 100, 18, QStringLiteral("chans/poäng"));
    Kollaovrigt = vf.checkBox(QStringLiteral("Kollaovrigt"), 22, 152, 100, 18, QStringLiteral("övrigt"));
    Kollachanser = vf.checkBox(QStringLiteral("Kollachanser"), 112, 20, 134, 18, QStringLiteral("Vinstchanser"));
    Kollaprocenten =
        vf.checkBox(QStringLiteral("Kollaprocenten"), 112, 42, 134, 18, QStringLiteral("Procenten, enkelrader"));
    Kollaavskrifter =
        vf.checkBox(QStringLiteral("Kollaavskrifter"), 112, 64, 134, 18, QStringLiteral("Kuponger, rader"));
    Kollatext = vf.checkBox(QStringLiteral("Kollatext"), 112, 86, 134, 18, QStringLiteral("Egen text"));
    // Checked boxes are the starting state that stays when FormCreate finds no stored settings.
    for (CheckBox* c : {Kollarank, Kollavinnare, Kollavillkor, Kollastartnr, Kollapoeng, Kollaovrigt, Kollachanser,
                        Kollaprocenten, Kollaavskrifter, Kollatext}) {
        c->setChecked(true);
        fitCaption(c);
    }

    auto* range = new GroupBox(this, QStringLiteral("GroupBoxUrval"), 12, 244, 250, 104, QString());
    range->setFont(f.font());
    const ControlFactory rf = f.on(range);
    KnappAllaKup = rf.radioButton(QStringLiteral("KnappAllaKup"), 10, 8, 100, 18, QStringLiteral("Alla kup."));
    KnappValdaKup = rf.radioButton(QStringLiteral("KnappValdaKup"), 10, 30, 110, 18, QStringLiteral("Fr o m kupnr"));
    KnappAllaKup->setChecked(true);
    LabelNKup = rf.label(QStringLiteral("LabelNKup"), 120, 8, 124, 18, QStringLiteral("Totalt 0 kup."));
    FromkupEdit = rf.spinEdit(QStringLiteral("FromkupEdit"), 10, 56, 62, 22, 1, 1, QStringLiteral("1"));
    rf.label(QStringLiteral("LTillOchMed"), 78, 58, 92, 18, QStringLiteral("till och med nr"));
    TomkupEdit = rf.spinEdit(QStringLiteral("TomkupEdit"), 174, 56, 62, 22, 1, 1, QStringLiteral("1"));
    for (SpinEdit* s : {FromkupEdit, TomkupEdit}) {
        QFont bold = s->lineEdit()->font();
        bold.setBold(true);
        s->lineEdit()->setFont(bold);
    }

    auto* marg =
        new GroupBox(this, QStringLiteral("GroupBoxMarginaler"), 274, 8, 274, 128, QStringLiteral(" Marginaler [mm] "));
    marg->setFont(f.font());
    const ControlFactory mf = f.on(marg);
    // Makes one margin row: for "tmarginal" it adds a label named "tmarginalLabel", placed two
    // pixels lower than the edit box, and returns the box. The input is limited to
    // 0..SkrivMarginalMax millimetres.
    const auto margin = [&](const QString& name, const QString& caption, int y) {
        mf.label(name + QStringLiteral("Label"), 10, y + 2, 120, 18, caption);
        return mf.spinEdit(name, 140, y, 60, 22, 0, SkrivMarginalMax, QStringLiteral("0"));
    };
    tmarginal = margin(QStringLiteral("tmarginal"), QStringLiteral("Toppmarginal:"), 18);
    bmarginal = margin(QStringLiteral("bmarginal"), QStringLiteral("Bottenmarginal:"), 44);
    vmarginal = margin(QStringLiteral("vmarginal"), QStringLiteral("Vänstermarginal:"), 70);
    hmarginal = margin(QStringLiteral("hmarginal"), QStringLiteral("Högermarginal:"), 96);

    auto* avst =
        new GroupBox(this, QStringLiteral("GroupBoxRadavstand"), 274, 142, 274, 70, QStringLiteral(" Radavstånd "));
    avst->setFont(f.font());
    const ControlFactory af = f.on(avst);
    extrastortavstand =
        af.radioButton(QStringLiteral("extrastortavstand"), 10, 20, 110, 18, QStringLiteral("Extra stor"));
    stortavstand = af.radioButton(QStringLiteral("stortavstand"), 130, 20, 110, 18, QStringLiteral("Stor"));
    normalavstand = af.radioButton(QStringLiteral("normalavstand"), 10, 42, 110, 18, QStringLiteral("Normal"));
    litetavstand = af.radioButton(QStringLiteral("litetavstand"), 130, 42, 110, 18, QStringLiteral("Liten"));
    normalavstand->setChecked(true);

    f.label(QStringLiteral("LKopior"), 286, 224, 90, 18, QStringLiteral("Antal kopior"));
    NKopiorEdit = f.spinEdit(QStringLiteral("NKopiorEdit"), 380, 222, 50, 22, 0, 0, QStringLiteral("1"));
    {
        QFont bold = NKopiorEdit->lineEdit()->font();
        bold.setBold(true);
        NKopiorEdit->lineEdit()->setFont(bold);
    }
    LabelPdf = f.label(QStringLiteral("LabelPdf"), 274, 252, 274, 44);
    LabelPdf->setWordWrap(true);
    // Must be kept before the first showPdfHint call, which puts this font back on the label.
    m_hintFont = LabelPdf->font();

    Button3 = f.button(QStringLiteral("Button3"), 274, 304, 86, 28, QStringLiteral("Skrivare"));
    Button1 = f.button(QStringLiteral("Button1"), 366, 304, 86, 28, QStringLiteral("Teckensnitt"));
    Button2 = f.button(QStringLiteral("Button2"), 458, 304, 90, 28, QStringLiteral("Skriv"), ControlFactory::Bold);
    SparaKnapp = f.button(QStringLiteral("SparaKnapp"), 12, 360, 170, 28, QStringLiteral("Spara inställningarna"));
    Button5 = f.button(QStringLiteral("Button5"), 188, 360, 170, 28, QStringLiteral("Lägg till egen text"));
    Button4 = f.button(QStringLiteral("Button4"), 458, 360, 90, 28, QStringLiteral("Tillbaka"));
    for (QWidget* w :
         {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
          static_cast<QWidget*>(SparaKnapp), static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button4)})
        fitCaption(w);
    showPdfHint();

    // This starting font is set in pixels, so it has no point size of its own; utskriftVal
    // converts it. It reaches the printer only through Button1Click, or is replaced by
    // setInstallning.
    FontDialog1 = pixelFont(QStringLiteral("System"), 13);

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(Button4, &QPushButton::clicked, this, [this] { closeForm(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(SparaKnapp, &QPushButton::clicked, this, [this] { SparaKnappClick(); });
    // The window fills itself when it is shown, not when it comes back from
    // a window of its own.
    onShow = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

// Reads the storable settings from the controls and from the printer. The boxes for start numbers,
// points, other conditions and percentages are not included, nor are the coupon range and the
// number of copies, so setInstallning cannot bring those back.
SkrivInstallning TSkriva::installning() const
{
    SkrivInstallning s;
    s.rank = Kollarank->isChecked();
    s.chanser = Kollachanser->isChecked();
    s.vinnare = Kollavinnare->isChecked();
    s.villkor = Kollavillkor->isChecked();
    s.avskrifter = Kollaavskrifter->isChecked();
    s.egenText = Kollatext->isChecked();
    s.tmarginal = tmarginal->value();
    s.bmarginal = bmarginal->value();
    s.vmarginal = vmarginal->value();
    s.hmarginal = hmarginal->value();
    // Normal is the fallback when none of the other three buttons is checked.
    s.avstand = extrastortavstand->isChecked() ? Radavstand::ExtraStor
                : stortavstand->isChecked()    ? Radavstand::Stor
                : litetavstand->isChecked()    ? Radavstand::Liten
                                               : Radavstand::Normal;
    // The stored font is the printer's, not FontDialog1. The two match once Button1Click or
    // setInstallning has passed FontDialog1 on.
    const PrinterFont pf = printer().font();
    s.fontName = toStd(pf.name);
    // The printer's size may lie outside the limits for stored settings, so it is clamped to
    // SkrivTeckenMin..SkrivTeckenMax.
    s.fontSize = std::clamp(printer().fontSize(), SkrivTeckenMin, SkrivTeckenMax);
    s.portrait = printer().orientation() == Orientation::Portrait;
    s.fet = pf.bold;
    s.kursiv = pf.italic;
    s.understruken = pf.underline;
    s.genomstruken = pf.strikeOut;
    return s;
}

// The reverse of installning: it puts stored settings into the controls and the font on the
// printer. sizeRead tells whether the font size was really read from the stored settings.
void TSkriva::setInstallning(const SkrivInstallning& s, bool sizeRead)
{
    Kollarank->setChecked(s.rank);
    Kollachanser->setChecked(s.chanser);
    Kollavinnare->setChecked(s.vinnare);
    Kollavillkor->setChecked(s.villkor);
    Kollaavskrifter->setChecked(s.avskrifter);
    Kollatext->setChecked(s.egenText);
    tmarginal->setValue(s.tmarginal);
    bmarginal->setValue(s.bmarginal);
    vmarginal->setValue(s.vmarginal);
    hmarginal->setValue(s.hmarginal);
    extrastortavstand->setChecked(s.avstand == Radavstand::ExtraStor);
    stortavstand->setChecked(s.avstand == Radavstand::Stor);
    normalavstand->setChecked(s.avstand == Radavstand::Normal);
    litetavstand->setChecked(s.avstand == Radavstand::Liten);
    FontDialog1 = pointFont(qs(s.fontName), s.fontSize, s.fet, s.kursiv, s.understruken, s.genomstruken);
    printer().setFont(FontDialog1);
    // Without a size that was read, Teckenstorlek keeps the value FormCreate took from the
    // printer, although the font itself is still built with s.fontSize.
    if (sizeRead)
        Teckenstorlek = s.fontSize;
    // Only the global is set here; FormActivate passes the orientation on to the printer when the
    // window is shown.
    SkrivStaende = s.portrait ? 1 : 0;
}

// Sets the start values and then lets stored settings replace them. The order matters:
// installning() is an argument to the load and reads the margins and the printer, so the margins
// are zeroed first.
void TSkriva::FormCreate()
{
    const QSize screen = screenSize();
    // A screen exactly 800 wide needs neither scroll bars nor a move.
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
    Teckenstorlek = printer().fontSize();
    for (SpinEdit* s : {tmarginal, bmarginal, vmarginal, hmarginal})
        s->setValue(0);
    bool found = false;
    const SkrivInstRead r = loadSkrivInst(Datamapp, installning(), &found);
    // When nothing was found, the controls keep the state the constructor and the lines above gave
    // them.
    if (found)
        setInstallning(r.settings, r.sizeRead);
}

// How a PDF file comes about, as the printer stands: where none is installed
// "Skriv" asks for the PDF file itself, else the printer dialog offers one.
void TSkriva::showPdfHint()
{
    const QPrinterCanvas* real = realPrinter();
    // The saved font goes back on before each fitting, so the result for one text does not carry
    // over to the other.
    LabelPdf->setFont(m_hintFont);
    LabelPdf->setText(real && real->asksForPdfFile()
                          ? QStringLiteral("Utan skrivare skrivs utskriften till en PDF-fil:\n"
                                           "\"Skriv\" frågar efter filens namn.")
                          : QStringLiteral("En PDF-fil får du genom att trycka på \"Skrivare\"\n"
                                           "och där välja utskrift till en PDF-fil."));
    fitCaption(LabelPdf);
}

// Fits the window to the system as it stands. With a coupon system the range counts coupons,
// otherwise single rows: 48 coupons give "Totalt 48 kup." and the range 1 to 48. A range typed at
// an earlier showing is overwritten, but the choice between all and a range is left as it was.
void TSkriva::FormActivate()
{
    showPdfHint();
    const bool coupons = KupongsystemFinns == 1;
    const int32_t n = coupons ? AntalValdaKuponger : AntalEnkelrader;
    LabelNKup->setText(QStringLiteral("Totalt %1 ").arg(n) +
                       (coupons ? QStringLiteral("kup.") : QStringLiteral("rader")));
    KnappValdaKup->setText(coupons ? QStringLiteral("Fr o m kupnr") : QStringLiteral("Fr o m radnr"));
    KnappAllaKup->setText(coupons ? QStringLiteral("Alla kup.") : QStringLiteral("Alla rader"));
    FromkupEdit->setRange(1, n);
    FromkupEdit->setText(QStringLiteral("1"));
    // The limits are widened before the text is set, so that n already lies within them.
    TomkupEdit->setRange(1, n);
    TomkupEdit->setText(QString::number(n));
    // SkrivStaende holds the orientation between showings, set by FormClose or by the stored
    // settings.
    printer().setOrientation(SkrivStaende == 1 ? Orientation::Portrait : Orientation::Landscape);
}

// Remembers the orientation, which the printer dialog may have changed, so that the next
// FormActivate restores it instead of an older one.
void TSkriva::FormClose() { SkrivStaende = printer().orientation() == Orientation::Landscape ? 0 : 1; }

// A cancelled dialog leaves FontDialog1 as it was, but the font is still passed to the printer.
// Teckenstorlek is read back afterwards, since it must be the size the printer reports for the new
// font.
void TSkriva::Button1Click()
{
    if (const auto font = fontDialog(this, FontDialog1))
        FontDialog1 = *font;
    printer().setFont(FontDialog1);
    Teckenstorlek = printer().fontSize();
}

void TSkriva::Button3Click()
{
    printerDialog(this);
    // The hint depends on the current printer, which the dialog may have changed.
    showPdfHint();
}

void TSkriva::Button5Click()
{
    if (Egentext)
        Egentext->showModal();
}

void TSkriva::SparaKnappClick() { saveSkrivInst(Datamapp, installning()); }

// Gathers the choices for one job, including those installning leaves out. The range goes along
// unchecked even when all coupons are chosen; valda tells printSystem whether it was asked for,
// and a wrong range comes back as FelKupongnummer.
UtskriftVal TSkriva::utskriftVal() const
{
    UtskriftVal v;
    v.rank = Kollarank->isChecked();
    v.vinnare = Kollavinnare->isChecked();
    v.villkor = Kollavillkor->isChecked();
    v.startnr = Kollastartnr->isChecked();
    v.poeng = Kollapoeng->isChecked();
    v.ovrigt = Kollaovrigt->isChecked();
    v.chanser = Kollachanser->isChecked();
    v.procenten = Kollaprocenten->isChecked();
    v.avskrifter = Kollaavskrifter->isChecked();
    v.egenText = Kollatext->isChecked();
    v.valda = KnappValdaKup->isChecked();
    v.from = FromkupEdit->value();
    v.to = TomkupEdit->value();
    v.tmarginal = tmarginal->value();
    v.bmarginal = bmarginal->value();
    v.vmarginal = vmarginal->value();
    v.hmarginal = hmarginal->value();
    // Only the line spacing is taken from here, so that the mapping from the four buttons stands
    // in one place.
    const SkrivInstallning s = installning();
    v.avstand = s.avstand;
    v.font = printFontOf(FontDialog1, printer().dpi());
    // Qt answers -1 for the point size of a font set in pixels, as the starting font is; its pixel
    // size is then converted.
    int points = FontDialog1.pointSize();
    if (points <= 0)
        points = pixelsToPoints(FontDialog1.pixelSize());
    v.fontPoints = points;
    // Two sizes travel separately: fontPoints is the size of the font itself, teckenstorlek the
    // one the line step is computed from.
    v.teckenstorlek = Teckenstorlek;
    v.kopior = NKopiorEdit->value();
    return v;
}

// Starts the printing. Everything is first copied into plain strings and values, because
// printSystem knows nothing of Qt or of the windows; the result then decides which box is shown.
void TSkriva::Button2Click()
{
    Canvas& p = printer();
    // When the printer is not ready the click ends here, before anything is collected.
    if (!readyToPrint(this))
        return;
    UtskriftData input;
    // Without the main window the list and the price texts stay empty.
    if (V65x) {
        // Row 0 is skipped, and columns 0 and 2 form the pair that the printout expects.
        for (int r = 1; r < V65x->ABClista->rowCount(); ++r)
            input.abclista.emplace_back(toStd(V65x->ABClista->cells(0, r)), toStd(V65x->ABClista->cells(2, r)));
        input.prisrader = toStd(V65x->Prisrader->text());
        input.prisavg = toStd(V65x->Prisavg->text());
        input.pristot = toStd(V65x->Pristot->text());
    }
    if (Egentext) {
        for (const QString& line : Egentext->Memo1->displayedLines())
            input.egenText.push_back(toStd(line));
        const OwnTextFont& ef = Egentext->FontDialogMemo;
        // The height is left at 0 here; the size goes along in egenPoints instead.
        input.egenFont = PrintFont{ef.name, 0, ef.bold, ef.italic, ef.underline, ef.strikeOut};
        input.egenPoints = ef.points;
    }
    CanvasTarget target(p);
    // The callback shows a message that arises while a copy is being printed; refusals made before
    // the job come back as the result.
    const UtskriftUtfall r =
        printSystem(target, utskriftVal(), input, [](const std::string& text) { showInformation(qs(text)); });
    // Only these two refusals get a box. A finished printout and IngaKopior end without a message.
    if (r == UtskriftUtfall::FelKupongnummer)
        showMessage(qs(TextKupongnumrenArFel));
    else if (r == UtskriftUtfall::ForLitenYta)
        showInformation(qs(TextForLitenSkrivyta));
}

}  // namespace sitrel
