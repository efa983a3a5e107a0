#include "core/SystemDrop.h"

#include "core/Globals.h"

namespace sitrel {

// Only these globals change; nothing is freed.
void dropBuiltSystem()
{
    KupongsystemFinns = 0;
    EnkelraderFinns = 0;
    SystemSparat = 0;
    RaderISystemet = 0;
    RaderOreducerat = 0;
}

void dropBuiltSystemAndRowShares()
{
    ProcentPerHastGiltig = 0;
    dropBuiltSystem();
}

}  // namespace sitrel
