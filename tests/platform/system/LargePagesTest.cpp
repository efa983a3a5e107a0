#include "platform/system/LargePages.h"
#include "support/PageAdvice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

using namespace sitrel::platform;
using sitrel::test::advisedHuge;
using sitrel::test::advisedPlain;
using sitrel::test::machineOffersHugePages;

namespace {

bool mapped(const std::byte* p)
{
    unsigned char resident = 0;
    return ::mincore(const_cast<std::byte*>(p), 1, &resident) == 0;
}

}  // namespace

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

// Huge pages are offered to an advised block under "always" and under
// "madvise" alike; under "never", or a text that states no setting, not.
TEST(LargePages, HugePagesAreOfferedUnderAlwaysAndMadvise)
{
    struct Case {
        const char* text;
        bool offered;
    };
    const Case cases[] = {
        {"[always] madvise never\n", true},         {"always [madvise] never\n", true},
        {"always inherit [madvise] never\n", true}, {"always madvise [never]\n", false},
        {"always madvise never\n", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hugePagesOffered(c.text), c.offered) << c.text;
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

// A reservation the kernel did not align (this machine's may align every
// one) gives its block from the next 2 MiB boundary on, and gives back the
// pieces before and after it.
TEST(LargePages, ABlockIsCutAlignedFromAReservationThatIsNot)
{
    const size_t page = static_cast<size_t>(::getpagesize());
    const size_t size = 2 * LargePageSize;
    const size_t reserved = size + LargePageSize;
    for (const size_t offset : {size_t{0}, page, LargePageSize / 2, LargePageSize - page}) {
        SCOPED_TRACE(offset);
        // Room enough to lay the reservation `offset` past a 2 MiB boundary;
        // all of it but the reservation is given back.
        const size_t room = reserved + 2 * LargePageSize;
        void* r = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(r, MAP_FAILED);
        auto* roomStart = static_cast<std::byte*>(r);
        const auto boundary = (reinterpret_cast<std::uintptr_t>(roomStart) + LargePageSize - 1) & ~(LargePageSize - 1);
        std::byte* start = reinterpret_cast<std::byte*>(boundary + offset);
        if (start > roomStart)
            ::munmap(roomStart, static_cast<size_t>(start - roomStart));
        ::munmap(start + reserved, static_cast<size_t>(roomStart + room - (start + reserved)));

        std::byte* block = alignedBlockIn(start, size);
        std::byte* expected = offset == 0 ? start : reinterpret_cast<std::byte*>(boundary + LargePageSize);
        ASSERT_EQ(block, expected);
        for (const std::byte* p = start; p < start + reserved; p += page) {
            const bool inBlock = p >= block && p < block + size;
            ASSERT_EQ(mapped(p), inBlock) << "page " << (p - start) / page;
        }
        block[0] = std::byte{1};
        block[size - 1] = std::byte{1};
        ::munmap(block, size);
    }
}

// Huge pages are advised where the machine offers them, and nothing at all
// is advised where it does not: the block is then as plain as any other.
TEST(LargePages, AdviceFollowsTheMachinesSetting)
{
    const bool offered = machineOffersHugePages();
    std::byte* block = reserveLargePageBlock(2 * LargePageSize);
    EXPECT_EQ(advisedHuge(block), offered);
    EXPECT_FALSE(advisedPlain(block));
    adviseLargePages(block + LargePageSize, LargePageSize, false);
    EXPECT_EQ(advisedPlain(block + LargePageSize), offered);
    EXPECT_EQ(advisedHuge(block), offered);
    adviseLargePages(block + LargePageSize, LargePageSize, true);
    EXPECT_EQ(advisedHuge(block + LargePageSize), offered);
    EXPECT_FALSE(advisedPlain(block + LargePageSize));
}
