#pragma once
// The teletext update of the track store: page 575 into BanaData, and the
// track buttons of the main window and the start-list window. Window side:
// it fetches, shows messages and sets captions; the parsing is in
// startlists/Teletext.h.
#include "platform/http/Http.h"

#include <string_view>
#include <vector>

namespace sitrel {

// Every teletext page is asked with these limits, so that a dead network
// ends a fetch within seconds (page 575's update shares one deadline,
// TeletextUpdateMs, over its four paths).
platform::HttpLimits teletextLimits();

// GET of a teletext page from the teletext server (settings), HTTPS with the
// certificate verified; each caller gives its own client's headers. A TLS
// failure or a status other than 2xx is a failed request. It waits beside
// the event loop: under a platform::FetchHold the windows paint meanwhile
// and a click stops it (the result says stopped).
platform::HttpResult teletextGet(std::string_view path, const std::vector<platform::HttpHeader>& headers);

// The whole fetch of page 575 (all four paths) ends within this time.
inline constexpr long TeletextUpdateMs = 4000;

// Tests that expect a fetch to succeed give every teletext limit this many
// milliseconds, so that a loaded machine never meets a limit they do not
// test; 0 gives back the program's own limits.
void setTeletextLimitForTests(long ms);

// The update: fetches page 575 (four paths in turn, one deadline for all),
// stores up to ten games in BanaData, shows "Välj bana!" and sets the track
// buttons. A failure shows its message and changes nothing. While it waits
// on the network the windows paint, and a click or closing a window ends the
// fetch with nothing changed and "Hämtningen avbröts." shown. Input held
// during the fetch is dropped when a box follows it.
void HamtaTexttvBanor();

// The start-list window's "Uppdatera": the update under the hourglass.
void fetchTeletextTracks();

// Captions and showing of the track buttons from AntalBanor and BanaData:
// KnBana1..10 of the main window and Knappbana1..10 of the start-list window
// (looked up by name there, so any window that holds them is served).
void updateTrackButtons();

}  // namespace sitrel
