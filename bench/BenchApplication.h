#pragma once
// The application a benchmark of windows runs in, made once a process as the
// program makes it (platform::Application), under the offscreen platform,
// with a fresh data folder of its own instead of the player's (the run's
// folder, removed as the run ends), the version
// server on a closed local port and message boxes answered without a hand
// (test mode): nothing a benchmark times waits on a screen, the network or
// a box.
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "RunFolder.h"

#include <cstdlib>
#include <string>

namespace sitrel::bench {

inline void ensureApplication(const char* programName)
{
    static platform::Application* app = [programName] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SITREL_VERSION_SERVER", "127.0.0.1:9", 0);
        setenv("LOCALAPPDATA", runFolder().c_str(), 1);
        platform::setTestMode(true);
        static std::string name = programName;
        static int argc = 1;
        static char* argv[] = {name.data(), nullptr};
        return new platform::Application(argc, argv);
    }();
    (void)app;
}

}  // namespace sitrel::bench
