#include "startlists/TeletextUpdate.h"

#include <QApplication>
#include <QPushButton>

#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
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
    return platform::httpsGet(settings::teletextServer(), path, headers, teletextLimits());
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
    std::optional<std::string> page;
    for (const char* path : Page575Paths) {
        const platform::HttpResult answer = teletextGet(path, headers);
        if (!answer.ok)
            continue;
        page = validPage575(answer.body);
        if (page)
            break;
    }
    if (!page) {
        platform::showMessage(QString::fromUtf8(MsgFetchFailed575));
        return;
    }
    const Page575Result read = parsePage575(*page);
    if (read.refusal) {
        platform::showMessage(QString::fromUtf8(*read.refusal));
        return;
    }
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
