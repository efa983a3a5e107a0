#pragma once
// The registry: the global references of the 69 windows, one each, named
// after the class without its leading T. Every window is created once by the
// top floor (app/WindowCreation.h), in this order, and lives until the
// program ends. Start-up makes the main window alone and shows it; the others
// are made after its first frame, one an event pass. A reference read
// before its window is made makes every window still to come at once, so
// nothing ever finds a window missing (while the windows are being made, a
// reference to one not made yet reads null, as it did when all were made at
// start-up). The main window is seen here through its controls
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

// Makes every window not made yet, in the registry's order, through what the
// top floor gave (setWindowMaker); nothing while the windows are being made,
// or where no maker was given (a test that makes a window of its own).
void makeWindowsStillToCome();
void setWindowMaker(void (*maker)());

// A reference of the registry: the window, made first where it is not yet
// (makeWindowsStillToCome). Not copied: a copy would be a second registry.
template <class T>
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(const WindowRef&) = delete;
    WindowRef& operator=(const WindowRef&) = delete;

    T* get() const
    {
        if (!m_window)
            makeWindowsStillToCome();
        return m_window;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

    // Whether the window is made, without making it.
    bool made() const { return m_window != nullptr; }
    // Set by the window's creation; cleared (nullptr) once the window is gone.
    void set(T* window) { m_window = window; }

private:
    T* m_window = nullptr;
};

extern MainWindowControls* V65x;
extern WindowRef<platform::Form> Konsys;
extern WindowRef<TKuponger> Kuponger;
extern WindowRef<TRetta2> Retta2;
extern WindowRef<TSkriva> Skriva;
extern WindowRef<TRadera> Radera;
extern WindowRef<TStreckf> Streckf;
extern WindowRef<TAboutBox> AboutBox;
extern WindowRef<TNesta> Nesta;
extern WindowRef<TFyllikup> Fyllikup;
extern WindowRef<TInformation> Information;
extern WindowRef<Tovrigavillkor> ovrigavillkor;
extern WindowRef<TRadvillkor> Radvillkor;
extern WindowRef<TChansvillkor> Chansvillkor;
extern WindowRef<TData> Data;
extern WindowRef<TReducera> Reducera;
extern WindowRef<TReducinfo> Reducinfo;
extern WindowRef<platform::Form> Snabbred;
extern WindowRef<TATGFilform> ATGFilform;
extern WindowRef<TGruppvillkor> Gruppvillkor;
extern WindowRef<TOrdningsf> Ordningsf;
extern WindowRef<TReducerader> Reducerader;
extern WindowRef<TReserver> Reserver;
extern WindowRef<TSeenkelrader> Seenkelrader;
extern WindowRef<TKupongerE> KupongerE;
extern WindowRef<TStartlista1> Startlista1;
extern WindowRef<TStartlista2> Startlista2;
extern WindowRef<TStartlista3> Startlista3;
extern WindowRef<TStartlista4> Startlista4;
extern WindowRef<TStartlista5> Startlista5;
extern WindowRef<TStartlista6> Startlista6;
extern WindowRef<TStartlista7> Startlista7;
extern WindowRef<TTextfil> Textfil;
extern WindowRef<TATG> ATG;
extern WindowRef<TReservinfo> Reservinfo;
extern WindowRef<TtxtInfo> txtInfo;
extern WindowRef<TSlump> Slump;
extern WindowRef<Tstreckoreduc> streckoreduc;
extern WindowRef<TInforeducering> Inforeducering;
extern WindowRef<TStreckreducerat> Streckreducerat;
extern WindowRef<platform::Form> DataHSp;
extern WindowRef<TEgentext> Egentext;
extern WindowRef<TRettningsinfo> Rettningsinfo;
extern WindowRef<TEkonomi> Ekonomi;
extern WindowRef<TInfoChans> InfoChans;
extern WindowRef<TKommentar> Kommentar;
extern WindowRef<TF11> F11;
extern WindowRef<TF77> F77;
extern WindowRef<TF22> F22;
extern WindowRef<TF33> F33;
extern WindowRef<TF44> F44;
extern WindowRef<TF55> F55;
extern WindowRef<TF66> F66;
extern WindowRef<TProppen> Proppen;
extern WindowRef<TForm1> Form1;
extern WindowRef<platform::Form> Startlistor;
extern WindowRef<TForm2> Form2;
extern WindowRef<TReduceraF> ReduceraF;
extern WindowRef<TProcent> Procent;
extern WindowRef<TChans> Chans;
extern WindowRef<TInfoutdelning> Infoutdelning;
extern WindowRef<TInfoStreck> InfoStreck;
extern WindowRef<TInfoutd> Infoutd;
extern WindowRef<TVeljbana> Veljbana;
extern WindowRef<TV5V4> V5V4;
extern WindowRef<TMarkeraflerah> Markeraflerah;
extern WindowRef<TATGBrowser> ATGBrowser;
extern WindowRef<platform::Form> InfoATGlistor;
extern WindowRef<platform::Form> InfoOmHemtning;

// Sets every reference above to nullptr, once its window is gone: a test
// process that starts the program anew (app/Program.h) begins where a fresh
// process begins.
void clearWindowReferences();

}  // namespace sitrel
