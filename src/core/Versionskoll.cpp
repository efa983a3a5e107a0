#include "core/Versionskoll.h"

#include "platform/http/Http.h"
#include "platform/http/HttpInBackground.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/VersionAnswer.h"

#include <QCoreApplication>
#include <QPointer>

namespace sitrel {

using platform::qs;
using platform::toStd;

namespace {

platform::Label* labelVersionskoll()
{
    QWidget* main = platform::Form::mainForm();
    return main ? platform::findControl<platform::Label>(main, QStringLiteral("LabelVersionskoll")) : nullptr;
}

void setLabelVisible(bool visible)
{
    if (platform::Label* label = labelVersionskoll())
        label->setVisible(visible);
}

// The check under way, if any; owned by the application so that it is
// stopped before the application goes.
QPointer<platform::HttpInBackground> g_check;

void answerCame(const platform::HttpResult& svar)
{
    if (!svar.ok) {
        setLabelVisible(true);
        return;
    }
    if (versionAnswerShown(svar.body) && VersionskollAntal == 0)
        platform::showMessage(qs(versionAnswerText(svar.body)));
    ++VersionskollAntal;
}

}  // namespace

bool VersionskollVisarSvar(const QString& svar) { return versionAnswerShown(toStd(svar)); }

void Versionskoll()
{
    setLabelVisible(false);

    const std::vector<platform::HttpHeader> headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        platform::userAgentHeader(),
    };
    // The answer is a line or two of text; a larger one is no answer.
    platform::HttpLimits limits;
    limits.maxBodyBytes = VersionAnswerMaxBytes;
    // Nothing waits for the answer: the program starts and the player works
    // while it comes, and the label or the box follows it. A check still
    // under way gives way to this one.
    if (g_check) {
        g_check->cancel();
        g_check->deleteLater();
    }
    g_check = new platform::HttpInBackground(settings::versionServer(), "/SenasteV5.txt", headers, limits, &answerCame,
                                             QCoreApplication::instance());
}

void stopVersionCheck()
{
    // Its thread ends within milliseconds and is waited for here.
    delete g_check.data();
}

bool versionCheckRunning() { return g_check && g_check->running(); }

bool versionCheckRequestEnded() { return !versionCheckRunning() || g_check->answered(); }

}  // namespace sitrel
