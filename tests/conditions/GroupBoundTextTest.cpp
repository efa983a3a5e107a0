// The one reader of the group-condition bound texts and the Swedish text of
// its refusal, which the top-level box shows.
#include "core/Globals.h"
#include "conditions/GroupBound.h"
#include "conditions/RowEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace sitrel;

TEST(GroupBoundText, ReadsTheEditsNumbersAndRefusesTheRestInSwedish)
{
    EXPECT_EQ(readGroupBound("12"), 12);
    EXPECT_EQ(readGroupBound("  7"), 7);
    EXPECT_EQ(readGroupBound("-3"), -3);
    const struct {
        std::string typed;
        std::string shown;
    } cases[] = {
        {"", "'' är inget giltigt heltal."},
        {"abc", "'abc' är inget giltigt heltal."},
        {"1 2", "'1 2' är inget giltigt heltal."},
        {"99999999999", "'99999999999' är inget giltigt heltal."},
        {"rad\r\nbrytning\t", "'rad  brytning ' är inget giltigt heltal."},
        // A long text is cut at 40 characters, so the box stays readable.
        {std::string(37, 'x') + "åäöÅÄÖ" + std::string(1000, 'y'),
         "'" + std::string(37, 'x') + "åäö…' är inget giltigt heltal."},
    };
    for (const auto& c : cases) {
        try {
            readGroupBound(c.typed);
            ADD_FAILURE() << c.typed;
        } catch (const InvalidInteger& e) {
            EXPECT_EQ(std::string(e.what()), c.shown);
        }
    }
}

// Every builder takes a group's two bounds through groupBounds: group g reads
// its own pair of texts, the lowest first, so that a build refused for two
// bad texts names the lowest.
TEST(GroupBoundText, EachGroupReadsItsOwnPairLowestFirst)
{
    const std::string texts[6] = {"0", "7", "12", "25", "3", "200"};
    for (int i = 0; i < 6; ++i)
        GruppvillkorGransText[i] = texts[i];
    const int expected[4][2] = {{}, {0, 7}, {12, 25}, {3, 200}};
    for (int g = 1; g <= 3; ++g) {
        const GroupBounds b = groupBounds(g);
        EXPECT_EQ(b.lowest, expected[g][0]) << g;
        EXPECT_EQ(b.highest, expected[g][1]) << g;
    }

    GruppvillkorGransText[2] = "lägst";
    GruppvillkorGransText[3] = "högst";
    try {
        groupBounds(2);
        ADD_FAILURE() << "two bad texts were taken";
    } catch (const InvalidInteger& e) {
        EXPECT_EQ(std::string(e.what()), "'lägst' är inget giltigt heltal.");
    }
}
