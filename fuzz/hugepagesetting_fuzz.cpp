// The kernel's text of its huge-page setting, as read at start-up.
#include "platform/system/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto setting = sitrel::platform::hugePageSettingOf(text);
    // Only a bracketed "always" or "madvise" offers huge pages.
    if (setting != sitrel::platform::HugePageSetting::Never && text.find('[') == std::string_view::npos)
        __builtin_trap();
    return 0;
}
