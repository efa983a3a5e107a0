#pragma once
// The bounds of the three group conditions are typed texts; the row engine,
// the single-row builders and the win chances read them by the one rule of
// their edits, through groupBounds.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sitrel {

// A bound text of the group conditions that is not an integer. A build ends
// with it (after the first preparation steps), as the platform's conversion
// error that the top-level handler shows: "'<text>' är inget giltigt
// heltal.", the typed text cut to 40 characters and cleaned for showing.
class InvalidInteger : public std::runtime_error {
public:
    explicit InvalidInteger(const std::string& text);
};

// A bound text of the group conditions read by the rule of its edit. Throws
// InvalidInteger.
int32_t readGroupBound(const std::string& text);

// The two bounds of group condition g (1..3): its texts in
// GruppvillkorGransText (entries 2g - 2 and 2g - 1), the lowest read first,
// each kept as one byte, as the window's bounds are. Throws InvalidInteger.
struct GroupBounds {
    uint8_t lowest = 0;
    uint8_t highest = 0;
};
GroupBounds groupBounds(int g);

}  // namespace sitrel
