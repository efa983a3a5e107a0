#pragma once
// A headless Wayland compositor of the test process's own (weston's desktop
// shell on its headless backend), in a runtime folder of its own: the
// program's windows go there natively (QT_QPA_PLATFORM=wayland, no X
// display). It ends with the test process.
#include <string>
#include <sys/types.h>

namespace sitrel::test {

class Compositor {
public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Why no compositor started (empty where one runs).
    const std::string& failure() const { return m_failure; }

private:
    pid_t m_pid = -1;
    std::string m_runtime;
    std::string m_failure;
};

}  // namespace sitrel::test
