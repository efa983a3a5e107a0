// Test entry: every test process gets the offscreen platform, a fresh data
// folder and a version server on a closed port, then a QApplication.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

int main(int argc, char** argv)
{
    sitrel::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
