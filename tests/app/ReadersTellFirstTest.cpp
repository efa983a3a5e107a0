// Every reader of a player's file or of the data folder tells the player that
// the file may be half-written (its save in place was killed, and its old
// bytes wait in a copy that cannot go back now) before anything of the file
// is shown: the box comes during the read, not at the next event pass.
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "conditions/CVillkor.h"
#include "startlists/ATGData.h"
#include "startlists/CommentFile.h"
#include "startlists/Kommtxt.h"
#include "startlists/ListPoints.h"
#include "startlists/OwnOrderFile.h"
#include "startlists/StartListFile.h"
#include "startlists/StartWindowSetting.h"
#include "singlerows/Reducrader.h"
#include "singlerows/StakeFile.h"
#include "output/CouponSettings.h"
#include "output/OwnText.h"
#include "output/PrintSettings.h"
#include "output/TextReport.h"
#include "output/Txtfil.h"
#include "output/xtratext.h"
#include "grading/Ledger.h"
#include "support/MainWindowDriver.h"
#include "support/PlantedCopy.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// The file at path as a save in place of another computer leaves it when it
// is killed half-way: the first half of `to`, the rest still `from` (both of
// one length, differing in both halves), with the copy beside it. That save
// may still run for all this computer can tell, so nothing goes back and the
// player is told.
void plantHalfWritten(const std::string& path, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    const std::size_t half = from.size() / 2;
    ASSERT_NE(from.substr(0, half), to.substr(0, half));
    ASSERT_NE(from.substr(half), to.substr(half));
    writeBytes(path, to.substr(0, half) + from.substr(half));
    CopyWriter otherComputer;
    otherComputer.machine = std::string(32, 'e');
    const std::size_t slash = path.find_last_of('/');
    plantCopy(path.substr(0, slash), path.substr(slash + 1), from, to, otherComputer);
}

bool isHalfWrittenNotice(const QString& text, const std::string& path)
{
    return text.startsWith(platform::qs("Filen " + path + " kan vara ofullständigt sparad. "));
}

// A text of two lines, the first as it was before the save or after it.
const std::string OldText = crlfLines({"gammal rad 1", "gammal rad 2"});
const std::string NewText = crlfLines({"nyare! rad 1", "nyare! rad 2"});
const QString NewFirstLine = QStringLiteral("nyare! rad 1");

// Each test plants its files in a data folder of its own: a copy is told of
// once per run, so a second test planting a copy of the same name beside the
// same file in one process would not be told of it.
class ReadersTellFirst : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_dataFolder = Datamapp;
        Datamapp = testTempDir() + "/data-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        QDir().mkpath(platform::qs(Datamapp));
    }
    void TearDown() override
    {
        platform::setDialogWatcher({});
        Datamapp = m_dataFolder;
    }

private:
    std::string m_dataFolder;
};

}  // namespace

