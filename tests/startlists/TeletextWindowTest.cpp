// The teletext fetches as a player runs them: pages served over TLS from
// 127.0.0.1, fetched through the windows' buttons, and what the tables,
// labels, track buttons and files of the data folder show afterwards.
#include "platform/http/LocalTlsServer.h"
#include "platform/print/Printer.h"
#include "platform/saves/TextFile.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/ATGData.h"
#include "startlists/Datavisa.h"
#include "startlists/Huvud.h"
#include "startlists/Infostartlistor.h"
#include "startlists/StartListFile.h"
#include "startlists/StartListOrder.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextFetch.h"
#include "startlists/TeletextPages.h"
#include "startlists/TeletextUpdate.h"
#include "app/Huvf.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

using namespace sitrel;
using namespace sitrel::platform;
using namespace sitrel::test;

namespace {

// The charset is declared here; the code page reply below leaves it out, so that both ways of
// decoding a page are run.
const std::string Utf8ContentType = "text/html; charset=utf-8";

// The last value is the pause in milliseconds between bytes; 0 sends the page without delay.
LocalTlsServer::Reply utf8(const std::string& body) { return {200, Utf8ContentType, body, 0}; }
// A page as a server in the code page sends it, declaring no charset.
LocalTlsServer::Reply codePage(const std::string& body) { return {200, "text/html", encodeCp1252(body), 0}; }
LocalTlsServer::Reply notFound() { return {404, Utf8ContentType, "<html>saknas</html>", 0}; }

// Sets up a served fetch for the tests below. A test calls serve(), gives paths their pages,
// presses a button or calls the fetch, and then reads the tables, windows and data folder. The
// certificate made here is both what the server shows and what the program is told to accept.
class TeletextWindows : public ProgramFixture {
protected:
    void SetUp() override
    {
        // Every fetch runs in a working directory of its own, which must
        // stay empty.
        workDir = testTempDir() + "/work";
        QDir().mkpath(qs(workDir));
        // File names without a folder now end up in workDir. A fetch that forgot the data folder
        // would leave its file there, and TearDown would find it.
        ASSERT_EQ(::chdir(workDir.c_str()), 0);
        cert = TestCertificate::make(testTempDir(), "teletext", "IP:127.0.0.1");
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
        // A fetch that should succeed never meets a time limit on a loaded
        // machine; the one test of the deadline gives it back.
        setTeletextLimitForTests(HangCeilingMs);
        // The base set-up comes last, so the program starts with the working folder, the
        // certificate and the time limit already in place.
        ProgramFixture::SetUp();
    }
    void TearDown() override
    {
        EXPECT_TRUE(QDir(qs(workDir)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // Every path answers notFound unless routed.
    std::unique_ptr<LocalTlsServer> serve()
    {
        // The caller must keep the returned pointer for as long as it fetches, since the server
        // lives no longer than that.
        auto server = std::make_unique<LocalTlsServer>(cert, notFound());
        // The port is known once the server exists, so the address is given to the program here
        // and not in SetUp.
        setEnvironment("SITREL_TELETEXT_SERVER", server->hostAndPort().c_str());
        return server;
    }

    std::vector<std::string> dataFile(const char* name) { return readTextLines(Datamapp + name, {1u << 20}); }
    bool dataFileExists(const char* name) { return QFile::exists(qs(Datamapp + name)); }

    std::string workDir;
    TestCertificate cert;
};

std::vector<Game575> games(int n)
{
    // The names run from "Bana1", so the number in a caption matches the number of its track
    // button.
    std::vector<Game575> out;
    for (int i = 1; i <= n; ++i) {
        Game575 g;
        g.rubrikSpan = " Lör  Bana" + std::to_string(i) + " 13.34 xxxxx";
        out.push_back(g);
    }
    return out;
}

// ---- page 575

TEST_F(TeletextWindows, UpdateShowsTheTrackButtonsOfThreeGames)
{
    auto server = serve();
    server->route(Page575Paths[0], utf8(page575(games(3))));
    V65x->show();
    fetchTeletextTracks();
    // The texts of unexpected boxes are added to the failure message, which tells why a fetch went
    // wrong.
    EXPECT_TRUE(shownTexts().isEmpty()) << toStd(shownTexts().join(QStringLiteral("|")));
    EXPECT_EQ(AntalBanor, 3);
    EXPECT_TRUE(V65x->LVeljbana->isVisible());
    // The buttons past the third game must be hidden, not merely left without a caption.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(V65x->KnBana[i]->isVisible(), i <= 3) << i;
    EXPECT_EQ(V65x->KnBana[2]->text(), QStringLiteral("Bana2 13.34"));
    EXPECT_EQ(BanaData[1].Omsattning, "12 345 678 kr");
    const auto requests = server->requests();
    // The first path gave a usable page, so the other paths must not be asked.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("GET /svttext/web/pages/575.html "), std::string::npos);
    EXPECT_NE(requests[0].find("User-Agent: Mozilla/3.0 (compatible; Indy Library)"), std::string::npos);
    EXPECT_NE(requests[0].find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
              std::string::npos);
}

TEST_F(TeletextWindows, UpdateTriesThePathsInTurnAndReadsACodePagePage)
{
    // The first path is left unrouted and answers 404, the second gives a page whose V5 comes one
    // character too early, and the third gives a good one. An answer that arrives but is no valid
    // page must therefore lead on to the next path.
    auto server = serve();
    server->route(Page575Paths[1], utf8(page575(games(1), 10)));  // V5 at character 10: no page
    Game575 g;
    g.horse[1][1] = {Horse575::Running, "Åsa", "23"};
    // "Å" is one byte in the code page and two in UTF-8, so the name checked below comes out right
    // only if the missing charset is handled.
    server->route(Page575Paths[2], codePage(page575({g})));
    fetchTeletextTracks();
    EXPECT_EQ(AntalBanor, 1);
    EXPECT_EQ(BanaData[1].Rubrik, "Lör  Solvalla 13.34");
    EXPECT_EQ(BanaData[1].Namn[1][1], " 1 Åsa");
    EXPECT_EQ(BanaData[1].StreckProcent[1][1], 23);
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].find("GET /svttext/tv/pages/575.html "), std::string::npos);
}

TEST_F(TeletextWindows, ElevenGamesKeepTenAndSaySo)
{
    auto server = serve();
    server->route(Page575Paths[0], utf8(page575(games(11))));
    // Slot 11 lies just after the ten that tracks may use, so an eleventh game stored by mistake
    // would overwrite this text.
    BanaData[11].Rubrik = "system";
    fetchTeletextTracks();
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgMoreThanTenGames)});
    EXPECT_EQ(AntalBanor, 10);
    EXPECT_EQ(BanaData[11].Rubrik, "system");
    EXPECT_EQ(V65x->KnBana[10]->text(), QStringLiteral("Bana10 13.34"));
}

