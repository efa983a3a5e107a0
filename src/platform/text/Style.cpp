#include "platform/text/Style.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace sitrel::platform {

QColor colorFromBgr(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

QColor groupColor(int g)
{
    switch (g) {
    case 1:
        return clFuchsia;
    case 2:
        return clYellow;
    case 3:
        return clAqua;
    case 4:
        return clSilver;
    default:
        return clWhite;
    }
}

QString mapFontFamily(const QString& family)
{
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    if (f == QLatin1String("tahoma") || f == QLatin1String("ms sans serif") ||
        f == QLatin1String("microsoft sans serif") || f == QLatin1String("system")) {
        // These narrow faces have no metric twin here. DejaVu Sans runs about a
        // tenth wider than the windows were laid out for (five digits no longer
        // fit a field made for them); its condensed face comes close to their
        // widths. Without the condensed face the plain one still shows.
        // (Asked once: fonts are made only once the application runs.)
        static const QString narrow = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed"))
                                          ? QStringLiteral("DejaVu Sans Condensed")
                                          : QStringLiteral("DejaVu Sans");
        return narrow;
    }
    return family;
}

static QFont makeFont(const QString& family, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font(mapFontFamily(family));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Keep the named family even when fontconfig would prefer another.
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool italic, bool underline, bool strikeOut)
{
    // The windows ask for a few dozen fonts thousands of times, one per
    // control. Made once each, they are shared: no family look-up and no font
    // of its own per control.
    struct Key {
        QString family;
        int pixelHeight;
        int style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept
        {
            return qHash(k.family) ^ size_t(k.pixelHeight * 16 + k.style);
        }
    };
    // Never freed: a font freed after the application has ended would reach
    // into its font cache, gone by then. (Used by the window thread only.)
    static auto* made = new std::unordered_map<Key, QFont, KeyHash>;
    const int size = pixelHeight > 0 ? pixelHeight : 1;
    const Key key{family, size, int(bold) | int(italic) << 1 | int(underline) << 2 | int(strikeOut) << 3};
    auto it = made->find(key);
    if (it == made->end()) {
        QFont font = makeFont(family, bold, italic, underline, strikeOut);
        font.setPixelSize(size);
        it = made->emplace(key, font).first;
    }
    return it->second;
}

QFont pointFont(const QString& family, int pointSize, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font = makeFont(family, bold, italic, underline, strikeOut);
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    return font;
}

namespace {
struct MeasuredText {
    QFont font;
    QString text;
    bool operator==(const MeasuredText&) const = default;
};
struct MeasuredTextHash {
    size_t operator()(const MeasuredText& m) const noexcept { return qHash(m.font) ^ qHash(m.text); }
};
struct FontHash {
    size_t operator()(const QFont& f) const noexcept { return qHash(f); }
};
struct LineMetrics {
    int height;
    int leading;
};

// Measurements are kept for the run (never freed, like the fonts above);
// each table is emptied should it ever grow past a few thousand entries.
constexpr size_t MaxMeasured = 4096;

LineMetrics lineMetrics(const QFont& font)
{
    if (font.pixelSize() <= 0) {
        const QFontMetrics fm(font);
        return {fm.height(), fm.leading()};
    }
    static auto* measured = new std::unordered_map<QFont, LineMetrics, FontHash>;
    auto it = measured->find(font);
    if (it == measured->end()) {
        if (measured->size() >= MaxMeasured)
            measured->clear();
        const QFontMetrics fm(font);
        it = measured->emplace(font, LineMetrics{fm.height(), fm.leading()}).first;
    }
    return it->second;
}
}  // namespace

int textWidth(const QFont& font, const QString& text)
{
    if (font.pixelSize() <= 0)
        return QFontMetrics(font).horizontalAdvance(text);
    static auto* measured = new std::unordered_map<MeasuredText, int, MeasuredTextHash>;
    MeasuredText key{font, text};
    auto it = measured->find(key);
    if (it == measured->end()) {
        if (measured->size() >= MaxMeasured)
            measured->clear();
        const int width = QFontMetrics(font).horizontalAdvance(text);
        it = measured->emplace(std::move(key), width).first;
    }
    return it->second;
}

int fontHeight(const QFont& font) { return lineMetrics(font).height; }
int fontLeading(const QFont& font) { return lineMetrics(font).leading; }

// MulDiv: a * b / c rounded half away from zero.
static int mulDiv(int a, int b, int c)
{
    const long long num = static_cast<long long>(a) * b;
    const long long q = (std::llabs(num) * 2 + c) / (2LL * c);
    return static_cast<int>(num < 0 ? -q : q);
}

int pointsToPixels(int points, int dpi) { return mulDiv(points, dpi, 72); }
int pixelsToPoints(int pixels, int dpi) { return mulDiv(pixels, 72, dpi); }

}  // namespace sitrel::platform
