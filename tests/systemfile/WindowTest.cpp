// "Spara system" and "Hämta system" on the main window: the questions, the
// path, a refused file that changes nothing, and systems saved and loaded
// into a fresh program with the same bytes.
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "conditions/Grpvlk.h"
#include "conditions/StartNumberConditions.h"
#include "startlists/Datavisa.h"
#include "singlerows/SingleRowBuilder.h"
#include "systemfile/FileLayout.h"
#include "systemfile/LoadAndSaveChild.h"
#include "systemfile/SystemFileFormat.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/PlantedCopy.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;
using platform::Answer;

namespace {

// What a player sees of the system and the tables a load would change, as
// one text: a refused load must leave it as it was.
std::string stateFingerprint()
{
    SystemFileControls unused;
    // A load is judged to have changed nothing when this text is equal before and after it, so
    // only what is joined in here is watched. A further table that a refused load must leave alone
    // has to be added.
    std::string s;
    for (const platform::Label* l : {V65x->LabelKup, V65x->LabelRadantal, V65x->Maxrader, V65x->Lantalraderutan,
                                     V65x->Prisrader, V65x->Labelantalvlk})
        s += platform::toStd(l->text()) + "|";
    s += platform::toStd(V65x->windowTitle()) + "|" + platform::toStd(V65x->ABClista->cells(0, 1)) + "|";
    s += std::to_string(KupongsystemFinns) + std::to_string(EnkelraderFinns) + std::to_string(SystemSparat) + "|";
    s += std::to_string(AntalKuponger) + "," + std::to_string(RaderISystemet) + "," + std::to_string(RaderInomRamen);
    // One character for each cell, 7 legs by 5 rows by 16 entries, 560 in all. Legs 6 and 7 are
    // included although the player marks only legs 1 to 5.
    for (int L = 1; L <= 7; ++L)
        for (int r = 0; r <= 4; ++r)
            for (int e = 0; e <= 15; ++e)
                s += static_cast<char>('0' + Rank[L][r][e]);
    // A load sets these two cells to 1, so they would give away one that was refused too late.
    for (int L = 6; L <= 7; ++L)
        s += std::to_string(HastPoang[L][1]);
    s += SystemNamn + "|" + std::to_string(StreckProcent[1][1]) + "|" + std::to_string(ReservLage);
    return s;
}

// A group-coupon system built on the main window with the group families in use.
void buildGroupSystem()
{
    // The position is the start number and the value its group, with 0 for unmarked: leg 3 has
    // number 1 in group 2 and number 3 in group 1. The marks span 2 x 2 x 2 x 3 x 2 = 48 rows.
    markLegs({leg(2, 1), leg(1, 1), leg(2, 0, 1), leg(1, 1, 1), leg(1, 1)});
    pressListCell(2, 2);  // "Nej" on the second listed composition
    pressFlerkupong();
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(KupongsystemFinns, 1);
    // 1 is the group-coupon builder; the horse-coupon builder leaves 0.
    ASSERT_EQ(KupongTyp, 1);
}

}  // namespace

class SystemFileWindow : public ProgramFixture {};