TEST_F(TeletextWindows, FailedUpdatesChangeNothing)
{
    struct Case {
        const char* what;
        std::string page;  // served on the first path; empty: no page anywhere
        const char* message;
    };
    std::vector<Game575> shortTable = games(2);
    // The last leg of the last game is cut short, so the first game is complete. It must still not
    // be stored.
    shortTable[1].shortLeg = 5;
    const Case cases[] = {
        {"no page", "", MsgFetchFailed575},
        {"no game", "<html><pre>\nDagens V5: inga spel\n</pre>", MsgNoGames},
        {"short leg table", page575(shortTable), MsgFetchFailed575},
    };
    auto server = serve();
    for (const Case& c : cases) {
        // The old values are put back for each case, so a change made by one case cannot hide
        // behind the next.
        BanaData[1].Rubrik = "earlier";
        AntalBanor = 4;
        clearDialogLog();
        // The same path is routed again for each case, and the other paths keep answering 404.
        server->route(Page575Paths[0], c.page.empty() ? notFound() : utf8(c.page));
        fetchTeletextTracks();
        EXPECT_EQ(shownTexts(), QStringList{qs(c.message)}) << c.what;
        EXPECT_EQ(BanaData[1].Rubrik, "earlier") << c.what;
        EXPECT_EQ(AntalBanor, 4) << c.what;
        EXPECT_FALSE(V65x->LVeljbana->isVisible()) << c.what;
    }
}

TEST_F(TeletextWindows, UntrustedCertificateIsRefused)
{
    // This certificate is made out for the right address, but it is not the one in SITREL_CA_FILE.
    // The refusal therefore rests on who issued it and not on the address.
    const TestCertificate stranger = TestCertificate::make(testTempDir(), "stranger", "IP:127.0.0.1");
    LocalTlsServer server(stranger, utf8(page575(games(1))));
    setEnvironment("SITREL_TELETEXT_SERVER", server.hostAndPort().c_str());
    fetchTeletextTracks();
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgFetchFailed575)});
    EXPECT_EQ(AntalBanor, 0);
    // The connection ends during the TLS handshake, so no request has been sent when the fetch
    // gives up.
    EXPECT_TRUE(server.requests().empty());
}

