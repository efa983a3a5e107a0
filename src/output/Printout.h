#pragma once
// The printout of the system: the page engine (measures, line step, margins,
// the check that the page is large enough, copies) and the sections in
// their order: header, ranking grid, winners, ABCD conditions, start-number
// and group conditions, point conditions, other conditions, win chances,
// stake distribution, single rows, coupons with reserves and the own text.
// No Qt: the window hands over its choices and the texts it shows.

#include "platform/print/PrintTarget.h"
#include "output/PrintSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sitrel {

inline constexpr const char* TextKupongnumrenArFel = "Kupongnumren är fel. Ändra!";
inline constexpr const char* TextForLitenSkrivyta = "För liten skrivyta. Ändra tecken/marg./pappersstorl";
inline constexpr const char* TextForLitenPappersbredd = "För liten pappersbredd. Avbryter.";

// What the printout window has chosen.
struct UtskriftVal {
    bool rank = true, vinnare = true, villkor = true, startnr = true, poeng = true, ovrigt = true;
    bool chanser = true, procenten = true, avskrifter = true, egenText = true;
    bool valda = false;  // "Fr o m kupnr" / "Fr o m radnr"
    int32_t from = 1, to = 1;
    int32_t tmarginal = 0, bmarginal = 0, vmarginal = 0, hmarginal = 0;
    Radavstand avstand = Radavstand::Normal;
    platform::PrintFont font;  // the print font; its height follows from fontPoints
    double fontPoints = 10;
    double teckenstorlek = 10;  // the size the line step is computed from
    int32_t kopior = 1;
};

// What the printout reads from other windows.
struct UtskriftData {
    // The main window's composition list: column 0 and the "Kvar" column.
    std::vector<std::pair<std::string, std::string>> abclista;
    std::string prisrader, prisavg, pristot;
    std::vector<std::string> egenText;  // the own-text memo's lines as displayed
    platform::PrintFont egenFont;
    double egenPoints = 8;
};

// The page measures of a job (platform/print/PageScale.h). A page without
// millimetres (measured false) is refused as too small.
struct Sidmatt {
    bool measured = false;
    double pyv = 0, pxh = 0, h = 0, e = 0;
    int s = 0, T = 0, B = 0, Lm = 0, R = 0, N = 0, P = 0, pen = 1, W = 0;
};
Sidmatt sidmatt(const platform::PrintTarget& t, const UtskriftVal& val);

enum class UtskriftUtfall { Utskriven, FelKupongnummer, ForLitenYta, IngaKopior };

// "Skriv": the job with its copies. Refusals before any job are returned
// (the window shows their boxes); the box shown in the middle of a copy
// (the ranking grid reaching the bottom) goes to `information`.
UtskriftUtfall printSystem(platform::PrintTarget& t, const UtskriftVal& val, const UtskriftData& data,
                           const std::function<void(const std::string&)>& information);

// The document title: the system's name ("Sitrel V5" without one) and date;
// a date "DD" is cleared from the system.
std::string utskriftRubrik(const char* noName);

}  // namespace sitrel
