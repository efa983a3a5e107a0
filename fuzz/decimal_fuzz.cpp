// Numbers typed by a user or read from a file.
#include "platform/saves/TextFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto value = sitrel::platform::parseDecimal(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value && !std::isfinite(*value))
        __builtin_trap();
    return 0;
}
