#pragma once
// The teletext update of the track store: page 575 into BanaData, and the
// track buttons of the main window and the start-list window. Window side:
// it fetches, shows messages and sets captions; the parsing is in
// startlists/Teletext.h, the fetch of a page in startlists/TeletextFetch.h.
namespace sitrel {

// The whole fetch of page 575 (all four paths) ends within this time.
inline constexpr long TeletextUpdateMs = 4000;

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
