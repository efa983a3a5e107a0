#pragma once
// The body of an HTTP answer as text: decoded to UTF-8 by the charset its
// Content-Type declares. No network here, so the decoding can be fuzzed alone.
#include <string>
#include <string_view>

namespace sitrel::platform {

// The charset parameter of a Content-Type value, lower-cased, or "".
std::string charsetOf(std::string_view contentType);

// Decodes a body to UTF-8 by the charset that the Content-Type declares;
// code page 1252 when it declares none or one this machine cannot convert.
// The result is always well-formed UTF-8.
std::string decodeBody(std::string_view raw, std::string_view contentType);

}  // namespace sitrel::platform
