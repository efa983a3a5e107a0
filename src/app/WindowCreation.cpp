#include "app/WindowCreation.h"

#include "platform/text/Utf8.h"
#include "platform/windows/Application.h"
#include "platform/windows/PlayerInput.h"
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
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <iterator>
#include <vector>

namespace sitrel {

using platform::qs;

namespace {

// A window whose own controls come later: a named, hidden form.
platform::Form* plainForm(const char* className, int clientWidth, int clientHeight)
{
    return new platform::Form(qs(className), clientWidth, clientHeight);
}

// The windows after the main one, each with its creation work, in the
// registry's order. Each reference is set before the window's creation work
// runs, since that work may reach the window through it.
using Step = void (*)();
const Step Steps[] = {
    [] { Konsys.set(plainForm("TKonsys", 400, 300)); },
    [] { Kuponger.set(new TKuponger()); },
    [] {
        Retta2.set(new TRetta2());
        runCreationWork([] { Retta2->FormCreate(); });
    },
    [] {
        Skriva.set(new TSkriva());
        runCreationWork([] { Skriva->FormCreate(); });
    },
    [] {
        Radera.set(new TRadera());
        runCreationWork([] { Radera->FormCreate(); });
    },
    [] {
        Streckf.set(new TStreckf());
        runCreationWork([] { Streckf->FormCreate(); });
    },
    [] { AboutBox.set(new TAboutBox()); },
    [] {
        Nesta.set(new TNesta());
        runCreationWork([] { Nesta->FormCreate(); });
    },
    [] {
        Fyllikup.set(new TFyllikup());
        runCreationWork([] { Fyllikup->FormCreate(); });
    },
    [] {
        Information.set(new TInformation());
        runCreationWork([] { Information->FormCreate(); });
    },
    [] {
        ovrigavillkor.set(new Tovrigavillkor());
        runCreationWork([] { ovrigavillkor->FormCreate(); });
    },
    [] {
        Radvillkor.set(new TRadvillkor());
        runCreationWork([] { Radvillkor->FormCreate(); });
    },
    [] {
        Chansvillkor.set(new TChansvillkor());
        runCreationWork([] { Chansvillkor->FormCreate(); });
    },
    [] {
        Data.set(new TData());
        runCreationWork([] { Data->FormCreate(); });
    },
    [] { Reducera.set(new TReducera()); },
    [] { Reducinfo.set(new TReducinfo()); },
    [] { Snabbred.set(plainForm("TSnabbred", 400, 300)); },
    [] {
        ATGFilform.set(new TATGFilform());
        runCreationWork([] { ATGFilform->FormCreate(); });
    },
    [] { Gruppvillkor.set(new TGruppvillkor()); },
    [] {
        Ordningsf.set(new TOrdningsf());
        runCreationWork([] { Ordningsf->FormCreate(); });
    },
    [] {
        Reducerader.set(new TReducerader());
        runCreationWork([] { Reducerader->FormCreate(); });
    },
    [] { Reserver.set(new TReserver()); },
    [] {
        Seenkelrader.set(new TSeenkelrader());
        runCreationWork([] { Seenkelrader->FormCreate(); });
    },
    [] { KupongerE.set(new TKupongerE()); },
    [] {
        Startlista1.set(new TStartlista1());
        runCreationWork([] { Startlista1->FormCreate(); });
    },
    [] {
        Startlista2.set(new TStartlista2());
        runCreationWork([] { Startlista2->FormCreate(); });
    },
    [] {
        Startlista3.set(new TStartlista3());
        runCreationWork([] { Startlista3->FormCreate(); });
    },
    [] {
        Startlista4.set(new TStartlista4());
        runCreationWork([] { Startlista4->FormCreate(); });
    },
    [] {
        Startlista5.set(new TStartlista5());
        runCreationWork([] { Startlista5->FormCreate(); });
    },
    [] {
        Startlista6.set(new TStartlista6());
        runCreationWork([] { Startlista6->FormCreate(); });
    },
    [] {
        Startlista7.set(new TStartlista7());
        runCreationWork([] { Startlista7->FormCreate(); });
    },
    [] {
        Textfil.set(new TTextfil());
        runCreationWork([] { Textfil->FormCreate(); });
    },
    [] {
        ATG.set(new TATG());
        runCreationWork([] { ATG->FormCreate(); });
    },
    [] { Reservinfo.set(new TReservinfo()); },
    [] { txtInfo.set(new TtxtInfo()); },
    [] { Slump.set(new TSlump()); },
    [] {
        streckoreduc.set(new Tstreckoreduc());
        runCreationWork([] { streckoreduc->FormCreate(); });
    },
    [] { Inforeducering.set(new TInforeducering()); },
    [] {
        Streckreducerat.set(new TStreckreducerat());
        runCreationWork([] { Streckreducerat->FormCreate(); });
    },
    [] { DataHSp.set(plainForm("TDataHSp", 400, 300)); },
    [] {
        Egentext.set(new TEgentext());
        runCreationWork([] { Egentext->FormCreate(); });
    },
    [] { Rettningsinfo.set(new TRettningsinfo()); },
    [] {
        Ekonomi.set(new TEkonomi());
        runCreationWork([] { Ekonomi->FormCreate(); });
    },
    [] { InfoChans.set(new TInfoChans()); },
    [] {
        Kommentar.set(new TKommentar());
        runCreationWork([] { Kommentar->FormCreate(); });
    },
    [] {
        F11.set(new TF11());
        runCreationWork([] { F11->FormCreate(); });
    },
    [] {
        F77.set(new TF77());
        runCreationWork([] { F77->FormCreate(); });
    },
    [] {
        F22.set(new TF22());
        runCreationWork([] { F22->FormCreate(); });
    },
    [] {
        F33.set(new TF33());
        runCreationWork([] { F33->FormCreate(); });
    },
    [] {
        F44.set(new TF44());
        runCreationWork([] { F44->FormCreate(); });
    },
    [] {
        F55.set(new TF55());
        runCreationWork([] { F55->FormCreate(); });
    },
    [] {
        F66.set(new TF66());
        runCreationWork([] { F66->FormCreate(); });
    },
    [] { Proppen.set(new TProppen()); },
    [] { Form1.set(new TForm1()); },
    [] { Startlistor.set(plainForm("TStartlistor", 400, 300)); },
    [] { Form2.set(new TForm2()); },
    [] { ReduceraF.set(new TReduceraF()); },
    [] { Procent.set(new TProcent()); },
    [] { Chans.set(new TChans()); },
    [] { Infoutdelning.set(new TInfoutdelning()); },
    [] { InfoStreck.set(new TInfoStreck()); },
    [] { Infoutd.set(new TInfoutd()); },
    // Used beside the modal paper-coupon window: its child.
    [] {
        Veljbana.set(new TVeljbana(Fyllikup));
        runCreationWork([] { Veljbana->FormCreate(); });
    },
    [] { V5V4.set(new TV5V4()); },
    [] { Markeraflerah.set(new TMarkeraflerah()); },
    [] { ATGBrowser.set(new TATGBrowser()); },
    [] { InfoATGlistor.set(plainForm("TInfoATGlistor", 400, 300)); },
    [] { InfoOmHemtning.set(plainForm("TInfoOmHemtning", 400, 300)); },
};

std::size_t g_next = std::size(Steps);  // the step of the next window to make
bool g_making = false;                  // a window is being made
bool g_sliced = false;                  // the windows are being made one an event pass

void makeNext()
{
    struct Making {
        Making() { g_making = true; }
        ~Making() { g_making = false; }
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;
    } making;
    Steps[g_next++]();
}

// Every window still to come, now. Not while one is being made: its
// creation work finds the windows after it not made, as it always has.
void makeTheRest()
{
    if (g_making)
        return;
    while (g_next < std::size(Steps))
        makeNext();
    platform::beforeNextPlayerInput(nullptr);
}

// One window an event pass, so that what the player does meanwhile is
// answered between two. A window's creation work that shows a box holds
// the next one until the box is answered.
void makeOneAnEventPass()
{
    QTimer::singleShot(g_making ? 50 : 0, qApp, [] {
        if (g_next >= std::size(Steps))
            return;
        if (!g_making)
            makeNext();
        if (g_next < std::size(Steps))
            makeOneAnEventPass();
        else
            platform::beforeNextPlayerInput(nullptr);
    });
}

// Starts the windows one an event pass once the main window has drawn its
// first frame: the toolkit draws a window, the controls in it with it, as it
// handles an update request for it while the window is in sight. Where no
// frame comes (a main window never in sight), they start after a second
// all the same.
class AfterTheFirstFrame : public QObject {
public:
    explicit AfterTheFirstFrame(QWidget* main) : QObject(main)
    {
        main->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { start(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)) {
            const QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
            if (window && window->isExposed())
                QTimer::singleShot(0, this, [this] { start(); });
        }
        return false;
    }

private:
    void start()
    {
        if (g_sliced)
            return;
        g_sliced = true;
        parent()->removeEventFilter(this);
        makeOneAnEventPass();
        deleteLater();
    }
};

}  // namespace

void runCreationWork(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        platform::reportCurrentException();
    }
}

void createMainWindow()
{
    // The first window is the main window: the others place themselves
    // relative to it, and its close ends the program.
    auto* main = new TV65x();
    V65x = main;
    platform::Form::setMainForm(main);
    runCreationWork([main] { main->FormCreate(); });
    g_next = 0;
    setWindowMaker(&makeTheRest);
    // No press or key of the player's is handled before every window is
    // made: what the player does always finds the program whole.
    platform::beforeNextPlayerInput(&makeTheRest);
}

void makeTheOtherWindowsAfterTheFirstFrame() { new AfterTheFirstFrame(V65x); }

void makeEveryWindow() { makeTheRest(); }

bool everyWindowMade() { return g_next >= std::size(Steps); }

void destroyWindows()
{
    // A window opened from another is its child and goes with it: each is
    // held so that one already gone is passed by.
    std::vector<QPointer<platform::Form>> forms;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<platform::Form*>(w); form && form != V65x)
            forms.emplace_back(form);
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
    clearWindowReferences();
    // Nothing is left to make: a pass already asked for ends at once, and
    // a new start begins the windows anew.
    g_next = std::size(Steps);
    g_sliced = false;
    setWindowMaker(nullptr);
    platform::beforeNextPlayerInput(nullptr);
}

}  // namespace sitrel
