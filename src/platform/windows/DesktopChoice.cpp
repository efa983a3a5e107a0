#include "platform/windows/DesktopChoice.h"

#include "platform/windows/DesktopWayland.h"
#include "platform/windows/DesktopX11.h"

namespace sitrel::platform {

namespace {
Desktop* g_testDesktop = nullptr;
}  // namespace

Desktop& desktop()
{
    if (g_testDesktop)
        return *g_testDesktop;
    // Natively on Wayland, the relations Qt states there.
    if (onWayland())
        return waylandDesktop();
    return x11Desktop();
}

void setDesktopForTests(Desktop* d) { g_testDesktop = d; }

}  // namespace sitrel::platform
