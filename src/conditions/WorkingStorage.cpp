#include "conditions/WorkingStorage.h"

#include "platform/system/LargePages.h"
#include "core/Globals.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sitrel::rowengine {

namespace {

constexpr size_t SmallTableBytes = WorkingStorage::SmallTableSlots * sizeof(uint32_t);
constexpr size_t LargeTableBytes = WorkingStorage::LargeTableSlots * sizeof(uint32_t);
constexpr size_t FrontStackAt = WorkingStorage::MemoBytes + SmallTableBytes;
static_assert(FrontStackAt + (size_t{800} << 10) == EngineFrontSize, "the front as core/Globals.h sizes it");
static_assert(LargeTableBytes < EngineBackSize);
// A merge's entries are indexed by the slots of its hash table.
static_assert(MaxRader < (1 << WorkingStorage::IndexBits));
static_assert(EngineFrontSize + sizeof(TRadKod) * (MaxRader + 1) <= 4 * platform::LargePageSize,
              "RadKoder's chunks are counted up to four");
constexpr uint32_t LastStamp = (uint32_t{1} << WorkingStorage::StampBits) - 1;

size_t alignUp(size_t at, size_t align) { return (at + align - 1) / align * align; }

// RadKoder lies at the end of the front; chunk k (0, 1, ...) begins at the
// block's (k + 1)-th 2 MiB boundary.
constexpr int32_t RowsPerChunk = static_cast<int32_t>(platform::LargePageSize / sizeof(TRadKod));
static_assert(EngineFrontSize % sizeof(TRadKod) == 0);
constexpr int32_t firstRowOfChunk(int k)
{
    return static_cast<int32_t>(((static_cast<size_t>(k) + 1) * platform::LargePageSize - EngineFrontSize) /
                                sizeof(TRadKod));
}

}  // namespace

WorkingStorage::WorkingStorage()
{
    const EngineBlock& block = engineBlock();
    m_memo = block.front;
    m_small.base = block.front + MemoBytes;
    m_front.base = block.front + FrontStackAt;
    m_front.size = block.frontSize - FrontStackAt;
    m_large.base = block.back + LargeTableBytes;
    m_back.base = block.back + LargeTableBytes;
    m_back.size = block.backSize - LargeTableBytes;
}

void WorkingStorage::clear() { release(StackMark{}); }

void WorkingStorage::release(const StackMark& m)
{
    m_front.top = m.front;
    m_back.top = m.back;
}

size_t WorkingStorage::frontRoom(size_t align) const
{
    const size_t at = alignUp(m_front.top, align);
    return at < m_front.size ? m_front.size - at : 0;
}

void* WorkingStorage::takeBytes(size_t bytes, size_t align, bool zeroed)
{
    for (Stack* s : {&m_front, &m_back}) {
        const size_t at = alignUp(s->top, align);
        if (at > s->size || bytes > s->size - at)
            continue;
        std::byte* p = s->base + at;
        if (zeroed && at < s->everUsed)
            std::memset(p, 0, std::min(bytes, s->everUsed - at));
        s->top = at + bytes;
        s->everUsed = std::max(s->everUsed, s->top);
        m_lastInFront = s == &m_front;
        m_lastAt = at;
        return p;
    }
    throw std::bad_alloc();
}

void WorkingStorage::shrinkLast(const void* p, size_t bytes)
{
    Stack& s = m_lastInFront ? m_front : m_back;
    if (p == s.base + m_lastAt && m_lastAt + bytes <= s.top)
        s.top = m_lastAt + bytes;
}

uint32_t WorkingStorage::newMemoStamp()
{
    if (m_memoStamp == ~uint32_t{0}) {
        // Every stamp has been given: the entries are cleared once, and the
        // stamps begin again.
        std::memset(m_memo, 0, MemoBytes);
        m_memoStamp = 0;
    }
    return ++m_memoStamp;
}

StampedSlots WorkingStorage::hashTable(size_t capacity)
{
    const bool small = capacity <= SmallTableSlots;
    Table& t = small ? m_small : m_large;
    // The small table's slots run up from its base, the large one's down to
    // its base from the back's stack.
    auto slotsOf = [&](size_t c) {
        return reinterpret_cast<uint32_t*>(small ? t.base : t.base - c * sizeof(uint32_t));
    };
    if (t.stamp == LastStamp) {
        // Every stamp has been given: the slots ever taken are cleared once,
        // and the stamps begin again.
        std::memset(slotsOf(t.everUsed), 0, t.everUsed * sizeof(uint32_t));
        t.stamp = 0;
    }
    t.everUsed = std::max(t.everUsed, capacity);
    return StampedSlots{slotsOf(capacity), ++t.stamp};
}

int32_t WorkingStorage::undecidedChunkFrom(int32_t row) const
{
    if (platform::hugePagesOffered())
        for (int k = 0; k < Chunks && firstRowOfChunk(k) <= MaxRader; ++k)
            if (!m_chunkDecided[k] && firstRowOfChunk(k) >= row)
                return firstRowOfChunk(k);
    return MaxRader + 1;
}

void WorkingStorage::decideChunk(int32_t row, int64_t rowsExpected)
{
    for (int k = 0; k < Chunks; ++k) {
        if (firstRowOfChunk(k) != row || m_chunkDecided[k])
            continue;
        m_chunkDecided[k] = true;
        // Three quarters of a chunk: a huge page costs the time of the plain
        // pages of a quarter of it, and the rows expected are judged from the
        // rows before, which systems accept more readily than later ones.
        if (rowsExpected >= RowsPerChunk / 4 * 3)
            platform::adviseLargePages(reinterpret_cast<std::byte*>(RadKoder + row), platform::LargePageSize, true);
    }
}

WorkingStorage& workingStorage()
{
    static WorkingStorage storage;
    return storage;
}

}  // namespace sitrel::rowengine
