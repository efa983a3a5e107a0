// Any answer a server may send, through the HTTP client as the program calls
// it: the status line, the headers, a declared length that is too large or
// lies, a chunked body, a charset, a body past the limit. A local server on
// 127.0.0.1 reads the request and sends the input's bytes (this build of the
// client speaks plain HTTP to it; see CMakeLists.txt). The client must end
// every request, never take more than its limit, give well-formed UTF-8, call
// only a 2xx answer good, and the version check's reading of a good answer
// (shown or not, the box's text) must stay bounded.
//
// Input: the first byte chooses the limits (bit 0: the version check's 64 KiB,
// else a limit of 64 bytes; bit 1: a poll that ends the request at its third
// call), the rest is the answer.
#include "platform/http/Http.h"
#include "platform/http/HttpBody.h"
#include "core/VersionAnswer.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The server: one connection at a time, each answered with the answer that
// is current when it arrives.
class AnswerServer {
public:
    AnswerServer()
    {
        std::signal(SIGPIPE, SIG_IGN);
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 16) != 0)
            __builtin_trap();
        socklen_t len = sizeof addr;
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_hostAndPort = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
        std::thread([this] { run(); }).detach();
    }

    const std::string& hostAndPort() const { return m_hostAndPort; }

    void setAnswer(std::string_view answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer.assign(answer);
    }

private:
    void run()
    {
        for (;;) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            serve(fd);
            ::close(fd);
        }
    }

    void serve(int fd)
    {
        // The request head first, as a server reads it (at most a second).
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_answer;
        }
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        // Until the client has read it all and closed its side.
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 1000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }

    int m_listenFd = -1;
    std::string m_hostAndPort;
    std::mutex m_mutex;
    std::string m_answer;
};

bool isUtf8(std::string_view s)
{
    return sitrel::platform::decodeBody(s, "text/plain; charset=utf-8") ==
           s.substr(s.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sitrel::platform;
    static AnswerServer server;
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    server.setAnswer(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 4000;
    limits.maxBodyBytes = (selector & 1) ? sitrel::VersionAnswerMaxBytes : 64;
    int polls = 0;
    HttpPoll poll;
    if (selector & 2)
        poll = [&polls] { return ++polls >= 3; };

    const HttpResult r =
        httpsGet(server.hostAndPort(), "/SenasteV5.txt",
                 {{"Accept", "text/plain"}, {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}}, limits, poll);

    if (r.ok != r.error.empty())
        __builtin_trap();
    if (r.ok && (r.status < 200 || r.status > 299 || r.stopped))
        __builtin_trap();
    if (r.stopped && !(selector & 2))
        __builtin_trap();
    if (r.error.size() > 512)
        __builtin_trap();
    // No more than the limit is taken in: decoding at most quadruples it.
    if (r.body.size() > limits.maxBodyBytes * 4 + 4 || !isUtf8(r.body))
        __builtin_trap();
    if (r.ok) {
        (void)sitrel::versionAnswerShown(r.body);
        const std::string shown = sitrel::versionAnswerText(r.body);
        if (shown.size() > 4 * 201 || !isUtf8(shown))
            __builtin_trap();
    }
    return 0;
}
