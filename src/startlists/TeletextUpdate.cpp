#include "startlists/TeletextUpdate.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <chrono>

#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Poll.h"
#include "startlists/Teletext.h"

namespace sitrel {

platform::HttpLimits teletextLimits()
{
    platform::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 4000;
    limits.maxBodyBytes = MaxTeletextPageBytes;
    return limits;
}

platform::HttpResult teletextGet(std::string_view path, const std::vector<platform::HttpHeader>& headers)
{
    return platform::httpsGet(settings::teletextServer(), path, headers, teletextLimits(),
                              [] { return platform::pollStop(); });
}

namespace {

// A window of the system by its class name.
QWidget* windowNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}  // namespace

void updateTrackButtons()
{
    QWidget* windows[2] = {V65x, windowNamed(QStringLiteral("TData"))};
    const QString prefixes[2] = {QStringLiteral("KnBana"), QStringLiteral("Knappbana")};
    for (int w = 0; w < 2; ++w) {
        if (!windows[w])
            continue;
        for (int i = 1; i <= MaxTeletextGames; ++i) {
            auto* b = platform::findControl<QPushButton>(windows[w], prefixes[w] + QString::number(i));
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
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    // The four paths share one deadline, so that a server that trickles
    // its bytes holds the update no longer than a dead one.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTeletextUpdateMs);
    std::optional<std::string> page;
    // While it waits on the network the start-list window says so in its
    // caption and keeps painting; a click ends the fetch, and so does
    // closing the window; other input waits, and is dropped when a box
    // follows.
    platform::FetchHold fetching(windowNamed(QStringLiteral("TData")), QString::fromUtf8(MsgFetching));
    const auto fail = [&fetching](const char* text) {
        fetching.end(false);
        platform::showMessage(QString::fromUtf8(text));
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
        platform::showMessage(QString::fromUtf8(MsgMoreThanTenGames));
}

void fetchTeletextTracks()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        HamtaTexttvBanor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace sitrel
