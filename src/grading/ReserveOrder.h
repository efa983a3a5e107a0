#pragma once
// The operator's reserve order of each leg as the grading window enters it:
// one click on a place moves it to the next start number not standing to its
// left, and the place to its right that held that number takes the old one.
// No Qt.

namespace sitrel {

// The click on place p (1 to 15) of leg L (1 to 7) of Turordning. Places 1
// to 9 always hold a start number; from place 10 on a place passing the
// highest start number (StartAntal) becomes empty (0). Other legs and places
// are left alone; a leg or place outside the bounds changes nothing.
void TurordningKlick(int L, int p);

}  // namespace sitrel
