#pragma once
// A teletext page fetched from the teletext server (settings), with the
// limits every teletext fetch shares. No window: the start-list windows and
// the update of the track store (TeletextUpdate.h) fetch through it.
#include "platform/http/Http.h"

#include <string_view>
#include <vector>

namespace sitrel {

// Every teletext page is asked with these limits, so that a dead network
// ends a fetch within seconds (page 575's update shares one deadline,
// TeletextUpdateMs, over its four paths).
platform::HttpLimits teletextLimits();
// The time a fetch of several pages together may take: the program's own
// `ms`, or the limit a test gave every teletext fetch (below).
long teletextDeadlineMs(long ms);

// GET of a teletext page from the teletext server (settings), HTTPS with the
// certificate verified; each caller gives its own client's headers. A TLS
// failure or a status other than 2xx is a failed request. It waits beside
// the event loop: under a platform::FetchHold the windows paint meanwhile
// and a click stops it (the result says stopped).
platform::HttpResult teletextGet(std::string_view path, const std::vector<platform::HttpHeader>& headers);

// Tests that expect a fetch to succeed give every teletext limit this many
// milliseconds, so that a loaded machine never meets a limit they do not
// test; 0 gives back the program's own limits.
void setTeletextLimitForTests(long ms);

}  // namespace sitrel
