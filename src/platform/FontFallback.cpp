/*
 * Finds which installed font draws each character that a font lacks, and turns the answer into
 * format ranges for text layouts. A FontChoice is built once per font from fontconfig's sorted
 * list and then answers from a table filled as characters are met. FallbackFormatter listens to a
 * document's changes, recomputes the ranges of the blocks touched and sets them on the block
 * layouts, not in the document's own character formats. The block's user state records which
 * blocks carry such ranges, so other code must not use that state for its own ends.
 */
#include "platform/FontFallback.h"

#include "platform/CombiningMarks.h"

#include <QFontInfo>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <array>
#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <vector>

namespace sitrel::platform {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
// What draws a character: the font itself, nothing (the font's box), or
// fallback k - kFirstFallback.
constexpr std::uint16_t kOwn = 0;
constexpr std::uint16_t kNone = 1;
constexpr std::uint16_t kFirstFallback = 2;
// Marks a table slot not looked up yet; resolve never returns it.
constexpr std::uint16_t kUnknown = 0xFFFF;
// The user state of a block that carries fallback formats.
constexpr int kFormattedBlock = 0x5346;

// The machine's fonts for one font, in fontconfig's order, and what each
// character is drawn from, looked up once per character.
class FontChoice {
public:
    explicit FontChoice(const QFont& font);
    ~FontChoice()
    {
        if (m_union)
            FcCharSetDestroy(m_union);
        if (m_sorted)
            FcFontSetDestroy(m_sorted);
    }
    FontChoice(const FontChoice&) = delete;
    FontChoice& operator=(const FontChoice&) = delete;

    // The table is split into pages of 256 characters, made on first use: U+1F600 lies in page
    // 0x1F6, slot 0. The answer is stored, so resolve runs once for each character.
    std::uint16_t fontFor(char32_t cp)
    {
        if (cp > kLastCodePoint)
            return kNone;
        auto& page = m_pages[cp >> 8];
        if (!page) {
            page = std::make_unique<std::array<std::uint16_t, 256>>();
            page->fill(kUnknown);
        }
        std::uint16_t& f = (*page)[cp & 0xFF];
        if (f == kUnknown)
            f = resolve(cp);
        return f;
    }
    // Asks whether one given font has the character, even when fontFor would pick an earlier one.
    // Both kOwn and kNone mean the font itself here.
    bool holds(std::uint16_t f, char32_t cp)
    {
        if (f < kFirstFallback)
            return fontFor(cp) == kOwn;
        return FcCharSetHasChar(m_sets[f - kFirstFallback], cp);
    }
    // Valid only for a fallback number: f below kFirstFallback would index before the start of the
    // list.
    const QTextCharFormat& format(std::uint16_t f) const { return m_formats[f - kFirstFallback]; }
    QString family(std::uint16_t f) const
    {
        return f < kFirstFallback ? m_ownFamily : m_families[f - kFirstFallback];
    }
    QList<QTextLayout::FormatRange> formats(const QString& text);

private:
    std::uint16_t resolve(char32_t cp) const
    {
        if (m_own.supportsCharacter(cp))
            return kOwn;
        // The union of all the sets settles a character that no font has with one test instead of
        // a walk through the whole list.
        if (!m_union || !FcCharSetHasChar(m_union, cp))
            return kNone;
        for (std::size_t i = 0; i < m_sets.size(); ++i)
            if (FcCharSetHasChar(m_sets[i], cp))
                return static_cast<std::uint16_t>(i + kFirstFallback);
        return kNone;
    }

