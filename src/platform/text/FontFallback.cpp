#include "platform/text/FontFallback.h"

#include "platform/text/CombiningMarks.h"
#include "platform/text/Utf8.h"

#include <QFontInfo>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
// What draws a character: the font itself, nothing (the font's box), or
// fallback k - FirstFallback.
constexpr std::uint16_t Own = 0;
constexpr std::uint16_t NoFont = 1;
constexpr std::uint16_t FirstFallback = 2;
constexpr std::uint16_t UnknownFont = 0xFFFF;
// A character with marks that no one font holds whole.
constexpr std::uint16_t SplitMarks = 0xFFFE;
// A character no font holds, as the runs are laid: a box in any font.
constexpr std::uint16_t BoxGlyph = 0xFFFD;
constexpr std::size_t MaxClusters = 100000;
// Each run of another font is a piece of text that Qt shapes and breaks on
// its own, and a paragraph's lines cost as many steps as it has pieces: a
// text alternating between two fonts character by character took seconds.
// Beyond these runs, a paragraph and the whole text are drawn from the font
// itself (what it lacks as boxes).
constexpr qsizetype MaxRunsPerBlock = 256;
constexpr int MaxRunsPerDocument = 4096;
// A colour font's character (an emoji) costs Qt the decoding of its picture
// each time a line holding it is measured or drawn, a hundred times a plain
// letter: the text report's fill of a file of letters with emoji modifiers
// spent seconds in it. A paragraph draws this many such characters from a
// colour font, each counting this many runs against the text's bound above;
// the others are the font's own boxes.
constexpr int MaxColourPerBlock = 64;
constexpr int ColourCost = 16;

// What a block's runs count against the text's bound, kept as its user state
// (-1, as Qt starts it: none).
int runsOf(const QTextBlock& block) { return std::max(0, block.userState()); }

// A run of a colour font carries this mark in its format.
constexpr int ColourProperty = QTextFormat::UserProperty + 1;

int costOf(const QTextLayout::FormatRange& range)
{
    return range.format.boolProperty(ColourProperty) ? ColourCost * range.length : 1;
}

int costOf(const QList<QTextLayout::FormatRange>& ranges)
{
    int cost = 0;
    for (const auto& r : ranges)
        cost += costOf(r);
    return cost;
}

// The first runs of `ranges` whose cost stays within `allowed`.
void cutToCost(QList<QTextLayout::FormatRange>& ranges, int allowed)
{
    qsizetype keep = 0;
    for (int cost = 0; keep < ranges.size() && cost + costOf(ranges[keep]) <= allowed; ++keep)
        cost += costOf(ranges[keep]);
    ranges.resize(keep);
}

// The machine's fonts for one font, in fontconfig's order, and what each
// character is drawn from, looked up once per character.
class FontChoice {
public:
    explicit FontChoice(const QFont& font);
    ~FontChoice()
    {
        if (m_sorted)
            FcFontSetDestroy(m_sorted);
    }
    FontChoice(const FontChoice&) = delete;
    FontChoice& operator=(const FontChoice&) = delete;

    std::uint16_t fontFor(char32_t cp)
    {
        if (cp > LastCodePoint)
            return NoFont;
        auto& page = m_pages[cp >> 8];
        if (!page) {
            page = std::make_unique<std::array<std::uint16_t, 256>>();
            page->fill(UnknownFont);
        }
        std::uint16_t& f = (*page)[cp & 0xFF];
        if (f == UnknownFont)
            f = resolve(cp);
        return f;
    }
    // Only a font of the list is a colour font; BoxGlyph, SplitMarks and NoFont lie
    // past it or below it.
    bool colour(std::uint16_t f) const
    {
        return f >= FirstFallback && std::size_t(f - FirstFallback) < m_colour.size() && m_colour[f - FirstFallback];
    }
    bool holds(std::uint16_t f, char32_t cp)
    {
        if (f < FirstFallback)
            return fontFor(cp) == Own;
        return FcCharSetHasChar(m_sets[f - FirstFallback], cp);
    }
    const QTextCharFormat& format(std::uint16_t f) const { return m_formats[f - FirstFallback]; }
    QString family(std::uint16_t f) const { return f < FirstFallback ? m_ownFamily : m_families[f - FirstFallback]; }
    QList<QTextLayout::FormatRange> formats(QStringView text);
    // Whether some character of text is drawn from another font.
    bool drawsFromOthers(QStringView text);

private:
    std::uint16_t clusterFont(QStringView text, qsizetype from, qsizetype to);
    std::uint16_t resolve(char32_t cp) const
    {
        if (m_own.supportsCharacter(cp))
            return Own;
        if (!((m_union[cp >> 8][(cp & 0xFF) >> 5] >> (cp & 31)) & 1))
            return NoFont;
        for (std::size_t i = 0; i < m_sets.size(); ++i)
            if (FcCharSetHasChar(m_sets[i], cp))
                return static_cast<std::uint16_t>(i + FirstFallback);
        return NoFont;
    }

