#include "core/Program.h"

namespace sitrel {

void startProgram()
{
}

}  // namespace sitrel