    QRawFont m_own;
    QString m_ownFamily;
    FcFontSet* m_sorted = nullptr;
    FcCharSet* m_union = nullptr;
    // These point into the patterns of m_sorted, which must therefore live as long as they do. The
    // sets, formats and families run in parallel: one index means the same font in all three.
    std::vector<const FcCharSet*> m_sets;
    std::vector<QTextCharFormat> m_formats;
    QStringList m_families;
    std::vector<std::unique_ptr<std::array<std::uint16_t, 256>>> m_pages;
};

FontChoice::FontChoice(const QFont& font) : m_pages((kLastCodePoint >> 8) + 1)
{
    QFont own = font;
    // Without this, Qt could fill gaps from other fonts, and the font's own coverage would not be
    // what is measured.
    own.setStyleStrategy(QFont::StyleStrategy(own.styleStrategy() | QFont::NoFontMerging));
    m_own = QRawFont::fromFont(own);
    const QFontInfo info(own);
    m_ownFamily = info.family();

    // The pattern Qt sorts the machine's fonts by when it looks past a font:
    // its family and slant, the default language, and for a fixed-pitch font
    // the monospace fonts first.
    FcPattern* pattern = FcPatternCreate();
    m_union = FcCharSetCreate();
    if (!pattern || !m_union) {
        if (pattern)
            FcPatternDestroy(pattern);
        // With no sets collected, each character resolves to kOwn or kNone, and formats() returns
        // no ranges.
        return;
    }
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
    // The limit keeps the numbers below kUnknown: at most 65533 sets, so the last one gets 65532 +
    // 2 = 65534.
    for (int i = 0; i < m_sorted->nfont && m_sets.size() < kUnknown - kFirstFallback; ++i) {
        FcChar8* name = nullptr;
        FcCharSet* set = nullptr;
        if (FcPatternGetString(m_sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch ||
            FcPatternGetCharSet(m_sorted->fonts[i], FC_CHARSET, 0, &set) != FcResultMatch)
            continue;
        const QString name16 = QString::fromUtf8(reinterpret_cast<const char*>(name));
        // Formats name a family, not a face, so only the first face listed for a family counts;
        // the font's own family is skipped from the start.
        if (seen.contains(name16.toCaseFolded()))
            continue;
        seen.insert(name16.toCaseFolded());
        m_sets.push_back(set);
        QTextCharFormat f;
        f.setFontFamilies(QStringList{name16});
        f.setFontStyleStrategy(QFont::NoFontMerging);
        m_formats.push_back(f);
        m_families << name16;
        FcCharSetMerge(m_union, set, nullptr);
    }
}

// Joins neighbouring characters drawn from the same fallback into one range, counted in UTF-16
// units as Qt's layouts do. If a fallback draws the middle two of "ab漢字c", the result is a single
// range with start 2 and length 2. Stretches drawn by the font itself get no range.
QList<QTextLayout::FormatRange> FontChoice::formats(const QString& text)
{
    QList<QTextLayout::FormatRange> out;
    std::uint16_t current = kOwn;
    qsizetype runStart = 0;
    char32_t previous = 0;
    const auto close = [&](qsizetype end) {
        if (current >= kFirstFallback && end > runStart)
            out.push_back({static_cast<int>(runStart), static_cast<int>(end - runStart), format(current)});
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        char32_t cp = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            units = 2;
        }
        // Controls and format characters draw nothing of their own, and a
        // mark stays with its base where that font holds it: neither splits a run.
        std::uint16_t f = current;
        const QChar::Category category = QChar::category(cp);
        if (category != QChar::Other_Control && category != QChar::Other_Format &&
            !(continuesCharacter(previous, cp) && holds(current, cp))) {
            f = fontFor(cp);
            // A character no font has is left to the font itself, which draws its box, so it ends
            // a fallback run.
            if (f == kNone)
                f = kOwn;
        }
        if (f != current) {
            close(i);
            current = f;
            runStart = i;
        }
        previous = cp;
        i += units;
    }
    close(text.size());
    return out;
}

// One choice per font, kept for the run: its size does not change what it holds.
FontChoice& choiceFor(const QFont& font)
{
    static std::map<QString, std::unique_ptr<FontChoice>> choices;
    QFont keyFont = font;
    keyFont.setPixelSize(16);
    const QString key = keyFont.key();
    auto& choice = choices[key];
    if (!choice)
        choice = std::make_unique<FontChoice>(font);
    return *choice;
}

}  // namespace

QList<QTextLayout::FormatRange> fallbackFormats(const QString& text, const QFont& font)
{
    return choiceFor(font).formats(text);
}

QString fallbackFamily(const QFont& font, char32_t cp)
{
    // For a character that no font has, this gives the font's own family.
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
    if (block.userState() != kFormattedBlock)
        return {};
    return block.layout()->formats();
}

void FallbackFormatter::format(int from, int to)
{
    // Held until the function returns, because markContentsDirty below can make the document
    // report a change, which would call format again.
    const QScopedValueRollback<bool> busy(m_busy, true);
    FontChoice& choice = choiceFor(m_document->defaultFont());
    int dirtyFrom = -1;
    int dirtyTo = -1;
    // The end is inclusive: a line break typed at position 5 reports 5 to 6, and the new block
    // starting at 6 must be checked too.
    for (QTextBlock b = m_document->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const bool had = b.userState() == kFormattedBlock;
        const QList<QTextLayout::FormatRange> ranges = choice.formats(b.text());
        // A block that had ranges goes on even when none are needed now, so that the old ones are
        // cleared.
        if (ranges.isEmpty() && !had)
            continue;
        if (had && ranges == b.layout()->formats())
            continue;
        b.layout()->setFormats(ranges);
        // -1 is Qt's value for a block without a user state, so formatsOf leaves the block alone
        // again.
        b.setUserState(ranges.isEmpty() ? -1 : kFormattedBlock);
        if (dirtyFrom < 0)
            dirtyFrom = b.position();
        // The span grows to the end of the last changed block, so one call covers them all,
        // unchanged blocks between them included.
        dirtyTo = b.position() + b.length();
    }
    // Laid out again with the formats: within a change of the text this
    // joins that change, otherwise the layout hears of it here.
    if (dirtyFrom >= 0)
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

}  // namespace sitrel::platform
