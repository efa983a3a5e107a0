// A start-list file of any content, read both ways: the reader either
// refuses it with the failing line or gives values inside their bounds,
// which applied leave the tables inside theirs; a list read as a saved
// "*.slc" writes back to 302 lines that read again to the same lines.
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "startlists/StartListFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void checkBounds(const sitrel::StartListValues& v, sitrel::StartListFileKind kind)
{
    for (int leg = 1; leg <= 6; ++leg) {
        const int lines = v.propAntal[leg];
        if (lines < 1 || lines > (kind == sitrel::StartListFileKind::Saved ? 5 : 10))
            __builtin_trap();
        for (int j = 1; j <= 15; ++j) {
            if (v.streckProcent[leg][j] < 0 || v.streckProcent[leg][j] > 100)
                __builtin_trap();
            if (v.oddsTal[leg][j] < 0 || v.oddsTal[leg][j] > 99999)
                __builtin_trap();
            if (v.startTurordning[leg][j] < 0 || v.startTurordning[leg][j] > 15)
                __builtin_trap();
            if (v.hastFinns[leg][j] > 1 || v.startStruken[leg][j] > 1)
                __builtin_trap();
        }
    }
}

// What an applied list leaves in the tables that other windows and the
// system file read.
void checkTables()
{
    using namespace sitrel;
    for (int leg = 1; leg <= 6; ++leg) {
        if (PropAntal[leg] > 10)
            __builtin_trap();
        for (int j = 1; j <= 15; ++j)
            if (StreckProcent[leg][j] < 0 || StreckProcent[leg][j] > 100 || HastFinns[leg][j] > 1 ||
                StartStruken[leg][j] > 1 || StartTurordning[leg][j] < 0 || StartTurordning[leg][j] > 15)
                __builtin_trap();
    }
    if (StartlistaInlast != 1)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size > MaxStartListFileBytes)
        return 0;
    const std::vector<std::string> lines =
        platform::splitLines(platform::decodeTextBytes(bytes), MaxStartListFileLines);

    for (const StartListFileKind kind : {StartListFileKind::Fetched, StartListFileKind::Saved}) {
        const StartListRead r = readStartListLines(lines, kind);
        if (r.values.has_value() == (r.failedLine != 0))
            __builtin_trap();
        if (!r.values) {
            if (r.failedLine < 1 || r.reason.empty())
                __builtin_trap();
            continue;
        }
        checkBounds(*r.values, kind);
        applyStartList(*r.values, kind);
        checkTables();
        if (kind != StartListFileKind::Saved)
            continue;
        const std::vector<std::string> written = savedStartListLines();
        if (written.size() != 302)
            __builtin_trap();
        const StartListRead again = readStartListLines(written, kind);
        if (!again.values)
            __builtin_trap();
        applyStartList(*again.values, kind);
        if (savedStartListLines() != written)
            __builtin_trap();
        (void)streckFileLines(kind);
        (void)turordningFileLines();
        (void)startListMemoLines(kind, true);
    }
    return 0;
}
