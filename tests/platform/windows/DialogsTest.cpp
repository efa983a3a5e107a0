#include "platform/saves/SafeWrite.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Guarded.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace sitrel::platform;

namespace {
struct DialogsTest : ::testing::Test {
    void SetUp() override
    {
        clearScript();
        clearDialogLog();
    }
};
}  // namespace

TEST_F(DialogsTest, ScriptedAnswersAreTakenInOrderAndLogged)
{
    pushAnswer(Answer::Yes);
    pushAnswer(Answer::No);
    pushAnswer(Answer::Closed);
    pushAnswer(Answer::Cancel);
    EXPECT_EQ(askYesNo(QStringLiteral("Ska programmet stängas?")), Answer::Yes);
    EXPECT_EQ(askYesNo(QStringLiteral("Enkelraderna raderas. Är det OK?    ")), Answer::No);
    EXPECT_EQ(askYesNo(QStringLiteral("Ska filen x skrivas över?")), Answer::Closed);
    EXPECT_EQ(askOkCancel(QStringLiteral("Skriva ut?")), Answer::Cancel);
    EXPECT_EQ(pendingAnswers(), 0);
    // Message boxes without a script answer OK in tests.
    EXPECT_EQ(showMessage(QStringLiteral("Markera först minst en häst i varje avdelning.")), Answer::Ok);
    EXPECT_EQ(showInformation(QStringLiteral("Filen a.V5 finns ej.")), Answer::Ok);
    EXPECT_EQ(showError(QStringLiteral("Något blev FEL!   AVBRYT!")), Answer::Ok);

    const auto& log = dialogLog();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].kind, DialogKind::YesNo);
    EXPECT_EQ(log[1].text, QStringLiteral("Enkelraderna raderas. Är det OK?    "));  // blanks kept
    EXPECT_EQ(log[2].answer, Answer::Closed);
    EXPECT_EQ(log[3].kind, DialogKind::OkCancel);
    EXPECT_EQ(log[4].kind, DialogKind::Plain);
    EXPECT_FALSE(log[4].scripted);
    EXPECT_EQ(log[5].kind, DialogKind::Information);
    EXPECT_EQ(log[6].kind, DialogKind::Error);
    for (const auto& d : log)
        EXPECT_EQ(d.caption, QStringLiteral("Sitrel för V5"));
    EXPECT_EQ(shownTexts().size(), 7);
}

TEST_F(DialogsTest, UnscriptedQuestionIsClosedAndAnswersAreFittedToTheBox)
{
    EXPECT_EQ(askYesNo(QStringLiteral("Ska systemet sparas?")), Answer::Closed);
    pushAnswer(Answer::Ok);  // an OK for a Ja/Nej box: not a button it has
    EXPECT_EQ(askYesNo(QStringLiteral("Ska X?")), Answer::No);
    pushAnswer(Answer::Closed);
    EXPECT_EQ(showMessage(QStringLiteral("Text")), Answer::Closed);
}

TEST_F(DialogsTest, FileDialogs)
{
    FileDialogOptions o;
    o.filter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
    o.defaultExt = QStringLiteral("V5");
    pushFileAnswer(QStringLiteral("/tmp/a/system"));
    auto saved = saveFileDialog(nullptr, o);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, QStringLiteral("/tmp/a/system.V5"));
    pushFileAnswer(QStringLiteral("/tmp/a/b.V5"));
    EXPECT_EQ(openFileDialog(nullptr, o).value_or(QString()), QStringLiteral("/tmp/a/b.V5"));
    pushAnswer(Answer::Cancel);
    EXPECT_FALSE(openFileDialog(nullptr, o));
    EXPECT_FALSE(saveFileDialog(nullptr, o)) << "unscripted: cancelled";
    ASSERT_EQ(dialogLog().size(), 4u);
    EXPECT_EQ(dialogLog()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Sitrel V5 (*.V5)|*.V5"));
    EXPECT_TRUE(shownTexts().isEmpty());

    pushFontAnswer(pixelFont(QStringLiteral("Arial"), 14));
    auto f = fontDialog(nullptr, QFont());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pixelSize(), 14);
}

