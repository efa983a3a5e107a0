#include "platform/system/LargePages.h"
#include "support/PageAdvice.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace sitrel::platform;
using sitrel::test::advisedHuge;
using sitrel::test::advisedPlain;

TEST(LargePages, TheSettingIsTheWordInBrackets)
{
    struct Case {
        const char* text;
        HugePageSetting setting;
    };
    const Case cases[] = {
        {"always [madvise] never\n", HugePageSetting::Madvise},
        {"[always] madvise never\n", HugePageSetting::Always},
        {"always madvise [never]\n", HugePageSetting::Never},
        {"always inherit [madvise] never", HugePageSetting::Madvise},
        {"", HugePageSetting::Never},
        {"always madvise never", HugePageSetting::Never},
        {"[always", HugePageSetting::Never},
        {"[sometimes] always", HugePageSetting::Never},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hugePageSettingOf(c.text), c.setting) << c.text;
}

TEST(LargePages, ABlockIsAlignedZeroAndWritableToItsLastByte)
{
    std::byte* block = reserveLargePageBlock(3 * LargePageSize - 5);  // rounded up to three pages
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % LargePageSize, 0u);
    for (size_t i = 0; i < 3 * LargePageSize; i += 4096)
        ASSERT_EQ(block[i], std::byte{0}) << i;
    block[3 * LargePageSize - 1] = std::byte{7};
    EXPECT_EQ(block[3 * LargePageSize - 1], std::byte{7});
}

// Huge pages are advised where the machine offers them, and nothing at all
// is advised where it does not: the block is then as plain as any other.
TEST(LargePages, AdviceFollowsTheMachinesSetting)
{
    std::byte* block = reserveLargePageBlock(2 * LargePageSize);
    if (hugePagesOffered()) {
        EXPECT_TRUE(advisedHuge(block));
        adviseLargePages(block + LargePageSize, LargePageSize, false);
        EXPECT_TRUE(advisedPlain(block + LargePageSize));
        EXPECT_TRUE(advisedHuge(block));
        adviseLargePages(block + LargePageSize, LargePageSize, true);
        EXPECT_TRUE(advisedHuge(block + LargePageSize));
    } else {
        EXPECT_FALSE(advisedHuge(block));
        EXPECT_FALSE(advisedPlain(block));
        adviseLargePages(block, LargePageSize, false);
        EXPECT_FALSE(advisedPlain(block));
    }
}
