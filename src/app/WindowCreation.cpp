/*
 * Builds the windows of the program one after another and takes them down again. For each window
 * createWindows stores the new pointer in its global reference and, for many of them, then runs
 * FormCreate through runCreationWork. Creation work can therefore use windows made earlier, while
 * those further down the list do not exist yet. destroyWindows does not follow that list: it asks
 * Qt for the living forms, hides them, deletes them with the main window last and clears the
 * references.
 */
#include "app/WindowCreation.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Application.h"
#include "core/Aboutb.h"
#include "core/Info.h"
#include "core/InfoV5V4.h"
#include "core/Suddafil.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "coupons/Sekup.h"
#include "coupons/SekupE.h"
#include "coupons/Streckford.h"
#include "conditions/CVillkor.h"
#include "conditions/Grpvlk.h"
#include "conditions/Ordn.h"
#include "conditions/Radvlk.h"
#include "conditions/ovrigavlk.h"
#include "startlists/ATGData.h"
#include "startlists/ATGsida.h"
#include "startlists/Datavisa.h"
#include "startlists/HN.h"
#include "startlists/Huvud.h"
#include "startlists/Infostartlistor.h"
#include "startlists/Kommtxt.h"
#include "startlists/Markeraflerah.h"
#include "startlists/Prop.h"
#include "startlists/Startl.h"
#include "singlerows/Infoomreduc.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "singlerows/Reducrader.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "singlerows/Streckenreducerat.h"
#include "singlerows/Streckforeduc.h"
#include "output/ATGfilin.h"
#include "output/Fyllakup.h"
#include "output/Skrivaut.h"
#include "output/Txtfil.h"
#include "output/Veljabanan.h"
#include "output/xtratext.h"
#include "grading/Chans.h"
#include "grading/EkonomiU.h"
#include "grading/Nestaavd.h"
#include "grading/Rettainfo.h"
#include "grading/Rettar2.h"
#include "app/Huvf.h"
#include "app/Marking.h"
#include "app/MarkingClear.h"
#include "app/Recount.h"

#include <QApplication>
#include <QPointer>

#include <vector>