TEST_F(SystemFileWindow, SaveWritesTheFileWithItsExtensionAndMarksTheSystemSaved)
{
    buildGroupSystem();
    // Set beforehand so that the 0 checked after the save can only come from the save.
    OmgangSparad = 1;
    // Only the part after the last dot gives way to V5; the dot inside the name stays, and nothing
    // is written under the name as chosen.
    const std::string chosen = tempPath("mitt.system.txt");
    pressSaveSystem(chosen);
    const std::string written = tempPath("mitt.system.V5");
    ASSERT_TRUE(QFile::exists(platform::qs(written)));
    EXPECT_FALSE(QFile::exists(platform::qs(chosen)));
    EXPECT_EQ(SystemSparat, 1);
    EXPECT_EQ(OmgangSparad, 0);
    EXPECT_EQ(platform::toStd(V65x->SaveDialogRank.fileName), written);
    const auto lines = fileLines(written);
    EXPECT_EQ(lines.at(0), "V5 v9 ur");
    const std::string bytes = fileBytes(written);
    // The header is 8 characters, so 10 bytes take in its CR LF as well. The last line must end in
    // CR LF too, since a load treats a file without it as cut short.
    EXPECT_EQ(bytes.substr(0, 10), "V5 v9 ur\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(SystemFileWindow, OverwriteIsAskedByFileNameAndNoKeepsTheOldFile)
{
    const std::string path = tempPath("gammal.V5");
    {
        std::ofstream(path) << "gammalt";
    }
    // Answers are queued before the click, in the order the dialogs come: first the path, then the
    // reply to the overwrite question. Button9 saves and Button8 loads.
    platform::pushFileAnswer(platform::qs(path));
    platform::pushAnswer(Answer::No);
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska systemet gammal.V5 skrivas över?")});
    EXPECT_EQ(fileBytes(path), "gammalt");
    EXPECT_EQ(SystemSparat, 0);

    // The first click used up both answers, so the second needs its own pair.
    platform::pushFileAnswer(platform::qs(path));
    platform::pushAnswer(Answer::Yes);
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
    // The line count of a system with nothing built. It is fixed by the file layout and has to
    // follow any change to it.
    EXPECT_EQ(fileLines(path).size(), 10333u);
    EXPECT_EQ(SystemSparat, 1);
}

TEST_F(SystemFileWindow, CancelledSaveWritesNothingAndKeepsTheFlags)
{
    buildGroupSystem();
    SystemSparat = 0;
    // This answers the file dialog itself, so no path is ever chosen.
    platform::pushAnswer(Answer::Cancel);
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
    EXPECT_EQ(SystemSparat, 0);
    EXPECT_EQ(AntalKuponger > 0, true);
}

TEST_F(SystemFileWindow, PathOver200CharactersIsSavedAndLoadedWhole)
{
    std::string folder = testTempDir();
    // Each pass adds 24 characters, so the long path is made of short folder names, each well
    // within the usual limit of 255 for a single name. The file name then adds another 25.
    while (folder.size() < 230) {
        folder += "/mapp-med-ett-langt-namn";
        ASSERT_TRUE(QDir().mkpath(platform::qs(folder)));
    }
    const std::string path = folder + "/system-med-langt-namn.V5";
    ASSERT_GT(path.size(), 200u);
    buildGroupSystem();
    V65x->Namn->setText(QStringLiteral("Långt"));
    pressSaveSystem(path);
    ASSERT_TRUE(QFile::exists(platform::qs(path)));
    // The name is changed between save and load, so "Långt" can only have come back from the file.
    V65x->Namn->setText(QStringLiteral("Annat"));
    pressLoadSystem(path);
    EXPECT_EQ(SystemNamn, "Långt");
    EXPECT_EQ(platform::toStd(V65x->OpenDialogRank.fileName), path);
}

TEST_F(SystemFileWindow, LoadAsksBeforeAnUnsavedBuiltSystemIsReplacedAndLoadsWhateverTheAnswer)
{
    const std::string path = tempPath("tom.V5");
    pressSaveSystem(path);  // the empty system
    buildGroupSystem();
    // This 0 is what brings up the question; after a save it is 1 and the load goes straight on,
    // as the second half of the test shows.
    ASSERT_EQ(SystemSparat, 0);
    platform::pushAnswer(Answer::No);
    pressLoadSystem(path);
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Ska systemet sparas innan nytt system hämtas in?")});
    // The values of the empty file: the built coupons and the marks are both gone although the
    // answer was No.
    EXPECT_EQ(KupongsystemFinns, 0);
    EXPECT_EQ(RaderInomRamen, 0);
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));

    // A saved system is not asked about.
    platform::clearDialogLog();
    buildGroupSystem();
    pressSaveSystem(tempPath("byggt.V5"));
    pressLoadSystem(path);
    EXPECT_TRUE(platform::shownTexts().isEmpty());
}

TEST_F(SystemFileWindow, MissingFileAndCancelChangeNothing)
{
    buildGroupSystem();
    std::string before = stateFingerprint();
    // The built system is unsaved, so two dialogs come and each takes one answer. Cancel on the
    // save question does not stop the load; the open dialog still follows.
    platform::pushAnswer(Answer::Cancel);
    platform::pushAnswer(Answer::Cancel);
    QTest::mouseClick(V65x->Button8, Qt::LeftButton);  // No save, then the open dialog cancelled
    EXPECT_EQ(stateFingerprint(), before);
    platform::clearDialogLog();
    // Marked as saved so that only the missing-file message is shown. The flag is part of the
    // fingerprint, which is why that is taken anew afterwards.
    SystemSparat = 1;
    before = stateFingerprint();
    // Loading replaces the extension as saving does: .txt is asked for, and the message names the
    // .V5 file.
    pressLoadSystem(tempPath("finns-inte.txt"));
    EXPECT_EQ(platform::shownTexts(), QStringList{QStringLiteral("Filen ") + platform::qs(tempPath("finns-inte.V5")) +
                                                  QStringLiteral(" finns ej.")});
    EXPECT_EQ(stateFingerprint(), before);
}

