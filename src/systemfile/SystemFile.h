#pragma once

namespace sitrel {

// Saving the system to a *.V5 file the user chooses. The file format and the
// save are not written yet: SparaSystem does nothing and writes no file, so
// SystemSparat stays 0 and the system counts as unsaved.
void SparaSystem();

}  // namespace sitrel
