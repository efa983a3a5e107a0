/*
 * Fetches one document over HTTPS with libcurl and returns its body as UTF-8 text. httpsGet checks
 * its arguments before it touches curl, gathers the answer through writeBody into a Sink of
 * limited size, and hands the bytes and the Content-Type header to decodeBody, which picks a
 * conversion by the label charsetOf finds. Failures come back as text in the result's error field,
 * and ok is set only after a complete answer with a 2xx status. Calls share nothing but curl's
 * global set-up, so several threads may fetch at once.
 */
#include "platform/Http.h"
#include "platform/TextFile.h"

#include <curl/curl.h>
#include <iconv.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace sitrel::platform {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Keeps well-formed UTF-8 and puts U+FFFD in place of each bad byte, so a
// damaged body still reads as text. A leading byte-order mark is dropped.
std::string cleanUtf8(std::string_view in)
{
    if (in.substr(0, 3) == "\xEF\xBB\xBF") in.remove_prefix(3);
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        int len = 0;
        char32_t cp = 0;
        // The lead byte gives the length and the top bits: E2 82 AC starts with cp = 2, then
        // becomes 0x82 and at last 0x20AC. Stray continuation bytes, C0, C1 and F5 to FF match no
        // branch, keep len 0 and so count as bad.
        if (c < 0x80) { len = 1; cp = c; }
        else if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        // The length is tested before the loop, so a sequence cut off at the end is never read
        // past the buffer.
        bool good = len > 0 && i + len <= in.size();
        for (int k = 1; good && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) good = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses forms longer than needed (E0 80 80), surrogates and values above U+10FFFF.
        // Two-byte forms need no such test, since leads below C2 were not accepted.
        if (good && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                     (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            good = false;
        if (good) {
            out.append(in.substr(i, len));
            i += len;
        } else {
            appendUtf8(out, 0xFFFD);
            // Only one byte is skipped, so good text after a broken lead survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

// Returns false and leaves out untouched when iconv does not know the charset or fails in an
// unexpected way; decodeBody then falls back to code page 1252.
bool iconvToUtf8(std::string_view raw, const std::string& charset, std::string& out)
{
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result;
    std::string buf(raw.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    bool good = true;
    while (inLeft > 0) {
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        result.append(buf.data(), buf.size() - outLeft);
        if (rc == static_cast<std::size_t>(-1)) {
            // The buffer was full. iconv has already moved inPtr and inLeft past what it
            // converted, and that output is in result, so the next round goes on from there.
            if (errno == E2BIG) continue;
            // A byte the charset does not define, or a cut-off sequence.
            appendUtf8(result, 0xFFFD);
            ++inPtr;
            --inLeft;
            if (errno != EILSEQ && errno != EINVAL) { good = false; break; }
        }
    }
    iconv_close(cd);
    if (good) out = cleanUtf8(result);
    return good;
}

// Adds the certificates of one PEM file to the verification store of each
// TLS connection, beside the system's authorities.
CURLcode addExtraCa(CURL*, void* sslCtx, void* caFile)
{
    const char* path = static_cast<const char*>(caFile);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path, "r"), &BIO_free);
    if (!bio) return CURLE_SSL_CACERT_BADFILE;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1) ++added;
        // The store holds its own reference to a certificate it took, so this one is released
        // either way.
        X509_free(cert);
    }
    ERR_clear_error();  // the end of the file leaves a "no start line" error
    // A file that yields no certificate fails the connection instead of quietly going on with the
    // system's authorities alone.
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// What writeBody collects. overflow lets httpsGet tell a body that grew too large from other write
// errors, which curl reports with the same code.
struct Sink {
    std::string data;
    std::size_t limit;
    bool overflow = false;
};

std::size_t writeBody(char* ptr, std::size_t size, std::size_t n, void* userdata)
{
    auto* sink = static_cast<Sink*>(userdata);
    const std::size_t bytes = size * n;
    // Tested before the append, so data never exceeds limit: with a limit of 10 and 8 bytes held,
    // a chunk of 2 is taken and one of 3 is refused.
    if (sink->data.size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->data.append(ptr, bytes);
    return bytes;
}

// Accepts "name" or "name:port". The characters allowed in the host keep "/", "@" and "?" out of
// the URL built from it, and a second colon fails too: "a:b:80" leaves the host "a:b".
bool validHostAndPort(std::string_view s)
{
    if (s.empty()) return false;
    const auto colon = s.rfind(':');
    std::string_view host = s.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view port = s.substr(colon + 1);
        // At most five digits keeps the number well within int for atoi; 99999 gets that far and
        // is then refused as above 65535.
        if (port.empty() || port.size() > 5) return false;
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        if (std::atoi(std::string(port).c_str()) > 65535) return false;
    }
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-';
    });
}

