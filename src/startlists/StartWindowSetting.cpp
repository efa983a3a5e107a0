#include "startlists/StartWindowSetting.h"

#include "core/Globals.h"
#include "platform/TextFile.h"

namespace sitrel {

std::vector<std::string> startWindowLines(bool show) { return {show ? "Visa ruta." : "Visa ej ruta."}; }

void saveStartWindowSetting(bool show)
{
    VisaStartruta = show ? 1 : 0;
    platform::writeTextLines(Datamapp + StartrutaFilnamn, startWindowLines(show));
}

}  // namespace sitrel