TEST_F(SystemFileWindow, RefusedFileChangesNothingLegs6And7Included)
{
    const std::string good = tempPath("bra.V5");
    buildGroupSystem();
    pressSaveSystem(good);
    const auto lines = fileLines(good);
    const FileLayout at = layoutOf(FileShape{static_cast<int>(std::stoi(lines.at(2195))), AntalKuponger, true});

    struct Damage {
        int line;  // 0: the file's bytes are whole in value
        std::string value;
        std::string told;    // how the message begins
        bool exact = false;  // the whole message
    };
    const std::string whole = fileBytes(good);
    // The message names the damaged line; what follows the colon is left out of the comparison.
    const auto rad = [](int n) { return std::string(TextSystemNotLoaded) + "\nRad " + std::to_string(n) + ": "; };
    // Each entry spoils one thing in an otherwise good file, so the line named in the message must
    // be the one that was changed. The last entry drops three bytes, the closing CR LF and the
    // byte before it, which leaves the final line unfinished; the entry before it cuts off the
    // last hundredth of the file.
    const std::vector<Damage> damages = {
        {1, "V5 v8 ur", TextSystemNotLoaded, true},
        {at.start[10] + 401, "0", rad(at.start[10] + 401)},  // leg 6 loses its start number
        {at.start[10] + 482, "1", rad(at.start[10] + 482)},  // leg 7 gets a second one
        {at.start[2], "101", rad(at.start[2])},              // a stake
        {at.start[9] + 2, "5501", rad(at.start[9] + 2)},     // coupons
        {at.start[18] + 1, "16", rad(at.start[18] + 1)},     // a reserve number
        {at.start[26] - 1, "3", rad(at.start[26] - 1)},      // a pair rule
        {at.start[24] + 6, "5", rad(at.start[24] + 6)},      // a product's zeros
        {0, "", "Filen är inget system för V5: den är tom.", true},
        {0, std::string(4096, '\0'), "Filen är inget system för V5: den innehåller bara byte med värdet 0, ingen text.",
         true},
        {0, whole.substr(0, whole.size() * 99 / 100), "Filen är avkortad: den tar slut efter rad "},
        {0, whole.substr(0, whole.size() - 3), "Filen är avkortad: dess sista rad, rad "},
    };
    for (const Damage& d : damages) {
        const std::string path = tempPath("skadad.V5");
        // A line number means one line of the good file is replaced; 0 means value is the whole
        // file, byte for byte.
        if (d.line > 0) {
            auto damaged = lines;
            damaged.at(static_cast<std::size_t>(d.line - 1)) = d.value;
            platform::writeTextLines(path, damaged);
        } else {
            writeBytes(path, d.value);
        }
        // Without this the question about saving the built system would come first, and the count
        // of one message below would not hold.
        SystemSparat = 1;
        const std::string before = stateFingerprint();
        platform::clearDialogLog();
        pressLoadSystem(path);
        const QStringList shown = platform::shownTexts();
        // Must be fatal, since the checks below read the first message.
        ASSERT_EQ(shown.size(), 1) << d.line;
        if (d.exact)
            EXPECT_EQ(platform::toStd(shown.at(0)), d.told);
        else
            EXPECT_TRUE(shown.at(0).startsWith(platform::qs(d.told))) << platform::toStd(shown.at(0));
        EXPECT_EQ(stateFingerprint(), before) << d.line;
        // The fingerprint shows that nothing moved; these two lines also show that legs 6 and 7
        // still have their start number 1.
        EXPECT_EQ(Rank[6].Grupp(1), 1);
        EXPECT_EQ(Rank[7].Antal(1), 1);
    }
}

