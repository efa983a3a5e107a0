#include "startlists/TeletextUpdate.h"

#include "platform/http/Http.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "platform/windows/Poll.h"
#include "platform/windows/WaitCursor.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "startlists/Datavisa.h"
#include "startlists/Teletext.h"
#include "startlists/TeletextFetch.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <type_traits>

namespace sitrel {

using platform::qs;

static_assert(MaxTeletextGames < std::extent_v<decltype(MainWindowControls::KnBana)>);
static_assert(MaxTeletextGames < std::extent_v<decltype(TData::Knappbana)>);

void updateTrackButtons()
{
    // The track buttons of the main window and of the start-list window.
    platform::Button* const* buttons[2] = {V65x ? V65x->KnBana : nullptr, Data ? Data->Knappbana : nullptr};
    for (platform::Button* const* row : buttons) {
        if (!row)
            continue;
        for (int i = 1; i <= MaxTeletextGames; ++i) {
            platform::Button* b = row[i];
            if (!b)
                continue;
            if (i <= AntalBanor) {
                b->setText(platform::outsideText(trackButtonCaption(i)));
                b->show();
            } else {
                b->hide();
            }
        }
    }
}

void HamtaTexttvBanor()
{
    const std::vector<platform::HttpHeader> headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        platform::userAgentHeader(),
    };
    // The four paths share one deadline, so that a server that trickles
    // its bytes holds the update no longer than a dead one.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(teletextDeadlineMs(TeletextUpdateMs));
    std::optional<std::string> page;
    // While it waits on the network the start-list window says so in its
    // caption and keeps painting; a click ends the fetch, and so does
    // closing the window; other input waits, and is dropped when a box
    // follows.
    platform::FetchHold fetching(Data, qs(MsgFetching));
    const auto fail = [&fetching](const char* text) {
        fetching.end(false);
        platform::showMessage(qs(text));
    };
    for (const char* path : Page575Paths) {
        const long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        platform::HttpLimits limits = teletextLimits();
        limits.totalTimeoutMs = left;
        limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, left);
        const platform::HttpResult answer =
            platform::httpsGet(settings::teletextServer(), path, headers, limits, [] { return platform::pollStop(); });
        // Stopped by the player: nothing changes, as after a failed fetch,
        // and the player is told that it stopped.
        if (answer.stopped) {
            fail(MsgFetchStopped);
            return;
        }
        if (!answer.ok)
            continue;
        page = validPage575(answer.body);
        if (page)
            break;
    }
    if (!page) {
        fail(MsgFetchFailed575);
        return;
    }
    const Page575Result read = parsePage575(*page);
    if (read.refusal) {
        fail(read.refusal->c_str());
        return;
    }
    fetching.end(!read.moreThanTen);
    storeTeletextGames(read.games);
    if (V65x && V65x->LVeljbana)
        V65x->LVeljbana->show();
    updateTrackButtons();
    if (read.moreThanTen)
        platform::showMessage(qs(MsgMoreThanTenGames));
}

void fetchTeletextTracks()
{
    const platform::WaitCursor wait;
    HamtaTexttvBanor();
}

}  // namespace sitrel
