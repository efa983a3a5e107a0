#pragma once
// The registry: the global references of the 69 windows, one each, named
// after the class without its leading T. Every window is created once at
// start-up by the top floor (app/WindowCreation.h), in this order, and lives until
// the program ends. The main window is seen here through its controls
// (core/MainWindowControls.h): the subsystems read and set them, while the
// main window's own procedures live on the top floor.

namespace sitrel {

namespace platform {
class Form;
}

// The window classes, declared only: a file that calls into a window
// includes that window's own header.
class MainWindowControls;
class TATGFilform;
class TAboutBox;
class TChans;
class TATG;
class TChansvillkor;
class TEgentext;
class TEkonomi;
class TData;
class TGruppvillkor;
class TInfoChans;
class TInformation;
class TInfoStreck;
class TInfoutd;
class TInfoutdelning;
class TKuponger;
class TKupongerE;
class TMarkeraflerah;
class TForm1;
class TForm2;
class TOrdningsf;
class TProcent;
class TRadera;
class TRadvillkor;
class TReducera;
class TReducerader;
class TReducinfo;
class TReserver;
class TReservinfo;
class TRetta2;
class TNesta;
class TRettningsinfo;
class TTextfil;
class TReduceraF;
class TSeenkelrader;
class TSkriva;
class TFyllikup;
class TStreckf;
class TVeljbana;
class TSlump;
class TInforeducering;
class TStreckreducerat;
class Tstreckoreduc;
class TV5V4;
class TATGBrowser;
class TKommentar;
class TProppen;
class TStartlista1;
class TStartlista2;
class TStartlista3;
class TStartlista4;
class TStartlista5;
class TStartlista6;
class TStartlista7;
class TF11;
class TF22;
class TF33;
class TF44;
class TF55;
class TF66;
class TF77;
class Tovrigavillkor;
class TtxtInfo;

extern MainWindowControls* V65x;
extern platform::Form* Konsys;
extern TKuponger* Kuponger;
extern TRetta2* Retta2;
extern TSkriva* Skriva;
extern TRadera* Radera;
extern TStreckf* Streckf;
extern TAboutBox* AboutBox;
extern TNesta* Nesta;
extern TFyllikup* Fyllikup;
extern TInformation* Information;
extern Tovrigavillkor* ovrigavillkor;
extern TRadvillkor* Radvillkor;
extern TChansvillkor* Chansvillkor;
extern TData* Data;
extern TReducera* Reducera;
extern TReducinfo* Reducinfo;
extern platform::Form* Snabbred;
extern TATGFilform* ATGFilform;
extern TGruppvillkor* Gruppvillkor;
extern TOrdningsf* Ordningsf;
extern TReducerader* Reducerader;
extern TReserver* Reserver;
extern TSeenkelrader* Seenkelrader;
extern TKupongerE* KupongerE;
extern TStartlista1* Startlista1;
extern TStartlista2* Startlista2;
extern TStartlista3* Startlista3;
extern TStartlista4* Startlista4;
extern TStartlista5* Startlista5;
extern TStartlista6* Startlista6;
extern TStartlista7* Startlista7;
extern TTextfil* Textfil;
extern TATG* ATG;
extern TReservinfo* Reservinfo;
extern TtxtInfo* txtInfo;
extern TSlump* Slump;
extern Tstreckoreduc* streckoreduc;
extern TInforeducering* Inforeducering;
extern TStreckreducerat* Streckreducerat;
extern platform::Form* DataHSp;
extern TEgentext* Egentext;
extern TRettningsinfo* Rettningsinfo;
extern TEkonomi* Ekonomi;
extern TInfoChans* InfoChans;
extern TKommentar* Kommentar;
extern TF11* F11;
extern TF77* F77;
extern TF22* F22;
extern TF33* F33;
extern TF44* F44;
extern TF55* F55;
extern TF66* F66;
extern TProppen* Proppen;
extern TForm1* Form1;
extern platform::Form* Startlistor;
extern TForm2* Form2;
extern TReduceraF* ReduceraF;
extern TProcent* Procent;
extern TChans* Chans;
extern TInfoutdelning* Infoutdelning;
extern TInfoStreck* InfoStreck;
extern TInfoutd* Infoutd;
extern TVeljbana* Veljbana;
extern TV5V4* V5V4;
extern TMarkeraflerah* Markeraflerah;
extern TATGBrowser* ATGBrowser;
extern platform::Form* InfoATGlistor;
extern platform::Form* InfoOmHemtning;

// Sets every reference above to nullptr, once its window is gone: a test
// process that starts the program anew (app/Program.h) begins where a fresh
// process begins.
void clearWindowReferences();

}  // namespace sitrel