// ---- page 575 from a server that trickles its bytes

namespace {

// Page 575 a byte every 50 ms: the whole page would take minutes.
LocalTlsServer::Reply trickling() { return {200, Utf8ContentType, page575(games(1)), 50}; }

using Clock = std::chrono::steady_clock;

// A steady clock is not moved by changes to the system time, so the measured wait cannot come out
// wrong that way.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

TEST_F(TeletextWindows, ATricklingServerHoldsTheUpdateNoLongerThanItsOneDeadline)
{
    // Zero brings back the program's own limit, which SetUp had replaced by the much longer
    // ceiling.
    setTeletextLimitForTests(0);
    auto server = serve();
    // The same slow page waits on all the paths, so an update that moved on to the next path would
    // show up as a second request.
    for (const char* path : Page575Paths)
        server->route(path, trickling());
    BanaData[1].Rubrik = "earlier";
    AntalBanor = 4;
    V65x->show();
    Data->showModeless();
    QCoreApplication::processEvents();  // the windows' first paint, before the clock runs
    const QString caption = Data->windowTitle();

    // While the update waits, the program goes on handling its events (a
    // timer here; paints the same way), and the window says it is fetching.
    int ticks = 0;
    QString captionMeanwhile;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Both values can change only if the event loop runs while fetchTeletextTracks has not yet
        // returned.
        ++ticks;
        captionMeanwhile = Data->windowTitle();
    });
    ticker.start(10);
    const Clock::time_point start = Clock::now();
    fetchTeletextTracks();
    const double took = secondsSince(start);
    ticker.stop();

    // One deadline for the four paths (each path alone once had four
    // seconds, sixteen in all): the first path takes it whole, and no
    // other path is asked. The fetch ends at it, not before; the ceiling
    // only catches a fetch that never ends.
    EXPECT_EQ(server->requests().size(), 1u);
    // Half a second is allowed for timers that fire a little early.
    EXPECT_GE(took, TeletextUpdateMs / 1000.0 - 0.5);
    EXPECT_LT(took, HangCeilingMs / 1000.0);
    // The timer could fire far more often in that time; the low bound keeps the check true on a
    // slow machine.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(captionMeanwhile, qs(MsgFetching));
    // The caption and the cursor are borrowed for the wait, and both must be given back when the
    // fetch fails.
    EXPECT_EQ(Data->windowTitle(), caption);
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgFetchFailed575)});
    EXPECT_EQ(BanaData[1].Rubrik, "earlier");
    EXPECT_EQ(AntalBanor, 4);
    EXPECT_FALSE(V65x->LVeljbana->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TeletextWindows, AClickOrClosingTheWindowEndsTheFetchWithNothingChangedAndSaysSo)
{
    struct Case {
        const char* what;
        void (*act)();
        bool openAfter;
    };
    const Case cases[] = {
        {"a click on the window", [] { QTest::mouseClick(Data, Qt::LeftButton, {}, QPoint(300, 300)); }, true},
        {"closing the window", [] { Data->close(); }, false},
    };
    auto server = serve();
    for (const char* path : Page575Paths)
        server->route(path, trickling());
    V65x->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BanaData[1].Rubrik = "earlier";
        AntalBanor = 4;
        // The window is shown again for each case, since a case may have left it closed.
        Data->showModeless();
        QCoreApplication::processEvents();
        const QString caption = Data->windowTitle();
        clearDialogLog();
        // The player acts once the server has the request (and trickles
        // its page for minutes).
        const std::size_t asked = server->requests().size() + 1;
        bool ran = false;
        QTimer actor;
        QObject::connect(&actor, &QTimer::timeout, [&] {
            // The timer goes on firing until the fetch returns, so ran makes sure that the player
            // acts once.
            if (ran || server->requests().size() < asked)
                return;
            ran = true;
            c.act();
        });
        actor.start(5);
        fetchTeletextTracks();
        actor.stop();
        // Ended by the player, before the deadline (which would have shown
        // "Hämtningen misslyckades."), and the player is told it stopped.
        EXPECT_TRUE(ran);
        // The stop has its own text, and just one box is shown: the stopped fetch must not report
        // a failure as well.
        EXPECT_EQ(shownTexts(), QStringList{qs(MsgFetchStopped)});
        // The distance from the start of the array is the number of the case: one request in total
        // after the first case, two after the second.
        EXPECT_EQ(server->requests().size(), static_cast<std::size_t>(&c - cases) + 1) << "one path, not four";
        EXPECT_EQ(BanaData[1].Rubrik, "earlier");
        EXPECT_EQ(AntalBanor, 4);
        EXPECT_FALSE(V65x->LVeljbana->isVisible());
        EXPECT_EQ(Data->windowTitle(), caption);
        // The close that ended the fetch is carried out afterwards.
        QCoreApplication::processEvents();
        // The click stops the fetch and leaves the window open. Closing stops it too, and the
        // window is then really gone.
        EXPECT_EQ(Data->isVisible(), c.openAfter);
    }
}

