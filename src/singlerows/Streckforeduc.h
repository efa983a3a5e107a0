#pragma once
// "Streckfördelningen i det oreducerade systemet (procent)": each horse's
// share of the rows of the built system, in the colour of its group, and the
// transfer of those shares as chances into "Beräkna enkelrader". Also the
// grid and the colour rule it shares with the single-row spread and the
// percent view of "Beräkna enkelrader".

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QColor>

namespace sitrel {

namespace platform {
class ControlFactory;
}

// The window colour of the three windows (red 0, green 170, blue 170).
QColor spreadWindowColor();

// The colour of a horse's cell: unmarked (group 0) the window colour, marked
// with value 0 white, otherwise its group's colour.
QColor spreadCellColor(int group, int value);

// Where a grid's cells lie: inside its panel, the caption column, the cells of
// start numbers 1..15, the column after them (nr 16) and the right captions
// (nr 17); lines lineStep apart.
struct SpreadLayout {
    int cellWidth = 24;
    int cellHeight = 15;
    int cellStep = 26;
    int lineStep = 16;
    int captionWidth = 44;
    int fontSize = 11;
    int cellLeft(int nr) const { return captionWidth + 4 + cellStep * (nr - 1); }
    int lineTop(int L) const { return 1 + lineStep * (L - 1); }
    int width() const { return cellLeft(17) + captionWidth - 2; }
    int height() const { return lineTop(8); }
    int headHeight() const { return cellHeight + 2; }
};

// The seven lines of a spread grid: "Avd 1" .. "Avd 7" at both ends, the
// cells L<leg><nr> (the one of leg 6, start number 3 named l63) and a grey
// cell LProc<leg> after each line, on a maroon panel.
struct SpreadGrid {
    platform::Panel* Panel1 = nullptr;
    platform::Label* L[8][16] = {};
    platform::Label* LProc[8] = {};
};
// The column heads "1" .. "15" on their maroon strip at (x, y), and the
// panel below them (at y + headHeight()).
void buildSpreadGrid(platform::Form* form, int x, int y, SpreadGrid& grid, const SpreadLayout& layout = {});
// The row heads "Avd 1" .. "Avd 7" at both ends of the lines of a grid whose
// panel lies at (x, y) on `parent`.
void buildSpreadRowHeads(QWidget* parent, int x, int y, const SpreadLayout& layout, const QString& prefix);
// Every cell shows its value (no percent sign) in the colour rule's colour.
void showSpreadGrid(SpreadGrid& grid, const int32_t (&value)[8][16]);

class Tstreckoreduc : public platform::Form {
    Q_OBJECT
public:
    Tstreckoreduc();

    SpreadGrid grid;
    platform::Button* Button1 = nullptr;  // 'Överför till "Beräkna enkelrader"'
    platform::Button* Button2 = nullptr;  // "Stäng"
    platform::Button* Button3 = nullptr;  // "Info"

    // Above "Beräkna enkelrader", at its left edge.
    void FormCreate();
    void FormActivate();
    void Button1Click();
};

}  // namespace sitrel
