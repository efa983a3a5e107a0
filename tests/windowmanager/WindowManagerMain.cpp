// Entry of the window-manager tests: each test process starts its own X
// server and window manager (XDesktop) before the application, so the
// program's windows run under the xcb platform with real stacking, frames and
// minimising; otherwise as every test process (test_main.cpp). Listing the
// tests needs no desktop, nor does a run under a window manager that is not
// installed: every test is skipped with the reason. A test that runs past
// its ceiling (a hang: a wait of the program's or of the test with no end)
// is ended with the window manager's view of the desktop printed, before the
// test run's own timeout would end it without one.
#include "support/DesktopTestMain.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The ceiling of one test: well past the longest a test takes on a loaded
// machine (a random session, a minute or two), and under the test run's
// timeout for one test (TIMEOUT in CMakeLists.txt, 300 s).
constexpr std::chrono::seconds TestCeiling{270};

class CeilingOfEveryTest : public ::testing::EmptyTestEventListener {
public:
    ~CeilingOfEveryTest() override { stop(); }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        stop();
        m_name = std::string(test.test_suite_name()) + "." + test.name();
        m_running = true;
        m_thread = std::thread([this] { watch(); });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { stop(); }

private:
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_ended.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_ended.wait_for(lock, TestCeiling, [this] { return !m_running; }))
            return;
        std::fprintf(stderr, "%s did not end within %lld s; the desktop as the window manager has it:\n",
                     m_name.c_str(), static_cast<long long>(TestCeiling.count()));
        try {
            // A connection of this thread's own: the program's is busy.
            const sitrel::test::WmView view;
            std::fprintf(stderr, "%s\n", view.describeFromTheServer().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "(not read: %s)\n", e.what());
        }
        std::fflush(stderr);
        std::abort();
    }

    std::string m_name;
    bool m_running = false;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::thread m_thread;  // last: started once the rest is made
};

}  // namespace

int main(int argc, char** argv)
{
    const bool listing = sitrel::test::listingTests(argc, argv);
    const std::string missing = listing ? std::string() : sitrel::test::missingWindowManager();
    std::unique_ptr<sitrel::test::XDesktop> desktop;
    if (listing || !missing.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        desktop = std::make_unique<sitrel::test::XDesktop>();
    if (desktop)
        ::testing::UnitTest::GetInstance()->listeners().Append(new CeilingOfEveryTest);
    return sitrel::test::runTestsOnDesktop(argc, argv, missing);
}
