#pragma once
// The coupon-reduction window ("Reducera kuponger"). For now it holds the
// five result labels that every coupon build writes: rows and coupons before
// and after the reduction, and the reduction percentage.

#include "platform/Controls.h"
#include "platform/Form.h"

namespace sitrel {

class TReducera : public platform::Form {
    Q_OBJECT
public:
    TReducera();

    platform::Label* LKupongerforereduc = nullptr;
    platform::Label* LRaderforereduc = nullptr;
    platform::Label* LKupongerefterreduc = nullptr;
    platform::Label* LRaderefterreduc = nullptr;
    platform::Label* LReducprocent = nullptr;
};

// What a completed build writes into the five labels: RaderOreducerat,
// RaderISystemet, AntalKuponger, AntalValdaKuponger and "0 %".
void VisaByggdaKupongerIReducera();

}  // namespace sitrel
