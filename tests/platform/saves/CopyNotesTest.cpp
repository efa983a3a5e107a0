// The notes of recovery copies in the data folder (platform/saves/CopyNotes.h): a
// file with names in two folders finds its copy whichever name opens it; a
// stale, forged or shared note never makes a file be written back; what a
// note says of the bytes tells a whole file from a half-written one where
// the copy cannot be looked at; a save in place whose copy cannot be noted
// is refused where the file has a name in another folder.
#include "platform/saves/BoundedRead.h"
#include "platform/saves/CopyNotes.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/LeftoverSweep.h"
#include "platform/saves/RecoveryCopy.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/SafeWrite.h"
#include "platform/saves/SaveFields.h"
#include "platform/text/SystemReason.h"
#include "support/InterruptedSave.h"
#include "support/PlantedCopy.h"
#include "support/SaveSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sitrel::platform;
using namespace sitrel::test;

TEST(CopyNotes, AFileOpenedThroughANameInAnotherFolderGetsItsOldBytesBackFirst)
{
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const std::string& data = made.path;
    const struct {
        const char* what;
        void (*next)(const HardLinked&, const std::string& data);
        std::string after;
        bool sweep;
    } cases[] = {
        {"reading the other name", [](const HardLinked& h, const std::string&) { readTextLines(h.second, {1u << 22}); },
         old, false},
        {"a save through the other name",
         [](const HardLinked& h, const std::string&) { writeTextLines(h.second, {"bra"}); }, "bra\r\n", false},
        {"the start-up sweep of the data folder",
         [](const HardLinked&, const std::string& d) { clearInterruptedSaves(d); }, old, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HardLinked h = killedThroughFirstFolder(std::string("entry-") + std::to_string(&c - cases), old);
        ASSERT_EQ(entriesIn(data).size(), 1u);
        Notices notices;
        c.next(h, data);
        EXPECT_TRUE(fileBytes(h.second) == c.after) << fileBytes(h.second).size() << " bytes";
        EXPECT_EQ(inodeOf(h.second), h.inode);
        EXPECT_TRUE(copiesOf(h.folder).empty());
        EXPECT_TRUE(entriesIn(data).empty());
        // The save undone is told once, by the name opened (the sweep opens
        // none: the name beside the copy).
        EXPECT_EQ(notices.texts(), std::vector<std::string>{restoredNotice(c.sweep ? h.first : h.second)});
    }
}

TEST(CopyNotes, AFileWhoseCopysFolderNoLongerNamesItIsShownWithANoteWhereItsOldBytesAre)
{
    // The name beside the copy is gone: the copy is never written through
    // another name, but the player learns which copy holds the old bytes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("name-gone", old);
    ASSERT_EQ(::unlink(h.first.c_str()), 0);
    const std::string half = fileBytes(h.second);
    const std::string copy = h.folder + "/" + copiesOf(h.folder).at(0);
    Notices notices;
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == half);
    EXPECT_EQ(copiesOf(h.folder).size(), 1u);
    ASSERT_EQ(notices.texts().size(), 1u);
    EXPECT_EQ(notices.texts()[0], "Filen " + h.second +
                                      " kan vara ofullständigt sparad. Dess tidigare innehåll finns kvar i "
                                      "återställningskopian " +
                                      copy + ".");
}