// ---- page 574 and the start-list file

TEST_F(TeletextWindows, FetchOfPage574WritesReadsAndShowsTheList)
{
    auto server = serve();
    server->route(Page574Path, utf8(page574(Page57x(6))));
    ATG->showModeless();
    QTest::mouseClick(ATG->Button2, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty()) << toStd(shownTexts().join(QStringLiteral("|")));
    const auto file = dataFile(StartlistaFileName);
    ASSERT_EQ(file.size(), 302u);
    // A fetch writes the list twice, and the copy must be equal line by line, since it is read
    // when the first file cannot be.
    EXPECT_EQ(dataFile(StartlistaBakName), file);
    EXPECT_EQ(SpelDatum, "lördag 12 januari");
    EXPECT_EQ(StartlistaRubrik, "Solvalla  lördag 12 januari");
    EXPECT_EQ(HastNamn[1][1], "Namn 1-1");
    // The builder gives horse j the odds j + 2, so number 3 has 5. Its stake is j plus the leg, so
    // number 4 of leg 3 has 7.
    EXPECT_EQ(OddsTal[2][3], 5);
    EXPECT_EQ(StreckProcent[3][4], 7);
    EXPECT_EQ(PropAntal[1], 5);
    EXPECT_EQ(StartlistaInlast, 1);
    EXPECT_EQ(ATG->Rubrikbana->text(), QStringLiteral("Solvalla  lördag 12 januari"));
    EXPECT_EQ(ATG->Rubriktid->text(), QStringLiteral("Hämtar. Vänta ..."));
    EXPECT_TRUE(ATG->Rubrikodds->isVisible());
    EXPECT_EQ(ATG->Memo1->lines().value(0), QStringLiteral("V65 Avd 1"));
    EXPECT_EQ(ATG->Memo1->lines().value(2), qs(startListHorseLine(1, 1)));
    // Three heading lines come first, so index 3 is leg 1, number 1, with the stake 1 + 1 = 2.
    EXPECT_EQ(dataFile(StreckFileName).at(3), "1   2");
    EXPECT_TRUE(
        V65x->windowTitle().startsWith(QStringLiteral("Sitrel för V5 version 20.2          lördag 12 januari")));
    // This fetch sends a different Accept header from the one for page 575.
    EXPECT_NE(server->requests().at(0).find("Accept: text/html, */*"), std::string::npos);
}

