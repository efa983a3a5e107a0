#pragma once
// The operating system's reason for a failed file operation, in Swedish: every
// message that carries a reason ("Filen ... kunde inte sparas. <reason>")
// takes it from here, never from the C library, whose texts are English.
#include <string>

namespace sitrel::platform {

// The reason for errno value err: "Det finns inget utrymme kvar på enheten."
// for ENOSPC, and so on for the reasons a player can meet; any other value
// gives "Systemfel nr <err>.".
std::string systemReason(int err);

}  // namespace sitrel::platform
