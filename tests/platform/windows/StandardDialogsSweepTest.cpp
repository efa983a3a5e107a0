// Every standard dialog the program can open, as the player sees it: no
// English word in any caption, label, button, tab, group box or combo entry.
// The dialogs are Qt's own widgets (as under the offscreen platform); the
// words Qt's Swedish catalogue lacks come from the program's fallback.
#include "platform/print/Printer.h"
#include "platform/text/Translations.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace sitrel::platform;
using sitrel::test::settle;

namespace {

// Every text of the dialog that a player reads, hidden parts included (they
// show once a button is pressed or a choice changes), each named by where it stands.
std::vector<std::pair<std::string, QString>> textsOf(QWidget* dialog)
{
    std::vector<std::pair<std::string, QString>> texts;
    const auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            texts.emplace_back(std::string(o->metaObject()->className()) + " " + what, text);
    };
    add(dialog, "caption", dialog->windowTitle());
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        add(l, "label", l->text());
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        add(b, "button", b->text());
    for (const QGroupBox* g : dialog->findChildren<QGroupBox*>())
        add(g, "group box", g->title());
    for (const QTabWidget* t : dialog->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            add(t, "tab", t->tabText(i));
    for (const QComboBox* c : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            add(c, "combo entry", c->itemText(i));
    for (const QHeaderView* h : dialog->findChildren<QHeaderView*>())
        if (h->model())
            for (int i = 0; i < h->count(); ++i)
                add(h, "heading", h->model()->headerData(i, h->orientation()).toString());
    for (const QMenu* m : dialog->findChildren<QMenu*>())
        for (const QAction* a : m->actions())
            add(m, "menu entry", a->text());
    for (const QAction* a : dialog->findChildren<QAction*>())
        add(a, "action", a->text());
    return texts;
}

// English words of the kind these dialogs use. Names of paper sizes
// ("Letter", "Legal", "A4") and of fonts are names, not words, and are left out.
std::vector<std::string> englishIn(const std::vector<std::pair<std::string, QString>>& texts)
{
    static const QRegularExpression english(
        QStringLiteral(
            "\\b(the|and|of|to|with|from|file|files|name|type|location|output|properties|property|print|printer|"
            "printing|options?|copies|copy|collate|reverse|pages?|range|all|even|odd|current|selection|sheet|"
            "order|duplex|none|long|short|side|colou?r|grayscale|mode|settings?|paper|size|width|height|"
            "source|orientation|portrait|landscape|margins?|top|bottom|left|right|layout|units?|millimet(er|re)s|"
            "points|inches|custom|job|banner|billing|priority|scheduled|immediately|day|night|second|"
            "shift|weekend|until|hold|advanced|conflicts?|close|cancel|open|save|look|back|forward|parent|"
            "directory|folder|new|list|detail|view|choose|computer|modified|date|drive|rename|delete|show|"
            "hidden|font|style|effects|strikeout|underline|sample|writing|any|latin|greek|cyrillic|"
            "hebrew|arabic|simplified|traditional|chinese|japanese|korean|vietnamese|runic|"
            "armenian|syriac|bengali|georgian|tibetan|sinhala|select|apply|reset|help|yes|no|"
            "envelope|postcard|double|comm|general|advanced|preview|document|collated|uncollated|"
            "bold|italic|oblique|regular|book|roman|light|thin|black|heavy|condensed|narrow|expanded|demi|semi|"
            "extralight|semibold|demibold|extrabold)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> found;
    for (const auto& [where, text] : texts) {
        const QString plain = QString(text).remove(QLatin1Char('&'));
        QRegularExpressionMatchIterator it = english.globalMatch(plain);
        while (it.hasNext()) {
            const QString word = it.next().captured(1);
            found.push_back(where + ": \"" + toStd(word) + "\" in \"" + toStd(plain) + "\"");
        }
    }
    return found;
}

// Runs open, which shows a modal dialog, and takes the texts of the modal
// dialog it opened before closing it.
std::vector<std::pair<std::string, QString>> textsOfModal(const std::function<void()>& open)
{
    std::vector<std::pair<std::string, QString>> texts;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        settle();
        texts = textsOf(modal);
        modal->close();
    });
    open();
    return texts;
}

std::vector<std::pair<std::string, QString>> join(std::vector<std::pair<std::string, QString>> a,
                                                  const std::vector<std::pair<std::string, QString>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StandardDialogs, FileDialogsSpeakSwedish)
{
    for (bool save : {false, true}) {
        FileDialogOptions o;
        o.filter = QStringLiteral("V5-system (*.V5)|*.V5");
        o.initialDir = qs(sitrel::test::testTempDir());
        o.title = save ? QStringLiteral("Spara system") : QStringLiteral("Hämta system");
        o.defaultExt = QStringLiteral("V5");
        QDir(o.initialDir).mkpath(QStringLiteral("mapp"));
        const std::unique_ptr<QFileDialog> dlg = makeFileDialog(save, nullptr, o);
        dlg->setOption(QFileDialog::DontUseNativeDialog, true);  // what the player sees without a desktop's own
        dlg->show();
        settle();
        // Both views of the file list, and its context menu.
        auto texts = textsOf(dlg.get());
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
            if (b->objectName() == QStringLiteral("detailModeButton"))
                b->click();
        settle();
        texts = join(texts, textsOf(dlg.get()));
        if (!save) {
            // A name that is not there: the dialog's own message.
            dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("saknas.V5"));
            texts = join(texts, textsOfModal([&] { QMetaObject::invokeMethod(dlg.get(), "accept"); }));
        }
        const std::vector<std::string> words = englishIn(texts);
        EXPECT_TRUE(words.empty()) << (save ? "save: " : "open: ") << ::testing::PrintToString(words);
        dlg->reject();
    }
}

// The style names come from the font files, so the sweep takes every family
// the dialog offers and reads its styles as the list shows them, and the
// edit above the list. (Family names are names, and are left out.)
TEST(StandardDialogs, FontDialogSpeaksSwedish)
{
    const std::unique_ptr<QFontDialog> dlg = makeFontDialog(nullptr, QFont(QStringLiteral("Liberation Sans"), 10));
    dlg->show();
    settle();
    auto texts = textsOf(dlg.get());
    auto* grid = qobject_cast<QGridLayout*>(dlg->layout());
    ASSERT_NE(grid, nullptr);
    auto* families = qobject_cast<QListView*>(grid->itemAtPosition(2, 0)->widget());
    auto* styles = qobject_cast<QListView*>(grid->itemAtPosition(2, 2)->widget());
    auto* styleEdit = qobject_cast<QLineEdit*>(grid->itemAtPosition(1, 2)->widget());
    ASSERT_TRUE(families && styles && styleEdit) << "the font dialog's layout changed";
    int styleNames = 0;
    for (int f = 0; f < families->model()->rowCount(); ++f) {
        families->setCurrentIndex(families->model()->index(f, 0));
        const QString family = families->model()->index(f, 0).data().toString();
        for (int r = 0; r < styles->model()->rowCount(); ++r) {
            const QModelIndex i = styles->model()->index(r, 0);
            auto* delegate = qobject_cast<QStyledItemDelegate*>(styles->itemDelegateForIndex(i));
            ASSERT_NE(delegate, nullptr);
            texts.emplace_back("style list of " + toStd(family), delegate->displayText(i.data(), QLocale()));
            styles->setCurrentIndex(i);
            texts.emplace_back("style edit of " + toStd(family), styleEdit->text());
            ++styleNames;
        }
    }
    EXPECT_GT(styleNames, 0);
    const std::vector<std::string> words = englishIn(texts);
    EXPECT_TRUE(words.empty()) << ::testing::PrintToString(words);
    dlg->reject();
}

TEST(StandardDialogs, FontStyleNamesReadInSwedish)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bold", "Fet"},
        {"Bold Oblique", "Fet lutande"},
        {"Book", "Normal"},
        {"Book Oblique", "Lutande"},
        {"Regular", "Normal"},
        {"Roman", "Normal"},
        {"Condensed Bold Italic", "Smal fet kursiv"},
        {"Demi", "Halvfet"},
        {"Demi Oblique", "Halvfet lutande"},
        {"ExtraLight", "Extratunn"},
        {"SemiBold Italic", "Halvfet kursiv"},
        {"Semi-Bold", "Halvfet"},
        {"Medium Italic", "Medium kursiv"},
        {"Light Italic", "Tunn kursiv"},
        {"W3", "W3"},                   // no word known: kept
        {"Fet kursiv", "Fet kursiv"},   // already Swedish
        {"Retina Bold", "Retina fet"},  // a word not known stays as it is
        {"", ""},
    };
    for (const auto& [english, swedish] : cases) {
        EXPECT_EQ(toStd(swedishFontStyle(qs(english))), swedish) << english;
        EXPECT_EQ(toStd(swedishFontStyle(qs(swedish))), swedish);
    }
}

