#pragma once
// A tiny HTTPS server on 127.0.0.1 for network tests, with certificates made
// at test time by the openssl command. Header-only so that tests in other
// folders can include it as "platform/LocalTlsServer.h".
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "platform/Utf8.h"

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
        if (!p.waitForFinished(kHangCeilingMs) || p.exitCode() != 0)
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
                          // kUntilReleased: nothing until release() (or the server goes)
    };
    static constexpr int kUntilReleased = -1;

    // maxTls: 0 for the library's highest, else e.g. TLS1_1_VERSION.
    LocalTlsServer(const TestCertificate& cert, Reply reply, int maxTls = 0) : reply_(std::move(reply))
    {
        // A client that drops the connection must not end the test process
        // when the server writes (a session ticket, the answer) afterwards.
        std::signal(SIGPIPE, SIG_IGN);
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_)
            throw std::runtime_error("SSL_CTX_new");
        // The server serves whatever a test gives it (a weak key, an old
        // protocol): the client's checks are what is tested.
        SSL_CTX_set_security_level(ctx_, 0);
        if (maxTls != 0) {
            SSL_CTX_set_min_proto_version(ctx_, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(ctx_, maxTls);
        }
        if (SSL_CTX_use_certificate_file(ctx_, cert.certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, cert.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("cannot load test certificate");

        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LocalTlsServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
        SSL_CTX_free(ctx_);
    }

    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    int port() const { return port_; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

    // A reply of its own for one path; other paths get the server's reply.
    void route(const std::string& path, Reply reply)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }

    // The head (request line and headers) of each request that got through TLS.
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // Lets the replies held back (kUntilReleased) go, now and from now on:
    // a test orders its steps by what the server has taken, not by time.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void run()
    {
        while (!stop_) {
            pollfd pfd{listenFd_, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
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
        SSL* ssl = SSL_new(ctx_);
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
            Reply reply = reply_;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(head);
                const std::size_t from = head.find(' ') + 1;
                const auto route = routes_.find(head.substr(from, head.find(' ', from) - from));
                if (route != routes_.end())
                    reply = route->second;
            }
            // A server that stalls: ends early when the server goes.
            if (reply.stallMs == kUntilReleased) {
                std::unique_lock<std::mutex> lock(mutex_);
                while (!released_ && !stop_)
                    changed_.wait_for(lock, std::chrono::milliseconds(10));
            }
            for (int waited = 0; waited < reply.stallMs && !stop_; waited += 10)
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
                    if (stop_ || SSL_write(ssl, &ch, 1) <= 0)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(reply.dripMs));
                }
            }
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ERR_clear_error();
    }

    Reply reply_;
    SSL_CTX* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::vector<std::string> requests_;
    std::map<std::string, Reply> routes_;
};

}  // namespace sitrel::test
