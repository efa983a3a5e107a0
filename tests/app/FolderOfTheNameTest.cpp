// A folder that bears the name of the file a window saves or reads, in every
// window: a save is refused before any question (no save can replace a
// folder), and a reader takes the folder for no file, as if nothing were
// there. One row a window or reader.
#include "platform/text/FilePath.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Suddafil.h"
#include "core/Windows.h"
#include "conditions/CVillkor.h"
#include "startlists/ATGData.h"
#include "startlists/CommentFile.h"
#include "startlists/Datavisa.h"
#include "startlists/Kommtxt.h"
#include "startlists/StartListFile.h"
#include "startlists/StartWindowSetting.h"
#include "singlerows/StakeFile.h"
#include "output/ATGfilin.h"
#include "output/CouponSettings.h"
#include "output/OwnText.h"
#include "output/PrintSettings.h"
#include "output/Txtfil.h"
#include "grading/EkonomiU.h"
#include "grading/Rettar2.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TableSystems.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using platform::Answer;

namespace {

namespace fs = std::filesystem;

// Used for failure messages only: the texts of several boxes come out on one line, as
// "first|second".
QString joined(const QStringList& texts) { return texts.join(QLatin1Char('|')); }

// A window's save, pressed as a player presses it; the save dialog answers
// with the name the harness scripts.
struct Save {
    const char* what;
    // Given without an extension. The test reads the name that was really written from the folder
    // afterwards, so the table need not know what each window adds.
    const char* chosen;  // the name typed in the save dialog
    // Goes between "Ska" and the file name in the overwrite question: "filen" in most rows,
    // "systemet" for the main window.
    const char* noun;    // of the window's own question
    // Runs three times in a row for each entry, so it has to open its own window and set up any
    // state it needs on every call.
    std::function<void()> press;
};

// The entries run in order within one program, so what one press leaves in the globals and windows
// is still there for the next.
const Save Saves[] = {
    {"the point conditions: Spara", "poang", "filen",
     [] {
         openPointEditor();
         QTest::mouseClick(Chansvillkor->Button6, Qt::LeftButton);
     }},
    {"ATG-fil: Spara filen", "lordag", "filen",
     [] {
         QTest::mouseClick(V65x->LATGfil, Qt::LeftButton);
         typeOver(ATGFilform->Edit1, QStringLiteral("2014-02-06"));
         QTest::mouseClick(ATGFilform->Button1, Qt::LeftButton);
     }},
    {"Textfil: Spara", "rapport", "filen",
     [] {
         QTest::mouseClick(V65x->Button11, Qt::LeftButton);
         QTest::mouseClick(Textfil->Spara, Qt::LeftButton);
     }},
    {"the start-list window: own order, Spara", "ordning", "filen",
     [] {
         Data->showModeless();
         QTest::mouseClick(Data->SparaKnapp, Qt::LeftButton);
     }},
    {"the start-list window: the list as CSV", "lista", "filen",
     [] {
         // The flag is set directly instead of reading a start list, which this row does not do.
         StartlistaInlast = 1;
         Data->showModeless();
         QTest::mouseClick(Data->Button15, Qt::LeftButton);
     }},
    {"Kommentar: Spara", "not", "filen",
     [] {
         Kommentar->showModeless();
         QTest::mouseClick(Kommentar->SparaKnapp, Qt::LeftButton);
     }},
    {"teletext start lists: Spara", "startlista", "filen",
     [] {
         ATG->showModeless();
         QTest::mouseClick(ATG->Button4, Qt::LeftButton);
     }},
    {"the ledger: Spara", "ekonomi", "filen",
     [] {
         Ekonomi->show();
         QTest::mouseClick(Ekonomi->Button3, Qt::LeftButton);
     }},
    {"the grading result: Spara", "resultat", "filen",
     [] {
         Retta2->show();
         // Events still waiting from the show are handled first, so that they cannot move the
         // focus again after the setFocus below.
         QApplication::processEvents();
         // Graded, with the focus where "Rätta" left it: leaving a payout
         // field drops the grading.
         Retta2->Button1->setFocus();
         // Set after the focus has moved: set earlier, it could be dropped again by a payout field
         // losing the focus.
         Rattad = 1;
         QTest::mouseClick(Retta2->Button7, Qt::LeftButton);
     }},
    {"the main window: Spara system", "system", "systemet", [] { QTest::mouseClick(V65x->Button9, Qt::LeftButton); }},
};

// A reader as a player starts it, with what came of it beyond the boxes
// shown, as one text: the same for a folder as for nothing there.
struct Read {
    const char* what;
    // Where the test puts the folder. Rows whose loader takes Datamapp ignore it as an argument,
    // but it must still name the very file that loader opens.
    std::string path;
    // Called twice, first with nothing at the path and then with a folder there. A flag it reports
    // must therefore be reset inside the call, or the first run would colour the second.
    std::function<std::string(const std::string& path)> read;
};

// value(0) gives an empty string for a memo without lines, where indexing would be out of range.
std::string firstLine(const platform::Memo* memo) { return platform::toStd(memo->lines().value(0)); }

std::string yesNo(bool b) { return b ? "ja" : "nej"; }

}  // namespace

