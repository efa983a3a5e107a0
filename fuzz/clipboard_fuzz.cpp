// Any clipboard text: the start-list reader either refuses it with one of
// its messages, changing no table, or reads values inside the tables'
// bounds, which the apply step then writes.
#include "core/Globals.h"
#include "startlists/ClipboardImport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The whole text must match, so a known message with anything added before or after it counts as a
// failure.
bool isRefusalMessage(const std::string& m)
{
    for (const char* known : {sitrel::MsgSeeHowTo, sitrel::MsgAllFiveLegs, sitrel::MsgSimpleList})
        if (m == known)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    static bool initialised = false;
    // Set up once per process: later inputs start from the tables as earlier applied pages left
    // them, so the state to compare with is copied afresh for each input.
    if (!initialised) {
        initialiseTables();
        initialised = true;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Must have the table's own type and dimensions, since its size sets how many bytes are both
    // copied and compared.
    int32_t stakesBefore[9][17];
    std::memcpy(stakesBefore, StreckProcent, sizeof stakesBefore);
    const uint8_t streckFinnsBefore = StreckFinns;

    const PageReadResult r = readStartListPage(text);
    if (std::memcmp(stakesBefore, StreckProcent, sizeof stakesBefore) != 0 || StreckFinns != streckFinnsBefore)
        __builtin_trap();  // reading alone writes nothing
    if (r.refusal) {
        if (!isRefusalMessage(*r.refusal))
            __builtin_trap();
        return 0;
    }
    for (int L = 1; L <= 5; ++L) {
        if (r.page.horseCount[L] < 0 || r.page.horseCount[L] > 15)
            __builtin_trap();
        for (int n = 1; n <= 15; ++n) {
            const PageHorse& h = r.page.horse[L][n];
            // Horses fill each leg from 1 without gaps: with a count of 12, numbers 1 to 12 are
            // present and 13 to 15 are not. The value checks below cover absent horses too.
            if (h.present != (n <= r.page.horseCount[L]))
                __builtin_trap();
            if (h.stakePercent < 0 || h.stakePercent > 100)
                __builtin_trap();
            if (h.odds < 0)
                __builtin_trap();
            if (h.scratched != 0 && h.scratched != 1)
                __builtin_trap();
        }
    }
    for (const auto& notice : r.page.notices)
        if (notice != MsgStakeDecimals && notice != MsgStakeUnreadable)
            __builtin_trap();
    // 5 legs of 15 horses give 75, one notice per horse at most on average.
    if (r.page.notices.size() > 75)
        __builtin_trap();
    applyStartListPage(r.page);
    if (StreckFinns != 1 || StartlistaInlast != 1)
        __builtin_trap();
    return 0;
}