namespace sitrel {

using platform::qs;

namespace {

// A window whose own controls come later: a named, hidden form.
platform::Form* plainForm(const char* className, int clientWidth, int clientHeight)
{
    return new platform::Form(qs(className), clientWidth, clientHeight);
}

}  // namespace

void runCreationWork(const std::function<void()>& work)
{
    // Reporting has to happen inside the handler, while the exception is still the current one.
    // Only the work is covered: an exception from a window's constructor, which runs before this
    // call, leaves createWindows, and the windows after it are not made.
    try {
        work();
    } catch (...) {
        platform::reportCurrentException();
    }
}

void createWindows()
{
    // The first window is the main window: the others place themselves
    // relative to it, and its close ends the program.
    auto* main = new TV65x();
    // RaknaRaderInomRamen uses V65x without a null test, so this reference has to be set before
    // any creation work that could start a recount.
    V65x = main;
    platform::Form::setMainForm(main);
    runCreationWork([main] { main->FormCreate(); });
    Konsys = plainForm("TKonsys", 400, 300);
    // A window with no runCreationWork line after it gets nothing beyond its constructor here. A
    // FormCreate added to such a class later does not run at start-up until a call is added in
    // this list.
    Kuponger = new TKuponger();
    Retta2 = new TRetta2();
    runCreationWork([] { Retta2->FormCreate(); });
    Skriva = new TSkriva();
    runCreationWork([] { Skriva->FormCreate(); });
    Radera = new TRadera();
    runCreationWork([] { Radera->FormCreate(); });
    Streckf = new TStreckf();
    runCreationWork([] { Streckf->FormCreate(); });
    AboutBox = new TAboutBox();
    Nesta = new TNesta();
    runCreationWork([] { Nesta->FormCreate(); });
    Fyllikup = new TFyllikup();
    runCreationWork([] { Fyllikup->FormCreate(); });
    Information = new TInformation();
    runCreationWork([] { Information->FormCreate(); });
    ovrigavillkor = new Tovrigavillkor();
    runCreationWork([] { ovrigavillkor->FormCreate(); });
    Radvillkor = new TRadvillkor();
    runCreationWork([] { Radvillkor->FormCreate(); });
    Chansvillkor = new TChansvillkor();
    runCreationWork([] { Chansvillkor->FormCreate(); });
    Data = new TData();
    runCreationWork([] { Data->FormCreate(); });
    Reducera = new TReducera();
    Reducinfo = new TReducinfo();
    Snabbred = plainForm("TSnabbred", 400, 300);
    ATGFilform = new TATGFilform();
    runCreationWork([] { ATGFilform->FormCreate(); });
    Gruppvillkor = new TGruppvillkor();
    Ordningsf = new TOrdningsf();
    runCreationWork([] { Ordningsf->FormCreate(); });
    Reducerader = new TReducerader();
    runCreationWork([] { Reducerader->FormCreate(); });
    Reserver = new TReserver();
    Seenkelrader = new TSeenkelrader();
    runCreationWork([] { Seenkelrader->FormCreate(); });
    KupongerE = new TKupongerE();
    Startlista1 = new TStartlista1();
    runCreationWork([] { Startlista1->FormCreate(); });
    Startlista2 = new TStartlista2();
    runCreationWork([] { Startlista2->FormCreate(); });
    Startlista3 = new TStartlista3();
    runCreationWork([] { Startlista3->FormCreate(); });
    Startlista4 = new TStartlista4();
    runCreationWork([] { Startlista4->FormCreate(); });
    Startlista5 = new TStartlista5();
    runCreationWork([] { Startlista5->FormCreate(); });
    Startlista6 = new TStartlista6();
    runCreationWork([] { Startlista6->FormCreate(); });
    Startlista7 = new TStartlista7();
    runCreationWork([] { Startlista7->FormCreate(); });
    Textfil = new TTextfil();
    runCreationWork([] { Textfil->FormCreate(); });
    ATG = new TATG();
    runCreationWork([] { ATG->FormCreate(); });
    Reservinfo = new TReservinfo();
    txtInfo = new TtxtInfo();
    Slump = new TSlump();
    streckoreduc = new Tstreckoreduc();
    runCreationWork([] { streckoreduc->FormCreate(); });
    Inforeducering = new TInforeducering();
    Streckreducerat = new TStreckreducerat();
    runCreationWork([] { Streckreducerat->FormCreate(); });
    DataHSp = plainForm("TDataHSp", 400, 300);
    Egentext = new TEgentext();
    runCreationWork([] { Egentext->FormCreate(); });
    Rettningsinfo = new TRettningsinfo();
    Ekonomi = new TEkonomi();
    runCreationWork([] { Ekonomi->FormCreate(); });
    InfoChans = new TInfoChans();
    Kommentar = new TKommentar();
    runCreationWork([] { Kommentar->FormCreate(); });
    F11 = new TF11();
    runCreationWork([] { F11->FormCreate(); });
    // F77 is made between F11 and F22, not after F66. Sorting these lines by number would change
    // the creation order, and with it which windows the creation work finds in place.
    F77 = new TF77();
    runCreationWork([] { F77->FormCreate(); });
    F22 = new TF22();
    runCreationWork([] { F22->FormCreate(); });
    F33 = new TF33();
    runCreationWork([] { F33->FormCreate(); });
    F44 = new TF44();
    runCreationWork([] { F44->FormCreate(); });
    F55 = new TF55();
    runCreationWork([] { F55->FormCreate(); });
    F66 = new TF66();
    runCreationWork([] { F66->FormCreate(); });
    Proppen = new TProppen();
    Form1 = new TForm1();
    Startlistor = plainForm("TStartlistor", 400, 300);
    Form2 = new TForm2();
    // ReduceraF and Chans are made late, so a recount started by the creation work of an earlier
    // window would find them null. NollaReduceraF and RaknaRaderInomRamen test the pointers for
    // that reason; new code on that path needs the same test.
    ReduceraF = new TReduceraF();
    Procent = new TProcent();
    Chans = new TChans();
    Infoutdelning = new TInfoutdelning();
    InfoStreck = new TInfoStreck();
    Infoutd = new TInfoutd();
    // Used beside the modal paper-coupon window: its child.
    Veljbana = new TVeljbana(Fyllikup);
    // Fyllikup must exist before its pointer is passed as the parent above. Deleting Fyllikup
    // deletes this window too, after which its QPointer in destroyWindows reads null and the
    // second delete does nothing.
    runCreationWork([] { Veljbana->FormCreate(); });
    V5V4 = new TV5V4();
    Markeraflerah = new TMarkeraflerah();
    ATGBrowser = new TATGBrowser();
    InfoATGlistor = plainForm("TInfoATGlistor", 400, 300);
    InfoOmHemtning = plainForm("TInfoOmHemtning", 400, 300);
}

void destroyWindows()
{
    // A window opened from another is its child and goes with it: each is
    // held so that one already gone is passed by.
    std::vector<QPointer<platform::Form>> forms;
    // The list from Qt includes hidden widgets and children, so forms opened while the program ran
    // are found as well as those of createWindows. The main window is left out here and added
    // after the loop, which puts it at the end.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<platform::Form*>(w); form && form != V65x)
            forms.emplace_back(form);
    // With V65x null this adds a null entry, which the hiding loop skips and delete ignores.
    forms.emplace_back(static_cast<platform::Form*>(V65x));
    // Hidden first, while every window is whole: a window with the keyboard
    // tells its controls that they lose it, and their handlers read and
    // write their own window.
    for (const QPointer<platform::Form>& form : forms)
        if (form)
            form->hide();
    // The main window last: the others place themselves relative to it.
    for (const QPointer<platform::Form>& form : forms)
        delete form.data();
    // The references still hold the addresses of deleted forms at this point. Clearing them makes
    // null tests such as the one on Chans work again. It cannot move to the top, because the
    // collecting above reads V65x.
    clearWindowReferences();
}

}  // namespace sitrel
