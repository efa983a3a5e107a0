#pragma once
// "Reducera" filled as the window tests build a system of single rows:
// stakes 10, 20, 30, 40 on start numbers 1 to 4 of every leg and a random
// draw of 10 rows, typed as a player types them.
#include "singlerows/ReducU.h"
#include "singlerows/Slumpis.h"
#include "support/MainWindowDriver.h"

#include <QString>

namespace sitrel::test {

inline void typeStakesForTenRandomRows()
{
    TReduceraF& w = *ReduceraF;
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 4; ++n) {
            typeOver(w.p[L][n], QString::number(10 * n));
            leave(w.p[L][n]);
        }
    Slump->RadioButton2->setChecked(true);
    typeOver(w.Editradantal, QStringLiteral("10"));
    leave(w.Editradantal);
}

}  // namespace sitrel::test
