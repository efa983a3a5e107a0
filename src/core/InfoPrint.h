#pragma once
// The printout of the getting-started text (the help window's "Skriv ut"):
// its lines one under the other from a 20 mm margin, as many to a page as
// the line step allows. It draws on a PrintTarget in the font the printer
// holds; the line step comes from the font size the printer had before.
#include <QStringList>

namespace sitrel {

namespace platform {
class PrintTarget;
}

// False, with nothing drawn, when the page holds no line, the widest sample
// line is wider than the page less its margins, or the page reports no
// millimetres.
bool printInfoLines(platform::PrintTarget& target, int stepPoints, const QStringList& lines);

}  // namespace sitrel