using FolderOfTheName = ProgramFixture;

// Each save is pressed three times with the same chosen name: with nothing there, with a folder
// there and with a file there. The first press finds out the final file name, which the other two
// then occupy.
TEST_F(FolderOfTheName, EverySaveRefusesItBeforeAnyQuestion)
{
    exampleCouponSystem();
    const std::string root = freshFolder("saves");
    int i = 0;
    for (const Save& s : Saves) {
        SCOPED_TRACE(s.what);
        // Each save gets a numbered folder of its own, so the listing shows its output alone. The
        // fourth row, for example, is given root + "/4/ordning" as its chosen path.
        const std::string folder = root + "/" + std::to_string(++i);
        fs::create_directory(folder);
        const QString chosen = platform::qs(folder + "/" + s.chosen);

        // Nothing there: written without a word; the name it took is the one
        // the rest is about.
        platform::clearDialogLog();
        // The answer is queued before the press, because the save dialog runs inside the click and
        // takes it there.
        platform::pushFileAnswer(chosen);
        s.press();
        EXPECT_TRUE(platform::shownTexts().isEmpty()) << platform::toStd(joined(platform::shownTexts()));
        const std::vector<std::string> written = entriesOf(folder);
        // An assertion that ends the test, since the next line reads written[0] and one file
        // exactly is needed to know the name.
        ASSERT_EQ(written.size(), 1u);
        const std::string name = written[0];
        const std::string path = folder + "/" + name;

        // A folder of that name: the save's refusal at once, in the box of a
        // failed save, and no question; nothing is written into the folder
        // or beside it.
        fs::remove(path);
        // The file had to be removed first: create_directory fails when a plain file holds the
        // name.
        fs::create_directory(path);
        platform::clearDialogLog();
        platform::pushFileAnswer(chosen);
        s.press();
        // The whole list is compared, so a question shown before the refusal would fail here as
        // well as a wrong text.
        EXPECT_EQ(platform::shownTexts(),
                  QStringList{platform::qs("Filen " + path + " kunde inte sparas. Det är en mapp.")})
            << platform::toStd(joined(platform::shownTexts()));
        EXPECT_EQ(platform::dialogLog().back().kind, platform::DialogKind::Exception);
        // The folder bears the name the file had, so the listing is the same as after the first
        // save unless something was written beside it.
        EXPECT_EQ(entriesOf(folder), written);
        EXPECT_TRUE(fs::is_directory(path) && fs::is_empty(path));

        // A file of that name: the window's own question, and Nej keeps it.
        fs::remove(path);
        // Known bytes that stand for an older file; finding them unchanged after Nej shows that
        // the save wrote nothing.
        writeBytes(path, "gammal");
        platform::clearDialogLog();
        platform::pushFileAnswer(chosen);
        // Two answers are needed now: the name for the save dialog, then Nej for the question that
        // follows it.
        platform::pushAnswer(Answer::No);
        s.press();
        EXPECT_EQ(platform::shownTexts(),
                  QStringList{platform::qs(std::string("Ska ") + s.noun + " " + name + " skrivas över?")})
            << platform::toStd(joined(platform::shownTexts()));
        EXPECT_EQ(fileBytes(path), "gammal");
        // Answers that were not used would otherwise be taken by the next window's dialogs.
        platform::clearScript();
    }
}

