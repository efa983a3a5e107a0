#include "platform/windows/Application.h"
#include "platform/windows/DesktopSession.h"
#include "app/Program.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// While the toolkit starts its platform: a platform that cannot start (an X
// display or Wayland socket named but not there) is told in Swedish and the
// program ends, where Qt would abort and dump core.
QtMessageHandler g_qtHandler = nullptr;
void platformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        if (g_qtHandler)
            g_qtHandler(type, context, text);
        return;
    }
    // Qt's own words advise reinstalling the program, which helps nothing.
    std::fputs(sitrel::platform::DesktopNotReachedText, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
}  // namespace

int main(int argc, char** argv)
{
    const sitrel::platform::DesktopChoice choice = sitrel::platform::chooseDesktop(&std::getenv);
    if (!choice.desktop) {
        std::fputs(sitrel::platform::NoDesktopText, stderr);
        return 1;
    }
    // The platform chosen goes to Qt as an argument, not through the
    // environment, which the programs the player starts from here inherit.
    std::string platformArgument = "-platform";
    std::string platform = choice.platform;
    std::vector<char*> args(argv, argv + argc);
    if (!platform.empty())
        args.insert(args.begin() + (argc > 0 ? 1 : 0), {platformArgument.data(), platform.data()});
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    g_qtHandler = qInstallMessageHandler(platformStartHandler);
    sitrel::platform::Application app(count, args.data());
    qInstallMessageHandler(g_qtHandler);
    sitrel::startProgram();
    return app.exec();
}
