// The global references of the windows. The windows themselves are created on
// the top floor (app/WindowCreation.cpp), which sets each reference.
#include "core/Windows.h"

namespace sitrel {

namespace {
void (*g_maker)() = nullptr;
}

void makeWindowsStillToCome()
{
    if (g_maker)
        g_maker();
}

void setWindowMaker(void (*maker)()) { g_maker = maker; }

MainWindowControls* V65x = nullptr;
WindowRef<platform::Form> Konsys;
WindowRef<TKuponger> Kuponger;
WindowRef<TRetta2> Retta2;
WindowRef<TSkriva> Skriva;
WindowRef<TRadera> Radera;
WindowRef<TStreckf> Streckf;
WindowRef<TAboutBox> AboutBox;
WindowRef<TNesta> Nesta;
WindowRef<TFyllikup> Fyllikup;
WindowRef<TInformation> Information;
WindowRef<Tovrigavillkor> ovrigavillkor;
WindowRef<TRadvillkor> Radvillkor;
WindowRef<TChansvillkor> Chansvillkor;
WindowRef<TData> Data;
WindowRef<TReducera> Reducera;
WindowRef<TReducinfo> Reducinfo;
WindowRef<platform::Form> Snabbred;
WindowRef<TATGFilform> ATGFilform;
WindowRef<TGruppvillkor> Gruppvillkor;
WindowRef<TOrdningsf> Ordningsf;
WindowRef<TReducerader> Reducerader;
WindowRef<TReserver> Reserver;
WindowRef<TSeenkelrader> Seenkelrader;
WindowRef<TKupongerE> KupongerE;
WindowRef<TStartlista1> Startlista1;
WindowRef<TStartlista2> Startlista2;
WindowRef<TStartlista3> Startlista3;
WindowRef<TStartlista4> Startlista4;
WindowRef<TStartlista5> Startlista5;
WindowRef<TStartlista6> Startlista6;
WindowRef<TStartlista7> Startlista7;
WindowRef<TTextfil> Textfil;
WindowRef<TATG> ATG;
WindowRef<TReservinfo> Reservinfo;
WindowRef<TtxtInfo> txtInfo;
WindowRef<TSlump> Slump;
WindowRef<Tstreckoreduc> streckoreduc;
WindowRef<TInforeducering> Inforeducering;
WindowRef<TStreckreducerat> Streckreducerat;
WindowRef<platform::Form> DataHSp;
WindowRef<TEgentext> Egentext;
WindowRef<TRettningsinfo> Rettningsinfo;
WindowRef<TEkonomi> Ekonomi;
WindowRef<TInfoChans> InfoChans;
WindowRef<TKommentar> Kommentar;
WindowRef<TF11> F11;
WindowRef<TF77> F77;
WindowRef<TF22> F22;
WindowRef<TF33> F33;
WindowRef<TF44> F44;
WindowRef<TF55> F55;
WindowRef<TF66> F66;
WindowRef<TProppen> Proppen;
WindowRef<TForm1> Form1;
WindowRef<platform::Form> Startlistor;
WindowRef<TForm2> Form2;
WindowRef<TReduceraF> ReduceraF;
WindowRef<TProcent> Procent;
WindowRef<TChans> Chans;
WindowRef<TInfoutdelning> Infoutdelning;
WindowRef<TInfoStreck> InfoStreck;
WindowRef<TInfoutd> Infoutd;
WindowRef<TVeljbana> Veljbana;
WindowRef<TV5V4> V5V4;
WindowRef<TMarkeraflerah> Markeraflerah;
WindowRef<TATGBrowser> ATGBrowser;
WindowRef<platform::Form> InfoATGlistor;
WindowRef<platform::Form> InfoOmHemtning;

}  // namespace sitrel
