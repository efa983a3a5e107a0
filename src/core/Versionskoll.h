#pragma once

namespace sitrel {

// The start-up version check, run when the main window is shown.
void Versionskoll();

}  // namespace sitrel
