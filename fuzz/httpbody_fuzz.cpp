// Any body with any Content-Type: the decoding must never crash, must give
// well-formed UTF-8 (decoding that again as UTF-8 changes nothing), and must
// stay within four bytes per byte received.
#include "platform/http/HttpBody.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    // The first line is the Content-Type, the rest the body.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = input.find('\n');
    const std::string_view contentType = nl == std::string_view::npos ? std::string_view() : input.substr(0, nl);
    const std::string_view raw = nl == std::string_view::npos ? input : input.substr(nl + 1);
    const std::string text = decodeBody(raw, contentType);
    if (text.size() > raw.size() * 4 + 4)
        __builtin_trap();
    if (decodeBody(text, "text/plain; charset=utf-8") != text.substr(text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0))
        __builtin_trap();
    charsetOf(contentType);
    return 0;
}