    QRawFont m_own;
    QString m_ownFamily;
    FcFontSet* m_sorted = nullptr;
    // What any of them holds, a bit a character.
    std::vector<std::array<FcChar32, FC_CHARSET_MAP_SIZE>> m_union;
    std::vector<const FcCharSet*> m_sets;
    std::vector<bool> m_colour;
    std::vector<QTextCharFormat> m_formats;
    QStringList m_families;
    std::vector<std::unique_ptr<std::array<std::uint16_t, 256>>> m_pages;
    // Characters with marks by what some font must hold of them.
    std::map<std::u32string, std::uint16_t, std::less<>> m_clusters;
    std::u32string m_needed;
    bool m_asciiKnown = false;
    std::array<bool, 0x80> m_asciiFromOthers{};
};

FontChoice::FontChoice(const QFont& font) : m_union((LastCodePoint >> 8) + 1), m_pages((LastCodePoint >> 8) + 1)
{
    QFont own = font;
    own.setStyleStrategy(QFont::StyleStrategy(own.styleStrategy() | QFont::NoFontMerging));
    m_own = QRawFont::fromFont(own);
    const QFontInfo info(own);
    m_ownFamily = info.family();

    // The pattern Qt sorts the machine's fonts by when it looks past a font:
    // its family and slant, the default language, and for a fixed-pitch font
    // the monospace fonts first.
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return;
    const QByteArray family = m_ownFamily.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    const int slant = info.style() == QFont::StyleItalic    ? FC_SLANT_ITALIC
                      : info.style() == QFont::StyleOblique ? FC_SLANT_OBLIQUE
                                                            : FC_SLANT_ROMAN;
    FcPatternAddInteger(pattern, FC_SLANT, slant);
    if (FcPattern* defaults = FcPatternCreate()) {
        FcDefaultSubstitute(defaults);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &lang) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, lang);
        FcPatternDestroy(defaults);
    }
    if (info.fixedPitch()) {
        FcValue monospace;
        monospace.type = FcTypeString;
        monospace.u.s = reinterpret_cast<const FcChar8*>("monospace");
        FcPatternAddWeak(pattern, FC_FAMILY, monospace, FcTrue);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    m_sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!m_sorted)
        return;

    QSet<QString> seen{m_ownFamily.toCaseFolded()};
    for (int i = 0; i < m_sorted->nfont && m_sets.size() < SplitMarks - FirstFallback; ++i) {
        FcChar8* name = nullptr;
        FcCharSet* set = nullptr;
        if (FcPatternGetString(m_sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch ||
            FcPatternGetCharSet(m_sorted->fonts[i], FC_CHARSET, 0, &set) != FcResultMatch)
            continue;
        const QString name16 = qs(reinterpret_cast<const char*>(name));
        if (seen.contains(name16.toCaseFolded()))
            continue;
        seen.insert(name16.toCaseFolded());
        m_sets.push_back(set);
        FcBool colour = FcFalse;
        FcPatternGetBool(m_sorted->fonts[i], FC_COLOR, 0, &colour);
        m_colour.push_back(colour == FcTrue);
        QTextCharFormat f;
        f.setFontFamilies(QStringList{name16});
        f.setFontStyleStrategy(QFont::NoFontMerging);
        if (colour == FcTrue)
            f.setProperty(ColourProperty, true);
        m_formats.push_back(f);
        m_families << name16;
        FcChar32 page[FC_CHARSET_MAP_SIZE];
        FcChar32 next = 0;
        for (FcChar32 base = FcCharSetFirstPage(set, page, &next); base != FC_CHARSET_DONE && base <= LastCodePoint;
             base = FcCharSetNextPage(set, page, &next))
            for (int k = 0; k < FC_CHARSET_MAP_SIZE; ++k)
                m_union[base >> 8][static_cast<std::size_t>(k)] |= page[k];
    }
}

