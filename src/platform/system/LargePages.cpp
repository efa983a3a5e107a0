/*
 * Maps private anonymous memory in whole 2 MiB units and asks for huge pages when the kernel's
 * setting permits. A reservation maps one unit more than needed, trims it to an aligned block,
 * then advises that block. The setting is parsed from the kernel's text once and the answer kept
 * for later calls.
 */
#include "platform/system/LargePages.h"

#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace sitrel::platform {

HugePageSetting hugePageSettingOf(std::string_view text)
{
    const size_t open = text.find('[');
    // Without an opening bracket close becomes npos too, so the one test below covers either
    // bracket missing.
    const size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos)
        return HugePageSetting::Never;
    const std::string_view word = text.substr(open + 1, close - open - 1);
    if (word == "always")
        return HugePageSetting::Always;
    if (word == "madvise")
        return HugePageSetting::Madvise;
    return HugePageSetting::Never;
}

namespace {

bool hugePagesOfferedHere()
{
    const int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[256];
    size_t length = 0;
    // A read may return less than asked, so this goes on until end of file, an error or a full
    // buffer.
    while (length < sizeof text) {
        const ssize_t n = ::read(fd, text + length, sizeof text - length);
        if (n <= 0)
            break;
        length += static_cast<size_t>(n);
    }
    ::close(fd);
    return hugePagesOffered(std::string_view(text, length));
}

}  // namespace

bool hugePagesOffered(std::string_view text)
{
    const HugePageSetting setting = hugePageSettingOf(text);
    return setting == HugePageSetting::Always || setting == HugePageSetting::Madvise;
}

bool hugePagesOffered()
{
    static const bool offered = hugePagesOfferedHere();
    return offered;
}

std::byte* reserveLargePageBlock(std::size_t size)
{
    // Rounds up to whole units: 3 MiB becomes 4 MiB, while 0 stays 0 and is raised to one unit
    // below.
    size = (size + LargePageSize - 1) / LargePageSize * LargePageSize;
    if (size == 0)
        size = LargePageSize;
    // Reserved with room to move to the next 2 MiB boundary; the pieces
    // before and after the aligned block are given back. No swap space is
    // set aside: only the pages written are ever needed.
    const size_t reserved = size + LargePageSize;
    void* p = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    std::byte* block = alignedBlockIn(static_cast<std::byte*>(p), size);
    adviseLargePages(block, size, true);
    return block;
}

std::byte* alignedBlockIn(std::byte* reservation, std::size_t size)
{
    const size_t reserved = size + LargePageSize;
    const auto start = reinterpret_cast<std::uintptr_t>(reservation);
    // The mask needs a power of two. For a 2 MiB block reserved at 5 MiB, aligned is 6 MiB: 1 MiB
    // is unmapped before it and 1 MiB after.
    const std::uintptr_t aligned = (start + LargePageSize - 1) & ~(std::uintptr_t{LargePageSize} - 1);
    if (aligned > start)
        ::munmap(reservation, aligned - start);
    const std::uintptr_t end = start + reserved;
    // When the start was already aligned, the whole spare unit lies here.
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    return reinterpret_cast<std::byte*>(aligned);
}

void adviseLargePages(std::byte* p, std::size_t size, bool huge)
{
    if (hugePagesOffered() && size > 0)
        ::madvise(p, size, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);  // advice: a refusal leaves plain pages
}

}  // namespace sitrel::platform
