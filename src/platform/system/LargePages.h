#pragma once
// Blocks of working storage that the program keeps and reuses: reserved once,
// aligned to 2 MiB and, where the kernel offers transparent huge pages (the
// word in brackets of /sys/kernel/mm/transparent_hugepage/enabled is "always"
// or "madvise"), advised to be backed by them (madvise MADV_HUGEPAGE), so that
// the first touch of 2 MiB costs one page fault instead of 512. Where it
// offers none ("never", or the file cannot be read) the block is made of plain
// pages and nothing else changes. Reserving a block touches none of it: every
// page is zero from the kernel until it is first written.

#include <cstddef>
#include <string_view>

namespace sitrel::platform {

inline constexpr std::size_t LargePageSize = std::size_t{2} << 20;

enum class HugePageSetting { Always, Madvise, Never };

// The setting a text of the kernel's file states: the word in brackets
// ("always [madvise] never"); Never for any other text.
HugePageSetting hugePageSettingOf(std::string_view text);

// Whether a kernel whose setting reads `text` offers huge pages to a block
// advised to them: the word in brackets is "always" or "madvise".
bool hugePagesOffered(std::string_view text);

// The same for this machine, whose setting is read once (at most 256 bytes of
// the file; a file that cannot be read offers none).
bool hugePagesOffered();

// A block of `size` bytes rounded up to whole 2 MiB, aligned to 2 MiB and
// kept for the life of the process, advised to huge pages throughout where
// they are offered. Throws std::bad_alloc when the address space is not
// there.
std::byte* reserveLargePageBlock(std::size_t size);

// The block of `size` bytes (whole 2 MiB) aligned to 2 MiB within a
// reservation of `size` + 2 MiB bytes mapped at `reservation`, the pieces
// before and after it unmapped. Apart for its test: a kernel may already
// align such a reservation, and then there is nothing before the block.
std::byte* alignedBlockIn(std::byte* reservation, std::size_t size);

// Advises the whole 2 MiB pages of [p, p + size) to huge pages (`huge`) or to
// plain ones, where huge pages are offered; nothing where they are not. Pages
// already touched keep their kind.
void adviseLargePages(std::byte* p, std::size_t size, bool huge);

}  // namespace sitrel::platform