TEST_F(TeletextWindows, FailedFetchesOfPage574WriteNoFileAndKeepTheDate)
{
    struct Case {
        const char* what;
        std::string page;  // empty: the request fails
        const char* rubrikbana;
    };
    Page57x noNames(6);
    for (int j = 1; j <= 6; ++j)
        noNames.horse[6][j] = {"4", ""};
    Page57x shortTable(6);
    shortTable.shortLeg = 6;
    // With the stake table removed as well, there are no later lines that could be taken for the
    // rest of leg 6.
    shortTable.stakeTable = false;
    Page57x noDate(6);
    noDate.date = "";
    std::string noV65 = page574(Page57x(6));
    // The search may start from the beginning each time, because "V6x-" does not contain the
    // searched text and the loop therefore ends.
    for (std::size_t p = noV65.find("V65-"); p != std::string::npos; p = noV65.find("V65-"))
        noV65.replace(p, 4, "V6x-");
    // A page that fails after giving a date (or an empty one) leaves the
    // race-day date of the system as it was.
    const Case cases[] = {
        {"request", "", MsgRequestFailed574},
        {"no V65-1", noV65, MsgNoData},
        {"empty date", page574(noDate), MsgFetchFailed574},
        {"no names in leg 6", page574(noNames), MsgFetchFailed574},
        {"short table", page574(shortTable), MsgFetchFailed574},
    };
    auto server = serve();
    ATG->showModeless();
    for (const Case& c : cases) {
        // A known date is set before each case, so it shows at once if a page that fails later has
        // already changed it.
        SpelDatum = "start";
        server->route(Page574Path, c.page.empty() ? notFound() : utf8(c.page));
        QTest::mouseClick(ATG->Button2, Qt::LeftButton);
        EXPECT_EQ(ATG->Rubrikbana->text(), qs(c.rubrikbana)) << c.what;
        EXPECT_EQ(ATG->Rubriktid->text(), QStringLiteral("Försök senare.")) << c.what;
        EXPECT_EQ(SpelDatum, "start") << c.what;
        // The folder starts without this file and none of the cases may write it, so the check
        // holds for the cases together as well.
        EXPECT_FALSE(dataFileExists(StartlistaFileName)) << c.what;
        EXPECT_EQ(StartlistaInlast, 0) << c.what;
        EXPECT_EQ(ATG->HamtningOk, 0) << c.what;
    }
}

TEST_F(TeletextWindows, PageWithoutStakeTableReadsTheLastFile)
{
    auto server = serve();
    server->route(Page574Path, utf8(page574(Page57x(6))));
    ATG->showModeless();
    // The first fetch is a good one and leaves the file that the second must fall back on.
    QTest::mouseClick(ATG->Button2, Qt::LeftButton);
    const auto before = dataFile(StartlistaFileName);
    Page57x other(6);
    other.stakeTable = false;
    // The other track name would show up in the file if the second page had been written to it.
    other.title = "Åby";
    server->route(Page574Path, utf8(page574(other)));
    // The table is changed by hand, so the old name can return only by the file being read again.
    HastNamn[1][1] = "changed";
    clearDialogLog();
    QTest::mouseClick(ATG->Button2, Qt::LeftButton);
    EXPECT_EQ(dataFile(StartlistaFileName), before);
    EXPECT_EQ(HastNamn[1][1], "Namn 1-1");
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgListOverwritten)});
}

TEST_F(TeletextWindows, BakFileIsReadWhenTheFetchedFileIsMissing)
{
    std::vector<std::string> lines = parsePage574(page574(Page57x(6))).fileLines;
    // The changed name marks this copy, which is the only list in the folder, and shows below
    // where the table got its data.
    lines[2] = "1  Från bakfilen";
    writeTextLines(Datamapp + StartlistaBakName, lines);
    ATG->showModeless();
    QTest::mouseClick(ATG->Button3, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgNoFileTryBak)});
    EXPECT_EQ(HastNamn[1][1], "Från bakfilen");
    // The stake file is written from the copy too, just as after a normal read.
    EXPECT_EQ(dataFile(StreckFileName).at(0), "Solvalla  lördag 12 januari");
}

TEST_F(TeletextWindows, StartListWindowUpdatesAndReadsTheFetchedList)
{
    auto server = serve();
    server->route(Page575Paths[0], utf8(page575(games(3))));
    V65x->show();
    Data->showModeless();
    // "Uppdatera" of the start-list window: the games' track buttons appear.
    QTest::mouseClick(Data->Button20, Qt::LeftButton);
    EXPECT_EQ(AntalBanor, 3);
    EXPECT_TRUE(V65x->KnBana[3]->isVisible());
    // The wait cursor must be gone again after a successful update as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A track slot of the start-list window chooses its game and orders by stake.
    Lordning = "nr";
    // Choosing a track also changes the order from start number to stake, whatever it was before.
    Data->Knappbana[2]->click();
    EXPECT_EQ(AktuellBana, 2);
    EXPECT_EQ(Lordning, "streck");

    // "Läs in": the latest fetched list goes into the tables and the window.
    std::vector<std::string> lines = parsePage574(page574(Page57x(6))).fileLines;
    lines[2] = "1  Hämtad häst";
    // The list is written by hand instead of being fetched, so the button is tested on the file
    // alone.
    writeTextLines(Datamapp + StartlistaFileName, lines);
    Data->Button6->click();
    EXPECT_EQ(HastNamn[1][1], "Hämtad häst");
    // The name has to reach the window's own row and not just the table, so the button must also
    // redraw.
    EXPECT_TRUE(Data->H[1][1]->text().contains(QStringLiteral("Hämtad häst"))) << toStd(Data->H[1][1]->text());
}

