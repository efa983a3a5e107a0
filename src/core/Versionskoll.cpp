#include "core/Versionskoll.h"

namespace sitrel {

void Versionskoll()
{
    // The HTTPS request is added with the HTTP client.
}

}  // namespace sitrel
