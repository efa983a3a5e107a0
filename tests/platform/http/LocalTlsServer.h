#pragma once
// A tiny HTTPS server on 127.0.0.1 for network tests, with certificates made
// at test time by the openssl command. Header-only so that tests in other
// folders can include it as "platform/http/LocalTlsServer.h".
#include "platform/text/Utf8.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sitrel::test {

// A self-signed certificate with its key, written into dir.
struct TestCertificate {
    std::string certFile;
    std::string keyFile;

    // subjectAltName such as "IP:127.0.0.1" or "DNS:other.example".
    static TestCertificate make(const std::string& dir, const std::string& name, const std::string& altName)
    {
        TestCertificate c{dir + "/" + name + ".crt", dir + "/" + name + ".key"};
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), platform::qs("/CN=" + name),
                 QStringLiteral("-addext"), platform::qs("subjectAltName=" + altName), QStringLiteral("-keyout"),
                 platform::qs(c.keyFile), QStringLiteral("-out"), platform::qs(c.certFile)});
        if (!p.waitForFinished(HangCeilingMs) || p.exitCode() != 0)
            throw std::runtime_error("openssl req failed: " + p.readAllStandardError().toStdString());
        return c;
    }

    // A self-signed certificate for IP 127.0.0.1 with an RSA key of rsaBits
    // and validity from validFromDays to validToDays (days from now, either
    // may lie in the past), made with the library itself.
    static TestCertificate makeRsa(const std::string& dir, const std::string& name, int rsaBits, long validFromDays,
                                   long validToDays)
    {
        TestCertificate c{dir + "/" + name + ".crt", dir + "/" + name + ".key"};
        EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(rsaBits));
        X509* x = X509_new();
        if (!key || !x)
            throw std::runtime_error("cannot make a test key");
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        X509_gmtime_adj(X509_getm_notBefore(x), validFromDays * 86400);
        X509_gmtime_adj(X509_getm_notAfter(x), validToDays * 86400);
        X509_set_pubkey(x, key);
        X509_NAME* subject = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()),
                                   -1, -1, 0);
        X509_set_issuer_name(x, subject);
        X509V3_CTX v3;
        X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
        for (const auto& [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        const bool signedOk = X509_sign(x, key, EVP_sha256()) > 0;
        std::FILE* kf = std::fopen(c.keyFile.c_str(), "w");
        std::FILE* cf = std::fopen(c.certFile.c_str(), "w");
        const bool written =
            kf && cf && PEM_write_PrivateKey(kf, key, nullptr, nullptr, 0, nullptr, nullptr) && PEM_write_X509(cf, x);
        if (kf)
            std::fclose(kf);
        if (cf)
            std::fclose(cf);
        X509_free(x);
        EVP_PKEY_free(key);
        if (!signedOk || !written)
            throw std::runtime_error("cannot write the test certificate");
        return c;
    }
};

class LocalTlsServer {
public:
    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";  // empty: no Content-Type header
        std::string body;
        int dripMs = 0;   // above 0: the body goes out a byte at a time, this far apart
        int stallMs = 0;  // above 0: the request is read, then nothing is sent for this long;
                          // UntilReleased: nothing until release() (or the server goes)
    };
    static constexpr int UntilReleased = -1;

    // maxTls: 0 for the library's highest, else e.g. TLS1_1_VERSION.
    LocalTlsServer(const TestCertificate& cert, Reply reply, int maxTls = 0) : m_reply(std::move(reply))
    {
        // A client that drops the connection must not end the test process
        // when the server writes (a session ticket, the answer) afterwards.
        std::signal(SIGPIPE, SIG_IGN);
        m_ctx = SSL_CTX_new(TLS_server_method());
        if (!m_ctx)
            throw std::runtime_error("SSL_CTX_new");
        // The server serves whatever a test gives it (a weak key, an old
        // protocol): the client's checks are what is tested.
        SSL_CTX_set_security_level(m_ctx, 0);
        if (maxTls != 0) {
            SSL_CTX_set_min_proto_version(m_ctx, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(m_ctx, maxTls);
        }
        if (SSL_CTX_use_certificate_file(m_ctx, cert.certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(m_ctx, cert.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("cannot load test certificate");

        m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 8) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~LocalTlsServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listenFd);
        SSL_CTX_free(m_ctx);
    }

    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    int port() const { return m_port; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

    // A reply of its own for one path; other paths get the server's reply.
    void route(const std::string& path, Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = std::move(reply);
    }

    // The head (request line and headers) of each request that got through TLS.
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // Lets the replies held back (UntilReleased) go, now and from now on:
    // a test orders its steps by what the server has taken, not by time.
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd pfd{m_listenFd, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listenFd, nullptr, nullptr);
            if (fd < 0)
                continue;
            timeval tv{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            serve(fd);
            ::close(fd);
        }
    }

    void serve(int fd)
    {
        SSL* ssl = SSL_new(m_ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            std::string head;
            char buf[4096];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                const int n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0)
                    break;
                head.append(buf, n);
            }
            if (head.empty()) {
                // The client dropped the connection after the handshake
                // (with TLS 1.3 it checks the certificate after the server).
                SSL_free(ssl);
                ERR_clear_error();
                return;
            }
            Reply reply = m_reply;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(head);
                const std::size_t from = head.find(' ') + 1;
                const auto route = m_routes.find(head.substr(from, head.find(' ', from) - from));
                if (route != m_routes.end())
                    reply = route->second;
            }
            // A server that stalls: ends early when the server goes.
            if (reply.stallMs == UntilReleased) {
                std::unique_lock<std::mutex> lock(m_mutex);
                while (!m_released && !m_stop)
                    m_changed.wait_for(lock, std::chrono::milliseconds(10));
            }
            for (int waited = 0; waited < reply.stallMs && !m_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
            if (!reply.contentType.empty())
                out += "Content-Type: " + reply.contentType + "\r\n";
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (reply.dripMs <= 0) {
                out += reply.body;
                SSL_write(ssl, out.data(), static_cast<int>(out.size()));
            } else {
                SSL_write(ssl, out.data(), static_cast<int>(out.size()));
                for (const char ch : reply.body) {
                    if (m_stop || SSL_write(ssl, &ch, 1) <= 0)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(reply.dripMs));
                }
            }
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ERR_clear_error();
    }

    Reply m_reply;
    SSL_CTX* m_ctx = nullptr;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::vector<std::string> m_requests;
    std::map<std::string, Reply> m_routes;
};

}  // namespace sitrel::test
