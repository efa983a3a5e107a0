// The engine's working storage: the stack each build takes from, the stamped
// tables kept from build to build, and the decisions on RadKoder's pages.

#include "platform/system/LargePages.h"
#include "core/Globals.h"
#include "conditions/WorkingStorage.h"
#include "support/PageAdvice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace sitrel;
using namespace sitrel::rowengine;
using sitrel::test::advisedHuge;
using sitrel::test::advisedPlain;

namespace {

bool inFront(const void* p)
{
    const auto* b = static_cast<const std::byte*>(p);
    return b >= engineBlock().front && b < engineBlock().front + engineBlock().frontSize;
}

bool inBack(const void* p)
{
    const auto* b = static_cast<const std::byte*>(p);
    return b >= engineBlock().back && b < engineBlock().back + engineBlock().backSize;
}

uint32_t stampOf(uint32_t slot) { return slot >> WorkingStorage::IndexBits; }

}  // namespace

TEST(WorkingStorage, ReleasingAMarkGivesBackWhatWasTakenAfterIt)
{
    WorkingStorage& ws = workingStorage();
    ws.clear();
    int32_t* first = ws.take<int32_t>(3);
    const StackMark m = ws.mark();
    char* a = ws.take<char>(5);
    double* b = ws.take<double>(4);
    EXPECT_GE(reinterpret_cast<std::byte*>(a), reinterpret_cast<std::byte*>(first + 3));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(double), 0u);
    EXPECT_GE(reinterpret_cast<std::byte*>(b), reinterpret_cast<std::byte*>(a + 5));
    ws.release(m);
    EXPECT_EQ(ws.take<char>(5), a);
    ws.clear();
    EXPECT_EQ(ws.take<int32_t>(3), first);
}

// A zero piece is zero also where an earlier piece left its bytes.
TEST(WorkingStorage, AZeroPieceIsZeroWhereAnEarlierOneWasWritten)
{
    WorkingStorage& ws = workingStorage();
    ws.clear();
    uint8_t* dirty = ws.take<uint8_t>(10000);
    std::memset(dirty, 0xAB, 10000);
    ws.clear();
    const uint8_t* zero = ws.takeZeroed<uint8_t>(20000);
    EXPECT_EQ(zero, dirty);
    EXPECT_TRUE(std::all_of(zero, zero + 20000, [](uint8_t b) { return b == 0; }));
}

TEST(WorkingStorage, WhatTheFrontHasNoRoomForComesFromTheBack)
{
    WorkingStorage& ws = workingStorage();
    ws.clear();
    const std::byte* small = ws.take<std::byte>(100);
    const std::byte* large = ws.take<std::byte>(EngineFrontSize);
    const std::byte* next = ws.take<std::byte>(100);
    EXPECT_TRUE(inFront(small));
    EXPECT_TRUE(inBack(large));
    EXPECT_TRUE(inFront(next));
    // Room in the front for at most as many as asked.
    size_t got = 0;
    const std::byte* room = ws.takeFrontRoom<std::byte>(EngineFrontSize, got);
    EXPECT_TRUE(inFront(room));
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, EngineFrontSize);
    ws.shrinkLast(room, 10);
    EXPECT_EQ(ws.take<std::byte>(1), room + 10);
    ws.clear();
}

// The stack never reaches the slots kept from build to build, nor RadKoder.
TEST(WorkingStorage, TheStacksLieApartFromTheTablesAndRadKoder)
{
    WorkingStorage& ws = workingStorage();
    ws.clear();
    size_t got = 0;
    const std::byte* front = ws.takeFrontRoom<std::byte>(EngineFrontSize, got);
    const std::byte* memo = ws.memo();
    const auto* small = reinterpret_cast<const std::byte*>(ws.hashTable(WorkingStorage::SmallTableSlots).slots);
    const auto* large = reinterpret_cast<const std::byte*>(ws.hashTable(WorkingStorage::LargeTableSlots).slots);
    const std::byte* back = ws.take<std::byte>(1);
    EXPECT_GE(small, memo + WorkingStorage::MemoBytes);
    EXPECT_GE(front, small + WorkingStorage::SmallTableSlots * sizeof(uint32_t));
    EXPECT_LE(front + got, reinterpret_cast<const std::byte*>(RadKoder));
    EXPECT_GE(large, reinterpret_cast<const std::byte*>(RadKoder + MaxRader + 1));
    EXPECT_EQ(large + WorkingStorage::LargeTableSlots * sizeof(uint32_t), back);
    ws.clear();
}

