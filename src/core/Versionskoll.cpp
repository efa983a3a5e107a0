#include "core/Versionskoll.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/VersionAnswer.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Http.h"

namespace sitrel {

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

}  // namespace

bool VersionskollVisarSvar(const QString& svar) { return versionAnswerShown(svar.toStdString()); }

void Versionskoll()
{
    setLabelVisible(false);

    const std::vector<platform::HttpHeader> headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    // The answer is a line or two of text; a larger one is no answer.
    platform::HttpLimits limits;
    limits.maxBodyBytes = kVersionAnswerMaxBytes;
    const platform::HttpResult svar = platform::httpsGet(settings::versionServer(), "/SenasteV5.txt", headers, limits);
    if (!svar.ok) {
        setLabelVisible(true);
        return;
    }

    if (versionAnswerShown(svar.body) && VersionskollAntal == 0)
        platform::showMessage(QString::fromStdString(versionAnswerText(svar.body)));
    ++VersionskollAntal;
}

}  // namespace sitrel
