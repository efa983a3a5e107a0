/*
 * Fetches up to two teletext pages and writes their contents as one start-list file in the data
 * folder. Button2Click drives it: page 573 gives the lists, page 572 the stakes, and the parse
 * functions turn each body into lines and an outcome that decides whether to go on, save or stop.
 * Nothing is written before the last page needed has been handled, so a fetch that fails earlier
 * leaves an existing file alone. Label11 is for progress and heading, Labellista for the result.
 */
#include "startlists/Huvud.h"

#include "platform/http/Http.h"
#include "platform/saves/TextFile.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/Poll.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "startlists/Infostartlistor.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextFetch.h"

namespace sitrel {

using platform::qs;

TForm1::TForm1() : Form(QStringLiteral("TForm1"), 243, 173)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Hämta startlistor till Sitrel V75"));
    setPosition(Position::ScreenCenter);
    setFormColor(clWhite);

    const ControlFactory f(this, QStringLiteral("Microsoft Sans Serif"), 11);
    const ControlFactory big = f.withSize(13);
    // The static lines start left of their design place: the font here runs
    // wider than the one the window was laid out for.
    const ControlFactory small = f.withSize(10);
    Label3 =
        small.label(QStringLiteral("Label3"), 6, 11, 234, 14, QStringLiteral("Om hämtningen lyckas skrivs data i en"));
    Label4 =
        small.label(QStringLiteral("Label4"), 6, 25, 234, 14, QStringLiteral("fil som kan läsas in till Sitrel V75."));
    Button2 = big.button(QStringLiteral("Button2"), 31, 51, 86, 24, QStringLiteral("Hämta V75"));
    Button3 = f.button(QStringLiteral("Button3"), 118, 51, 37, 24, QStringLiteral("Info"));
    Button1 = f.button(QStringLiteral("Button1"), 156, 51, 54, 24, QStringLiteral("Stäng"));
    Label11 =
        big.label(QStringLiteral("Label11"), 3, 85, 238, 21, QStringLiteral("Bana och datum"), ControlFactory::Centre);
    Label6 =
        small.label(QStringLiteral("Label6"), 6, 109, 234, 14, QStringLiteral("Startlistor finns från söndag kväll,"));
    Label7 = small.label(QStringLiteral("Label7"), 6, 124, 234, 14,
                         QStringLiteral("streckfördelning och odds från onsdag."));
    Labellista = big.label(QStringLiteral("Labellista"), 3, 143, 237, 16, QStringLiteral("Hämtningen är klar."),
                           ControlFactory::Centre, ControlFactory::Bold);
    Labellista->hide();
    // Tab goes from the fetch button to "Stäng" and then to "Info", not in the order the buttons
    // stand on the window.
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);

    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [] {
        if (Form2)
            Form2->showModeless();
    });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { closeForm(); });
}

void TForm1::Button2Click()
{
    // Shows the label as well as setting it, because it is hidden at the start of every fetch.
    const auto status = [this](const char* text) {
        Labellista->setText(qs(text));
        Labellista->show();
    };
    const std::vector<platform::HttpHeader> headers = {
        {"Accept", "text/html, */*"},
        platform::userAgentHeader(),
    };
    // The file goes to the data folder, never the working directory.
    const auto save = [&status](const std::vector<std::string>& lines) {
        // On failure the status is already set, so callers write their own text only after true.
        try {
            platform::writeTextLines(Datamapp + StartlistaV75FileName, lines);
            return true;
        } catch (const platform::FileSaveError&) {
            status(MsgV75Failed);
            return false;
        }
    };

    Label11->setText(qs(MsgFetching));
    Labellista->hide();

    // Each page is waited for beside the event loop: the window paints, a
    // click stops the fetch, and what was typed meanwhile is dropped when a
    // box or a failure follows.
    platform::FetchHold fetching;
    // Both box and stopped end the hold before they tell the player anything, so a caller need not
    // end it again on those paths.
    const auto box = [&fetching](const char* text) {
        fetching.end(false);
        platform::showMessage(qs(text));
    };
    const auto stopped = [&](const platform::HttpResult& answer) {
        if (!answer.stopped)
            return false;
        fetching.end(false);
        status(MsgFetchStopped);
        return true;
    };
    const platform::HttpResult page573 = teletextGet(Page573Path, headers);
    // A stop is checked ahead of ok, so that the player's own click is told as a stop and not as a
    // failed connection.
    if (stopped(page573)) {
        Label11->hide();
        return;
    }
    if (!page573.ok) {
        box(MsgV75RequestFailed);
        Label11->hide();
        status(MsgV75NoConnection);
        return;
    }
    const Page573Result read = parsePage573(page573.body);
    // A heading that was read is set whatever the outcome; EmptyStamp and NoData then hide the
    // label.
    if (!read.heading.empty())
        Label11->setText(platform::outsideText(read.heading));
    switch (read.outcome) {
    case Page573Outcome::EmptyStamp:
        box(MsgV75RequestFailed);
        Label11->hide();
        return;
    case Page573Outcome::NoData:
        fetching.end(false);
        status(MsgNoData);
        Label11->hide();
        return;
    case Page573Outcome::Failed:
        fetching.end(false);
        status(MsgV75Failed);
        return;
    // Lists without odds are saved at once, and page 572 is not asked for.
    case Page573Outcome::WithoutOdds:
        fetching.end(true);
        if (save(read.lines))
            status(MsgV75DoneWithoutStakes);
        return;
    case Page573Outcome::WithOdds:
        break;
    }

    Labellista->setText(qs(MsgV75ListsFound));
    const platform::HttpResult page572 = teletextGet(Page572Path, headers);
    if (stopped(page572))
        return;
    if (!page572.ok) {
        box(MsgV75StakesRequestFailed);
        return;
    }
    // read stays unchanged; the joined lines are in stakes.lines, which is what the save below
    // writes.
    const Page572Result stakes = addPage572Stakes(read.lines, page572.body);
    switch (stakes.outcome) {
    case Page572Outcome::NoStakeTable:
        // A stake page without its table is a stake fetch that failed: said
        // as when the page did not come, and nothing is written.
        box(MsgV75StakesRequestFailed);
        return;
    case Page572Outcome::Failed:
        fetching.end(false);
        status(MsgV75Failed);
        return;
    // Unlike the two outcomes above, this one does not end the fetch: after the box the lines in
    // stakes are still saved and the status says done.
    case Page572Outcome::Unreadable:
        box(MsgV75StakesUnreadable);
        break;
    case Page572Outcome::Read:
        fetching.end(true);
        break;
    }
    if (save(stakes.lines))
        status(MsgV75Done);
}

}  // namespace sitrel