TEST_F(TeletextWindows, UnreadableFilesChangeNoTable)
{
    std::vector<std::string> lines = parsePage574(page574(Page57x(6))).fileLines;
    lines[130] = "tolv";  // odds of leg 1, start number 9
    writeTextLines(Datamapp + StartlistaFileName, lines);
    // The bad odds are repaired before the copy is written, so the copy fails for a reason of its
    // own: it ends after 200 lines.
    lines[130] = "12";
    lines.resize(200);
    writeTextLines(Datamapp + StartlistaBakName, lines);
    // These values would be overwritten by a load that filled tables while it was still reading.
    PropAntal[2] = 3;
    HastNamn[1][1] = "kept";
    QTest::mouseClick(ATG->Button3, Qt::LeftButton);
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 2);
    // Index 130 is row 131 in the message, which counts from 1.
    EXPECT_EQ(texts[0], qs("Filen " + Datamapp + StartlistaFileName +
                           " kunde inte läsas. Rad 131: oddset \"tolv\" är inget heltal."));
    EXPECT_EQ(texts[1], qs("Filen " + Datamapp + StartlistaBakName + " kunde inte läsas. Rad 201: raden saknas."));
    EXPECT_EQ(PropAntal[2], 3);
    EXPECT_EQ(HastNamn[1][1], "kept");
    EXPECT_EQ(StartlistaInlast, 0);
    // The stake file is made from a list that was read, so two failed reads must leave none
    // behind.
    EXPECT_FALSE(dataFileExists(StreckFileName));
}

TEST_F(TeletextWindows, SavedListRoundTripsThroughTheButtons)
{
    writeTextLines(Datamapp + StartlistaFileName, parsePage574(page574(Page57x(6))).fileLines);
    ATG->showModeless();
    QTest::mouseClick(ATG->Button3, Qt::LeftButton);
    // The horse is scratched in the tables and not in the file, so the mark can reach the saved
    // list only through the save.
    StartStruken[2][2] = 1;
    OddsText[2][2] = "EJ";
    const std::string saved = testTempDir() + "/lista.txt";  // the extension becomes .slc
    // The answer must be queued before the click, because the file dialog is answered while the
    // click is being handled.
    pushFileAnswer(qs(saved));
    QTest::mouseClick(ATG->Button4, Qt::LeftButton);
    const std::string slc = testTempDir() + "/lista.slc";
    const auto written = readTextLines(slc, {1u << 20});
    ASSERT_EQ(written.size(), 302u);

    // Two values are spoiled after the save, so the checks below show that the load restored them.
    HastNamn[1][1] = "changed";
    StreckProcent[3][3] = 99;
    clearDialogLog();
    pushAnswer(Answer::Ok);  // the warning before the load
    pushFileAnswer(qs(slc));
    QTest::mouseClick(ATG->Button5, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{qs(MsgSavedListOverwritten)});
    EXPECT_EQ(HastNamn[1][1], "Namn 1-1");
    EXPECT_EQ(StreckProcent[3][3], 6);
    // The stake was 2 + 2 = 4 before the horse was scratched; the saved list holds it as 0.
    EXPECT_EQ(StreckProcent[2][2], 0);  // scratched
    EXPECT_EQ(StartStruken[2][2], 1);
    EXPECT_EQ(PropAntal[4], 5);
    EXPECT_EQ(PropRader[4][6], "");
    // Loading a saved list also writes its lines to a file of their own in the data folder, apart
    // from the fetched list.
    EXPECT_EQ(dataFile(StartlistaGFileName), written);
    // Leg 1 begins at index 3 and leg 2 eleven lines later, at 14. Index 15 is therefore number 2
    // of leg 2, the scratched horse.
    EXPECT_EQ(dataFile(StreckGFileName).at(3 + 11 + 1), "2   0");
    EXPECT_EQ(dataFile(TurordningGFileName).size(), 91u);
    EXPECT_EQ(savedStartListLines(), written);
}

