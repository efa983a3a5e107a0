#pragma once

namespace sitrel {

// Saves the system to a *.V5 file the user chooses.
void SparaSystem();

}  // namespace sitrel
