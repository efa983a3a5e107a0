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
#include "platform/Application.h"
#include "startlists/ATGData.h"
#include "startlists/Huvud.h"
#include "startlists/Infostartlistor.h"

namespace sitrel {

TV65x* V65x = nullptr;
platform::Form* Konsys = nullptr;
platform::Form* Kuponger = nullptr;
platform::Form* Retta2 = nullptr;
platform::Form* Skriva = nullptr;
TRadera* Radera = nullptr;
platform::Form* Streckf = nullptr;
TAboutBox* AboutBox = nullptr;
platform::Form* Nesta = nullptr;
platform::Form* Fyllikup = nullptr;
TInformation* Information = nullptr;
Tovrigavillkor* ovrigavillkor = nullptr;
TRadvillkor* Radvillkor = nullptr;
TChansvillkor* Chansvillkor = nullptr;
platform::Form* Data = nullptr;
TReducera* Reducera = nullptr;
platform::Form* Reducinfo = nullptr;
platform::Form* Snabbred = nullptr;
platform::Form* ATGFilform = nullptr;
TGruppvillkor* Gruppvillkor = nullptr;
TOrdningsf* Ordningsf = nullptr;
platform::Form* Reducerader = nullptr;
platform::Form* Reserver = nullptr;
platform::Form* Seenkelrader = nullptr;
platform::Form* KupongerE = nullptr;
platform::Form* Startlista1 = nullptr;
platform::Form* Startlista2 = nullptr;
platform::Form* Startlista3 = nullptr;
platform::Form* Startlista4 = nullptr;
platform::Form* Startlista5 = nullptr;
platform::Form* Startlista6 = nullptr;
platform::Form* Startlista7 = nullptr;
platform::Form* Textfil = nullptr;
TATG* ATG = nullptr;
platform::Form* Reservinfo = nullptr;
platform::Form* txtInfo = nullptr;
platform::Form* Slump = nullptr;
platform::Form* streckoreduc = nullptr;
platform::Form* Inforeducering = nullptr;
platform::Form* Streckreducerat = nullptr;
platform::Form* DataHSp = nullptr;
platform::Form* Egentext = nullptr;
platform::Form* Rettningsinfo = nullptr;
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
platform::Form* ReduceraF = nullptr;
platform::Form* Procent = nullptr;
platform::Form* Chans = nullptr;
TInfoutdelning* Infoutdelning = nullptr;
platform::Form* InfoStreck = nullptr;
platform::Form* Infoutd = nullptr;
platform::Form* Veljbana = nullptr;
TV5V4* V5V4 = nullptr;
platform::Form* Markeraflerah = nullptr;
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
    Kuponger = plainForm("TKuponger", 400, 300);
    Retta2 = plainForm("TRetta2", 728, 405);
    Skriva = plainForm("TSkriva", 400, 300);
    Radera = new TRadera();
    runCreationWork([] { Radera->FormCreate(); });
    Streckf = plainForm("TStreckf", 729, 317);
    AboutBox = new TAboutBox();
    Nesta = plainForm("TNesta", 410, 160);
    Fyllikup = plainForm("TFyllikup", 400, 300);
    Information = new TInformation();
    runCreationWork([] { Information->FormCreate(); });
    ovrigavillkor = new Tovrigavillkor();
    runCreationWork([] { ovrigavillkor->FormCreate(); });
    Radvillkor = new TRadvillkor();
    runCreationWork([] { Radvillkor->FormCreate(); });
    Chansvillkor = new TChansvillkor();
    runCreationWork([] { Chansvillkor->FormCreate(); });
    Data = plainForm("TData", 633, 596);
    Reducera = new TReducera();
    Reducinfo = plainForm("TReducinfo", 400, 300);
    Snabbred = plainForm("TSnabbred", 400, 300);
    ATGFilform = plainForm("TATGFilform", 658, 323);
    Gruppvillkor = new TGruppvillkor();
    Ordningsf = new TOrdningsf();
    runCreationWork([] { Ordningsf->FormCreate(); });
    Reducerader = plainForm("TReducerader", 580, 446);
    Reserver = plainForm("TReserver", 603, 338);
    Seenkelrader = plainForm("TSeenkelrader", 598, 222);
    KupongerE = plainForm("TKupongerE", 400, 300);
    Startlista1 = plainForm("TStartlista1", 266, 348);
    Startlista2 = plainForm("TStartlista2", 266, 348);
    Startlista3 = plainForm("TStartlista3", 266, 348);
    Startlista4 = plainForm("TStartlista4", 266, 348);
    Startlista5 = plainForm("TStartlista5", 266, 348);
    Startlista6 = plainForm("TStartlista6", 266, 348);
    Startlista7 = plainForm("TStartlista7", 266, 348);
    Textfil = plainForm("TTextfil", 400, 300);
    ATG = new TATG();
    runCreationWork([] { ATG->FormCreate(); });
    connectTeletextWindows(*V65x);
    Reservinfo = plainForm("TReservinfo", 400, 300);
    txtInfo = plainForm("TtxtInfo", 400, 300);
    Slump = plainForm("TSlump", 376, 323);
    streckoreduc = plainForm("Tstreckoreduc", 579, 181);
    Inforeducering = plainForm("TInforeducering", 419, 566);
    Streckreducerat = plainForm("TStreckreducerat", 579, 185);
    DataHSp = plainForm("TDataHSp", 400, 300);
    Egentext = plainForm("TEgentext", 400, 300);
    Rettningsinfo = plainForm("TRettningsinfo", 400, 300);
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
    ReduceraF = plainForm("TReduceraF", 625, 549);
    Procent = plainForm("TProcent", 400, 300);
    Chans = plainForm("TChans", 734, 315);
    Infoutdelning = new TInfoutdelning();
    InfoStreck = plainForm("TInfoStreck", 400, 300);
    Infoutd = plainForm("TInfoutd", 400, 300);
    Veljbana = plainForm("TVeljbana", 417, 376);
    V5V4 = new TV5V4();
    Markeraflerah = plainForm("TMarkeraflerah", 400, 300);
    ATGBrowser = plainForm("TATGBrowser", 507, 520);
    InfoATGlistor = plainForm("TInfoATGlistor", 400, 300);
    InfoOmHemtning = plainForm("TInfoOmHemtning", 400, 300);
}

}  // namespace sitrel