TEST_F(SystemFileWindow, AHalfWrittenSystemFileIsToldOfBeforeAnyOfItIsShownAndLoadedOnlyOnJa)
{
    // A save of the file on another computer sharing the folder stopped
    // half-way less than a day ago: its old bytes stay in its copy for now.
    // "Hämta system" says so and asks before anything of the file is shown.
    const std::string path = tempPath("halv.V5");
    V65x->Namn->setText(QStringLiteral("Gammalt"));
    V65x->Datum->setText(QStringLiteral("2024-01-01"));
    pressSaveSystem(path);
    const std::string old = fileBytes(path);
    // "Nyttnam" is as long as "Gammalt" and the two dates are equally long, so both files have the
    // same size and everything after the name sits at the same offset. The splice below depends on
    // that.
    V65x->Namn->setText(QStringLiteral("Nyttnam"));
    V65x->Datum->setText(QStringLiteral("2025-02-02"));
    pressSaveSystem(tempPath("ny.V5"));
    const std::string neu = fileBytes(tempPath("ny.V5"));
    // The new name written, the old date still there.
    const std::size_t named = neu.find("Nyttnam");
    ASSERT_NE(named, std::string::npos);
    // named + 7 is the end of the seven-letter name: up to there the bytes are the new file's,
    // from there on the old one's. The result has the new name with the old date and equals
    // neither file.
    const std::string half = neu.substr(0, named + 7) + old.substr(named + 7);
    ASSERT_TRUE(half != old && half != neu && old.size() == neu.size());
    writeBytes(path, half);
    CopyWriter otherComputer;
    otherComputer.machine = std::string(32, 'e');
    plantCopy(testTempDir(), "halv.V5", old, neu, otherComputer);
    // A third name, found in neither file, so a load that changed anything is seen in the
    // fingerprint.
    V65x->Namn->setText(QStringLiteral("Före"));
    SystemSparat = 1;
    const std::string before = stateFingerprint();
    // The question goes on with details of the copy, so only its beginning and its end are
    // compared.
    const QString question = QStringLiteral("Filen ") + platform::qs(path) +
                             QStringLiteral(
                                 " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i "
                                 "återställningskopian ");
    // No comes first because it must leave the state as it was; Yes replaces the state that before
    // describes.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Ja" : "Nej");
        platform::clearDialogLog();
        platform::pushFileAnswer(platform::qs(path));
        platform::pushAnswer(answer);
        QTest::mouseClick(V65x->Button8, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QStringList shown = platform::shownTexts();
        ASSERT_EQ(shown.size(), 1) << platform::toStd(shown.join(QStringLiteral(" | ")));
        EXPECT_TRUE(shown.at(0).startsWith(question)) << platform::toStd(shown.at(0));
        EXPECT_TRUE(shown.at(0).endsWith(QStringLiteral(".\nSka systemet hämtas ändå?")))
            << platform::toStd(shown.at(0));
        if (answer == Answer::No) {
            EXPECT_EQ(stateFingerprint(), before);
        } else {
            EXPECT_EQ(SystemNamn, "Nyttnam");
            // The new name beside the old date shows that the mixed bytes were loaded as they
            // stand, not the old contents from the copy.
            EXPECT_EQ(SystemDatum, "2024-01-01");
        }
        // Neither answer makes the load write to the file.
        EXPECT_EQ(fileBytes(path), half);
    }
}

