#include "systemfile/SystemFile.h"

namespace sitrel {

void SparaSystem()
{
}

}  // namespace sitrel
