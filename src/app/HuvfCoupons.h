#pragma once
// The main window's coupon buttons: "Reducera kuponger", "Se kuponger" and
// "Reserver".

namespace sitrel {

// Shows the single-row list (when the system is single rows).
void VisaEnkelraderna();

namespace mainwindow {

// "Se kuponger": the single-row list while single rows exist, else the
// viewer of the coupon type, filled with the first kept coupon.
void SeKupongerClick();

}  // namespace mainwindow

}  // namespace sitrel