TEST_F(SystemFileWindow, EveryHalfWrittenSystemFileIsAskedAboutAndOneRefusedIsStillToldOf)
{
    // A file whose copy lies in a folder that cannot be reached now, and
    // which holds neither its old nor its new bytes whole, is asked about as
    // any half-written one. A half-written file that is then refused as
    // damaged is told of as half-written too, beside the refusal: its old
    // bytes wait in a copy.
    V65x->Namn->setText(QStringLiteral("Gammalt"));
    V65x->Datum->setText(QStringLiteral("2024-01-01"));
    pressSaveSystem(tempPath("gammal-forut.V5"));
    const std::string old = fileBytes(tempPath("gammal-forut.V5"));
    V65x->Namn->setText(QStringLiteral("Nyttnam"));
    V65x->Datum->setText(QStringLiteral("2025-02-02"));
    pressSaveSystem(tempPath("ny-sedan.V5"));
    const std::string neu = fileBytes(tempPath("ny-sedan.V5"));
    const std::size_t named = neu.find("Nyttnam");
    ASSERT_NE(named, std::string::npos);
    ASSERT_EQ(old.size(), neu.size());
    {
        SCOPED_TRACE("its copy's folder out of reach");
        const std::string a = testTempDir() + "/borta";
        const std::string b = testTempDir() + "/har";
        QDir().mkpath(platform::qs(a));
        QDir().mkpath(platform::qs(b));
        const std::string half = neu.substr(0, named + 7) + old.substr(named + 7);
        writeBytes(a + "/halv.V5", half);
        // The hard link gives one file two names. When folder a is renamed further down, the file
        // still opens through b, while the copy planted in a can no longer be found under its old
        // path.
        ASSERT_EQ(::link((a + "/halv.V5").c_str(), (b + "/halv.V5").c_str()), 0);
        const std::string copy = plantCopy(a, "halv.V5", old, neu);
        // copy begins with the folder and a slash, so cutting a.size() + 1 characters leaves the
        // bare file name, which the message quotes too.
        plantNote(a, "halv.V5", copy.substr(a.size() + 1), old, neu);
        ASSERT_EQ(::rename(a.c_str(), (a + "-flyttad").c_str()), 0);
        V65x->Namn->setText(QStringLiteral("Före"));
        SystemSparat = 1;
        const std::string before = stateFingerprint();
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(answer == Answer::Yes ? "Ja" : "Nej");
            platform::clearDialogLog();
            platform::pushFileAnswer(platform::qs(b + "/halv.V5"));
            platform::pushAnswer(answer);
            QTest::mouseClick(V65x->Button8, Qt::LeftButton);
            const QStringList shown = platform::shownTexts();
            ASSERT_EQ(shown.size(), 1) << platform::toStd(shown.join(QStringLiteral(" | ")));
            // The whole text is compared here: it names the copy, the folder as it was called
            // before the move, and says that the folder cannot be reached now.
            EXPECT_EQ(shown.at(0), platform::qs("Filen " + b +
                                                "/halv.V5 kan vara ofullständigt sparad. Dess tidigare innehåll "
                                                "finns i återställningskopian " +
                                                copy.substr(a.size() + 1) + " i mappen " + a +
                                                ", som inte kan nås nu.\nSka systemet hämtas ändå?"));
            EXPECT_EQ(platform::dialogLog().back().kind, platform::DialogKind::YesNo);
            if (answer == Answer::No)
                EXPECT_EQ(stateFingerprint(), before);
            else
                EXPECT_EQ(SystemNamn, "Nyttnam");
        }
        ::rename((a + "-flyttad").c_str(), a.c_str());
    }
    {
        SCOPED_TRACE("refused as damaged");
        // The new bytes' first line is another version's: the file starts
        // with it and goes on with its old bytes.
        std::string damaged = neu;
        // Checked first because the replacement must swap exactly these 8 characters; the length
        // stays the same, so the old bytes joined on from offset 8 still fit.
        ASSERT_EQ(damaged.compare(0, 8, "V5 v9 ur"), 0);
        damaged.replace(0, 8, "V5 v8 ur");
        const std::string half = damaged.substr(0, 8) + old.substr(8);
        const std::string path = tempPath("skadad-halv.V5");
        writeBytes(path, half);
        CopyWriter otherComputer;
        otherComputer.machine = std::string(32, 'e');
        plantCopy(testTempDir(), "skadad-halv.V5", old, damaged, otherComputer);
        SystemSparat = 1;
        const std::string before = stateFingerprint();
        platform::clearDialogLog();
        pressLoadSystem(path);
        const QStringList shown = platform::shownTexts();
        // Two messages in a fixed order: first that the file may be half saved, then the refusal.
        // The first must not be lost because the second follows.
        ASSERT_EQ(shown.size(), 2) << platform::toStd(shown.join(QStringLiteral(" | ")));
        EXPECT_TRUE(shown.at(0).startsWith(
            platform::qs("Filen " + path + " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i ")))
            << platform::toStd(shown.at(0));
        EXPECT_EQ(shown.at(1), platform::qs(TextSystemNotLoaded));
        EXPECT_EQ(stateFingerprint(), before);
    }
}

