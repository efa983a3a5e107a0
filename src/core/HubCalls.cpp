/*
 * Keeps one table of function pointers and forwards each hub call through it, so the latest
 * install decides what runs.
 */
#include "core/HubCalls.h"

namespace sitrel::hub {

namespace {

Calls& installed()
{
    static Calls calls;
    return calls;
}

template <typename F, typename... Args>
void call(F* f, Args... args)
{
    // Each pointer is tested on its own, so a table installed with gaps skips just those
    // procedures.
    if (f)
        f(args...);
}

}  // namespace

void install(const Calls& calls) { installed() = calls; }

void RaknaRaderInomRamen() { call(installed().RaknaRaderInomRamen); }
void BeraknaSystem() { call(installed().BeraknaSystem); }
void ReduceraRader() { call(installed().ReduceraRader); }
void KonstrueraGruppkuponger() { call(installed().KonstrueraGruppkuponger); }
void NollaRank() { call(installed().NollaRank); }
void markeraRankAvd(int leg) { call(installed().markeraRankAvd, leg); }

}  // namespace sitrel::hub