TEST(CopyNotes, AStaleOrForgedEntryNeverMakesAFileBeWrittenBack)
{
    // Entries for D.V5 pointing at a copy of another file (one that would be
    // written back into that file), at a missing copy or folder, or of
    // another computer: D.V5 is never touched, and each entry of this
    // computer that points at nothing of D.V5's in a folder it reaches goes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const std::string& data = made.path;
    const HardLinked other = hardLinked("forged-other", old);
    killInPlaceSave(other, old, lines('n', 12000));
    const std::string otherCopy = copiesOf(other.folder).at(0);
    for (const std::string& e : entriesIn(data))
        ::unlink((data + "/" + e).c_str());
    const std::string half = fileBytes(other.first);

    const struct {
        const char* what;
        std::string computer;
        std::string folder;
        std::string copy;
        bool stays;
    } cases[] = {
        {"a copy of another file", computerOfThisMachine(), other.folder, otherCopy, false},
        {"a missing copy", computerOfThisMachine(), other.folder, std::string(RecoveryPrefix) + "1-2-3", false},
        // The folder may have been renamed with the copy in it: the note stays.
        {"a missing folder", computerOfThisMachine(), other.folder + "-gone", otherCopy, true},
        {"another computer's", std::string(32, 'c'), other.folder, otherCopy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = freshFolder(std::string("forged-") + std::to_string(&c - cases));
        const std::string d = folder + "/D.V5";
        writeBytes(d, "d\r\n");
        ASSERT_EQ(::link(d.c_str(), (folder + "/E.V5").c_str()), 0);
        const EntryFor e = entryFor(d);
        const std::string entry = data + "/" + e.name;
        writePrivate(entry,
                     "SITREL-COPY 1 " + c.computer + " " + e.key + " " + hexOf(c.folder) + " " + hexOf(c.copy) + "\n");
        readTextLines(d, {4096});
        writeTextLines(folder + "/F.V5", {"f"});
        clearInterruptedSaves(data);
        EXPECT_EQ(fileBytes(d), "d\r\n");
        EXPECT_EQ(::access(entry.c_str(), F_OK) == 0, c.stays);
        ::unlink(entry.c_str());
    }
    // The other file's copy was never used through them: it still restores
    // its own file.
    EXPECT_TRUE(fileBytes(other.first) == half);
    readTextLines(other.second, {1u << 22});
    EXPECT_TRUE(fileBytes(other.first) == old);
}

TEST(CopyNotes, AnInPlaceSaveNotesItsCopyBeforeTheCopyIsNamedAndRemovesTheNoteLast)
{
    using Steps = std::vector<std::string>;
    const MadeDataFolder made;
    const HardLinked h = hardLinked("order-entry", lines('o', 10));
    Recording r;
    writeTextFile(h.first, lines('n', 20));
    // The note is written like a save (a synced temporary renamed over it;
    // "file" is the note) once the copy's bytes are synced and before the
    // copy gets its name: a save killed between the two leaves no copy
    // without its note. (The copy's sync and the note's are one step here:
    // both temporaries.) Before the copy's temporary is made, a first note
    // (not synced: only a kill need be survived) leads to where it will lie.
    EXPECT_EQ(g_steps, (Steps{"rename temp file", "fsync temp", "rename temp file", "fsync folder", "link temp copy",
                              "unlink temp", "fsync folder", "write file", "fsync file", "unlink copy", "fsync folder",
                              "unlink file", "fsync folder"}));
}

TEST(CopyNotes, ANoteWithASecondNameIsNotFollowed)
{
    // The note may be written by whoever holds its second name: it is not
    // followed. Once it has one name again, it leads to the copy.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-link", old);
    const std::string half = fileBytes(h.second);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    const std::string second = freshFolder("note-link-shared") + "/x";
    ASSERT_EQ(::link(note.c_str(), second.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == half);
    EXPECT_EQ(::access(note.c_str(), F_OK), 0);
    ASSERT_EQ(::unlink(second.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
}

TEST(CopyNotes, ANoteWhoseFolderIsOutOfReachStaysAndLeadsToTheCopyOnceItIsBack)
{
    // The copy's folder renamed at the start-up sweep: the note stays, and
    // once the folder has its name back, the file gets its old bytes.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-renamed", old);
    ASSERT_EQ(::rename(h.folder.c_str(), (h.folder + "-flyttad").c_str()), 0);
    clearInterruptedSaves(made.path);
    EXPECT_EQ(entriesIn(made.path).size(), 1u);
    ASSERT_EQ(::rename((h.folder + "-flyttad").c_str(), h.folder.c_str()), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

namespace {

int renameNoteFails(int fromDir, const char* from, int toDir, const char* to)
{
    const std::string name = std::string(to).substr(std::string(to).find_last_of('/') + 1);
    if (startsWith(name, ".sitrel-copy-")) {
        errno = ENOSPC;
        return -1;
    }
    return ::renameat(fromDir, from, toDir, to);
}

// LOCALAPPDATA names another place while it lives.
struct DataFolderAt {
    std::string was = std::getenv("LOCALAPPDATA");
    explicit DataFolderAt(const std::string& place) { setenv("LOCALAPPDATA", place.c_str(), 1); }
    ~DataFolderAt() { setenv("LOCALAPPDATA", was.c_str(), 1); }
};

}  // namespace

TEST(CopyNotes, AnInPlaceSaveWhoseCopyCannotBeNotedIsRefusedWhereTheFileHasANameInAnotherFolder)
{
    // Without the note, a save killed half-way would show the file
    // half-written through its other folder without a word: the save is
    // refused before a byte changes. Where every name lies beside the copy,
    // no note is needed and the save goes on.
    const struct {
        const char* what;
        const char* place;  // LOCALAPPDATA in the test folder; none: the data folder is made
        bool blocked;       // a file stands where the data folder would be
        int err;
    } cases[] = {
        {"the data folder missing", "missing-data", false, ENOENT},
        {"a file in the data folder's place", "blocked-data", true, ENOTDIR},
        {"the data folder full", nullptr, false, ENOSPC},
    };
    const std::string old = lines('o', 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<MadeDataFolder> made;
        std::optional<DataFolderAt> place;
        if (c.place) {
            const std::string path = sitrel::test::testTempDir() + "/" + c.place;
            if (c.blocked)
                writeBytes(path, "x");
            place.emplace(path);
        } else {
            made.emplace();
        }
        const SaveSystemCalls saved = saveSystemCalls();
        if (!c.place)
            saveSystemCalls().renameat = &renameNoteFails;
        const std::string a = freshFolder(std::string("no-note-a-") + std::to_string(&c - cases));
        const std::string b = freshFolder(std::string("no-note-b-") + std::to_string(&c - cases));
        writeBytes(a + "/big.V5", old);
        ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
        std::string message;
        try {
            writeTextFile(a + "/big.V5", lines('n', 200));
        } catch (const FileSaveError& e) {
            message = e.text();
        }
        EXPECT_EQ(message, "Filen " + a + "/big.V5 kunde inte sparas. " + NoNoteReason + " " + systemReason(c.err));
        EXPECT_EQ(fileBytes(b + "/hard.V5"), old);
        EXPECT_EQ(entriesOf(a), std::vector<std::string>{"big.V5"});
        const HardLinked h = hardLinked(std::string("no-note-here-") + std::to_string(&c - cases), old);
        EXPECT_NO_THROW(writeTextFile(h.first, "ny\r\n"));
        saveSystemCalls() = saved;
        EXPECT_EQ(fileBytes(h.second), "ny\r\n");
        EXPECT_EQ(entriesOf(h.folder), (std::vector<std::string>{"a.V5", "b.V5"}));
    }
}

TEST(CopyNotes, AFileMadeWholeAfterItsCopysFolderLostItsNameIsNotCalledHalfWritten)
{
    // The copy's folder no longer leads to the file; another program made
    // the file whole again (its old bytes, or its new ones, in place): the
    // player hears of the copy left, not of a half-written file.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 12000);
    for (const bool wholeNew : {false, true}) {
        SCOPED_TRACE(wholeNew ? "its new bytes" : "its old bytes");
        const MadeDataFolder made;
        const HardLinked h = killedThroughFirstFolder(std::string("made-whole-") + (wholeNew ? "new" : "old"), old);
        ASSERT_EQ(::unlink(h.first.c_str()), 0);
        const std::string whole = wholeNew ? newText : old;
        {
            std::ofstream(h.second, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << whole;
        }
        ASSERT_EQ(inodeOf(h.second), h.inode);
        Notices notices;
        readTextLines(h.second, {1u << 22});
        EXPECT_TRUE(fileBytes(h.second) == whole);
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_EQ(notices.texts()[0].find("kan vara ofullständigt sparad"), std::string::npos) << notices.texts()[0];
    }
}

// ---- notes only their owner may open ----

namespace {

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(CopyNotes, ANoteThatOthersMayOpenIsNotFollowedNorRemoved)
{
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("note-mode", old);
    const std::string half = fileBytes(h.second);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    for (const mode_t mode : {0666, 0644, 0620}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(note.c_str(), mode), 0);
        readTextLines(h.second, {1u << 22});
        clearInterruptedSaves(made.path);
        EXPECT_TRUE(fileBytes(h.second) == half);
        EXPECT_EQ(modeOf(note), mode) << "the note was removed or changed";
    }
    ASSERT_EQ(::chmod(note.c_str(), 0600), 0);
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
}

// ---- what the note says of the bytes ----

TEST(CopyNotes, AKilledSaveWhoseCopyWasDeletedIsToldOnceBeforeTheFileIsShown)
{
    // The copy of a killed save in place is deleted (the player cleaning
    // hidden files, a cleaner of old files): the note in the data folder
    // still proves the interruption. The first of an open through either
    // name or the start-up sweep tells that the file may be half-written and
    // its copy is gone, and the note goes with that.
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        bool sweep;
        bool throughFirst;
    } cases[] = {
        {"an open through the name in the other folder", false, false},
        {"an open through the name beside the copy", false, true},
        {"the start-up sweep of the data folder", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MadeDataFolder made;
        const HardLinked h = killedThroughFirstFolder(std::string("copy-deleted-") + std::to_string(&c - cases), old);
        const std::string half = fileBytes(h.second);
        const std::string copyName = copiesOf(h.folder).at(0);
        ASSERT_EQ(::unlink((h.folder + "/" + copyName).c_str()), 0);
        const std::string opened = c.throughFirst ? h.first : h.second;
        LeftoverNoticeCatch caught;
        if (c.sweep)
            clearInterruptedSaves(made.path);
        readTextLines(opened, {1u << 22});
        readTextLines(opened, {1u << 22});
        const std::string told = c.sweep ? h.first : opened;
        EXPECT_EQ(caught.halfWritten(),
                  std::vector<std::string>{"Filen " + told +
                                           " kan vara ofullständigt sparad. Dess tidigare innehåll fanns i "
                                           "återställningskopian " +
                                           copyName + " i mappen " + h.folder + ", men kopian finns inte längre."});
        EXPECT_EQ(caught.texts(), caught.halfWritten());
        EXPECT_TRUE(entriesIn(made.path).empty());
        EXPECT_TRUE(fileBytes(h.second) == half);
    }
}

TEST(CopyNotes, AFileFoundWholeIsNotCalledHalfWrittenWhereItsCopyCannotBeLookedAt)
{
    // Killed with every new byte written, or before the first: the file is
    // whole, which the note's sizes and hashes tell without the copy. Where
    // the copy's folder cannot be reached it is not called half-written (the
    // note stays for the copy); where the copy was deleted, the note goes
    // without a word. A file that holds neither is still told of.
    const std::string old = lines('o', 4000);
    const std::string newText = lines('n', 6000);
    const struct {
        const char* what;
        void (*setUp)();
        const std::string* left;  // what the file holds; none: part old, part new
    } kills[] = {
        {"every new byte written", [] { saveSystemCalls().write = &writeAllAndHang; }, &newText},
        {"no byte written", [] { saveSystemCalls().write = &writeNothingAndHang; }, &old},
        {"half of the new bytes written", nullptr, nullptr},
    };
    for (const auto& k : kills) {
        for (const bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (deleted ? ", the copy deleted" : ", its folder out of reach"));
            const MadeDataFolder made;
            const std::string name = std::string("whole-") + std::to_string(&k - kills) + (deleted ? "-gone" : "-away");
            const std::string a = freshFolder(name + "-a");
            const std::string b = freshFolder(name + "-b");
            writeBytes(a + "/big.V5", old);
            ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
            killDuringSave(
                a + "/big.V5", k.left ? newText : lines('n', 12000),
                [&] {
                    const std::string now = fileBytes(b + "/hard.V5");
                    return !copiesOf(a).empty() && (k.left ? now == *k.left : now != old);
                },
                k.setUp);
            const std::string before = fileBytes(b + "/hard.V5");
            const std::string copy = a + "/" + copiesOf(a).at(0);
            if (deleted)
                ASSERT_EQ(::unlink(copy.c_str()), 0);
            else
                ASSERT_EQ(::chmod(a.c_str(), 0), 0);
            const std::vector<std::string> texts = noticesOfOpening(b + "/hard.V5", true);
            ::chmod(a.c_str(), 0755);
            if (texts == std::vector<std::string>{"no-drop"})
                GTEST_SKIP() << "this process cannot give up its right to pass over file permissions";
            EXPECT_EQ(saysHalfWritten(texts, b + "/hard.V5"), k.left == nullptr)
                << (texts.empty() ? "no notice" : texts[0]);
            EXPECT_TRUE(fileBytes(b + "/hard.V5") == before);
            EXPECT_EQ(entriesIn(made.path).size(), deleted ? 0u : 1u);
        }
    }
}

TEST(CopyNotes, ACopyNotTrustedIsToldWithWhyAndHowToEndItAndEndsOnceThePlayerToldHasSavedTheFile)
{
    // A killed save's copy made 0666 afterwards (a "chmod -R a+rw" to share
    // the folder) or given a second name (a hard-link backup, "cp -al"): it
    // is neither read nor written back, but the note's sizes and hashes
    // still tell that the file is half-written. Every run that opens the
    // file, through either name, and the start-up sweep of the data folder
    // say so (why the copy lying there is not used, and that saving the file
    // again ends it: not that it cannot be reached), and the note stays; it
    // goes once the file is found whole. A save of the file after the player
    // was told ends the note and the copy (twice the file's size, hidden):
    // its own name of it goes, a backup's stays. A save before the player
    // was told tells first, and the next save ends them.
    const std::string old = lines('o', 4000);
    const struct {
        const char* what;
        void (*distrust)(const std::string& folder, const std::string& copy);
    } ways[] = {
        {"the copy made 0666", [](const std::string&, const std::string& copy) { ::chmod(copy.c_str(), 0666); }},
        {"the copy given a second name by a backup of its folder",
         [](const std::string& folder, const std::string&) {
             ASSERT_EQ(std::system(("cp -al '" + folder + "' '" + folder + "-backup'").c_str()), 0);
         }},
    };
    enum End { SavedOnceTold, SavedFirst, MadeWhole };
    for (const auto& w : ways) {
        for (const End end : {SavedOnceTold, SavedFirst, MadeWhole}) {
            SCOPED_TRACE(std::string(w.what) + (end == SavedOnceTold ? ", then saved once told"
                                                : end == SavedFirst  ? ", then saved before it was opened"
                                                                     : ", then made whole"));
            const MadeDataFolder made;
            const HardLinked h = killedThroughFirstFolder(
                std::string("distrusted-") + std::to_string(&w - ways) + "-" + std::to_string(end), old);
            const std::string half = fileBytes(h.second);
            const std::string copyName = copiesOf(h.folder).at(0);
            const std::string copy = h.folder + "/" + copyName;
            const std::string copyBytes = fileBytes(copy);
            w.distrust(h.folder, copy);
            const auto outOfReach = [&](const std::string& file) {
                return std::vector<std::string>{
                    "Filen " + file +
                    " kan vara ofullständigt sparad. Dess tidigare innehåll finns i återställningskopian " + copyName +
                    " i mappen " + h.folder +
                    ", men kopian används inte, eftersom den inte längre är din ensam: andra kan öppna den, eller "
                    "den har fått ett namn till. Se över filen och spara den igen, så nämns kopian inte mer."};
            };
            const auto saving = [&](const std::string& text) {
                return noticesInChild([&] { writeTextLines(h.second, {text}); }, false);
            };
            if (end == SavedFirst) {
                // The save is the first to meet it: it tells, and the copy
                // stays for the player to look at.
                EXPECT_EQ(saving("forst"), outOfReach(h.second));
                EXPECT_EQ(fileBytes(h.first), "forst\r\n");
                EXPECT_TRUE(fileBytes(copy) == copyBytes);
                EXPECT_EQ(saving("bra"), std::vector<std::string>{});
                EXPECT_EQ(fileBytes(h.first), "bra\r\n");
                EXPECT_NE(::access(copy.c_str(), F_OK), 0) << "the copy stayed once the player was told and saved";
                EXPECT_TRUE(entriesIn(made.path).empty());
                continue;
            }
            EXPECT_EQ(noticesOfOpening(h.second, false), outOfReach(h.second));
            EXPECT_EQ(noticesOfOpening(h.first, false), outOfReach(h.first));
            EXPECT_EQ(noticesInChild([&made] { clearInterruptedSaves(made.path); }, false), outOfReach(h.first));
            EXPECT_EQ(noticesOfOpening(h.second, false), outOfReach(h.second));
            EXPECT_TRUE(fileBytes(h.second) == half);
            EXPECT_TRUE(fileBytes(copy) == copyBytes);
            EXPECT_EQ(entriesIn(made.path).size(), 1u);
            if (end == SavedOnceTold) {
                EXPECT_EQ(saving("bra"), std::vector<std::string>{});
                EXPECT_EQ(fileBytes(h.first), "bra\r\n");
                EXPECT_NE(::access(copy.c_str(), F_OK), 0) << "the copy stayed once the player was told and saved";
                if (&w != ways) {
                    EXPECT_TRUE(fileBytes(h.folder + "-backup/" + copyName) == copyBytes) << "the backup lost its copy";
                }
            } else {
                // Another program puts the old bytes back in place.
                std::ofstream(h.second, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << old;
                ASSERT_EQ(inodeOf(h.second), h.inode);
                EXPECT_TRUE(noticesOfOpening(h.second, false).empty());
            }
            EXPECT_TRUE(entriesIn(made.path).empty());
            EXPECT_TRUE(noticesOfOpening(h.second, false).empty());
        }
    }
}

TEST(CopyNotes, ANoteOfThePreviousFormStillLeadsToItsCopy)
{
    // The previous version wrote "SITREL-COPY 1" notes, which say nothing of
    // the bytes: such a note still leads an open through another folder to
    // the copy, and its old bytes go back.
    const std::string old = lines('o', 4000);
    const MadeDataFolder made;
    const HardLinked h = killedThroughFirstFolder("previous-note", old);
    const std::string note = made.path + "/" + entriesIn(made.path).at(0);
    const EntryFor e = entryFor(h.second);
    ASSERT_EQ(made.path + "/" + e.name, note);
    writePrivate(note, "SITREL-COPY 1 " + computerOfThisMachine() + " " + e.key + " " + hexOf(h.folder) + " " +
                           hexOf(copiesOf(h.folder).at(0)) + "\n");
    readTextLines(h.second, {1u << 22});
    EXPECT_TRUE(fileBytes(h.second) == old);
    EXPECT_TRUE(copiesOf(h.folder).empty());
    EXPECT_TRUE(entriesIn(made.path).empty());
}

namespace {

// Once a reader has read a note, the data folder is moved away and another
// made in its place, holding a note of the same name (as a link on the data
// folder's path pointed elsewhere would show one).
std::string g_dataToMove;
std::string g_movedData;
bool g_dataMoved = false;
ssize_t readThenMoveDataFolder(int fd, void* data, std::size_t size, off_t at)
{
    const ssize_t n = ::pread(fd, data, size, at);
    const std::string path = pathOfFd(fd);
    if (!g_dataMoved && path.find("/.sitrel-copy-") != std::string::npos) {
        g_dataMoved = true;
        const std::string name = path.substr(path.find_last_of('/') + 1);
        ::rename(g_dataToMove.c_str(), g_movedData.c_str());
        ::mkdir(g_dataToMove.c_str(), 0700);
        writePrivate(g_dataToMove + "/" + name, fileBytes(g_movedData + "/" + name));
    }
    return n;
}

}  // namespace

TEST(CopyNotes, ANoteIsReadAndRemovedWithinTheDataFolderAsTheReaderOpenedItOnce)
{
    // The note of a file whose copy is gone while the file holds its new
    // bytes whole goes without a word when the file is opened. Between the
    // reading of the note and its removal another data folder takes the
    // data folder's path: the note read is the one removed, and the other
    // folder's note of the same name stays.
    const MadeDataFolder made;
    const std::string a = freshFolder("note-once-a");
    const std::string b = freshFolder("note-once-b");
    const std::string neu = lines('n', 20);
    writeBytes(a + "/big.V5", neu);
    ASSERT_EQ(::link((a + "/big.V5").c_str(), (b + "/hard.V5").c_str()), 0);
    plantNote(a, "big.V5", std::string(RecoveryPrefix) + "1-2-" + std::string(32, 'b'), lines('o', 10), neu);
    const std::vector<std::string> notes = entriesIn(made.path);
    ASSERT_EQ(notes.size(), 1u);
    g_dataToMove = made.path;
    g_movedData = made.path + "-moved";
    g_dataMoved = false;
    const std::vector<std::string> told = noticesInChild(
        [] {
            saveSystemCalls().pread = &readThenMoveDataFolder;
            readTextLines(std::string(testTempDir()) + "/note-once-b/hard.V5", {4096});
        },
        false);
    EXPECT_EQ(told, std::vector<std::string>{});
    EXPECT_EQ(entriesIn(g_movedData), std::vector<std::string>{}) << "the note read stayed";
    EXPECT_EQ(entriesIn(made.path), notes) << "the other folder's note went";
    std::system(("rm -rf '" + g_movedData + "'").c_str());
}
