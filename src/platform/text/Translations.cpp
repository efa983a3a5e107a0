/*
 * Puts Swedish texts into Qt's own dialogs and turns English font style names into Swedish.
 * installSwedishTranslations gives the running application two translators: Qt's catalogue, when
 * one loads, and SwedishFallbackTranslator, which looks a text up in TranslationEntries by context
 * and source. A text the table lacks comes back as a null string, and Qt then asks the catalogue.
 * swedishFontStyle works apart from both: it splits a style name into words, translates them
 * through StyleWords and StylePrefixes and joins the result. The tables are constant, so a look-up
 * changes no shared state.
 */
#include "platform/text/Translations.h"

#include "platform/text/Utf8.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

namespace sitrel::platform {

namespace {
// One row of the table that SwedishFallbackTranslator::translate searches. Context and source
// together are the key; should two rows have the same key, the first one answers, because the
// search stops there.
struct Entry {
    // The name Qt passes along with a text, such as QFileDialog. The same source may stand under
    // several contexts: "Form" has rows under QPrintWidget and QPageSetupWidget among others, and
    // each row serves its own context alone.
    const char* context;
    // The English text exactly as Qt asks for it, since it is compared byte for byte: the & of a
    // shortcut, line breaks, %1 and blanks at the end all count. "Show " with its blank is another
    // key than "Show".
    const char* source;
    // The answer for the key. A %1 or %2 of the source has to stand here too, since the values are
    // put in after the translation. The & goes before the letter that is the shortcut in Swedish:
    // "&Yes" is "&Ja", but "&Print" is "Skriv &ut".
    const char* swedish;
};

// Texts as Qt 6 asks for them; the catalogue only has older contexts for some.
constexpr Entry TranslationEntries[] = {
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
    {"QFileDialog", "Find Directory", "Välj mapp"},
    {"QFileDialog", "Directory:", "Mapp:"},
    {"QFileDialog", "Directories", "Mappar"},
    {"QFileDialog", "Files", "Filer"},
    {"QFileDialog", "Sidebar", "Sidopanel"},
    {"QFileDialog", "List of places and bookmarks", "Lista över platser och bokmärken"},
    {"QFileDialog", "Recent Places", "Senaste platser"},
    {"QFileDialog", "Go back", "Gå bakåt"},
    {"QFileDialog", "Go forward", "Gå framåt"},
    {"QFileDialog", "Go to the parent directory", "Gå till överordnad mapp"},
    {"QFileDialog", "Create a New Folder", "Skapa en ny mapp"},
    {"QFileDialog", "Change to list view mode", "Byt till listvy"},
    {"QFileDialog", "Change to detail view mode", "Byt till detaljvy"},
    {"QFileDialog", "&New Folder", "&Ny mapp"},
    {"QFileDialog", "New Folder", "Ny mapp"},
    {"QFileDialog", "&Rename", "&Byt namn"},
    {"QFileDialog", "&Delete", "&Ta bort"},
    {"QFileDialog", "Show &hidden files", "Visa &dolda filer"},
    {"QFileDialog", "Show ", "Visa "},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Vill du verkligen ta bort '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' är skrivskyddad.\nVill du ta bort den ändå?"},
    {"QFileDialog", "Could not delete directory.", "Mappen kunde inte tas bort."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 finns redan.\nVill du ersätta den?"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nMappen hittades inte.\nKontrollera att mappens namn är rätt."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFilen hittades inte.\nKontrollera att filens namn är rätt."},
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
    {"QFileSystemModel", "Kind", "Sort"},
    {"QFileSystemModel", "Invalid filename", "Ogiltigt filnamn"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation "
     "marks.",
     "<b>Namnet \"%1\" kan inte användas.</b><p>Välj ett annat namn, kortare eller utan skiljetecken."},
    {"QAbstractFileIconProvider", "%1 File", "%1-fil"},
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
    {"QPrintDialog", "All Pages", "Alla sidor"},
    {"QPrintDialog", "Odd Pages", "Udda sidor"},
    {"QPrintDialog", "Even Pages", "Jämna sidor"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Vänster till höger, uppifrån och ned"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Vänster till höger, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Höger till vänster, nedifrån och upp"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Höger till vänster, uppifrån och ned"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "Nedifrån och upp, vänster till höger"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "Nedifrån och upp, höger till vänster"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "Uppifrån och ned, vänster till höger"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "Uppifrån och ned, höger till vänster"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 är en mapp.\nVälj ett annat filnamn."},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "Det går inte att skriva till filen %1.\nVälj ett annat filnamn."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "%1 finns redan.\nVill du skriva över den?"},
    {"QPrintDialog",
     "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those options off.",
     "Alternativen 'Sidor per ark' och 'Sidurval' kan inte användas samtidigt.\nStäng av ett av dem."},
    {"QPrintDialog", "Invalid Pages Definition", "Ogiltigt sidurval"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     "%1 är inte skrivet på rätt sätt. Skilj sidor och intervall åt med ',', skriv ett intervall med '-' och se till "
     "att intervallen inte överlappar varandra."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Motstridiga inställningar för dubbelsidig utskrift"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Inställningarna för dubbelsidig utskrift strider mot varandra. Vill du rätta dem?"},
    // The printer part of the print dialog.
    {"QPrintWidget", "&Name:", "&Namn:"},
    {"QPrintWidget", "Location:", "Plats:"},
    {"QPrintWidget", "Type:", "Typ:"},
    {"QPrintWidget", "Output &file:", "Utdata&fil:"},
    {"QPrintWidget", "P&roperties", "&Egenskaper"},
    {"QPrintWidget", "Preview", "Förhandsgranska"},
    {"QPrintWidget", "Form", "Formulär"},
    // The options below it.
    {"QPrintSettingsOutput", "Form", "Formulär"},
    {"QPrintSettingsOutput", "Options", "Alternativ"},
    {"QPrintSettingsOutput", "Copies:", "Kopior:"},
    {"QPrintSettingsOutput", "Current Page", "Aktuell sida"},
    {"QPrintSettingsOutput", "Pages", "Sidor"},
    {"QPrintSettingsOutput", "Page Set:", "Sidurval:"},
    {"QPrintSettingsOutput", "Output Settings", "Utskriftsinställningar"},
    {"QPrintSettingsOutput", "Reverse", "Omvänd ordning"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Dubbelsidig utskrift"},
    {"QPrintSettingsOutput", "Off", "Av"},
    {"QPrintSettingsOutput", "Long side binding", "Bindning längs långsidan"},
    {"QPrintSettingsOutput", "Short side binding", "Bindning längs kortsidan"},
    {"QPrintSettingsOutput", "Color Mode", "Färgläge"},
    {"QPrintSettingsOutput", "Color", "Färg"},
    {"QPrintSettingsOutput", "Grayscale", "Gråskala"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
     "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Ange sidor eller intervall åtskilda med kommatecken. Ett intervall är två tal med ett bindestreck emellan. "
     "Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9."},
    // The printer's properties.
    {"QPrintPropertiesDialog", "Printer Properties", "Skrivaregenskaper"},
    {"QPrintPropertiesDialog", "Job Options", "Utskriftsjobb"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Motstridiga sidinställningar"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "Sidinställningarna strider mot varandra. Vill du rätta dem?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Motstridiga avancerade alternativ"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Några avancerade alternativ strider mot varandra. Vill du rätta dem?"},
    {"QPrintPropertiesWidget", "Form", "Formulär"},
    {"QPrintPropertiesWidget", "Page", "Sida"},
    {"QPrintPropertiesWidget", "Advanced", "Avancerat"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Några alternativ strider mot varandra. Rätta dem."},
    {"QPageSetupWidget", "Form", "Formulär"},
    {"QPageSetupWidget", "Paper", "Papper"},
    {"QPageSetupWidget", "Page size:", "Sidstorlek:"},
    {"QPageSetupWidget", "Width:", "Bredd:"},
    {"QPageSetupWidget", "Height:", "Höjd:"},
    {"QPageSetupWidget", "Paper source:", "Papperskälla:"},
    {"QPageSetupWidget", "Orientation", "Orientering"},
    {"QPageSetupWidget", "Portrait", "Stående"},
    {"QPageSetupWidget", "Landscape", "Liggande"},
    {"QPageSetupWidget", "Reverse landscape", "Omvänt liggande"},
    {"QPageSetupWidget", "Reverse portrait", "Omvänt stående"},
    {"QPageSetupWidget", "Margins", "Marginaler"},
    {"QPageSetupWidget", "top margin", "övre marginal"},
    {"QPageSetupWidget", "left margin", "vänster marginal"},
    {"QPageSetupWidget", "right margin", "höger marginal"},
    {"QPageSetupWidget", "bottom margin", "nedre marginal"},
    {"QPageSetupWidget", "Page Layout", "Sidlayout"},
    {"QPageSetupWidget", "Page order:", "Sidordning:"},
    {"QPageSetupWidget", "Pages per sheet:", "Sidor per ark:"},
    {"QPageSetupWidget", "Custom", "Anpassad"},
    {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
    {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
    {"QPageSetupWidget", "Inches (in)", "Tum (in)"},
    {"QCupsJobWidget", "Job", "Utskriftsjobb"},
    {"QCupsJobWidget", "Job Control", "Jobbstyrning"},
    {"QCupsJobWidget", "Scheduled printing:", "Schemalagd utskrift:"},
    {"QCupsJobWidget", "Billing information:", "Faktureringsuppgifter:"},
    {"QCupsJobWidget", "Job priority:", "Prioritet:"},
    {"QCupsJobWidget", "Banner Pages", "Försättsblad"},
    {"QCupsJobWidget", "Start:", "Före:"},
    {"QCupsJobWidget", "End:", "Efter:"},
    {"QCupsJobWidget", "Print Immediately", "Skriv ut direkt"},
    {"QCupsJobWidget", "Hold Indefinitely", "Vänta tills vidare"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Dag (06:00 till 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Natt (18:00 till 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Andra skiftet (16:00 till 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Tredje skiftet (00:00 till 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Helg (lördag till söndag)"},
    {"QCupsJobWidget", "Specific Time", "Vid en viss tid"},
    {"QCupsJobWidget", "None", "Inget"},
    {"QCupsJobWidget", "Standard", "Standard"},
    {"QCupsJobWidget", "Unclassified", "Ej säkerhetsklassad"},
    {"QCupsJobWidget", "Confidential", "Konfidentiell"},
    {"QCupsJobWidget", "Classified", "Säkerhetsklassad"},
    {"QCupsJobWidget", "Secret", "Hemlig"},
    {"QCupsJobWidget", "Top Secret", "Kvalificerat hemlig"},
    // Paper sizes: words in Swedish; the names of sizes (Letter, Legal, Tabloid...) stay names.
    {"QPageSize", "Custom", "Anpassad"},
    {"QPageSize", "Custom (%1mm x %2mm)", "Anpassad (%1 mm x %2 mm)"},
    {"QPageSize", "Custom (%1pt x %2pt)", "Anpassad (%1 pt x %2 pt)"},
    {"QPageSize", "Custom (%1in x %2in)", "Anpassad (%1 tum x %2 tum)"},
    {"QPageSize", "Custom (%1pc x %2pc)", "Anpassad (%1 pc x %2 pc)"},
    {"QPageSize", "Custom (%1DD x %2DD)", "Anpassad (%1 DD x %2 DD)"},
    {"QPageSize", "Custom (%1CC x %2CC)", "Anpassad (%1 CC x %2 CC)"},
    {"QPageSize", "%1 x %2 in", "%1 x %2 tum"},
    {"QPageSize", "A4 Small", "A4 liten"},
    {"QPageSize", "Letter Small", "Letter liten"},
    {"QPageSize", "PRC 32K Big", "PRC 32K stor"},
    {"QPageSize", "Architect A", "Arkitekt A"},
    {"QPageSize", "Architect B", "Arkitekt B"},
    {"QPageSize", "Architect C", "Arkitekt C"},
    {"QPageSize", "Architect D", "Arkitekt D"},
    {"QPageSize", "Architect E", "Arkitekt E"},
    {"QPageSize", "Postcard", "Vykort"},
    {"QPageSize", "Double Postcard", "Dubbelt vykort"},
    {"QPageSize", "Executive (7.5 x 10 in)", "Executive (7,5 x 10 tum)"},
    {"QPageSize", "Executive (7.25 x 10.5 in)", "Executive (7,25 x 10,5 tum)"},
    {"QPageSize", "Folio (8.27 x 13 in)", "Folio (8,27 x 13 tum)"},
    {"QPageSize", "Fan-fold US (14.875 x 11 in)", "Löpande papper US (14,875 x 11 tum)"},
    {"QPageSize", "Fan-fold German (8.5 x 12 in)", "Löpande papper tyskt (8,5 x 12 tum)"},
    {"QPageSize", "Fan-fold German Legal (8.5 x 13 in)", "Löpande papper tyskt Legal (8,5 x 13 tum)"},
    {"QPageSize", "Envelope B4", "Kuvert B4"},
    {"QPageSize", "Envelope B5", "Kuvert B5"},
    {"QPageSize", "Envelope B6", "Kuvert B6"},
    {"QPageSize", "Envelope C0", "Kuvert C0"},
    {"QPageSize", "Envelope C1", "Kuvert C1"},
    {"QPageSize", "Envelope C2", "Kuvert C2"},
    {"QPageSize", "Envelope C3", "Kuvert C3"},
    {"QPageSize", "Envelope C4", "Kuvert C4"},
    {"QPageSize", "Envelope C5", "Kuvert C5"},
    {"QPageSize", "Envelope C6", "Kuvert C6"},
    {"QPageSize", "Envelope C65", "Kuvert C65"},
    {"QPageSize", "Envelope C7", "Kuvert C7"},
    {"QPageSize", "Envelope DL", "Kuvert DL"},
    {"QPageSize", "Envelope US 9", "Kuvert US 9"},
    {"QPageSize", "Envelope US 10", "Kuvert US 10"},
    {"QPageSize", "Envelope US 11", "Kuvert US 11"},
    {"QPageSize", "Envelope US 12", "Kuvert US 12"},
    {"QPageSize", "Envelope US 14", "Kuvert US 14"},
    {"QPageSize", "Envelope Monarch", "Kuvert Monarch"},
    {"QPageSize", "Envelope Personal", "Kuvert Personal"},
    {"QPageSize", "Envelope Chou 3", "Kuvert Chou 3"},
    {"QPageSize", "Envelope Chou 4", "Kuvert Chou 4"},
    {"QPageSize", "Envelope Invite", "Kuvert Invite"},
    {"QPageSize", "Envelope Italian", "Kuvert italienskt"},
    {"QPageSize", "Envelope Kaku 2", "Kuvert Kaku 2"},
    {"QPageSize", "Envelope Kaku 3", "Kuvert Kaku 3"},
    {"QPageSize", "Envelope PRC 1", "Kuvert PRC 1"},
    {"QPageSize", "Envelope PRC 2", "Kuvert PRC 2"},
    {"QPageSize", "Envelope PRC 3", "Kuvert PRC 3"},
    {"QPageSize", "Envelope PRC 4", "Kuvert PRC 4"},
    {"QPageSize", "Envelope PRC 5", "Kuvert PRC 5"},
    {"QPageSize", "Envelope PRC 6", "Kuvert PRC 6"},
    {"QPageSize", "Envelope PRC 7", "Kuvert PRC 7"},
    {"QPageSize", "Envelope PRC 8", "Kuvert PRC 8"},
    {"QPageSize", "Envelope PRC 9", "Kuvert PRC 9"},
    {"QPageSize", "Envelope PRC 10", "Kuvert PRC 10"},
    // The font dialog's writing systems and the style names Qt makes itself.
    {"QFontDatabase", "Any", "Alla"},
    {"QFontDatabase", "Latin", "Latinsk"},
    {"QFontDatabase", "Greek", "Grekisk"},
    {"QFontDatabase", "Cyrillic", "Kyrillisk"},
    {"QFontDatabase", "Armenian", "Armenisk"},
    {"QFontDatabase", "Hebrew", "Hebreisk"},
    {"QFontDatabase", "Arabic", "Arabisk"},
    {"QFontDatabase", "Syriac", "Syrisk"},
    {"QFontDatabase", "Thaana", "Thaana"},
    {"QFontDatabase", "Devanagari", "Devanagari"},
    {"QFontDatabase", "Bengali", "Bengalisk"},
    {"QFontDatabase", "Gurmukhi", "Gurmukhi"},
    {"QFontDatabase", "Gujarati", "Gujarati"},
    {"QFontDatabase", "Oriya", "Oriya"},
    {"QFontDatabase", "Tamil", "Tamilsk"},
    {"QFontDatabase", "Telugu", "Telugu"},
    {"QFontDatabase", "Kannada", "Kannada"},
    {"QFontDatabase", "Malayalam", "Malayalam"},
    {"QFontDatabase", "Sinhala", "Singalesisk"},
    {"QFontDatabase", "Thai", "Thailändsk"},
    {"QFontDatabase", "Lao", "Laotisk"},
    {"QFontDatabase", "Tibetan", "Tibetansk"},
    {"QFontDatabase", "Myanmar", "Burmesisk"},
    {"QFontDatabase", "Georgian", "Georgisk"},
    {"QFontDatabase", "Khmer", "Khmer"},
    {"QFontDatabase", "Simplified Chinese", "Förenklad kinesisk"},
    {"QFontDatabase", "Traditional Chinese", "Traditionell kinesisk"},
    {"QFontDatabase", "Japanese", "Japansk"},
    {"QFontDatabase", "Korean", "Koreansk"},
    {"QFontDatabase", "Vietnamese", "Vietnamesisk"},
    {"QFontDatabase", "Symbol", "Symboler"},
    {"QFontDatabase", "Ogham", "Ogham"},
    {"QFontDatabase", "Runic", "Runor"},
    {"QFontDatabase", "N'Ko", "N'Ko"},
    {"QFontDatabase", "Normal", "Normal"},
    {"QFontDatabase", "Bold", "Fet"},
    {"QFontDatabase", "Demi Bold", "Halvfet"},
    {"QFontDatabase", "Medium", "Medium"},
    {"QFontDatabase", "Black", "Svart"},
    {"QFontDatabase", "Light", "Tunn"},
    {"QFontDatabase", "Thin", "Hårfin"},
    {"QFontDatabase", "Extra Light", "Extra tunn"},
    {"QFontDatabase", "Extra Bold", "Extra fet"},
    {"QFontDatabase", "Italic", "Kursiv"},
    {"QFontDatabase", "Oblique", "Lutande"},
};
}  // namespace

namespace {

// The words of font style names, in lower case, and their Swedish.
struct StyleWord {
    // The key, in small letters because it is compared with a word already put through toLower; a
    // key with a capital would never match.
    const char* english;
    // A whole word in StyleWords, but the front part of a word in StylePrefixes, where the next
    // word's Swedish follows with no blank between. Small letters here too, since swedishFontStyle
    // raises only the first letter of the finished name.
    const char* swedish;
};
// Compounds written without an inner capital need rows of their own, since nothing splits them:
// "Semibold" is looked up as "semibold" and gives "halvfet", while "SemiBold" is split and put
// together from "halv" and "fet". The Swedish "normal" has a special part: swedishFontStyle drops
// it beside other words, so a new synonym of "regular" has to use exactly that spelling.
constexpr StyleWord StyleWords[] = {
    {"thin", "hårfin"},        {"hairline", "hårfin"},      {"light", "tunn"},
    {"book", "normal"},        {"regular", "normal"},       {"roman", "normal"},
    {"plain", "normal"},       {"normal", "normal"},        {"medium", "medium"},
    {"bold", "fet"},           {"black", "svart"},          {"heavy", "kraftig"},
    {"italic", "kursiv"},      {"oblique", "lutande"},      {"slanted", "lutande"},
    {"inclined", "lutande"},   {"condensed", "smal"},       {"narrow", "smal"},
    {"compressed", "smal"},    {"expanded", "bred"},        {"extended", "bred"},
    {"wide", "bred"},          {"outline", "kontur"},       {"shadow", "skugga"},
    {"semibold", "halvfet"},   {"demibold", "halvfet"},     {"extrabold", "extrafet"},
    {"ultrabold", "ultrafet"}, {"extralight", "extratunn"}, {"ultralight", "ultratunn"},
};
// Prefixes that make one word with the word after them ("Semi Bold", "ExtraLight").
constexpr StyleWord StylePrefixes[] = {{"semi", "halv"}, {"demi", "halv"}, {"extra", "extra"}, {"ultra", "ultra"}};

// The Swedish for one whole style word, or null when StyleWords has no row for it. The argument
// must be in small letters already. The pointer leads to a literal in the table, so it stays valid
// for the whole run and is not to be freed.
const char* styleWord(const QString& lower)
{
    // Comparing as Latin-1 suits the English column, which is plain ASCII. The Swedish column has
    // letters such as å, so the caller turns it into a QString through qs instead.
    for (const StyleWord& w : StyleWords)
        if (lower == QLatin1String(w.english))
            return w.swedish;
    return nullptr;
}

// The words a prefix joins: weights and widths ("Demi Oblique" stays two words).
bool takesPrefix(const QString& lower)
{
    // Each word here needs a row in StyleWords as well: swedishFontStyle joins a prefix only when
    // both this test and styleWord accept the next word, so a word listed here alone would never
    // be joined.
    for (const char* w :
         {"bold", "light", "black", "condensed", "expanded", "extended", "narrow", "compressed", "wide"})
        if (lower == QLatin1String(w))
            return true;
    // Slopes such as "italic" and words unknown to the tables end here. The prefix before them is
    // then settled alone, and they get their own round of the loop in swedishFontStyle.
    return false;
}

// The Swedish front part for a prefix, or null for any other word. swedishFontStyle asks this
// before styleWord. No prefix has a row in StyleWords, so a prefix that finds nothing to join has
// to be settled without that table.
const char* stylePrefix(const QString& lower)
{
    for (const StyleWord& w : StylePrefixes)
        if (lower == QLatin1String(w.english))
            return w.swedish;
    return nullptr;
}
}  // namespace

// Gives a font's style name in Swedish: split it into words, translate each one, or a prefix
// together with the word after it, join them with blanks and raise the first letter. "SemiBold
// Italic" is split into Semi, Bold and Italic, these become "halvfet" and "kursiv", and the result
// is "Halvfet kursiv". Words without a translation are kept, and a name with no known word at all
// comes back unchanged.
QString swedishFontStyle(const QString& style)
{
    // Words are parted by blanks and hyphens, and inside a word at a capital
    // after a small letter ("SemiBold", "BoldItalic").
    static const QRegularExpression gaps(QStringLiteral("[\\s-]+"));
    // Both letters are only looked at, not matched, so the split takes nothing away. It needs a
    // small ASCII letter directly before an ASCII capital: "BoldItalic" parts between d and I,
    // while a run of capitals such as "LT" stays whole.
    static const QRegularExpression camel(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    // Filled in two steps, first at blanks and hyphens, then at inner capitals, so that
    // "Semi-Bold", "Semi Bold" and "SemiBold" all end as the same two words.
    QStringList words;
    // Skipping empty parts keeps a blank or hyphen at either end of the name from adding an empty
    // word. An empty style gives no words at all, so the loop below does nothing and the style is
    // returned as it came.
    for (const QString& part : style.split(gaps, Qt::SkipEmptyParts))
        words += part.split(camel, Qt::SkipEmptyParts);
    // The words of the answer, in the order of the name. A joined prefix makes one entry out of
    // two words, so this list can be shorter than words.
    QStringList out;
    // Set as soon as one word gets a Swedish form. It parts a name translated at least in part
    // from one that must keep its own blanks, hyphens and capitals.
    bool known = false;
    // The loop runs by index because a prefix looks at the word after it and, when joined with it,
    // moves the index past that word.
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Only this copy for the look-ups is lowered; words[i] keeps its capitals in case the word
        // is passed through.
        const QString lower = words[i].toLower();
        // Stays empty when the word gets no translation, which is the sign further down to keep
        // the original. No Swedish text in the two style tables is empty, so the sign cannot be
        // mistaken.
        QString swedish;
        if (const char* prefix = stylePrefix(lower)) {
            // The last word has nothing after it, and without the bound check words[i + 1] would
            // reach past the list. The empty string used instead is refused by takesPrefix, so
            // nothing is joined.
            const QString after = i + 1 < words.size() ? words[i + 1].toLower() : QString();
            // Null unless the next word may be joined. In "Demi Oblique" styleWord knows
            // "oblique", but takesPrefix refuses it, so the two are not run together.
            const char* next = takesPrefix(after) ? styleWord(after) : nullptr;
            if (next) {
                // No blank goes between, as Swedish writes compounds in one word: "Extra
                // Condensed" gives "extra" and "smal", together "extrasmal".
                swedish = qs(prefix) + qs(next);
                // The next word is used up. Without this step the following round would translate
                // it once more, and "Semi Bold" would end as "Halvfet fet".
                ++i;
            } else if (lower == QLatin1String("semi") || lower == QLatin1String("demi")) {
                // So "Demi Oblique" becomes "Halvfet lutande". "Extra" and "Ultra" get no meaning
                // of their own here and stay as written: "Extra Italic" gives "Extra kursiv".
                swedish = QStringLiteral("halvfet");  // "Demi" alone names the half-bold weight
            }
        } else if (const char* w = styleWord(lower)) {
            swedish = qs(w);
        }
        if (swedish.isEmpty()) {
            // A word without a translation keeps its own spelling and its place: "Display Bold"
            // gives "Display fet".
            out += words[i];
        } else {
            out += swedish;
            known = true;
        }
    }
    // Returning style, and not the words joined again, keeps its exact form: "No-Name" would
    // otherwise come back as "No Name".
    if (!known)
        return style;
    // "Normal" says nothing beside another word: "Book Oblique" is "Lutande".
    if (out.size() > 1)
        out.removeAll(QStringLiteral("normal"));
    // Blanks part the words of the answer, whatever parted them before: "Bold-Italic" is "fet
    // kursiv" at this point.
    QString joined = out.join(QLatin1Char(' '));
    // When every word became "normal", as in "Book Roman", the step above has emptied the list,
    // and an empty string has no first letter to raise. Only the first letter is raised, so the
    // words after it keep their small letters.
    if (!joined.isEmpty())
        joined[0] = joined[0].toUpper();
    return joined;
}

// Qt calls this for a text it wants translated while the translator is installed. The last two
// arguments, the disambiguation and the number for plural forms, are left unnamed and play no
// part: a context and source have one Swedish text whatever those two are.
QString SwedishFallbackTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    // strcmp must not be given a null pointer, so a request without a context or a text ends here,
    // with no translation.
    if (!context || !sourceText)
        return {};
    // The rows are grouped by dialog for the reader and not sorted by key, so the search goes
    // through them from the top. The context is compared first; the source is looked at only in
    // rows where it matches.
    for (const Entry& e : TranslationEntries)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return qs(e.swedish);
    // A null string tells Qt that this translator has no answer, and Qt goes on to the one
    // installed before it. Handing back sourceText instead would end the search here and hide the
    // catalogue's Swedish.
    return {};
}

// Installs the catalogue and the table for the whole application. The order of the two steps
// decides who is asked first, since Qt asks the translator installed last before the others. Each
// call adds a new pair, so one call is enough, made once the application object exists.
void installSwedishTranslations()
{
    auto* app = QCoreApplication::instance();
    // Without an application there is nothing to own the translators. The call then has no effect,
    // and a later one, after the application is made, still works.
    if (!app)
        return;
    // The application is the parent and deletes the translator with itself; installTranslator
    // takes no ownership. When no catalogue loads, the object is not installed and just stays a
    // child of the application until then.
    auto* qt = new QTranslator(app);
    // Asked of Qt at run time, so the folder follows the Qt installation the program runs with.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The second name is tried only when the first does not load, so at most one catalogue is in
    // use. load adds the ending itself: "qtbase_sv" finds qtbase_sv.qm. When both fail, the table
    // below is installed all the same and still answers for its own texts.
    if (qt->load(QStringLiteral("qtbase_sv"), folder) || qt->load(QStringLiteral("qt_sv"), folder))
        QCoreApplication::installTranslator(qt);
    // Installed last, so it is asked first; what it does not know goes to Qt's own.
    QCoreApplication::installTranslator(new SwedishFallbackTranslator(app));
}

}  // namespace sitrel::platform
