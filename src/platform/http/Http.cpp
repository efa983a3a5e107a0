#include "platform/http/Http.h"

#include "platform/http/HttpBody.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace sitrel::platform {

namespace {

// The HTTP fuzz target builds its own copy of this file that speaks plain
// HTTP to a local socket, so that any answer's bytes reach the code below;
// everything else is the same. The program itself speaks HTTPS only.
#ifdef SITREL_HTTP_PLAIN_FOR_FUZZING
constexpr const char* Scheme = "http";
#else
constexpr const char* Scheme = "https";
#endif

// Holds each TLS connection to security level 2 at least (no RSA key below
// 2048 bits, no SHA-1 signature), whatever the machine's default, and adds
// the certificates of one PEM file, when named, to its verification store
// beside the system's authorities.
CURLcode prepareTls(CURL*, void* sslCtx, void* caFile)
{
    SSL_CTX* ctx = static_cast<SSL_CTX*>(sslCtx);
    if (SSL_CTX_get_security_level(ctx) < 2)
        SSL_CTX_set_security_level(ctx, 2);
    if (!caFile)
        return CURLE_OK;
    const char* path = static_cast<const char*>(caFile);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path, "r"), &BIO_free);
    if (!bio)
        return CURLE_SSL_CACERT_BADFILE;
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    ERR_clear_error();  // the end of the file leaves a "no start line" error
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

struct Sink {
    std::string data;
    std::size_t limit;
    bool overflow = false;
};

std::size_t writeBody(char* ptr, std::size_t size, std::size_t n, void* userdata)
{
    auto* sink = static_cast<Sink*>(userdata);
    const std::size_t bytes = size * n;
    if (sink->data.size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // ends the transfer
    }
    sink->data.append(ptr, bytes);
    return bytes;
}

bool validHostAndPort(std::string_view s)
{
    if (s.empty())
        return false;
    const auto colon = s.rfind(':');
    std::string_view host = s.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view port = s.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        if (std::atoi(std::string(port).c_str()) > 65535)
            return false;
    }
    if (host.empty())
        return false;
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
}

bool validPath(std::string_view p)
{
    if (p.empty() || p[0] != '/')
        return false;
    return std::all_of(p.begin(), p.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

bool validHeader(const HttpHeader& h)
{
    if (h.name.empty())
        return false;
    for (unsigned char c : h.name)
        if (c <= 0x20 || c >= 0x7F || c == ':')
            return false;
    for (unsigned char c : h.value)
        if (c == '\r' || c == '\n' || c == 0)
            return false;
    return true;
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    CURLcode code = CURLE_OK;
    bool stopped = false;
};

// One prepared handle on a multi handle of its own: run drives it to its end
// (curl's own limits, connect and total time and size, end it as they would
// a blocking transfer), or until the stop flag is set; wake, from another
// thread, makes run look at the flag at once.
class MultiTransfer {
public:
    explicit MultiTransfer(CURL* c) : m_c(c), m_multi(curl_multi_init())
    {
        m_added = m_multi && curl_multi_add_handle(m_multi, c) == CURLM_OK;
    }
    ~MultiTransfer()
    {
        if (m_added)
            curl_multi_remove_handle(m_multi, m_c);
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }
    MultiTransfer(const MultiTransfer&) = delete;
    MultiTransfer& operator=(const MultiTransfer&) = delete;

    Transfer run(const std::atomic<bool>& stop)
    {
        Transfer t;
        if (!m_added) {
            t.code = CURLE_OUT_OF_MEMORY;
            return t;
        }
        for (;;) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                t.code = CURLE_RECV_ERROR;
                return t;
            }
            if (running == 0) {
                int queued = 0;
                t.code = CURLE_RECV_ERROR;  // a transfer that ends without its message
                while (CURLMsg* m = curl_multi_info_read(m_multi, &queued))
                    if (m->msg == CURLMSG_DONE && m->easy_handle == m_c)
                        t.code = m->data.result;
                return t;
            }
            if (stop) {
                t.stopped = true;
                return t;
            }
            // Waits for the network at most until curl's next timeout.
            if (curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                t.code = CURLE_RECV_ERROR;
                return t;
            }
        }
    }

    void wake()
    {
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }

private:
    CURL* m_c;
    CURLM* m_multi;
    bool m_added = false;
};

// Runs the transfer of one prepared handle to its end. With a poll, the
// transfer runs on a thread of its own while the calling thread asks the
// poll every interval: the poll may run the caller's event loop, which then
// cannot hold up the network, and a poll that answers true ends the
// transfer at once. The handle is used by one thread at a time.
Transfer runTransfer(CURL* c, const HttpPoll& poll)
{
    MultiTransfer transfer(c);
    std::atomic<bool> stop{false};
    if (!poll)
        return transfer.run(stop);

    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    Transfer t;
    std::thread worker([&] {
        Transfer result = transfer.run(stop);
        std::lock_guard<std::mutex> lock(mutex);
        t = result;
        finished = true;
        changed.notify_one();
    });
    // Whatever way this frame is left (a poll may throw), the transfer ends
    // before what it uses goes.
    struct Join {
        std::atomic<bool>& stop;
        MultiTransfer& transfer;
        std::thread& worker;
        ~Join()
        {
            stop = true;
            transfer.wake();
            worker.join();
        }
    } join{stop, transfer, worker};
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(HttpPollIntervalMs), [&] { return finished; });
            if (finished)
                return t;
        }
        if (poll()) {
            Transfer stopped;
            stopped.stopped = true;
            return stopped;
        }
    }
}

}  // namespace

HttpResult httpsGet(std::string_view hostAndPort, std::string_view path, const std::vector<HttpHeader>& headers,
                    const HttpLimits& limits, const HttpPoll& poll)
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

    const std::string url = std::string(Scheme) + "://" + std::string(hostAndPort) + std::string(path);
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
    for (const char* var : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = std::getenv(var); v && *v) {
            noProxy += ",";
            noProxy += v;
        }
    }

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, Scheme);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    std::string caFile;
    if (const char* v = std::getenv("SITREL_CA_FILE"); v && *v)
        caFile = v;
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &prepareTls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, caFile.empty() ? nullptr : caFile.data());
    // A declared length above the limit ends the transfer before the body.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));

    const Transfer transfer = runTransfer(c, poll);
    if (transfer.stopped) {
        result.stopped = true;
        result.error = "Hämtningen avbröts.";
        return result;
    }
    const CURLcode rc = transfer.code;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;

    if (rc != CURLE_OK) {
        if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
            result.error = "Svaret är för stort.";
        else
            result.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        return result;
    }

    char* ctype = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ctype);
    result.body = decodeBody(sink.data, ctype ? ctype : "");

    if (status < 200 || status > 299) {
        result.error = "HTTP " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace sitrel::platform