TEST_F(TeletextWindows, DamagedOrMissingSavedListChangesNothing)
{
    std::vector<std::string> lines = parsePage574(page574(Page57x(6))).fileLines;
    // The stakes begin at index 212, so 212 + 15 + 2 = 229, which the message counts as row 230.
    lines[229] = "";  // a running horse without a stake: leg 2, start number 3
    const std::string slc = testTempDir() + "/trasig.slc";
    writeTextLines(slc, lines);
    HastNamn[1][1] = "kept";
    pushFileAnswer(qs(slc));
    QTest::mouseClick(ATG->Button5, Qt::LeftButton);
    EXPECT_EQ(shownTexts(),
              QStringList{qs("Filen " + slc + " kunde inte läsas. Rad 230: strecket \"\" är ingen procentsats.")});
    EXPECT_EQ(HastNamn[1][1], "kept");
    // The list is checked before it is copied, so a damaged one leaves no file in the data folder.
    EXPECT_FALSE(dataFileExists(StartlistaGFileName));

    clearDialogLog();
    const std::string missing = testTempDir() + "/saknas.slc";
    pushFileAnswer(qs(missing));
    QTest::mouseClick(ATG->Button5, Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{qs("Filen " + missing + " finns ej.")});
    EXPECT_EQ(HastNamn[1][1], "kept");
}

TEST_F(TeletextWindows, HiddenMainButtonOpensTheWindowAndInfoShowsHelp)
{
    // The button opens the window and does not return until it is closed. What happens inside must
    // therefore be queued first, and it has to close the window or the test would hang.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(ATG->isVisible());
        QTest::mouseClick(ATG->Button9, Qt::LeftButton);
        ATG->closeForm();
    });
    V65x->Button18->click();
    EXPECT_FALSE(ATG->isVisible());
    // The help window was opened from the closed one but must outlive it.
    EXPECT_TRUE(Form2->isVisible());
    const QString help = Form2->Memo1->lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(help.startsWith(QStringLiteral("Startlistor, streck och odds hämtas från text-tv.")));
    EXPECT_FALSE(help.contains(QStringLiteral("rättigheter")));
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(TeletextWindows, PrintsTheListWithItsColumns)
{
    RecordingPrinter printers;
    RecordingCanvas* canvas = printers.install();
    printer().setFontSize(10);
    ATG->showModeless();
    QTest::mouseClick(ATG->Button1, Qt::LeftButton);
    // Without a list the button gives a message and must not start a print job, not even an empty
    // one.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Det finns inget att skriva ut.")});
    EXPECT_TRUE(canvas->jobs.empty());

    writeTextLines(Datamapp + StartlistaFileName, parsePage574(page574(Page57x(6))).fileLines);
    QTest::mouseClick(ATG->Button3, Qt::LeftButton);
    // A scratched horse is added so that the page has to print the word "Struken".
    StartStruken[1][2] = 1;
    clearDialogLog();
    QTest::mouseClick(ATG->Button1, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    ASSERT_EQ(canvas->jobs.size(), 1u);
    const QStringList page = canvas->pageTexts(0, 1);
    ASSERT_GE(page.size(), 6);
    EXPECT_EQ(page[0], QStringLiteral("Solvalla  lördag 12 januari"));
    EXPECT_EQ(page[1], QStringLiteral("lör 12 jan 10:15"));
    EXPECT_TRUE(page.contains(QStringLiteral("V65 Avd 1")));
    EXPECT_TRUE(page.contains(QStringLiteral("Namn 6-10")));
    EXPECT_TRUE(page.contains(QStringLiteral("Struken")));
    // This is the stake of leg 1, number 1.
    EXPECT_TRUE(page.contains(QStringLiteral("2 %")));
    // A number ends where "15" ends: "1" and "10" share their right edge.
    // The leftmost right edge of a text: the number column, not the odds.
    const auto xOf = [canvas](const QString& t) {
        int edge = -1;
        // The same digits can stand in several columns: "10" is both a start number and the odds
        // of number 8. Taking the smallest right edge picks the column furthest to the left.
        for (const auto& r : canvas->texts)
            if (r.text == t && (edge < 0 || r.x + canvas->textWidth(t) < edge))
                edge = r.x + canvas->textWidth(t);
        return edge;
    };
    EXPECT_EQ(xOf(QStringLiteral("1")), xOf(QStringLiteral("10")));
}

// ---- pages 573 and 572

TEST_F(TeletextWindows, SevenLegFetchWritesItsFileInTheDataFolder)
{
    Page57x p(7);
    // The stake stands to the right in its cell, and the file keeps the blank before it, as the
    // check of index 247 shows.
    p.stakeCell[1][1] = " 1  5  ";
    auto server = serve();
    // One page comes in the code page and the other in UTF-8, so the encoding has to be settled
    // for each reply by itself.
    server->route(Page573Path, codePage(page573(p)));
    server->route(Page572Path, utf8(page572(p)));
    Form1->showModeless();
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty());
    const auto file = dataFile(StartlistaV75FileName);
    // Names, odds and stakes are written together once both pages are in: 247 lines from page 573
    // and 105 from page 572.
    ASSERT_EQ(file.size(), 352u);
    EXPECT_EQ(file[0], "Solvalla  lördag 12 januari");
    EXPECT_EQ(file[247], " 5");
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("Solvalla  lördag 12 januari"));
    EXPECT_EQ(Form1->Labellista->text(), QStringLiteral("Hämtningen är klar"));
    EXPECT_TRUE(Form1->Labellista->isVisible());
    // The name without a folder points into the working directory, where nothing may be written.
    EXPECT_FALSE(QFile::exists(QStringLiteral("startlistaV75.txt")));
}

