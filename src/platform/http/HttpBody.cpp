/*
 * Turns the raw bytes of an HTTP answer into UTF-8 text. decodeBody takes the charset name from
 * charsetOf and picks a path: UTF-8 is only repaired, the Latin labels go straight to the code
 * page 1252 decoder, and other names are tried with iconv. What iconv yields passes through the
 * same repair as a UTF-8 body. No state is kept between calls.
 */
#include "platform/http/HttpBody.h"

#include "platform/saves/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>

namespace sitrel::platform {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Keeps well-formed UTF-8 and puts U+FFFD in place of each bad byte, so a
// damaged body still reads as text. A leading byte-order mark is dropped.
std::string cleanUtf8(std::string_view in)
{
    if (in.substr(0, 3) == "\xEF\xBB\xBF")
        in.remove_prefix(3);
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        int len = 0;
        char32_t cp = 0;
        // C0, C1, F5 to FF and stray continuation bytes match no branch, so len stays 0 and the
        // byte counts as bad.
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        bool good = len > 0 && i + len <= in.size();
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the
        // euro sign.
        for (int k = 1; good && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms (E0 80 80), surrogates (ED A0 80) and values past U+10FFFF (F4 90
        // 80 80). Two-byte forms need no check, as a lead of C2 already gives at least 0x80.
        if (good && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                     (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            good = false;
        if (good) {
            out.append(in.substr(i, len));
            i += len;
        } else {
            appendUtf8(out, 0xFFFD);
            // Steps one byte only, so a good character right after a broken lead byte is still
            // read.
            ++i;
        }
    }
    return out;
}

// Returns false, with out untouched, when iconv does not know the charset, which lets decodeBody
// fall back.
bool iconvToUtf8(std::string_view raw, const std::string& charset, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string result;
    std::string buf(raw.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    bool good = true;
    while (inLeft > 0) {
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Appended before the error check, since iconv may have converted a good stretch before it
        // stopped.
        result.append(buf.data(), buf.size() - outLeft);
        if (rc == static_cast<std::size_t>(-1)) {
            // The buffer was full; iconv has moved inPtr and inLeft on, so the next round resumes
            // there with an empty buffer.
            if (errno == E2BIG)
                continue;
            // A byte the charset does not define, or a cut-off sequence.
            appendUtf8(result, 0xFFFD);
            ++inPtr;
            --inLeft;
            if (errno != EILSEQ && errno != EINVAL) {
                good = false;
                break;
            }
        }
    }
    iconv_close(cd);
    if (good)
        out = cleanUtf8(result);
    return good;
}

}  // namespace

std::string charsetOf(std::string_view contentType)
{
    const std::string ct = lower(contentType);
    std::size_t pos = 0;
    while ((pos = ct.find(';', pos)) != std::string::npos) {
        ++pos;
        std::size_t start = ct.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            break;
        // pos already stands past this semicolon, so continue moves on to the next parameter. For
        // 'text/html; Charset="UTF-8"' the result is utf-8.
        if (ct.compare(start, 7, "charset") != 0)
            continue;
        std::size_t eq = ct.find_first_not_of(" \t", start + 7);
        if (eq == std::string::npos || ct[eq] != '=')
            continue;
        std::size_t v = ct.find_first_not_of(" \t", eq + 1);
        if (v == std::string::npos)
            return {};
        std::string value;
        if (ct[v] == '"') {
            const std::size_t end = ct.find('"', v + 1);
            value = ct.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1);
        } else {
            const std::size_t end = ct.find_first_of("; \t", v);
            value = ct.substr(v, end == std::string::npos ? std::string::npos : end - v);
        }
        return value;
    }
    return {};
}

std::string decodeBody(std::string_view raw, std::string_view contentType)
{
    const std::string cs = charsetOf(contentType);
    if (cs == "utf-8" || cs == "utf8")
        return cleanUtf8(raw);
    // Latin-1 and ASCII labels are read as code page 1252, as browsers do.
    if (cs.empty() || cs == "windows-1252" || cs == "cp1252" || cs == "iso-8859-1" || cs == "latin1" ||
        cs == "iso8859-1" || cs == "us-ascii" || cs == "ascii")
        return decodeCp1252(raw);
    std::string out;
    if (iconvToUtf8(raw, cs, out))
        return out;
    return decodeCp1252(raw);
}

}  // namespace sitrel::platform
