#pragma once
// A small synchronous HTTPS client over libcurl.
//
// Only https is spoken, with TLS 1.2 or newer; the server's certificate and
// host name are always verified. The system's trusted authorities are used,
// plus the one in the file named by SITREL_CA_FILE when that is set (local
// test servers). A connect and a total time limit keep a dead network from
// freezing the caller. Redirects are not followed. A caller that must stay
// responsive gives a poll: the request then runs on a thread of its own
// while the caller's thread asks the poll every few milliseconds (it may run
// the caller's event loop), and a poll that answers true ends it at once.
#include "platform/http/HttpBody.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sitrel::platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

// The name every request of the program gives itself, the one its servers
// have always been asked with.
inline HttpHeader userAgentHeader() { return {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}; }

struct HttpResult {
    bool ok = false;       // a 2xx answer arrived and its body was read
    long status = 0;       // the HTTP status, 0 when no answer arrived
    std::string body;      // the body decoded to UTF-8 (also set on an error status)
    std::string error;     // why the request failed; empty when ok
    bool stopped = false;  // the caller's poll ended the request
};

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 8u << 20;
};

// Asked while a request waits on the network (every few milliseconds);
// true ends the request at once.
using HttpPoll = std::function<bool()>;

// How often a given poll is asked.
inline constexpr int HttpPollIntervalMs = 5;

// GET https://<hostAndPort><path> with exactly the given request headers
// beside the client's standard ones (Host and the like). hostAndPort is
// "host" or "host:port"; path begins with "/". Never throws (a poll that
// throws is the caller's to catch: the request is ended cleanly first).
HttpResult httpsGet(std::string_view hostAndPort, std::string_view path, const std::vector<HttpHeader>& headers,
                    const HttpLimits& limits = {}, const HttpPoll& poll = {});

}  // namespace sitrel::platform