char32_t codePointAt(QStringView text, qsizetype i, qsizetype& units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// Controls and format characters draw nothing of their own.
bool drawsNothing(char32_t cp)
{
    if (cp < 0x80)
        return cp < 0x20 || cp == 0x7F;
    const QChar::Category category = QChar::category(cp);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

std::uint16_t FontChoice::clusterFont(QStringView text, qsizetype from, qsizetype to)
{
    // What some font holds must come from one font; the rest is a box whatever draws it.
    std::u32string& needed = m_needed;
    needed.clear();
    char32_t lacked = 0;
    bool box = false;
    for (qsizetype i = from, units = 1; i < to; i += units) {
        const char32_t cp = codePointAt(text, i, units);
        if (drawsNothing(cp))
            continue;
        const std::uint16_t f = fontFor(cp);
        box = box || f == NoFont;
        if (f == NoFont)
            continue;
        if (f != Own)
            lacked = cp;
        needed.push_back(cp);
    }
    if (needed.empty())
        return box ? BoxGlyph : NoFont;
    if (lacked == 0)
        return Own;
    if (needed.size() == 1)
        return fontFor(lacked);
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    if (const auto at = m_clusters.find(std::u32string_view(needed)); at != m_clusters.end())
        return at->second;
    if (m_clusters.size() > MaxClusters)
        m_clusters.clear();
    std::uint16_t found = SplitMarks;
    for (std::size_t f = 0; f < m_sets.size() && found == SplitMarks; ++f) {
        // A character the font lacks rules out most fonts at once.
        if (FcCharSetHasChar(m_sets[f], lacked) && std::all_of(needed.begin(), needed.end(), [&](char32_t cp) {
                return FcCharSetHasChar(m_sets[f], cp) != 0;
            }))
            found = static_cast<std::uint16_t>(f + FirstFallback);
    }
    m_clusters.emplace(needed, found);
    return found;
}

bool FontChoice::drawsFromOthers(QStringView text)
{
    // Which ASCII characters are drawn from another font, settled once: a
    // text of ASCII is then glanced at a unit at a time.
    if (!m_asciiKnown) {
        for (char32_t cp = 0; cp < 0x80; ++cp)
            m_asciiFromOthers[cp] = fontFor(cp) >= FirstFallback && !drawsNothing(cp);
        m_asciiKnown = true;
    }
    // (A paragraph's end, in the text of many, draws nothing.)
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if (m_asciiFromOthers[u])
                return true;
            units = 1;
            continue;
        }
        const char32_t cp = codePointAt(text, i, units);
        if (cp != QChar::ParagraphSeparator && fontFor(cp) >= FirstFallback && !drawsNothing(cp))
            return true;
    }
    return false;
}

QList<QTextLayout::FormatRange> FontChoice::formats(QStringView text)
{
    // Most paragraphs hold nothing another font draws: a glance at each
    // character settles them.
    if (!drawsFromOthers(text))
        return {};
    QList<QTextLayout::FormatRange> out;
    std::uint16_t current = Own;
    qsizetype runStart = 0;
    int colourLeft = MaxColourPerBlock;
    // Starts drawing from font f at `at`; false once the block has all the
    // runs it may have (the rest of it is drawn from the font itself).
    const auto drawFrom = [&](qsizetype at, std::uint16_t f) {
        if (colour(f) && colourLeft-- <= 0)
            f = BoxGlyph;  // beyond what the paragraph draws from a colour font
        if (f == BoxGlyph) {
            // A box in any font, so it ends no run, save a colour font's:
            // that font's box would be measured as a picture too.
            if (!colour(current))
                return true;
            f = Own;
        }
        if (f == NoFont || f == current)
            return true;  // draws nothing: stays with the font before it
        if (current >= FirstFallback && at > runStart) {
            out.push_back({static_cast<int>(runStart), static_cast<int>(at - runStart), format(current)});
            if (out.size() >= MaxRunsPerBlock)
                return false;
        }
        current = f;
        runStart = at;
        return true;
    };
    for (qsizetype i = 0; i < text.size();) {
        // A character with the marks that join it, drawn from one font where
        // one holds them all (so that marks sit on their letter), else each
        // from its own, a mark staying with the font before it where that
        // font holds it.
        qsizetype units = 1;
        char32_t previous = codePointAt(text, i, units);
        qsizetype end = i + units;
        while (end < text.size()) {
            const char32_t cp = codePointAt(text, end, units);
            if (!continuesCharacter(previous, cp) && !drawsNothing(cp))
                break;
            previous = cp;
            end += units;
        }
        const std::uint16_t f = clusterFont(text, i, end);
        if (f != SplitMarks) {
            if (!drawFrom(i, f))
                return out;
            i = end;
            continue;
        }
        for (const qsizetype base = i; i < end; i += units) {
            const char32_t cp = codePointAt(text, i, units);
            if (drawsNothing(cp) || (i > base && holds(current, cp)))
                continue;
            const std::uint16_t from = fontFor(cp);
            if (!drawFrom(i, from == NoFont ? BoxGlyph : from))
                return out;
        }
    }
    drawFrom(text.size(), Own);
    return out;
}

