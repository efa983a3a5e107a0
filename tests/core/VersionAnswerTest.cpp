// The version check's rule on its answer: shown unless the program's version
// begins at the fourth character or later, counted in characters.
#include "core/Globals.h"
#include "core/VersionAnswer.h"

#include <gtest/gtest.h>

#include <string>

using namespace sitrel;

TEST(VersionAnswer, ShownUnlessTheVersionStandsFromTheFourthCharacter)
{
    const std::string v = ProgramversionText;
    const struct {
        std::string answer;
        bool shown;
    } cases[] = {
        {"", true},
        {"Ny version finns", true},
        {v, true},
        {"V " + v, true},
        {"V: " + v, false},
        {"åä " + v, false},          // three characters in six bytes
        {"åä" + v, true},            // two characters in four bytes
        {"åä" + v + " " + v, true},  // the first occurrence counts
        {std::string(1000, 'x') + v, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionAnswerShown(c.answer), c.shown) << c.answer;
}
