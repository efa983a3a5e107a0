// A teletext page of any content: each parser either refuses it with its
// own failure or gives values inside the tables' bounds and files of their
// fixed length.
#include "core/Globals.h"
#include "startlists/Teletext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One input goes through the parsers in turn, so the same bytes serve as page 575, 574, 573 and
// 572.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel;
    const std::string_view page(reinterpret_cast<const char*>(data), size);

    if (const auto valid = validPage575(page)) {
        const Page575Result r = parsePage575(*valid);
        if (r.refusal && !r.games.empty())
            __builtin_trap();
        if (r.games.size() > static_cast<std::size_t>(MaxTeletextGames))
            __builtin_trap();
        for (const TeletextGame& g : r.games)
            for (int leg = 1; leg <= 5; ++leg)
                for (int j = 1; j <= 15; ++j) {
                    // A stake is a percentage, as every file that keeps it
                    // takes it.
                    if (g.streckProcent[leg][j] < 0 || g.streckProcent[leg][j] > 100)
                        __builtin_trap();
                    // With finns held to 0 or 1, a horse can be scratched only where it is
                    // present: struken 1 with finns 0 traps.
                    if (g.finns[leg][j] > 1 || g.struken[leg][j] > g.finns[leg][j])
                        __builtin_trap();
                }
        if (!r.refusal) {
            // Storing writes the global tables. AntalBanor must then equal the number of games,
            // since the loop below takes it as its bound.
            storeTeletextGames(r.games);
            if (AntalBanor != static_cast<int>(r.games.size()))
                __builtin_trap();
            // The stored table is checked over legs 1 to 7, two more than the parsed games were
            // checked for.
            for (int i = 1; i <= AntalBanor; ++i)
                for (int leg = 1; leg <= 7; ++leg)
                    for (int j = 1; j <= 15; ++j)
                        if (BanaData[i].StreckProcent[leg][j] < 0 || BanaData[i].StreckProcent[leg][j] > 100)
                            __builtin_trap();
            // Captions are asked for up to MaxTeletextGames, past AntalBanor too: an unused slot
            // must not crash. The text itself is dropped.
            for (int i = 1; i <= MaxTeletextGames; ++i)
                (void)trackButtonCaption(i);
        }
    }

    const Page574Result r574 = parsePage574(page);
    if (r574.failure && !r574.fileLines.empty())
        __builtin_trap();
    if (!r574.fileLines.empty() && r574.fileLines.size() != 302)
        __builtin_trap();

    const Page573Result r573 = parsePage573(page);
    if (r573.outcome == Page573Outcome::WithOdds && r573.lines.size() != 247)
        __builtin_trap();
    if (r573.outcome == Page573Outcome::WithoutOdds && r573.lines.size() != 352)
        __builtin_trap();
    if (r573.outcome == Page573Outcome::WithOdds) {
        const Page572Result r572 = addPage572Stakes(r573.lines, page);
        // The check runs both ways: these two outcomes must bring 352 lines, and another outcome
        // with 352 traps.
        const bool file = r572.outcome == Page572Outcome::Read || r572.outcome == Page572Outcome::Unreadable;
        if (file != (r572.lines.size() == 352))
            __builtin_trap();
    }
    // The stake page alone, after a fixed start list.
    static const std::vector<std::string> fixed(247, std::string("1"));
    // This reaches the stake parser even when the bytes fail as page 573.
    const Page572Result alone = addPage572Stakes(fixed, page);
    if ((alone.outcome == Page572Outcome::Read || alone.outcome == Page572Outcome::Unreadable) &&
        alone.lines.size() != 352)
        __builtin_trap();
    return 0;
}