// Spaces, control characters and non-ASCII bytes are refused, so the caller must percent-encode
// them first. A query string may be part of the path.
bool validPath(std::string_view p)
{
    if (p.empty() || p[0] != '/') return false;
    return std::all_of(p.begin(), p.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

// A line break in a value would start another header line in the request, so it is refused. An
// empty value is allowed and gets its own form in httpsGet.
bool validHeader(const HttpHeader& h)
{
    if (h.name.empty()) return false;
    for (unsigned char c : h.name)
        if (c <= 0x20 || c >= 0x7F || c == ':') return false;
    for (unsigned char c : h.value)
        if (c == '\r' || c == '\n' || c == 0) return false;
    return true;
}

void initCurlOnce()
{
    // The set-up must be finished before a handle is made; call_once makes other threads wait for
    // the first one.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Gives the charset label in lower case, or an empty string if there is none. For text/html;
// Charset="UTF-8" the semicolon is at 9, the name at 11 and the opening quote at 19, so five
// characters from 20 give utf-8.
std::string charsetOf(std::string_view contentType)
{
    const std::string ct = lower(contentType);
    std::size_t pos = 0;
    while ((pos = ct.find(';', pos)) != std::string::npos) {
        // Steps past the semicolon, so that each continue below searches for the next parameter
        // and the loop moves on.
        ++pos;
        std::size_t start = ct.find_first_not_of(" \t", pos);
        if (start == std::string::npos) break;
        if (ct.compare(start, 7, "charset") != 0) continue;
        std::size_t eq = ct.find_first_not_of(" \t", start + 7);
        if (eq == std::string::npos || ct[eq] != '=') continue;
        std::size_t v = ct.find_first_not_of(" \t", eq + 1);
        if (v == std::string::npos) return {};
        std::string value;
        if (ct[v] == '"') {
            const std::size_t end = ct.find('"', v + 1);
            // Without a closing quote the rest of the header is taken as the value.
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
    if (cs == "utf-8" || cs == "utf8") return cleanUtf8(raw);
    // Latin-1 and ASCII labels are read as code page 1252, as browsers do.
    if (cs.empty() || cs == "windows-1252" || cs == "cp1252" || cs == "iso-8859-1" ||
        cs == "latin1" || cs == "iso8859-1" || cs == "us-ascii" || cs == "ascii")
        return decodeCp1252(raw);
    std::string out;
    if (iconvToUtf8(raw, cs, out)) return out;
    return decodeCp1252(raw);
}

HttpResult httpsGet(std::string_view hostAndPort, std::string_view path,
                    const std::vector<HttpHeader>& headers, const HttpLimits& limits)
{
    HttpResult result;
    if (!validHostAndPort(hostAndPort)) {
        result.error = "Ogiltig serveradress: " + std::string(hostAndPort);
        return result;
    }
    if (!validPath(path)) {
        result.error = "Ogiltig sökväg: " + std::string(path);
        return result;
    }
    for (const auto& h : headers) {
        if (!validHeader(h)) {
            result.error = "Ogiltigt huvud: " + h.name;
            return result;
        }
    }

    initCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    CURL* c = curl.get();

    const std::string url = "https://" + std::string(hostAndPort) + std::string(path);
    char errbuf[CURL_ERROR_SIZE] = {};
    Sink sink{{}, limits.maxBodyBytes};

    curl_slist* list = nullptr;
    for (const auto& h : headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        list = curl_slist_append(list, line.c_str());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> listGuard(list, &curl_slist_free_all);

    // Local addresses never go through a proxy, whatever the environment says.
    std::string noProxy = "localhost,127.0.0.1,::1";
    // The option set below replaces curl's own reading of these variables, so their entries are
    // added here to stay in force.
    for (const char* var : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = std::getenv(var); v && *v) {
            noProxy += ",";
            noProxy += v;
        }
    }

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are not followed: a 301 ends below as the error "HTTP 301".
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which matters because HttpInBackground calls
    // this on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
    // curl copies the URL and proxy strings but keeps bare pointers to the header list, sink and
    // errbuf, so these must live until the transfer has ended.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    // Declared outside the if because addExtraCa reads the path through a bare pointer during the
    // transfer.
    std::string caFile;
    if (const char* v = std::getenv("SITREL_CA_FILE"); v && *v) {
        caFile = v;
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &addExtraCa);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, caFile.data());
    }

    const CURLcode rc = curl_easy_perform(c);
    // Read before rc is checked, so a transfer that broke off after the status line still reports
    // its status; without a response it stays 0.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;

    if (rc != CURLE_OK) {
        if (sink.overflow) result.error = "Svaret är för stort.";
        else result.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        return result;
    }

    char* ctype = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ctype);
    // Decoded before the status is judged, so an HTTP error keeps the server's text in body. ctype
    // belongs to the handle and is null when the header is absent.
    result.body = decodeBody(sink.data, ctype ? ctype : "");

    if (status < 200 || status > 299) {
        result.error = "HTTP " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace sitrel::platform