TEST_F(TeletextWindows, SevenLegFetchOutcomes)
{
    struct Case {
        const char* what;
        std::string page573;  // empty: the request fails
        std::string page572;  // empty: the request fails
        const char* message;  // box text, or null
        const char* status;   // Labellista when shown, or null when hidden
        bool label11;         // Label11 visible
        bool file;
    };
    Page57x good(7);
    Page57x outOfRange(7);
    // The highest start number is 15, so this one cell makes the whole stake table unreadable.
    outOfRange.stakeCell[5][3] = "16 10  ";
    Page57x noStakes(7);
    noStakes.stakeTable = false;
    Page57x shortTable(7);
    shortTable.shortLeg = 7;
    std::string noV75 = page573(good);
    for (std::size_t p = noV75.find("V75-"); p != std::string::npos; p = noV75.find("V75-"))
        noV75.replace(p, 4, "V7x-");
    // When page 573 fails, the missing page 572 gives no box about stakes. When 573 is good but
    // 572 does not come, no file is written; unreadable stakes, on the other hand, still give a
    // file.
    const Case cases[] = {
        {"573 not fetched", "", "", MsgV75RequestFailed, MsgV75NoConnection, false, false},
        {"no V75-1", noV75, "", nullptr, MsgNoData, false, false},
        {"short table", page573(shortTable), "", nullptr, MsgV75Failed, true, false},
        {"572 not fetched", page573(good), "", MsgV75StakesRequestFailed, nullptr, true, false},
        // A stake page without its table says so like a stake page that did not come.
        {"no stake table", page573(good), page572(noStakes), MsgV75StakesRequestFailed, nullptr, true, false},
        {"start number 16", page573(good), page572(outOfRange), MsgV75StakesUnreadable, MsgV75Done, true, true},
        {"without odds", page573WithoutOdds(good), "", nullptr, MsgV75DoneWithoutStakes, true, true},
    };
    for (const Case& c : cases) {
        // A fresh window and server per case: a hidden heading stays hidden.
        TForm1 window;
        auto server = serve();
        server->route(Page573Path, c.page573.empty() ? notFound() : utf8(c.page573));
        server->route(Page572Path, c.page572.empty() ? notFound() : utf8(c.page572));
        // A file from an earlier case would otherwise pass for one written by this case.
        QFile::remove(qs(Datamapp + StartlistaV75FileName));
        clearDialogLog();
        window.showModeless();
        QTest::mouseClick(window.Button2, Qt::LeftButton);
        EXPECT_EQ(shownTexts(), c.message ? QStringList{qs(c.message)} : QStringList()) << c.what;
        EXPECT_EQ(window.Labellista->isVisible(), c.status != nullptr) << c.what;
        if (c.status) {
            EXPECT_EQ(window.Labellista->text(), qs(c.status)) << c.what;
        }
        EXPECT_EQ(window.Label11->isVisible(), c.label11) << c.what;
        EXPECT_EQ(dataFileExists(StartlistaV75FileName), c.file) << c.what;
        if (c.file && std::string(c.what) == "start number 16") {
            // Index 300 is 53 lines into the stakes: leg 4, number 9. Its own cell is good and
            // would give 13, but the bad cell in leg 5 turns it into zero too.
            EXPECT_EQ(dataFile(StartlistaV75FileName).at(300), "0");
        }
        // The window is closed before it goes out of scope at the end of the loop, and the next
        // case starts with a new one.
        window.closeForm();
    }
}

}  // namespace
