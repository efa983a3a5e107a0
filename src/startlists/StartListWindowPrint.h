#pragma once
// The printout of the start-list window ("Skriv ut"): a heading of the track
// and the fetch time on each page, then legs 1 to 7 in the window's row
// order, each leg's heading with its first ten characters bold and the
// chosen columns' titles, a line a horse with its number, name and the
// chosen points, stake, stake out of 100 and odds right-aligned under their
// titles, a scratched horse's line struck through. A leg that does not fit
// the rest of a page starts a new one. It draws on a PrintTarget in the
// target's current font, so tests see its layout on the recording canvas.

namespace sitrel {

namespace platform {
class PrintTarget;
}

struct StartListWindowColumns {
    bool points = false;
    bool stake = false;
    bool str100 = false;
    bool odds = false;
};

enum class StartListWindowPrintOutcome {
    Printed,
    // Fewer than 25 lines fit on a page, or the page has no millimetres:
    // nothing is drawn.
    TooLittleRoom,
};

// fontPoints: the printer font's size in points, which the lines are
// reckoned in.
StartListWindowPrintOutcome printStartListWindow(platform::PrintTarget& target, double fontPoints,
                                                 const StartListWindowColumns& columns);

}  // namespace sitrel
