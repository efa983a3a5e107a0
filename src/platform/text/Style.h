#pragma once
// Fonts and colours of the system's windows.
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

namespace sitrel::platform {

// The named colours the windows use.
inline const QColor clBlack{0, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clWhite{255, 255, 255};
// The window colour of the whole system, $E8FFFF.
inline const QColor clWindowColor{255, 255, 232};
// The face colour of buttons and fixed grid rows.
inline const QColor clBtnFace{240, 240, 240};
// The window colour of the information windows.
inline const QColor clCream{255, 251, 240};
// The window colour of the condition editors, $AAAA00.
inline const QColor clConditionWindow{0, 170, 170};

// The colour of horse group g: A fuchsia, B yellow, C aqua, D silver; no
// group (0, or any other number) white.
QColor groupColor(int g);

// A colour given as $BBGGRR (blue in the high byte), e.g. 0xE8FFFF.
QColor colorFromBgr(uint32_t bgr);

// Maps the families the windows name to the fonts installed here:
// Arial -> Liberation Sans, Courier New / Courier -> Liberation Mono,
// Tahoma / MS Sans Serif / Microsoft Sans Serif / System -> DejaVu Sans
// Condensed (DejaVu Sans where the condensed face is not installed).
// Other names pass through unchanged.
QString mapFontFamily(const QString& family);

// A font by pixel height (the em height, as the windows give font heights).
QFont pixelFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false, bool underline = false,
                bool strikeOut = false);

// A font by point size; points and pixels convert at 96 per inch.
QFont pointFont(const QString& family, int pointSize, bool bold = false, bool italic = false, bool underline = false,
                bool strikeOut = false);

// QFontMetrics(font).horizontalAdvance(text), and the font's height and
// leading, measured once per font and text: the windows fit the same
// captions and numbers in the same fonts many times over. (Fonts given by
// point size depend on the screen; they are measured each time.)
int textWidth(const QFont& font, const QString& text);
int fontHeight(const QFont& font);
int fontLeading(const QFont& font);

// Points <-> pixels at the given resolution, rounded as the windows do (MulDiv).
int pointsToPixels(int points, int dpi = 96);
int pixelsToPoints(int pixels, int dpi = 96);

}  // namespace sitrel::platform