TEST_F(ReadersTellFirst, EachWindowTellsBeforeItShowsTheFile)
{
    // Each window that reads a file as the player asks: when the box that
    // the file may be half-written is shown, the window does not show the
    // file yet; after the read it does (the first half holds the new bytes).
    const std::string folder = testTempDir() + "/readers";
    QDir().mkpath(platform::qs(folder));
    const std::string data = Datamapp.substr(0, Datamapp.size() - 1);
    // 105 points (legs 1 to 5 of 15 horses, then 0), the sums, the product
    // and its flags, the comment.
    std::vector<std::string> points(105, "7");
    for (const char* l : {"250", "40", "1.5E16", "0.25", "1", "1", "0", "1", "Streck - 100"})
        points.emplace_back(l);
    std::vector<std::string> newPoints = points;
    points[0] = "11";
    points[70] = "22";
    newPoints[0] = "33";
    newPoints[70] = "44";
    const auto joined = [](const std::vector<std::string>& ls) {
        std::string out;
        for (const std::string& l : ls)
            out += l + "\r\n";
        return out;
    };
    const auto stakes = [](const std::string& heading, int last) {
        std::string out = heading + "\r\n12.30\r\n\r\n";
        for (int L = 1; L <= 6; ++L) {
            for (int nr = 1; nr <= 9; ++nr)
                out += std::to_string(nr) + "   " + std::to_string(L == 6 && nr == 9 ? last : 10 + nr) + "\r\n";
            out += "\r\n";
        }
        return out;
    };
    const struct {
        const char* what;
        std::string path;
        std::string from, to;
        std::function<void()> open;
        std::function<void(const std::string& path)> read;
        std::function<bool()> shows;  // whether the window shows the file's new first half
    } readers[] = {
        {"Textfil, Hämta", folder + "/rapport.txt", OldText, NewText,
         [] { QTest::mouseClick(V65x->Button11, Qt::LeftButton); },
         [](const std::string& path) {
             platform::pushFileAnswer(platform::qs(path));
             QTest::mouseClick(Textfil->Button2, Qt::LeftButton);
         },
         [] { return Textfil->MemoTextfil->lines().contains(NewFirstLine); }},
        {"Kommentar, Hämta", folder + "/not.kom", OldText, NewText, [] { Kommentar->showModeless(); },
         [](const std::string& path) {
             platform::pushFileAnswer(platform::qs(path));
             QTest::mouseClick(Kommentar->Button2, Qt::LeftButton);
         },
         [] { return Kommentar->Memo1->lines().contains(NewFirstLine); }},
        {"Egen text, Läs in", data + "/" + EgenTextFilNamn, OldText, NewText,
         [] {
             writeBytes(Datamapp + EgenTextInstNamn,
                        "DejaVu Sans\r\n12\r\nFet\r\nKursiv\r\nejUnderstruken\r\nejGenomstruken\r\n300\r\n");
             Egentext->show();
         },
         [](const std::string&) { QTest::mouseClick(Egentext->Lesain, Qt::LeftButton); },
         [] { return Egentext->Memo1->lines().contains(NewFirstLine); }},
        {"the point conditions, Hämta", folder + "/poang.str", joined(points), joined(newPoints),
         [] { openPointEditor(); },
         [](const std::string& path) {
             platform::pushFileAnswer(platform::qs(path));
             QTest::mouseClick(Chansvillkor->Button7, Qt::LeftButton);
         },
         [] { return Chansvillkor->vch[1][1]->text() == QStringLiteral("33"); }},
        {"the stakes of the second single-row window", data + "/" + StreckFilnamn, stakes("Gammalbanan", 11),
         stakes("Nyarebanan2", 99), [] { Reducerader->showModeless(); },
         [](const std::string&) { QTest::mouseClick(Reducerader->Button3, Qt::LeftButton); },
         [] { return Reducerader->Label31->text().startsWith(QStringLiteral("Nyarebanan2")); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        plantHalfWritten(r.path, r.from, r.to);
        r.open();
        QApplication::processEvents();
        ASSERT_FALSE(r.shows());
        platform::clearDialogLog();
        int told = 0;
        bool shownWhenTold = false;
        platform::setDialogWatcher([&](const platform::ShownDialog& d) {
            if (isHalfWrittenNotice(d.text, r.path)) {
                ++told;
                shownWhenTold = r.shows();
            }
        });
        r.read(r.path);
        QApplication::processEvents();  // a box left for the event loop would come here
        platform::setDialogWatcher({});
        EXPECT_EQ(told, 1) << platform::toStd(platform::shownTexts().join(QStringLiteral(" | ")));
        EXPECT_FALSE(shownWhenTold) << "the file was shown before the box";
        EXPECT_TRUE(r.shows()) << "the file was not read";
    }
}

TEST_F(ReadersTellFirst, EveryReaderOfAPlayersFileOrTheDataFolderTellsFirst)
{
    // The readers of the settings and of the files the windows read: each
    // tells of its half-written file as its first box, before the read
    // returns (whatever it then makes of the bytes).
    const std::string folder = testTempDir() + "/all-readers";
    QDir().mkpath(platform::qs(folder));
    const std::string data = Datamapp.substr(0, Datamapp.size() - 1);
    const struct {
        const char* what;
        std::string path;
        std::function<void(const std::string& path)> read;
    } readers[] = {
        {"the text report", folder + "/rapport.txt", [](const std::string& p) { loadTextReport(p); }},
        {"the comment note", folder + "/not.kom", [](const std::string& p) { readCommentNote(p); }},
        {"the comment window's font", data + "/" + KommentarInstNamn,
         [](const std::string&) { loadCommentSettings(Datamapp, CommentFont{}); }},
        {"the own text's settings", data + "/" + EgenTextInstNamn,
         [](const std::string&) { loadOwnText(Datamapp, OwnTextFont{}, 285, OwnTextLimits{}); }},
        {"the print settings", data + "/" + SkrivInstNamn,
         [](const std::string&) { loadSkrivInst(Datamapp, SkrivInstallning{}, nullptr); }},
        {"the coupon settings", data + "/" + KupongInstNamn,
         [](const std::string&) { loadKupongInst(Datamapp, KupongInstallning{}, nullptr); }},
        {"the start window's setting", data + "/" + StartrutaFilnamn,
         [](const std::string&) { readStartWindowSetting(Datamapp); }},
        {"the start list's points", folder + "/lista.str", [](const std::string& p) { readListPointsFile(p); }},
        {"the own order", folder + "/ordning.odg", [](const std::string& p) { readOwnOrderFile(p); }},
        {"the stakes", data + "/" + StreckFilnamn, [](const std::string& p) { readStakeFile(p); }},
        {"the start-list file", data + "/" + StartlistaFileName, [](const std::string&) { LasStartlistaFil(); }},
        {"the betting ledger", folder + "/ekonomi.eko", [](const std::string& p) { readLedgerFile(p); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        plantHalfWritten(r.path, OldText, NewText);
        platform::clearDialogLog();
        try {
            r.read(r.path);
        } catch (const platform::TextError&) {
        }
        const QStringList shown = platform::shownTexts();
        ASSERT_FALSE(shown.isEmpty()) << "no box";
        EXPECT_TRUE(isHalfWrittenNotice(shown.at(0), r.path)) << platform::toStd(shown.at(0));
    }
}