// One choice per font, kept for the run: its size does not change what it
// holds. Never destroyed: its raw fonts must not outlive the application's
// font database at exit.
FontChoice& choiceFor(const QFont& font)
{
    static auto* choices = new std::map<QString, std::unique_ptr<FontChoice>>;
    QFont keyFont = font;
    keyFont.setPixelSize(16);
    const QString key = keyFont.key();
    auto& choice = (*choices)[key];
    if (!choice)
        choice = std::make_unique<FontChoice>(font);
    return *choice;
}

}  // namespace

QString fallbackFamily(const QFont& font, char32_t cp)
{
    FontChoice& choice = choiceFor(font);
    return choice.family(choice.fontFor(cp));
}

FallbackFormatter::FallbackFormatter(QTextDocument* document) : QObject(document), m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (!m_busy)
            format(from, from + added);
    });
}

void FallbackFormatter::refreshAll() { format(0, m_document->characterCount()); }

QList<QTextLayout::FormatRange> FallbackFormatter::formatsOf(const QTextBlock& block)
{
    // Only a block that was given formats has a layout to ask: asking any
    // other would make it one.
    if (runsOf(block) == 0)
        return {};
    return block.layout()->formats();
}

void FallbackFormatter::format(int from, int to)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    FontChoice& choice = choiceFor(m_document->defaultFont());
    int dirtyFrom = -1;
    int dirtyTo = -1;
    const auto apply = [&](QTextBlock b, QList<QTextLayout::FormatRange> ranges, int allowed) {
        cutToCost(ranges, allowed);
        const int had = runsOf(b);
        if (ranges.isEmpty() ? had == 0 : had > 0 && ranges == b.layout()->formats())
            return;
        b.layout()->setFormats(ranges);
        b.setUserState(ranges.isEmpty() ? -1 : costOf(ranges));
        dirtyFrom = dirtyFrom < 0 ? b.position() : std::min(dirtyFrom, b.position());
        dirtyTo = std::max(dirtyTo, b.position() + b.length());
    };

    // The changed paragraphs as their text asks, and the runs of the others.
    std::vector<std::pair<QTextBlock, QList<QTextLayout::FormatRange>>> changed;
    int total = 0;
    const QTextBlock first = m_document->findBlock(from);
    const QTextBlock last = m_document->findBlock(to);
    // The text of many paragraphs at once, without a string made for each:
    // a document position is an index of its raw text.
    const int lastNumber = last.isValid() ? last.blockNumber() : m_document->blockCount() - 1;
    const QString raw = lastNumber - first.blockNumber() > 8 ? m_document->toRawText() : QString();
    const auto textOf = [&](const QTextBlock& b, QString& own) -> QStringView {
        if (!raw.isEmpty() && raw.size() + 1 == m_document->characterCount())
            return QStringView(raw).mid(b.position(), b.length() - 1);
        own = b.text();
        return own;
    };
    QString own;
    // No paragraph draws from another font and the changed text asks for
    // none: a glance at its characters settles a fill of any size, without
    // a step for each paragraph.
    if (!m_formatted && !raw.isEmpty() && raw.size() + 1 == m_document->characterCount()) {
        const int start = first.position();
        const int end = last.isValid() ? last.position() + last.length() - 1 : int(raw.size());
        if (!choice.drawsFromOthers(QStringView(raw).mid(start, end - start)))
            return;
    }
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        changed.emplace_back(b, choice.formats(textOf(b, own)));
        total += costOf(changed.back().second);
        if (b == last)
            break;
    }
    if (total > 0 || m_formatted) {
        for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
            if (b == first) {
                for (std::size_t skip = 1; skip < changed.size(); ++skip)
                    b = b.next();
                continue;
            }
            total += runsOf(b);
        }
    }
    if (total <= MaxRunsPerDocument && !m_cut) {
        for (const auto& [b, ranges] : changed)
            apply(b, ranges, MaxRunsPerDocument);
    } else {
        // Beyond the bound: the runs go to the paragraphs in the text's order.
        int left = MaxRunsPerDocument;
        m_cut = false;
        auto next = changed.begin();
        for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
            QList<QTextLayout::FormatRange> ranges;
            if (next != changed.end() && next->first == b)
                ranges = (next++)->second;
            else
                ranges = choice.formats(textOf(b, own));
            const int cost = costOf(ranges);
            m_cut = m_cut || cost > left;
            apply(b, ranges, left);
            left -= std::min(cost, left);
        }
    }
    m_formatted = total > 0;
    // Laid out again with the formats: within a change of the text this
    // joins that change, otherwise the layout hears of it here.
    if (dirtyFrom >= 0)
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

}  // namespace sitrel::platform
