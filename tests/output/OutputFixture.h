#pragma once
// The output tests' fixture: fresh tables for each test, and the systems of
// support/TableSystems.h to set up in them.
#include "core/Globals.h"
#include "support/TableSystems.h"

#include <gtest/gtest.h>

namespace sitrel::test {

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override { initialiseTables(); }
};

}  // namespace sitrel::test
