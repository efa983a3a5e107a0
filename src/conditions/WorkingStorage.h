#pragma once
// The working storage of the row engine and its merge into horse coupons, in
// the engine block around RadKoder (core/Globals.h), so that a first build
// touches few, large pages where the kernel offers them:
//
//   front  the other rules' memo      128 kB  kept from build to build
//          the merge's hash table     256 kB  kept from build to build
//          the stack                  800 kB  taken afresh by every build
//   RadKoder  its rows past the block's first 2 MiB page in chunks of 2 MiB,
//          plain pages until the first build that reaches a chunk decides:
//          huge pages when it expects to fill most of it, so that a build
//          of a few rows past a boundary takes no 2 MiB for them
//   back   the merge's large hash table, below the back's stack, for runs
//          the front's table cannot hold; the back's stack, for what the
//          front's has no room for (the merge of many rows whose codes
//          spread too wide for a map of code values).
//
// What is kept from build to build is not cleared: every entry carries the
// stamp of the use that wrote it, and one that carries another stamp is
// empty. What the stack hands out is left as it is, for the caller writes
// before it reads; a piece asked for as zero is cleared only where the stack
// handed it out before: past that it is zero from the kernel.

#include <cstddef>
#include <cstdint>

namespace sitrel::rowengine {

// A place in the stack: releasing it gives back everything taken after it.
struct StackMark {
    size_t front = 0;
    size_t back = 0;
};

// A hash table of 32-bit slots for one use: a slot is taken when its top
// StampBits hold `stamp`, and then its low IndexBits hold an index.
struct StampedSlots {
    uint32_t* slots = nullptr;
    uint32_t stamp = 0;
};

class WorkingStorage {
public:
    static constexpr int IndexBits = 20;
    static constexpr int StampBits = 32 - IndexBits;
    static constexpr uint32_t IndexMask = (uint32_t{1} << IndexBits) - 1;

    static constexpr size_t MemoBytes = size_t{128} << 10;
    static constexpr size_t SmallTableSlots = size_t{1} << 16;
    static constexpr size_t LargeTableSlots = size_t{1}
                                              << 21;  // the longest run of entries the merge meets, twice over

    WorkingStorage();

    // The stack empty again: every entry of the engine starts from here.
    void clear();
    StackMark mark() const { return StackMark{m_front.top, m_back.top}; }
    void release(const StackMark& m);

    // Room for `count` objects of T from the front while it has room, else
    // from the back, left as it was. Throws std::bad_alloc when neither has
    // room.
    template <typename T>
    T* take(size_t count)
    {
        return static_cast<T*>(takeBytes(sizeof(T) * count, alignof(T), false));
    }
    // The same, zero.
    template <typename T>
    T* takeZeroed(size_t count)
    {
        return static_cast<T*>(takeBytes(sizeof(T) * count, alignof(T), true));
    }
    // Room in the front for up to `count` objects of T: all of them when they
    // fit, else as many as the front has room for, their number in `got`.
    template <typename T>
    T* takeFrontRoom(size_t count, size_t& got)
    {
        const size_t bytes = frontRoom(alignof(T));
        got = bytes / sizeof(T) < count ? bytes / sizeof(T) : count;
        return static_cast<T*>(takeBytes(sizeof(T) * got, alignof(T), false));
    }
    // The last piece taken, `p`, cut to `bytes`.
    void shrinkLast(const void* p, size_t bytes);

    // The other rules' memo, MemoBytes, and a stamp for one build's use of
    // it that no entry written before carries (never 0, which the kernel's
    // zero pages carry).
    std::byte* memo() const { return m_memo; }
    uint32_t newMemoStamp();

    // The merge's hash table for one run: `capacity` slots (a power of two,
    // at most LargeTableSlots), none taken.
    StampedSlots hashTable(size_t capacity);

    // The index of RadKoder at which the first chunk no build has decided
    // begins, from `row` on; past MaxRader when none is left (or huge pages
    // are not offered, and there is nothing to decide).
    int32_t undecidedChunkFrom(int32_t row) const;
    // Decides the chunk that begins at RadKoder[row], for a build that
    // expects to write `rowsExpected` rows from there on.
    void decideChunk(int32_t row, int64_t rowsExpected);

private:
    struct Stack {
        std::byte* base = nullptr;
        size_t size = 0;
        size_t top = 0;
        size_t everUsed = 0;  // past this, the stack's storage is zero from the kernel
    };
    struct Table {
        std::byte* base = nullptr;
        uint32_t stamp = 0;
        size_t everUsed = 0;  // slots ever taken, from the table's first
    };

    void* takeBytes(size_t bytes, size_t align, bool zeroed);
    size_t frontRoom(size_t align) const;

    std::byte* m_memo = nullptr;
    uint32_t m_memoStamp = 0;
    Table m_small;
    Table m_large;
    Stack m_front;
    Stack m_back;
    bool m_lastInFront = true;
    size_t m_lastAt = 0;
    static constexpr int Chunks = 4;
    bool m_chunkDecided[Chunks] = {};  // chunk k begins at the block's (k + 1)-th 2 MiB boundary
};

// The one working storage of the engine.
WorkingStorage& workingStorage();

}  // namespace sitrel::rowengine
