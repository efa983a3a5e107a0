#pragma once
// The shared end of the entries of tests that run on a desktop of their own
// (the window-manager tests' X server, the Wayland tests' compositor): each
// entry starts its desktop first, then runs the tests here as every test
// process does (test_main.cpp); where its desktop could not start, every
// test is skipped with the reason.
#include "platform/system/Shell.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace sitrel::test {

// Whether the test program was asked only for the list of its tests, which
// needs no desktop.
inline bool listingTests(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
    return listing;
}

// Runs every test in the application; `missing`, where not empty, is why
// the desktop is not there, and every test is skipped with it.
inline int runTestsOnDesktop(int argc, char** argv, const std::string& missing)
{
    class DesktopMissing : public ::testing::Environment {
    public:
        explicit DesktopMissing(std::string reason) : m_reason(std::move(reason)) {}
        void SetUp() override { GTEST_SKIP() << m_reason; }

    private:
        std::string m_reason;
    };
    prepareTestEnvironment();
    sitrel::platform::Application app(argc, argv);
    sitrel::platform::setTestMode(true);
    sitrel::platform::setShellRecording(true);
    ::testing::InitGoogleTest(&argc, argv);
    if (!missing.empty())
        ::testing::AddGlobalTestEnvironment(new DesktopMissing(missing));
    return RUN_ALL_TESTS();
}

}  // namespace sitrel::test
