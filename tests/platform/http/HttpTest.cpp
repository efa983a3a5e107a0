/*
 * Runs httpsGet against LocalTlsServer instances on the loopback interface and checks decodeBody
 * on raw byte strings. The fixture makes a certificate and names its file in SITREL_CA_FILE, which
 * decides what the client accepts. Each server test then varies the reply, certificate, protocol
 * version or limits, and reads the outcome from ok, status, body and error. The variable belongs
 * to the whole process, so a test that changes it must do so before calling httpsGet. The server's
 * request log shows whether a refused connection ever carried a request.
 */
#include "platform/http/Http.h"
#include "platform/http/LocalTlsServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using sitrel::platform::HttpHeader;
using sitrel::platform::httpsGet;
using sitrel::test::LocalTlsServer;
using sitrel::test::TestCertificate;

namespace {

// The first test compares both values character for character with what the server received, so a
// change here must be made there too.
const std::vector<HttpHeader> Headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                                         {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};

// SetUp runs again before each fixture test, so a variable that one test clears or points
// elsewhere is put back for the next. Nothing restores it after the last one.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = sitrel::test::testTempDir();
        m_good = TestCertificate::make(m_dir, "localserver", "IP:127.0.0.1");
        // The final 1 overwrites an existing value; with 0 the path left by an earlier test would
        // stay in force.
        setenv("SITREL_CA_FILE", m_good.certFile.c_str(), 1);
    }
    std::string m_dir;
    TestCertificate m_good;
};

