// The global references of the windows. The windows themselves are created on
// the top floor (app/WindowCreation.cpp), which sets each reference.
#include "core/Windows.h"

namespace sitrel {

MainWindowControls* V65x = nullptr;
platform::Form* Konsys = nullptr;
TKuponger* Kuponger = nullptr;
TRetta2* Retta2 = nullptr;
TSkriva* Skriva = nullptr;
TRadera* Radera = nullptr;
TStreckf* Streckf = nullptr;
TAboutBox* AboutBox = nullptr;
TNesta* Nesta = nullptr;
TFyllikup* Fyllikup = nullptr;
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
TReducerader* Reducerader = nullptr;
TReserver* Reserver = nullptr;
TSeenkelrader* Seenkelrader = nullptr;
TKupongerE* KupongerE = nullptr;
TStartlista1* Startlista1 = nullptr;
TStartlista2* Startlista2 = nullptr;
TStartlista3* Startlista3 = nullptr;
TStartlista4* Startlista4 = nullptr;
TStartlista5* Startlista5 = nullptr;
TStartlista6* Startlista6 = nullptr;
TStartlista7* Startlista7 = nullptr;
TTextfil* Textfil = nullptr;
TATG* ATG = nullptr;
TReservinfo* Reservinfo = nullptr;
TtxtInfo* txtInfo = nullptr;
TSlump* Slump = nullptr;
Tstreckoreduc* streckoreduc = nullptr;
TInforeducering* Inforeducering = nullptr;
TStreckreducerat* Streckreducerat = nullptr;
platform::Form* DataHSp = nullptr;
TEgentext* Egentext = nullptr;
TRettningsinfo* Rettningsinfo = nullptr;
TEkonomi* Ekonomi = nullptr;
TInfoChans* InfoChans = nullptr;
TKommentar* Kommentar = nullptr;
TF11* F11 = nullptr;
TF77* F77 = nullptr;
TF22* F22 = nullptr;
TF33* F33 = nullptr;
TF44* F44 = nullptr;
TF55* F55 = nullptr;
TF66* F66 = nullptr;
TProppen* Proppen = nullptr;
TForm1* Form1 = nullptr;
platform::Form* Startlistor = nullptr;
TForm2* Form2 = nullptr;
TReduceraF* ReduceraF = nullptr;
TProcent* Procent = nullptr;
TChans* Chans = nullptr;
TInfoutdelning* Infoutdelning = nullptr;
TInfoStreck* InfoStreck = nullptr;
TInfoutd* Infoutd = nullptr;
TVeljbana* Veljbana = nullptr;
TV5V4* V5V4 = nullptr;
TMarkeraflerah* Markeraflerah = nullptr;
TATGBrowser* ATGBrowser = nullptr;
platform::Form* InfoATGlistor = nullptr;
platform::Form* InfoOmHemtning = nullptr;

}  // namespace sitrel