// Each reader runs once with nothing at its path and once with an empty folder there. No expected
// texts are written down: the first run is the standard for the second, both in the result and in
// the boxes shown.
TEST_F(FolderOfTheName, EveryReaderTakesItForNoFile)
{
    exampleCouponSystem();
    SystemSparat = 1;  // "Hämta system" goes straight to the file
    const std::string folder = freshFolder("readers");
    // Drops the last character, taken to be the closing separator, because the rows below add "/"
    // themselves. The loaders get Datamapp uncut.
    const std::string data = Datamapp.substr(0, Datamapp.size() - 1);
    const auto choose = [](const std::string& path, QAbstractButton* button) {
        platform::pushFileAnswer(platform::qs(path));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The table is local because its paths are known only at run time and its lambdas use choose
    // by reference.
    const Read readers[] = {
        {"Textfil: Hämta", folder + "/rapport.txt",
         [&](const std::string& p) {
             QTest::mouseClick(V65x->Button11, Qt::LeftButton);
             choose(p, Textfil->Button2);
             return firstLine(Textfil->MemoTextfil);
         }},
        {"Kommentar: Hämta", folder + "/not.kom",
         [&](const std::string& p) {
             Kommentar->showModeless();
             choose(p, Kommentar->Button2);
             return firstLine(Kommentar->Memo1);
         }},
        {"the point conditions: Hämta", folder + "/poang.str",
         [&](const std::string& p) {
             openPointEditor();
             choose(p, Chansvillkor->Button7);
             return platform::toStd(Chansvillkor->vch[1][1]->text());
         }},
        {"the start-list window: own order, Hämta", folder + "/ordning.odg",
         [&](const std::string& p) {
             Data->showModeless();
             choose(p, Data->HemtaKnapp);
             return platform::toStd(Data->Lordning->text());
         }},
        {"the start-list window: points, Hämta", folder + "/lista.str",
         [&](const std::string& p) {
             Data->showModeless();
             choose(p, Data->Button12);
             // Nothing beyond the boxes is compared for this row.
             return std::string();
         }},
        {"teletext start lists: Hämta", folder + "/startlista.slc",
         [&](const std::string& p) {
             // Reset on each call, so a value other than 0 afterwards comes from this read.
             StartlistaInlast = 0;
             ATG->showModeless();
             choose(p, ATG->Button5);
             return std::to_string(StartlistaInlast);
         }},
        {"the ledger: Hämta", folder + "/ekonomi.eko",
         [&](const std::string& p) {
             Ekonomi->show();
             choose(p, Ekonomi->Button2);
             return platform::toStd(Ekonomi->StringGrid1->cell(1, 1));
         }},
        {"the main window: Hämta system", folder + "/system.V5",
         [&](const std::string& p) {
             choose(p, V65x->Button8);
             return std::to_string(KupongsystemFinns);
         }},
        {"Radera fil: Radera", folder + "/gammal.V5",
         [&](const std::string& p) {
             // This window takes the folder and the name separately, with no file dialog:
             // "gammal.V5" goes in the edit field. The directory check after the run also shows
             // that Radera left the folder standing.
             Radera->setDirectory(platform::qs(platform::folderOf(p)));
             Radera->Edit1->setText(platform::qs(platform::fileNameOf(p)));
             QTest::mouseClick(Radera->Button1, Qt::LeftButton);
             return std::string();
         }},
        {"the print settings", data + "/" + SkrivInstNamn,
         [](const std::string&) {
             // Starts as true, so that a "nej" in the result can only come from the loader having
             // cleared it.
             bool found = true;
             const SkrivInstRead r = loadSkrivInst(Datamapp, SkrivInstallning{}, &found);
             return yesNo(found) + yesNo(r.complete);
         }},
        {"the coupon settings", data + "/" + KupongInstNamn,
         [](const std::string&) {
             bool found = true;
             const KupongInstRead r = loadKupongInst(Datamapp, KupongInstallning{}, &found);
             return yesNo(found) + yesNo(r.complete);
         }},
        {"the stakes", data + "/" + StreckFilnamn,
         [](const std::string& p) {
             const StakeFileResult r = readStakeFile(p);
             // Number and message together, so a change in either one shows.
             return std::to_string(static_cast<int>(r.outcome)) + r.message;
         }},
        {"the start window's setting", data + "/" + StartrutaFilnamn,
         [](const std::string&) {
             const std::optional<bool> shown = readStartWindowSetting(Datamapp);
             // Three results are kept apart: "ja" and "nej" for a setting that was read, "inget"
             // for none.
             return shown ? yesNo(*shown) : std::string("inget");
         }},
        {"the comment window's font", data + "/" + KommentarInstNamn,
         [](const std::string&) { return yesNo(loadCommentSettings(Datamapp, CommentFont{}).found); }},
        {"the own text's settings", data + "/" + EgenTextInstNamn,
         [](const std::string&) {
             const OwnTextLoad r = loadOwnText(Datamapp, OwnTextFont{}, 285, OwnTextLimits{});
             return yesNo(r.settingsFound) + std::to_string(r.lines.size());
         }},
        {"the own text", data + "/" + EgenTextFilNamn,
         [](const std::string&) {
             // The same load as in the row above, but here the folder takes the place of the text
             // and not of the settings.
             const OwnTextLoad r = loadOwnText(Datamapp, OwnTextFont{}, 285, OwnTextLimits{});
             return yesNo(r.settingsFound) + std::to_string(r.lines.size());
         }},
        {"the start-list file", data + "/" + StartlistaFileName,
         [](const std::string&) {
             StartlistaInlast = 0;
             LasStartlistaFil();
             return std::to_string(StartlistaInlast);
         }},
    };
    for (const Read& r : readers) {
        SCOPED_TRACE(r.what);
        // Clears whatever the path holds, a file or a folder with contents, and does nothing if it
        // is absent.
        fs::remove_all(r.path);
        platform::clearDialogLog();
        const std::string ofNothing = r.read(r.path);
        // Kept in a copy, since the log is cleared before the second run.
        const QStringList toldOfNothing = platform::shownTexts();
        platform::clearScript();

        fs::create_directory(r.path);
        platform::clearDialogLog();
        std::string ofFolder;
        // An exception from opening a folder is recorded as a failure of this row, and the
        // remaining readers still run.
        EXPECT_NO_THROW(ofFolder = r.read(r.path));
        EXPECT_EQ(ofFolder, ofNothing);
        EXPECT_EQ(platform::shownTexts(), toldOfNothing) << platform::toStd(joined(platform::shownTexts()));
        EXPECT_TRUE(fs::is_directory(r.path) && fs::is_empty(r.path));
        platform::clearScript();
        // The folder must go before the next row: the two own-text rows call the same loader, and
        // a folder left by the first would affect the second.
        fs::remove(r.path);
    }
}
