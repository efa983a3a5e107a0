#pragma once
// The global references of the 69 windows, one each, named after the class
// without its leading T. Every window is created once at start-up, in this
// order, and lives until the program ends.

#include <functional>

namespace sitrel {

namespace platform {
class Form;
}

// The window classes, declared only: a file that calls into a window
// includes that window's own header.
class TATGFilform;
class TAboutBox;
class TChans;
class TATG;
class TChansvillkor;
class TEgentext;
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
class TReducinfo;
class TReserver;
class TReservinfo;
class TRetta2;
class TNesta;
class TRettningsinfo;
class TTextfil;
class TReduceraF;
class TSeenkelrader;
class TSlump;
class TV5V4;
class TV65x;
class Tovrigavillkor;
class TtxtInfo;

extern TV65x* V65x;
extern platform::Form* Konsys;
extern TKuponger* Kuponger;
extern TRetta2* Retta2;
extern platform::Form* Skriva;
extern TRadera* Radera;
extern platform::Form* Streckf;
extern TAboutBox* AboutBox;
extern TNesta* Nesta;
extern platform::Form* Fyllikup;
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
extern platform::Form* Reducerader;
extern TReserver* Reserver;
extern TSeenkelrader* Seenkelrader;
extern TKupongerE* KupongerE;
extern platform::Form* Startlista1;
extern platform::Form* Startlista2;
extern platform::Form* Startlista3;
extern platform::Form* Startlista4;
extern platform::Form* Startlista5;
extern platform::Form* Startlista6;
extern platform::Form* Startlista7;
extern TTextfil* Textfil;
extern TATG* ATG;
extern TReservinfo* Reservinfo;
extern TtxtInfo* txtInfo;
extern TSlump* Slump;
extern platform::Form* streckoreduc;
extern platform::Form* Inforeducering;
extern platform::Form* Streckreducerat;
extern platform::Form* DataHSp;
extern TEgentext* Egentext;
extern TRettningsinfo* Rettningsinfo;
extern platform::Form* Ekonomi;
extern TInfoChans* InfoChans;
extern platform::Form* Kommentar;
extern platform::Form* F11;
extern platform::Form* F77;
extern platform::Form* F22;
extern platform::Form* F33;
extern platform::Form* F44;
extern platform::Form* F55;
extern platform::Form* F66;
extern platform::Form* Proppen;
extern TForm1* Form1;
extern platform::Form* Startlistor;
extern TForm2* Form2;
extern TReduceraF* ReduceraF;
extern TProcent* Procent;
extern TChans* Chans;
extern TInfoutdelning* Infoutdelning;
extern TInfoStreck* InfoStreck;
extern TInfoutd* Infoutd;
extern platform::Form* Veljbana;
extern TV5V4* V5V4;
extern TMarkeraflerah* Markeraflerah;
extern platform::Form* ATGBrowser;
extern platform::Form* InfoATGlistor;
extern platform::Form* InfoOmHemtning;

// Creates the 69 windows in their order. Each reference is set before the
// window's creation work runs, since that work may reach the window through it.
void createWindows();

// Runs a window's creation work. An error in it is reported by the default
// handler and start-up goes on; the window keeps what the work had set.
void runCreationWork(const std::function<void()>& work);

}  // namespace sitrel