TEST_F(SystemFileWindow, TheCaptionsOfAFileAreCleanedAsTextFromOutside)
{
    // Block 7 gives the main window's and the start list's captions as the
    // file has them. A file written as UTF-8 can hold any character there:
    // bidi overrides, embeddings, isolates and marks, line and paragraph
    // separators and other controls each show as a blank, and the rest of
    // the caption as it stands.
    const std::string path = tempPath("rubrik.V5");
    pressSaveSystem(path);
    std::vector<std::string> lines = fileLines(path);
    // Block 7 opens with the main window's caption and the start list's comes on the next line.
    // The check below makes sure the index hits the caption before it is overwritten.
    const std::size_t caption = static_cast<std::size_t>(layoutOf(FileShape{}).start[7] - 1);
    ASSERT_EQ(lines.at(caption), platform::toStd(V65x->windowTitle()));
    lines.at(caption) =
        "Sitrel \u202Efr\u00f6\u202C V5\u2028version\u2066 9\u2069\u200F\u061C\x0B"
        "slut";
    lines.at(caption + 1) = "Startlista\u2029\u202Dl\u00f6rdag\u0085\u200E\x1B";
    // The file is marked as UTF-8 by its byte order mark; the code page a save normally uses could
    // not hold these characters.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    writeBytes(path, bytes);
    pressLoadSystem(path);
    EXPECT_TRUE(platform::shownTexts().isEmpty())
        << platform::toStd(platform::shownTexts().join(QStringLiteral(" | ")));
    // One blank for each removed character, with none merged or trimmed: the four characters
    // between 9 and "slut" give four blanks, and the three at the end of the second caption leave
    // three trailing ones.
    EXPECT_EQ(platform::toStd(V65x->windowTitle()), "Sitrel  fr\u00f6  V5 version  9    slut");
    EXPECT_EQ(platform::toStd(Data->windowTitle()), "Startlista  l\u00f6rdag   ");
}

TEST_F(SystemFileWindow, CouponFileLoadShowsTheSeedCodeDefaultAndPinsLegs6And7)
{
    const std::string path = tempPath("kup.V5");
    pressSaveSystem(path);
    // Both values are moved away from what is expected, so the checks below see what the load
    // writes and not what was already there.
    HastPoang[6][1] = 0;
    Rattningskod = 12;
    pressLoadSystem(path);
    EXPECT_EQ(Rattningskod, 765);
    EXPECT_EQ(HastPoang[6][1], 1);
    EXPECT_EQ(HastPoang[7][1], 1);
    EXPECT_EQ(V65x->LabelKup->text(), QStringLiteral("x"));
    // A freshly loaded system counts as not saved, even though it has just come from a file.
    EXPECT_EQ(SystemSparat, 0);
}

// ---- round trips into a fresh program --------------------------------------

// Run by the round-trip tests in a process of its own: a fresh program loads
// SITREL_ROUNDTRIP_IN and saves it to SITREL_ROUNDTRIP_OUT.
TEST_F(SystemFileWindow, RoundTripChild)
{
    const char* in = std::getenv("SITREL_ROUNDTRIP_IN");
    const char* out = std::getenv("SITREL_ROUNDTRIP_OUT");
    // In an ordinary run of the whole suite the variables are not set, and the test steps aside.
    if (!in || !out)
        GTEST_SKIP() << "run by the round-trip tests";
    // Keeps the save question away, as nothing here would answer it.
    SystemSparat = 1;
    pressLoadSystem(in);
    // The dialogs exist only in this process, so their texts go out on stderr, each after the mark
    // "shown: ".
    for (const QString& t : platform::shownTexts())
        std::fprintf(stderr, "shown: %s\n", t.toUtf8().constData());
    pressSaveSystem(out);
    ASSERT_TRUE(QFile::exists(platform::qs(out)));
}

namespace {

// The file loaded and saved again by a fresh program; the lines that differ.
std::vector<int> roundTrip(const std::string& saved, const std::string& again, QStringList* shownInChild = nullptr)
{
    // The second program shares no tables with this one, so a value that failed to reach the file
    // cannot be hidden by one still in memory.
    loadAndSaveInFreshProgram(saved, again, shownInChild);
    const auto a = fileLines(saved);
    const auto b = fileLines(again);
    // Lines are compared only as far as the shorter file goes; a difference in length is reported
    // here and not in the returned list. That list counts from 1, as the layout does.
    EXPECT_EQ(a.size(), b.size());
    std::vector<int> differing;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            differing.push_back(static_cast<int>(i) + 1);
    return differing;
}

// Lays out texts, reserves and rules without building anything. Callers run it before they mark
// and build, so that the values are in place when the system is built and saved.
void fillStartListAndFamilies()
{
    HastNamn[1][1] = "Järvsöfaks";
    KuskNamn[1][1] = "Kusk Ett";
    StreckProcent[1][1] = 35;
    StreckText[1][1] = "35";
    BanaData[11].Namn2[1][1] = "JÄRVSÖFAKS";
    BanaData[11].Huvud = "Solvalla";
    PropRader[1][1] = "Lopp 1";
    StartlistaRubrik = "V5 Solvalla";
    V65x->Namn->setText(QStringLiteral("Helgens system"));
    V65x->Datum->setText(QStringLiteral("lördag"));
    ReservLage = ReservLageKod::FastaReserver;
    FastaReserver[2][1] = 7;
    OvrigaPar[1] = 1;
    OvrigaGruppAntal = 1;
    OvrigaGruppKrav[1] = 1;
    OvrigaGruppMedlem[2][1] = 1;
    OvrigaGruppHogst[1] = 5;
    // The group and single-row tests set nothing else for this condition, so its text must survive
    // a save even when the condition marks nothing.
    StartnrVillkorKommentar[4] = "Fyra";
    PoangVillkorKommentar[3] = "Tre";
    // The window may not exist; the group condition is then simply left out.
    if (Gruppvillkor) {
        // Group condition 1: start-number condition 4 must hold.
        Gruppvillkor->setValbar(1, 4, true);
        Gruppvillkor->setMedlem(1, 4, true);
        Gruppvillkor->setGransText(0, QStringLiteral("1"));
        Gruppvillkor->setAktiv(1, true);
    }
}

}  // namespace

