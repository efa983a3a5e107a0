#pragma once
// Swedish for the standard dialogs and buttons that Qt's own Swedish
// catalogue leaves in English.
#include <QTranslator>

namespace sitrel::platform {

class SwedishFallbackTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// Loads Qt's own Swedish catalogue and the fallback above into the application.
void installSwedishTranslations();

// A font's style name as the font dialog shows it: the names come from the
// font files ("Bold Oblique", "Book", "Condensed Bold", "ExtraLight"), so no
// catalogue has them; each known word is put in Swedish ("Fet lutande",
// "Normal", "Smal fet", "Extratunn"), other words are kept. A Swedish name
// comes back unchanged.
QString swedishFontStyle(const QString& style);

}  // namespace sitrel::platform