// A slot taken in one run is free in the next without a clear, and in the
// run that repeats a stamp, when the stamps begin again, only because every
// slot was cleared then.
TEST(WorkingStorage, ASlotOfAnEarlierRunIsFree)
{
    WorkingStorage& ws = workingStorage();
    for (const size_t capacity : {size_t{64}, WorkingStorage::LargeTableSlots / 2}) {
        SCOPED_TRACE(capacity);
        const StampedSlots first = ws.hashTable(capacity);
        first.slots[capacity - 1] = first.stamp << WorkingStorage::IndexBits | 5;
        const StampedSlots next = ws.hashTable(capacity);
        EXPECT_EQ(next.slots, first.slots);
        EXPECT_NE(next.stamp, first.stamp);
        EXPECT_NE(stampOf(next.slots[capacity - 1]), next.stamp);
        StampedSlots again = next;
        for (int k = 0; k < (1 << WorkingStorage::StampBits) && again.stamp != first.stamp; ++k)
            again = ws.hashTable(capacity);
        ASSERT_EQ(again.stamp, first.stamp);
        EXPECT_NE(stampOf(again.slots[capacity - 1]), again.stamp);
    }
}

// When the stamps begin again, every slot ever taken is cleared, not only
// the slots of the run at hand: a slot that a larger run marked, beyond the
// run's capacity at the wrap, is free in a later run of that size at the
// stamp that marked it. A row for each table (the large one's slots run down
// from its end, so the slot marked lies below the smaller run's).
TEST(WorkingStorage, AStaleSlotBeyondTheCapacityAtTheWrapIsFree)
{
    struct Case {
        size_t capacity;
        size_t capacityAtTheWrap;
        size_t slot;
    };
    const Case cases[] = {
        {1024, 64, 1000},
        {WorkingStorage::LargeTableSlots, 2 * WorkingStorage::SmallTableSlots, 0},
    };
    WorkingStorage& ws = workingStorage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        StampedSlots marking = ws.hashTable(c.capacity);
        if (marking.stamp == 1)  // the wrap is to come at the smaller capacity
            marking = ws.hashTable(c.capacity);
        marking.slots[c.slot] = marking.stamp << WorkingStorage::IndexBits | 5;
        // Through the wrap at the smaller capacity, to the stamp before the
        // one that marked the slot.
        uint32_t stamp = marking.stamp;
        bool wrapped = false;
        for (int k = 0; k < 2 << WorkingStorage::StampBits && !(wrapped && stamp + 1 == marking.stamp); ++k) {
            const uint32_t next = ws.hashTable(c.capacityAtTheWrap).stamp;
            wrapped = wrapped || next < stamp;
            stamp = next;
        }
        ASSERT_TRUE(wrapped);
        ASSERT_EQ(stamp + 1, marking.stamp);
        const StampedSlots again = ws.hashTable(c.capacity);
        ASSERT_EQ(again.stamp, marking.stamp);
        ASSERT_EQ(again.slots, marking.slots);
        EXPECT_NE(stampOf(again.slots[c.slot]), again.stamp);
    }
}

TEST(WorkingStorage, EveryBuildsMemoHasAStampOfItsOwn)
{
    WorkingStorage& ws = workingStorage();
    const uint32_t a = ws.newMemoStamp();
    const uint32_t b = ws.newMemoStamp();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
}

// RadKoder's rows past the first 2 MiB page: huge pages for a chunk a build
// expects to fill most of, plain ones for one it expects to fill little of,
// each chunk decided once.
TEST(WorkingStorage, ARadKoderChunkIsDecidedOnceByTheRowsExpected)
{
    WorkingStorage& ws = workingStorage();
    const int32_t first = ws.undecidedChunkFrom(1);
    if (!sitrel::test::machineOffersHugePages()) {
        EXPECT_GT(first, MaxRader);  // nothing to decide
        return;
    }
    const int32_t second = ws.undecidedChunkFrom(first + 1);
    if (second > MaxRader)
        GTEST_SKIP() << "a build in this process has decided the chunks";
    constexpr int32_t RowsPerChunk = static_cast<int32_t>(platform::LargePageSize / sizeof(TRadKod));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(RadKoder + first) % platform::LargePageSize, 0u);
    EXPECT_EQ(second - first, RowsPerChunk);
    EXPECT_TRUE(advisedPlain(RadKoder + first));
    ws.decideChunk(first, RowsPerChunk);
    ws.decideChunk(second, RowsPerChunk / 2);
    EXPECT_TRUE(advisedHuge(RadKoder + first));
    EXPECT_TRUE(advisedPlain(RadKoder + second));
    EXPECT_GT(ws.undecidedChunkFrom(1), MaxRader);
    ws.decideChunk(second, RowsPerChunk);  // decided already
    EXPECT_TRUE(advisedPlain(RadKoder + second));
}
