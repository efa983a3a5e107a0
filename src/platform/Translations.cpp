/*
 * Gives the texts of Qt's own dialogs and buttons in Swedish from two sources.
 * installSwedishTranslations loads Qt's catalogue from the library's translations folder if it is
 * there, and adds SwedishFallbackTranslator, which looks a text up in a fixed table. A text found
 * in the table hides the catalogue's; a null answer passes the question on, and when no translator
 * knows the text Qt shows the source. The application object must exist before the install call.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstring>

namespace sitrel::platform {

namespace {
// Context and source together are the key, because several classes may ask for the same English
// word: Folder stands here under both QFileSystemModel and QAbstractFileIconProvider.
struct Entry {
    const char* context;
    // Must equal Qt's text byte for byte, ampersand included: in QPrintDialog, Print gives Skriv
    // ut but &Print gives Skriv &ut.
    const char* source;
    // UTF-8; an ampersand stands before the shortcut letter, which may differ from the English
    // one.
    const char* swedish;
};

// Texts as Qt 6 asks for them; the catalogue only has older contexts for some.
constexpr Entry kEntries[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Spara"},
    {"QPlatformTheme", "Save All", "Spara alla"},
    {"QPlatformTheme", "Open", "Öppna"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja till &alla"},
    {"QPlatformTheme", "&No", "&Nej"},
    {"QPlatformTheme", "N&o to All", "N&ej till alla"},
    {"QPlatformTheme", "Abort", "Avbryt"},
    {"QPlatformTheme", "Retry", "Försök igen"},
    {"QPlatformTheme", "Ignore", "Ignorera"},
    {"QPlatformTheme", "Close", "Stäng"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Discard", "Förkasta"},
    {"QPlatformTheme", "Help", "Hjälp"},
    {"QPlatformTheme", "Apply", "Verkställ"},
    {"QPlatformTheme", "Reset", "Återställ"},
    {"QPlatformTheme", "Restore Defaults", "Återställ standardvärden"},
    {"QFileDialog", "Look in:", "Leta i:"},
    {"QFileDialog", "File &name:", "Fil&namn:"},
    {"QFileDialog", "Files of type:", "Filtyp:"},
    {"QFileDialog", "Back", "Bakåt"},
    {"QFileDialog", "Forward", "Framåt"},
    {"QFileDialog", "Parent Directory", "Överordnad mapp"},
    {"QFileDialog", "Create New Folder", "Skapa ny mapp"},
    {"QFileDialog", "List View", "Listvy"},
    {"QFileDialog", "Detail View", "Detaljvy"},
    {"QFileDialog", "&Open", "&Öppna"},
    {"QFileDialog", "&Save", "&Spara"},
    {"QFileDialog", "&Choose", "&Välj"},
    {"QFileDialog", "All Files (*)", "Alla filer (*)"},
    {"QFileDialog", "Save As", "Spara som"},
    {"QFileSystemModel", "Name", "Namn"},
    {"QFileSystemModel", "Computer", "Dator"},
    {"QAbstractFileIconProvider", "Folder", "Mapp"},
    {"QAbstractFileIconProvider", "Drive", "Enhet"},
    {"QAbstractFileIconProvider", "File", "Fil"},
    {"QFileSystemModel", "Folder", "Mapp"},
    {"QFileSystemModel", "My Computer", "Den här datorn"},
    {"QFileSystemModel", "Size", "Storlek"},
    {"QFileSystemModel", "Type", "Typ"},
    {"QFileSystemModel", "Date Modified", "Senast ändrad"},
    {"QFontDialog", "Select Font", "Välj typsnitt"},
    {"QFontDialog", "&Font", "&Typsnitt"},
    {"QFontDialog", "Font st&yle", "Typsnitts&stil"},
    {"QFontDialog", "&Size", "&Storlek"},
    {"QFontDialog", "Effects", "Effekter"},
    {"QFontDialog", "Stri&keout", "&Genomstruken"},
    {"QFontDialog", "&Underline", "&Understruken"},
    {"QFontDialog", "Sample", "Exempel"},
    {"QFontDialog", "Wr&iting System", "Skr&ivsystem"},
    {"QPrintDialog", "Print", "Skriv ut"},
    {"QPrintDialog", "&Print", "Skriv &ut"},
    {"QPrintDialog", "&Options >>", "&Alternativ >>"},
    {"QPrintDialog", "&Options <<", "&Alternativ <<"},
    {"QPrintDialog", "Print to File (PDF)", "Skriv till fil (PDF)"},
    {"QPrintDialog", "Local file", "Lokal fil"},
    {"QPrintDialog", "Write PDF file", "Skriv PDF-fil"},
    {"QPrintDialog", "Print To File ...", "Skriv till fil ..."},
    {"QPrintDialog", "Printer", "Skrivare"},
    {"QPrintDialog", "Copies", "Kopior"},
    {"QPrintDialog", "Portrait", "Stående"},
    {"QPrintDialog", "Landscape", "Liggande"},
    {"QPrintDialog", "Automatic", "Automatiskt"},
};
}  // namespace

// The disambiguation and the count are ignored, so one entry answers every variant of a text.
QString SwedishFallbackTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Entry& e : kEntries)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return QString::fromUtf8(e.swedish);
    // A null string, not merely an empty one, is what makes Qt go on to the next translator.
    return {};
}

void installSwedishTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // The application is the parent and deletes the translator with itself, since
    // installTranslator takes no ownership.
    auto* qt = new QTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The second name is tried only when the first fails to load; when both fail, only the table
    // is installed.
    if (qt->load(QStringLiteral("qtbase_sv"), folder) || qt->load(QStringLiteral("qt_sv"), folder))
        QCoreApplication::installTranslator(qt);
    // Installed last, so it is asked first; what it does not know goes to Qt's own.
    QCoreApplication::installTranslator(new SwedishFallbackTranslator(app));
}

}  // namespace sitrel::platform
