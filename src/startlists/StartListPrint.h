#pragma once
// The printout of the start lists with their odds and stakes (the teletext
// window's "Skriv ut"): a heading of the track and the fetch time, then legs
// 1 to 6 with their start numbers, names, odds ("Struken" for a scratched
// horse) and stakes, optionally with the propositions' lines, in blocks side
// by side and a new page when the blocks of a page are full. It draws on a
// PrintTarget, so tests see its layout on the recording canvas.
#include <functional>

namespace sitrel {

namespace platform {
class PrintTarget;
}

enum class StartListPrintOutcome {
    Printed,
    // Fewer than 25 lines fit on a page, or the page reports no millimetres:
    // nothing is drawn.
    TooLittleRoom,
};

// fontPoints: the printer font's size in points. narrowPage is called, before
// anything is drawn, when a block's stake column does not fit the page; the
// printout goes on.
StartListPrintOutcome printStartList(platform::PrintTarget& target, double fontPoints, bool withPropositions,
                                     const std::function<void()>& narrowPage);

}  // namespace sitrel