TEST_F(HttpTest, GetsBodyAndSendsTheCallersHeaders)
{
    LocalTlsServer server(m_good, {200, "text/plain; charset=utf-8", "Senaste version 20.2\r\n"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "Senaste version 20.2\r\n");

    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the result is 0 for a
    // request that begins this way and npos otherwise.
    EXPECT_EQ(reqs[0].rfind("GET /SenasteV5.txt HTTP/1.1\r\n", 0), 0u) << reqs[0];
    EXPECT_NE(reqs[0].find("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
              std::string::npos);
    EXPECT_NE(reqs[0].find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
    // The port comes from the server object, so the comparison stops at the colon.
    EXPECT_NE(reqs[0].find("\r\nHost: 127.0.0.1:"), std::string::npos);
}

TEST_F(HttpTest, BodyWithoutCharsetIsReadAsCodePage1252)
{
    // These two bytes settle the charset: E4 and 80 are "ä" and "€" in code page 1252, while
    // ISO-8859-1 has a control character at 80 and UTF-8 allows neither byte here.
    LocalTlsServer server(m_good, {200, "text/plain", "V\xE4lkommen \x80"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "Välkommen €");
}

TEST_F(HttpTest, ErrorStatusFails)
{
    LocalTlsServer server(m_good, {500, "text/plain", "trasig"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    // The status survives a failure, which tells an error answer from no answer at all, where it
    // is 0.
    EXPECT_EQ(r.status, 500);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, RedirectIsNotFollowedAndFails)
{
    LocalTlsServer server(m_good, {302, "", ""});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 302);
    // A redirect followed back to this server would be logged as a second request.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpTest, UntrustedCertificateIsRefused)
{
    // The server's own certificate is trusted by nobody: the CA file names another.
    const auto stranger = TestCertificate::make(m_dir, "stranger", "IP:127.0.0.1");
    LocalTlsServer server(stranger, {200, "text/plain", "20.2"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(server.requests().empty()) << "no request may pass an unverified connection";
}

TEST_F(HttpTest, WithoutExtraAuthorityASelfSignedServerIsRefused)
{
    // The certificate is the one other tests accept; only the variable is gone, so the refusal
    // comes from the missing authority.
    unsetenv("SITREL_CA_FILE");
    LocalTlsServer server(m_good, {200, "text/plain", "20.2"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTest, CertificateForAnotherHostIsRefused)
{
    // This certificate is also made the authority below, so what remains to fail on is its name,
    // which does not match the loopback address.
    const auto other = TestCertificate::make(m_dir, "otherhost", "DNS:other.example");
    setenv("SITREL_CA_FILE", other.certFile.c_str(), 1);
    LocalTlsServer server(other, {200, "text/plain", "20.2"});
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTest, ServerOfferingOnlyTls11IsRefused)
{
    LocalTlsServer server(m_good, {200, "text/plain", "20.2"}, TLS1_1_VERSION);
    const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTest, ClosedPortFails)
{
    const auto r = httpsGet("127.0.0.1:9", "/SenasteV5.txt", Headers);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, SilentServerEndsAtTheTimeLimit)
{
    // A socket that listens but never answers: the connection is queued by
    // the kernel and the TLS handshake waits for ever without a time limit.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the structure leaves the port at 0, which makes bind pick a free one; getsockname
    // then writes the chosen port back for the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);

    sitrel::platform::HttpLimits limits;
    limits.connectTimeoutMs = 300;
    limits.totalTimeoutMs = 600;
    const auto r = httpsGet("127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), "/SenasteV5.txt", Headers, limits);
    ::close(fd);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpTest, ABodyBeyondTheLimitIsRefused)
{
    sitrel::platform::HttpLimits limits;
    limits.maxBodyBytes = 1000;
    // The limit is inclusive: 1000 bytes pass with maxBodyBytes at 1000, and 1001 fail.
    LocalTlsServer atLimit(m_good, {200, "text/plain", std::string(1000, 'a')});
    const auto r = httpsGet(atLimit.hostAndPort(), "/SenasteV5.txt", Headers, limits);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), 1000u);

    LocalTlsServer over(m_good, {200, "text/plain", std::string(1001, 'a')});
    const auto big = httpsGet(over.hostAndPort(), "/SenasteV5.txt", Headers, limits);
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(big.error, "Svaret är för stort.");
    // An oversized body is dropped whole, not cut to the limit.
    EXPECT_TRUE(big.body.empty());
}

TEST_F(HttpTest, ASlowServerIsHeldToTheTotalTimeLimit)
{
    // The body trickles a byte every 100 ms: two minutes in all, against a
    // limit of a few seconds (room for the handshake on a busy machine).
    LocalTlsServer slow(m_good, {200, "text/plain", std::string(1200, 's'), 100});
    sitrel::platform::HttpLimits limits;
    limits.totalTimeoutMs = 5000;
    // A steady clock is not moved by changes to the system time, which could distort the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    const auto r = httpsGet(slow.hostAndPort(), "/SenasteV5.txt", Headers, limits);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // Ended by the limit, not by the server: a ceiling far above the limit
    // and far below the server's two minutes.
    EXPECT_LT(took, std::chrono::milliseconds(sitrel::test::HangCeilingMs));
    EXPECT_EQ(slow.requests().size(), 1u);  // the request got through: the body was what was slow
}

TEST_F(HttpTest, ExpiredAndWeakKeyCertificatesAreRefused)
{
    // The dates are offsets from the present, negative for the past: -30 to -1 is already over,
    // and 1 to 30 has not begun.
    struct Case {
        const char* name;
        int bits;
        long from, to;
        bool taken;
    };
    const Case cases[] = {
        {"sound", 2048, -1, 30, true},  // the same kind of certificate, sound: shows the test can pass
        {"expired", 2048, -30, -1, false},
        {"notyetvalid", 2048, 1, 30, false},
        {"weakkey", 1024, -1, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cert = TestCertificate::makeRsa(m_dir, c.name, c.bits, c.from, c.to);
        // Each certificate is its own authority, so a refusal must come from its dates or key size
        // and not from an unknown issuer.
        setenv("SITREL_CA_FILE", cert.certFile.c_str(), 1);
        LocalTlsServer server(cert, {200, "text/plain", "Version 21.0"});
        const auto r = httpsGet(server.hostAndPort(), "/SenasteV5.txt", Headers);
        EXPECT_EQ(r.ok, c.taken) << r.error;
        if (!c.taken) {
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST(HttpInputTest, AddressesThatCouldChangeTheRequestAreRejected)
{
    // In order: empty, a path and query, a space, a user part, a port above 65535, an empty port,
    // a port with a letter, and a line break that would begin a new header. The error prefix shows
    // that the address check stopped the call, not a failed connection.
    for (const char* host :
         {"", "evil.example/x?", "a b", "user@host", "host:99999", "host:", "host:8a", "host\r\nX: y"}) {
        const auto r = httpsGet(host, "/SenasteV5.txt", Headers);
        EXPECT_FALSE(r.ok) << host;
        EXPECT_EQ(r.error.rfind("Ogiltig serveradress", 0), 0u) << host << ": " << r.error;
    }
    EXPECT_FALSE(httpsGet("127.0.0.1:9", "no-slash", Headers).ok);
    EXPECT_FALSE(httpsGet("127.0.0.1:9", "/a b", Headers).ok);
    // The line break would end X-Bad and start a header of its own, so the value is rejected
    // instead of sent.
    EXPECT_EQ(httpsGet("127.0.0.1:9", "/x", {{"X-Bad", "a\r\nInjected: 1"}}).error.rfind("Ogiltigt huvud", 0), 0u);
}

TEST(HttpDecodeTest, BodyIsDecodedByTheDeclaredCharset)
{
    struct Case {
        const char* contentType;
        std::string raw;
        std::string expected;
    };
    // Undeclared and unknown charsets fall back to code page 1252, and ISO-8859-1 is read as 1252
    // too: 96 becomes an en dash. The five bytes 1252 leaves undefined keep their numbers as
    // control characters. In UTF-8 a leading byte order mark is removed and an invalid FF becomes
    // U+FFFD. Some literals are split because a hex escape swallows any hex digits after it, such
    // as the "b" following FF.
    const Case cases[] = {
        {"text/plain", "\xE5\xE4\xF6 \x80", "åäö €"},
        {"", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {"text/plain; charset=UTF-8", "\xC3\xA5 20.2", "å 20.2"},
        {"text/plain;charset=\"utf-8\"",
         "\xEF\xBB\xBF"
         "abc",
         "abc"},
        {"text/plain; charset=utf-8",
         "a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"text/html; charset=ISO-8859-1", "\xE5\x96", "å–"},
        {"text/plain; charset=iso-8859-15", "\xA4", "€"},
        {"text/plain; charset=no-such-charset", "\xE5", "å"},
        {"text/plain; format=flowed; charset=windows-1252", "\x93x\x94", "“x”"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sitrel::platform::decodeBody(c.raw, c.contentType), c.expected) << c.contentType;
}

}  // namespace