TEST(StandardDialogs, PrinterDialogAndItsPropertiesSpeakSwedish)
{
    const std::unique_ptr<QPrintDialog> dlg = makePrinterDialog(nullptr);
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    settle();
    // The options below the printer, shown by "Alternativ >>".
    for (QAbstractButton* b : dlg->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Alternativ")))
            b->click();
    settle();
    auto texts = textsOf(dlg.get());
    // The printer's properties: page size, orientation, margins and the rest.
    QAbstractButton* properties = nullptr;
    for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
        if (b->objectName() == QStringLiteral("properties"))
            properties = b;
    ASSERT_NE(properties, nullptr);
    if (properties->isEnabled())
        texts = join(texts, textsOfModal([&] { properties->click(); }));
    else
        ADD_FAILURE() << "the properties button is disabled";
    // The file dialog behind "...", and the message for a folder given as the output file.
    auto* browse = dlg->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    ASSERT_NE(browse, nullptr);
    texts = join(texts, textsOfModal([&] { browse->click(); }));
    auto* file = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->isEnabled()) << "the PDF file is the printer";
    file->setText(qs(sitrel::test::testTempDir()));
    std::vector<std::pair<std::string, QString>> folderMessage;
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Skriv &ut"))
            folderMessage = textsOfModal([&] { b->click(); });
    ASSERT_FALSE(folderMessage.empty()) << "the print button gave no message";
    texts = join(texts, folderMessage);
    const std::vector<std::string> words = englishIn(texts);
    EXPECT_TRUE(words.empty()) << ::testing::PrintToString(words);
    dlg->reject();
}

}  // namespace
