/*
 * Fetches one teletext page over HTTPS with shared time and size limits; a test override in a
 * file-wide variable replaces the time limits while it is set.
 */
#include "startlists/TeletextFetch.h"

#include "platform/http/Http.h"
#include "platform/windows/Poll.h"
#include "core/Settings.h"
#include "startlists/Teletext.h"

namespace sitrel {

namespace {
long g_limitForTests = 0;
}  // namespace

// Zero or a negative value both clear the override, since 0 is what the functions below read as
// none set.
void setTeletextLimitForTests(long ms) { g_limitForTests = ms > 0 ? ms : 0; }

platform::HttpLimits teletextLimits()
{
    platform::HttpLimits limits;
    limits.connectTimeoutMs = g_limitForTests ? g_limitForTests : 2000;
    limits.totalTimeoutMs = g_limitForTests ? g_limitForTests : 4000;
    limits.maxBodyBytes = MaxTeletextPageBytes;
    return limits;
}

long teletextDeadlineMs(long ms) { return g_limitForTests ? g_limitForTests : ms; }

platform::HttpResult teletextGet(std::string_view path, const std::vector<platform::HttpHeader>& headers)
{
    return platform::httpsGet(settings::teletextServer(), path, headers, teletextLimits(),
                              [] { return platform::pollStop(); });
}

}  // namespace sitrel