TEST_F(DialogsTest, FilterConversion)
{
    EXPECT_EQ(toQtFilter(QStringLiteral("Sitrel V5 (*.V5)|*.V5")), QStringLiteral("Sitrel V5 (*.V5)"));
    EXPECT_EQ(toQtFilter(QStringLiteral("ATG-fil (*.xml)|*.xml|Text (*.txt)|*.txt")),
              QStringLiteral("ATG-fil (*.xml);;Text (*.txt)"));
    EXPECT_EQ(toQtFilter(QStringLiteral("Poäng|*.str")), QStringLiteral("Poäng (*.str)"));
    EXPECT_EQ(toQtFilter(QStringLiteral("Alla (*.*)|*.txt;*.csv")), QStringLiteral("Alla (*.txt *.csv)"));
}

TEST_F(DialogsTest, ExceptionInAHandlerShowsItsTextAndTheProgramGoesOn)
{
    Form f(QStringLiteral("TV65x"), 200, 100);
    auto* b = new Button(&f, QStringLiteral("Button1"), 0, 0, 80, 20, QStringLiteral("Fel"));
    int runs = 0;
    // Connected as every handler is, through the guard: an exception must not
    // unwind through Qt's mouse handling (the application's own last resort
    // is tested in GuardedTest).
    connectGuarded(b, &QPushButton::clicked, &f, [&] {
        ++runs;
        throw std::runtime_error("'abc' är inget giltigt heltal");
    });
    f.show();
    QApplication::processEvents();
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialogLog().size(), 2u);
    EXPECT_EQ(dialogLog()[0].kind, DialogKind::Exception);
    EXPECT_EQ(dialogLog()[0].caption, QStringLiteral("Sitrel för V5"));
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("'abc' är inget giltigt heltal"));
    // Outside a handler the same report is available.
    try {
        throw 42;
    } catch (...) {
        reportCurrentException();
    }
    EXPECT_EQ(dialogLog().size(), 3u);
}

