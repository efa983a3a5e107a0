// The global references of the windows. The windows themselves are created on
// the top floor (app/WindowCreation.cpp), which sets each reference.
#include "core/Windows.h"

namespace sitrel {

// Every reference, named once: defined here, and cleared together.
#define SITREL_WINDOW_REFERENCES(X)      \
    X(MainWindowControls, V65x)          \
    X(platform::Form, Konsys)            \
    X(TKuponger, Kuponger)               \
    X(TRetta2, Retta2)                   \
    X(TSkriva, Skriva)                   \
    X(TRadera, Radera)                   \
    X(TStreckf, Streckf)                 \
    X(TAboutBox, AboutBox)               \
    X(TNesta, Nesta)                     \
    X(TFyllikup, Fyllikup)               \
    X(TInformation, Information)         \
    X(Tovrigavillkor, ovrigavillkor)     \
    X(TRadvillkor, Radvillkor)           \
    X(TChansvillkor, Chansvillkor)       \
    X(TData, Data)                       \
    X(TReducera, Reducera)               \
    X(TReducinfo, Reducinfo)             \
    X(platform::Form, Snabbred)          \
    X(TATGFilform, ATGFilform)           \
    X(TGruppvillkor, Gruppvillkor)       \
    X(TOrdningsf, Ordningsf)             \
    X(TReducerader, Reducerader)         \
    X(TReserver, Reserver)               \
    X(TSeenkelrader, Seenkelrader)       \
    X(TKupongerE, KupongerE)             \
    X(TStartlista1, Startlista1)         \
    X(TStartlista2, Startlista2)         \
    X(TStartlista3, Startlista3)         \
    X(TStartlista4, Startlista4)         \
    X(TStartlista5, Startlista5)         \
    X(TStartlista6, Startlista6)         \
    X(TStartlista7, Startlista7)         \
    X(TTextfil, Textfil)                 \
    X(TATG, ATG)                         \
    X(TReservinfo, Reservinfo)           \
    X(TtxtInfo, txtInfo)                 \
    X(TSlump, Slump)                     \
    X(Tstreckoreduc, streckoreduc)       \
    X(TInforeducering, Inforeducering)   \
    X(TStreckreducerat, Streckreducerat) \
    X(platform::Form, DataHSp)           \
    X(TEgentext, Egentext)               \
    X(TRettningsinfo, Rettningsinfo)     \
    X(TEkonomi, Ekonomi)                 \
    X(TInfoChans, InfoChans)             \
    X(TKommentar, Kommentar)             \
    X(TF11, F11)                         \
    X(TF77, F77)                         \
    X(TF22, F22)                         \
    X(TF33, F33)                         \
    X(TF44, F44)                         \
    X(TF55, F55)                         \
    X(TF66, F66)                         \
    X(TProppen, Proppen)                 \
    X(TForm1, Form1)                     \
    X(platform::Form, Startlistor)       \
    X(TForm2, Form2)                     \
    X(TReduceraF, ReduceraF)             \
    X(TProcent, Procent)                 \
    X(TChans, Chans)                     \
    X(TInfoutdelning, Infoutdelning)     \
    X(TInfoStreck, InfoStreck)           \
    X(TInfoutd, Infoutd)                 \
    X(TVeljbana, Veljbana)               \
    X(TV5V4, V5V4)                       \
    X(TMarkeraflerah, Markeraflerah)     \
    X(TATGBrowser, ATGBrowser)           \
    X(platform::Form, InfoATGlistor)     \
    X(platform::Form, InfoOmHemtning)

// Turns one list entry into a definition: X(TRadera, Radera) becomes TRadera* Radera = nullptr; at
// namespace scope. Null is a constant initialiser, so the pointers are already null before any
// dynamic initialiser of the program runs.
#define SITREL_DEFINE_REFERENCE(Type, name) Type* name = nullptr;
// The list macro takes the name of another macro and applies it to each entry, so this one line
// defines all the references. No semicolon follows, since each expansion brings its own. A new
// entry in the list is defined here and cleared below without further change; a reference defined
// outside the list would be missed by the clearing.
SITREL_WINDOW_REFERENCES(SITREL_DEFINE_REFERENCE)
#undef SITREL_DEFINE_REFERENCE

void clearWindowReferences()
{
// The same entry now becomes a plain assignment: X(TRadera, Radera) gives Radera = nullptr;. Type
// is not used here, but the parameter has to stay because the list passes two arguments to
// whichever macro it is given.
#define SITREL_CLEAR_REFERENCE(Type, name) name = nullptr;
    // Only the pointers are reset; no window is deleted here, and the list of registered mark
    // displays is not touched. Afterwards showSystemCountsCrossed must not run until V65x is set
    // again, as it dereferences it directly, while KopplaRaderaFonster simply does nothing when
    // Radera is null. A second call changes nothing more.
    SITREL_WINDOW_REFERENCES(SITREL_CLEAR_REFERENCE)
#undef SITREL_CLEAR_REFERENCE
}

}  // namespace sitrel