TEST_F(SystemFileWindow, EmptySystemRoundTripsWithTheSameBytes)
{
    const std::string saved = tempPath("tom.V5"), again = tempPath("tom-igen.V5");
    pressSaveSystem(saved);
    EXPECT_TRUE(roundTrip(saved, again).empty());
    EXPECT_EQ(fileBytes(saved), fileBytes(again));
}

TEST_F(SystemFileWindow, GroupSystemRoundTripsButForTheStartListHeading)
{
    fillStartListAndFamilies();
    // The flags are set both in the current start list and in track slot 11, so the two agree when
    // the file is written.
    StartStruken[1][3] = 1;
    HastFinns[1][1] = 1;
    BanaData[11].Struken[1][3] = 1;
    BanaData[11].Finns[1][1] = 1;
    buildGroupSystem();
    const std::string saved = tempPath("grupp.V5"), again = tempPath("grupp-igen.V5");
    pressSaveSystem(saved);
    QStringList shown;
    const auto differing = roundTrip(saved, again, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    // The heading is not restored; the scratched and present flags are, by the rebuild.
    EXPECT_EQ(differing, std::vector<int>{428 + 3});
}

TEST_F(SystemFileWindow, HorseSystemRoundTripsAndItsRebuildClearsTheSavedCompositionNumbers)
{
    fillStartListAndFamilies();
    // The marks span 2 x 2 x 2 x 1 x 2 = 16 rows. Leg 4 has only start number 1, so the condition
    // below, at most one such leg, leaves the single row 2-2-2-1-2.
    markLegs({leg(2, 1), leg(2, 1), leg(1, 2), leg(3, 0), leg(1, 1)});
    // A start-number condition: at most one leg with start number 1.
    for (int L = 1; L <= 5; ++L)
        StartnrVillkorMarkering[L][1][4] = 1;
    // Has to come after the marks it counts; likewise the active conditions are counted only once
    // the flag is set.
    recountStartNumberCondition(4);
    for (int k = 2; k <= 5; ++k)
        StartnrVillkorForbjudet[k][4] = 1;
    StartnrVillkorAktiv[4] = 1;
    countActiveStartNumberConditions();
    // A point condition with its sum test on.
    for (int L = 1; L <= 5; ++L)
        PoangVillkorPoang[L][1][3] = 30;
    // The remaining row has start number 1 in leg 4 only, so its sum is 30 and lies within 0 to
    // 100.
    PoangVillkorSummaAktiv[3] = 1;
    PoangVillkorSummaLagst[3] = 0;
    PoangVillkorSummaHogst[3] = 100;
    PoangVillkorAktiv[3] = 1;
    // The table was written directly, so its count has to be set by hand.
    PoangVillkorAktivAntal = 1;
    V65x->VlkstartnrJA->setChecked(true);
    V65x->VlkvinstchJA->setChecked(true);
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1) << platform::toStd(platform::shownTexts().join(QLatin1Char('|'))) << " "
                                    << RaderGodkanda;
    // 0 shows that the horse-coupon builder ran, the one whose rebuild this test is about.
    ASSERT_EQ(KupongTyp, 0);
    // One coupon taken out, as the coupon-reduction window does it.
    ASSERT_TRUE(toggleCoupon(1));
    // The coupon was taken out without its window, so the test itself puts the new row count, fees
    // and total on the main window before the save.
    const CouponListTexts t = couponListTexts();
    V65x->Prisrader->setText(platform::qs(t.keptRows));
    V65x->Prisavg->setText(platform::qs(t.fees));
    V65x->Pristot->setText(platform::qs(t.total));
    const std::string saved = tempPath("hast.V5"), again = tempPath("hast-igen.V5");
    pressSaveSystem(saved);

    // A saved composition number (only a loaded file holds one) goes with the rebuild.
    auto lines = fileLines(saved);
    const int sparadeTal7 = 1596 + 120 + 6;
    lines.at(static_cast<std::size_t>(sparadeTal7 - 1)) = "12";
    platform::writeTextLines(saved, lines);
    QStringList shown;
    const auto differing = roundTrip(saved, again, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    // The heading at 431 and the planted number are the only differences: the rebuild puts the 12
    // back to 0.
    EXPECT_EQ(differing, (std::vector<int>{428 + 3, sparadeTal7}));
    EXPECT_EQ(fileLines(again).at(static_cast<std::size_t>(sparadeTal7 - 1)), "0");
}

TEST_F(SystemFileWindow, SingleRowSystemRoundTripsWithTheSameBytesButForTheHeadingAndFlags)
{
    fillStartListAndFamilies();
    StartStruken[1][2] = 1;
    markLegs({leg(2, 1), leg(1, 1), leg(2, 0), leg(1, 1, 1), leg(1, 1)});
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 3; ++n)
            HastPoang[L][n] = static_cast<uint8_t>(10 * n);
    SingleRowSettings s;
    s.normal = false;
    // Must not exceed the rows the marks give, here 2 x 2 x 1 x 3 x 2 = 24, as the builder would
    // otherwise go on drawing until it is stopped.
    EnkelraderOnskade = 20;
    const SingleRowResult r = buildSingleRows(s, {}, {});
    ASSERT_EQ(r.outcome, SingleRowOutcome::Built);
    ASSERT_EQ(EnkelraderFinns, 1);
    const std::string saved = tempPath("model.V5"), again = tempPath("enkel-igen.V5");
    pressSaveSystem(saved);
    // "mr" marks a file with single rows, which is loaded without a rebuild; coupon files begin
    // with "ur".
    ASSERT_EQ(fileLines(saved).at(0), "V5 v9 mr");
    QStringList shown;
    const auto differing = roundTrip(saved, again, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    // No rebuild: the scratched flag of leg 1, start number 2 stays as the fresh program has it.
    EXPECT_EQ(differing, (std::vector<int>{428 + 3, 433 + 1 + 7}));
}

TEST_F(SystemFileWindow, RebuildThatDiffersFromTheFileSaysSoAndFinishesTheLoad)
{
    buildGroupSystem();
    const std::string saved = tempPath("andrad.V5"), again = tempPath("andrad-igen.V5");
    pressSaveSystem(saved);
    auto lines = fileLines(saved);
    const int raderISystemet = 963 + 4;
    const std::string built = lines.at(static_cast<std::size_t>(raderISystemet - 1));
    lines.at(static_cast<std::size_t>(raderISystemet - 1)) = "1";
    platform::writeTextLines(saved, lines);
    QStringList shown;
    const auto differing = roundTrip(saved, again, &shown);
    EXPECT_EQ(shown, QStringList{platform::qs(TextLoadWentWrong)});
    // The load went through despite the message, and the second file carries the rebuilt count.
    // The heading is not listed this time because no start list was filled in, so it is the same
    // in both programs.
    EXPECT_EQ(differing, std::vector<int>{raderISystemet});
    EXPECT_EQ(fileLines(again).at(static_cast<std::size_t>(raderISystemet - 1)), built);
}

TEST_F(SystemFileWindow, FailedSaveFromTheCloseQuestionShowsItsErrorAndKeepsTheWindowOpen)
{
    buildGroupSystem();
    ASSERT_EQ(SystemSparat, 0);
    // Yes to saving before the window closes, then a path in a folder that does not exist, which
    // makes the save fail.
    platform::pushAnswer(Answer::Yes);
    platform::pushFileAnswer(platform::qs(tempPath("finns-inte/mapp/system.V5")));
    EXPECT_FALSE(V65x->close());
    EXPECT_TRUE(V65x->isVisible());
    // Still unsaved, so the next attempt to close can ask again.
    EXPECT_EQ(SystemSparat, 0);
    const QStringList shown = platform::shownTexts();
    // The first text is the question about saving, the second the error.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("Filen "))) << platform::toStd(shown.at(1));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("kunde inte sparas.")));
}