// The one step before a save: nothing there is written without a word, a
// file only after Ja to its window's question, and a folder or anything else
// that is no file is refused at once, in the box of a failed save, with no
// question.
TEST_F(DialogsTest, AskReplaceAsksOnlyAboutAFileAndRefusesAFolder)
{
    const std::string root = sitrel::test::freshFolder("ask-replace");
    std::ofstream(root + "/a.txt") << "x";
    ASSERT_EQ(mkdir((root + "/mapp.V5").c_str(), 0777), 0);
    ASSERT_EQ(mkfifo((root + "/ror.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("mapp.V5", (root + "/till-mapp.txt").c_str()), 0);
    const QString folderRefusal = QStringLiteral(" kunde inte sparas. Det är en mapp.");
    const struct {
        const char* name;
        Replaced replaced;
        Answer scripted;  // the answer to the question, when one comes
        bool mayWrite;
        DialogKind kind;  // of the one box shown, when one is
        QString text;     // the box's text, after "Filen <path>" for a refusal
    } cases[] = {
        {"inget.txt", Replaced::File, Answer::Yes, true, DialogKind::Plain, {}},
        {"a.txt", Replaced::File, Answer::Yes, true, DialogKind::YesNo,
         QStringLiteral("Ska filen a.txt skrivas över?")},
        {"a.txt", Replaced::File, Answer::No, false, DialogKind::YesNo,
         QStringLiteral("Ska filen a.txt skrivas över?")},
        {"a.txt", Replaced::File, Answer::Closed, false, DialogKind::YesNo,
         QStringLiteral("Ska filen a.txt skrivas över?")},
        {"a.txt", Replaced::System, Answer::Yes, true, DialogKind::YesNo,
         QStringLiteral("Ska systemet a.txt skrivas över?")},
        {"mapp.V5", Replaced::File, Answer::Yes, false, DialogKind::Exception, folderRefusal},
        {"mapp.V5", Replaced::System, Answer::Yes, false, DialogKind::Exception, folderRefusal},
        {"till-mapp.txt", Replaced::File, Answer::Yes, false, DialogKind::Exception, folderRefusal},
        {"ror.txt", Replaced::File, Answer::Yes, false, DialogKind::Exception,
         QStringLiteral(" kunde inte sparas. Det är ingen vanlig fil.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "/" + c.name;
        clearDialogLog();
        const bool asked = c.kind == DialogKind::YesNo;
        if (asked)
            pushAnswer(c.scripted);
        EXPECT_EQ(askReplace(path, c.replaced), c.mayWrite);
        EXPECT_EQ(pendingAnswers(), 0);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(dialogLog().empty());
            continue;
        }
        ASSERT_EQ(dialogLog().size(), 1u);
        EXPECT_EQ(dialogLog()[0].kind, c.kind);
        EXPECT_EQ(dialogLog()[0].text, asked ? c.text : QStringLiteral("Filen ") + qs(path) + c.text);
    }
    EXPECT_EQ(sitrel::test::fileBytes(root + "/a.txt"), "x");
    EXPECT_TRUE(QFileInfo(qs(root + "/mapp.V5")).isDir());
}

// A save through another user's link is refused whatever the answer,
// wherever the link lies (here in his own folder inside a shared one): it is
// refused before the question, as a folder of the chosen name is, also where
// the link dangles into a folder of the player's. The other user is stood in
// through the system-call seam.
TEST_F(DialogsTest, AskReplaceRefusesASaveThroughAnotherUsersLinkBeforeAsking)
{
    const std::string home = sitrel::test::freshFolder("ask-foreign-home");
    const std::string shared = sitrel::test::freshFolder("ask-foreign-shared");
    const std::string drop = shared + "/drop";
    std::ofstream(home + "/viktig.V5") << "privat";
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(drop.c_str(), 0755), 0);
    ASSERT_EQ(symlink((home + "/viktig.V5").c_str(), (drop + "/viktig.V5").c_str()), 0);
    ASSERT_EQ(symlink((home + "/planted.V5").c_str(), (drop + "/tom.V5").c_str()), 0);
    char* real = ::realpath(drop.c_str(), nullptr);
    const std::string realDrop = real;
    std::free(real);
    const uid_t other = geteuid() == 12345 ? 12346 : 12345;
    sitrel::test::g_owners = {{realDrop, other}, {realDrop + "/viktig.V5", other}, {realDrop + "/tom.V5", other}};
    const SaveSystemCalls saved = saveSystemCalls();
    saveSystemCalls().fstatat = &sitrel::test::shownOwners;
    for (const char* name : {"viktig.V5", "tom.V5"}) {
        SCOPED_TRACE(name);
        const std::string path = drop + "/" + name;
        clearDialogLog();
        EXPECT_FALSE(askReplace(path, Replaced::System));
        // The one box is the refusal: no question came before it.
        ASSERT_EQ(dialogLog().size(), 1u);
        EXPECT_EQ(dialogLog()[0].kind, DialogKind::Exception);
        EXPECT_EQ(toStd(dialogLog()[0].text), "Filen " + path + " kunde inte sparas. " + ForeignLinkReason);
    }
    saveSystemCalls() = saved;
    chmod(shared.c_str(), 0755);
    EXPECT_EQ(sitrel::test::fileBytes(home + "/viktig.V5"), "privat");
    EXPECT_FALSE(QFileInfo::exists(qs(home + "/planted.V5")));
}

TEST_F(DialogsTest, StandardDialogsSpeakSwedish)
{
    // The real file dialog, as it appears without a script.
    QFileDialog dlg(nullptr, QStringLiteral("Spara"));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.show();
    QStringList texts;
    for (auto* b : dlg.findChildren<QPushButton*>())
        texts << b->text().remove(QLatin1Char('&'));
    QStringList labels;
    for (auto* l : dlg.findChildren<QLabel*>())
        labels << l->text().remove(QLatin1Char('&'));
    if (!qEnvironmentVariableIsEmpty("SHOT_DIR"))
        dlg.grab().save(qEnvironmentVariable("SHOT_DIR") + QStringLiteral("/filedialog.png"));
    dlg.reject();
    EXPECT_TRUE(labels.contains(QStringLiteral("Leta i:"))) << toStd(labels.join(QLatin1Char('|')));
    EXPECT_TRUE(labels.contains(QStringLiteral("Filnamn:"))) << toStd(labels.join(QLatin1Char('|')));
    EXPECT_TRUE(texts.contains(QStringLiteral("Avbryt"))) << toStd(texts.join(QLatin1Char('|')));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
    // The file list's type column names a folder in Swedish too.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Mapp"));
}

// Every box of the seam has room for its caption beside the frame's icon and
// three buttons and shows each of its lines whole, up to the width of the
// screen. Under Openbox (Clearlooks, 100 dots per inch) "Sitrel för V5" was
// cut in a box 182 pixels wide and whole from 200 on: the frame takes about
// 120 pixels beside the caption's text, whose width is measured here in the
// application's bold font.
TEST_F(DialogsTest, MessageBoxesHaveRoomForTheirCaptionAndTheirLines)
{
    QFont appTitle = QApplication::font();
    appTitle.setBold(true);
    const int captionText = QFontMetrics(appTitle).horizontalAdvance(AppCaption);
    const QString path = QStringLiteral("/home/spelare/.local/share/Sitrel/V5/Systemfiler/lördagens-stora-system.V5");
    struct Case {
        DialogKind kind;
        QString text;
    };
    const Case cases[] = {
        {DialogKind::Plain, QStringLiteral("Se Hur gör man?")},  // a clipboard text that is no start list
        {DialogKind::Information, QStringLiteral("OK")},
        {DialogKind::Error, QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte sparas. Åtkomst nekad.")},
        {DialogKind::YesNo, QStringLiteral("Ska systemet sparas innan programmet stängs?")},
        {DialogKind::OkCancel, QStringLiteral("Kupongerna raderas. Är det OK?    ")},
        {DialogKind::Exception,
         QStringLiteral("Filen ") + path + QStringLiteral(" kunde inte läsas.\nRad 3 är för lång.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toStd(c.text));
        const std::unique_ptr<QMessageBox> box = makeMessageBox(c.kind, AppCaption, c.text);
        box->show();
        QApplication::processEvents();
        QFont titleFont = box->font();
        titleFont.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(titleFont).horizontalAdvance(AppCaption) + 120);
        EXPECT_GE(box->width(), captionText + 120);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        for (const QString& line : c.text.split(QLatin1Char('\n')))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << toStd(line);
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
        box->hide();
    }
    // A line longer than the screen is wide: the box stops at the screen's edge.
    const std::unique_ptr<QMessageBox> wide =
        makeMessageBox(DialogKind::Plain, AppCaption, QString(300, QLatin1Char('m')));
    wide->show();
    QApplication::processEvents();
    EXPECT_LE(wide->width(), wide->screen()->availableGeometry().width());
    EXPECT_LE(wide->width(), screenSize().width());
    EXPECT_GT(wide->width(), 500) << "as wide as the screen allows, not Qt's usual 500 pixels";
}

// The font dialog opens on the font the system draws for the window's font:
// a family the system lacks ("System", "Tahoma") or a style it names
// otherwise ("Book" for a plain font) once left the dialog on its first
// family's first style ("Bold Oblique"), so that OK alone changed the font.
TEST_F(DialogsTest, FontDialogOpensOnTheFontAsDrawn)
{
    const auto pixels = [](const char* family, int px, bool bold = false, bool italic = false) {
        QFont f(qs(family));
        f.setPixelSize(px);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    const auto points = [](const char* family, int pt, bool bold = false, bool italic = false) {
        QFont f(qs(family), pt);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    // The windows' own fonts, as the program makes them ("System" is drawn
    // with a condensed face whose styles are "Book", "Bold", "Oblique" and
    // "Bold Oblique"), and fonts named directly.
    const QFont cases[] = {pixelFont(QStringLiteral("System"), 13),
                           pixelFont(QStringLiteral("Tahoma"), 11, true),
                           pointFont(QStringLiteral("Courier New"), 10),
                           pixels("System", 13),
                           pixels("Tahoma", 11),
                           points("Courier New", 10),
                           points("Arial", 9, true),
                           points("DejaVu Sans", 12),
                           points("Times New Roman", 10, false, true),
                           points("DejaVu Sans", 10, true, true)};
    for (const QFont& initial : cases) {
        SCOPED_TRACE(toStd(initial.toString()));
        const std::unique_ptr<QFontDialog> dlg = makeFontDialog(nullptr, initial);
        const QFontInfo want(initial);
        const QFontInfo got(dlg->currentFont());
        EXPECT_EQ(got.family(), want.family());
        EXPECT_EQ(got.bold(), want.bold());
        EXPECT_EQ(got.italic(), want.italic());
        EXPECT_EQ(got.pointSize(), want.pointSize());
    }
}
