#include "core/Windows.h"

#include "conditions/CVillkor.h"
#include "conditions/Grpvlk.h"
#include "conditions/Ordn.h"
#include "conditions/Radvlk.h"
#include "conditions/ovrigavlk.h"
#include "core/Aboutb.h"
#include "core/Huvf.h"
#include "core/Info.h"
#include "core/InfoV5V4.h"
#include "core/Suddafil.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "coupons/Sekup.h"
#include "coupons/SekupE.h"
#include "output/ATGfilin.h"
#include "output/Txtfil.h"
#include "output/xtratext.h"
#include "grading/Chans.h"
#include "grading/Nestaavd.h"
#include "grading/Rettainfo.h"
#include "grading/Rettar2.h"
#include "platform/Application.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "singlerows/Seenkelrad.h"
#include "singlerows/Slumpis.h"
#include "startlists/Datavisa.h"
#include "startlists/Markeraflerah.h"
#include "startlists/ATGData.h"
#include "startlists/Huvud.h"
#include "startlists/Infostartlistor.h"

namespace sitrel {

TV65x* V65x = nullptr;
platform::Form* Konsys = nullptr;
TKuponger* Kuponger = nullptr;
TRetta2* Retta2 = nullptr;
platform::Form* Skriva = nullptr;
TRadera* Radera = nullptr;
platform::Form* Streckf = nullptr;
TAboutBox* AboutBox = nullptr;
TNesta* Nesta = nullptr;
platform::Form* Fyllikup = nullptr;
TInformation* Information = nullptr;
Tovrigavillkor* ovrigavillkor = nullptr;
TRadvillkor* Radvillkor = nullptr;
TChansvillkor* Chansvillkor = nullptr;
TData* Data = nullptr;
TReducera* Reducera = nullptr;
TReducinfo* Reducinfo = nullptr;
platform::Form* Snabbred = nullptr;
TATGFilform* ATGFilform = nullptr;
TGruppvillkor* Gruppvillkor = nullptr;
TOrdningsf* Ordningsf = nullptr;
platform::Form* Reducerader = nullptr;
TReserver* Reserver = nullptr;
TSeenkelrader* Seenkelrader = nullptr;
TKupongerE* KupongerE = nullptr;
platform::Form* Startlista1 = nullptr;
platform::Form* Startlista2 = nullptr;
platform::Form* Startlista3 = nullptr;
platform::Form* Startlista4 = nullptr;
platform::Form* Startlista5 = nullptr;
platform::Form* Startlista6 = nullptr;
platform::Form* Startlista7 = nullptr;
TTextfil* Textfil = nullptr;
TATG* ATG = nullptr;
TReservinfo* Reservinfo = nullptr;
TtxtInfo* txtInfo = nullptr;
TSlump* Slump = nullptr;
platform::Form* streckoreduc = nullptr;
platform::Form* Inforeducering = nullptr;
platform::Form* Streckreducerat = nullptr;
platform::Form* DataHSp = nullptr;
TEgentext* Egentext = nullptr;
TRettningsinfo* Rettningsinfo = nullptr;
platform::Form* Ekonomi = nullptr;
TInfoChans* InfoChans = nullptr;
platform::Form* Kommentar = nullptr;
platform::Form* F11 = nullptr;
platform::Form* F77 = nullptr;
platform::Form* F22 = nullptr;
platform::Form* F33 = nullptr;
platform::Form* F44 = nullptr;
platform::Form* F55 = nullptr;
platform::Form* F66 = nullptr;
platform::Form* Proppen = nullptr;
TForm1* Form1 = nullptr;
platform::Form* Startlistor = nullptr;
TForm2* Form2 = nullptr;
TReduceraF* ReduceraF = nullptr;
TProcent* Procent = nullptr;
TChans* Chans = nullptr;
TInfoutdelning* Infoutdelning = nullptr;
TInfoStreck* InfoStreck = nullptr;
TInfoutd* Infoutd = nullptr;
platform::Form* Veljbana = nullptr;
TV5V4* V5V4 = nullptr;
TMarkeraflerah* Markeraflerah = nullptr;
platform::Form* ATGBrowser = nullptr;
platform::Form* InfoATGlistor = nullptr;
platform::Form* InfoOmHemtning = nullptr;

namespace {

// A window whose own controls come later: a named, hidden form.
platform::Form* plainForm(const char* className, int clientWidth, int clientHeight)
{
    return new platform::Form(QString::fromUtf8(className), clientWidth, clientHeight);
}

}  // namespace

void runCreationWork(const std::function<void()>& work)
{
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
    V65x = new TV65x();
    platform::Form::setMainForm(V65x);
    runCreationWork([] { V65x->FormCreate(); });
    Konsys = plainForm("TKonsys", 400, 300);
    Kuponger = new TKuponger();
    Retta2 = new TRetta2();
    runCreationWork([] { Retta2->FormCreate(); });
    Skriva = plainForm("TSkriva", 400, 300);
    Radera = new TRadera();
    runCreationWork([] { Radera->FormCreate(); });
    Streckf = plainForm("TStreckf", 729, 317);
    AboutBox = new TAboutBox();
    Nesta = new TNesta();
    runCreationWork([] { Nesta->FormCreate(); });
    Fyllikup = plainForm("TFyllikup", 400, 300);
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
    Reducerader = plainForm("TReducerader", 580, 446);
    Reserver = new TReserver();
    Seenkelrader = new TSeenkelrader();
    runCreationWork([] { Seenkelrader->FormCreate(); });
    KupongerE = new TKupongerE();
    Startlista1 = plainForm("TStartlista1", 266, 348);
    Startlista2 = plainForm("TStartlista2", 266, 348);
    Startlista3 = plainForm("TStartlista3", 266, 348);
    Startlista4 = plainForm("TStartlista4", 266, 348);
    Startlista5 = plainForm("TStartlista5", 266, 348);
    Startlista6 = plainForm("TStartlista6", 266, 348);
    Startlista7 = plainForm("TStartlista7", 266, 348);
    Textfil = new TTextfil();
    runCreationWork([] { Textfil->FormCreate(); });
    ATG = new TATG();
    runCreationWork([] { ATG->FormCreate(); });
    Reservinfo = new TReservinfo();
    txtInfo = new TtxtInfo();
    Slump = new TSlump();
    connectTeletextWindows(*V65x);
    streckoreduc = plainForm("Tstreckoreduc", 579, 181);
    Inforeducering = plainForm("TInforeducering", 419, 566);
    Streckreducerat = plainForm("TStreckreducerat", 579, 185);
    DataHSp = plainForm("TDataHSp", 400, 300);
    Egentext = new TEgentext();
    runCreationWork([] { Egentext->FormCreate(); });
    Rettningsinfo = new TRettningsinfo();
    Ekonomi = plainForm("TEkonomi", 556, 308);
    InfoChans = new TInfoChans();
    Kommentar = plainForm("TKommentar", 400, 300);
    F11 = plainForm("TF11", 316, 459);
    F77 = plainForm("TF77", 316, 459);
    F22 = plainForm("TF22", 316, 459);
    F33 = plainForm("TF33", 316, 459);
    F44 = plainForm("TF44", 316, 459);
    F55 = plainForm("TF55", 316, 459);
    F66 = plainForm("TF66", 316, 459);
    Proppen = plainForm("TProppen", 400, 300);
    Form1 = new TForm1();
    Startlistor = plainForm("TStartlistor", 400, 300);
    Form2 = new TForm2();
    ReduceraF = new TReduceraF();
    Procent = new TProcent();
    Chans = new TChans();
    Infoutdelning = new TInfoutdelning();
    InfoStreck = new TInfoStreck();
    Infoutd = new TInfoutd();
    Veljbana = plainForm("TVeljbana", 417, 376);
    V5V4 = new TV5V4();
    Markeraflerah = new TMarkeraflerah();
    ATGBrowser = plainForm("TATGBrowser", 507, 520);
    InfoATGlistor = plainForm("TInfoATGlistor", 400, 300);
    InfoOmHemtning = plainForm("TInfoOmHemtning", 400, 300);
}

}  // namespace sitrel
