#pragma once
// The main window's procedures that the subsystems' windows start: the
// recount, the builds, the clear of the marks and the marking of a leg. They call into several subsystems, so they live
// on the top floor (app/), which no subsystem includes. The top floor
// installs them here when it creates the windows, and a subsystem calls them
// as hub::RaknaRaderInomRamen() and so on.

namespace sitrel::hub {

struct Calls {
    void (*RaknaRaderInomRamen)() = nullptr;  // app/Recount.h
    void (*BeraknaSystem)() = nullptr;        // app/Build.h
    void (*ReduceraRader)() = nullptr;
    void (*KonstrueraGruppkuponger)() = nullptr;
    void (*NollaRank)() = nullptr;              // app/MarkingClear.h
    void (*markeraRankAvd)(int leg) = nullptr;  // app/Marking.h
};

// Installs the top floor's procedures; done once, before the first window is
// created. Until then every call below does nothing (only the engine tests
// run without the windows).
void install(const Calls& calls);

void RaknaRaderInomRamen();
void BeraknaSystem();
void ReduceraRader();
void KonstrueraGruppkuponger();
void NollaRank();
void markeraRankAvd(int leg);

}  // namespace sitrel::hub
