#include "WmCapabilities.h"

#include <iterator>
#include <stdexcept>

namespace sitrel::test {

namespace {
// One row a window manager, one column a field of WmCapabilities in its
// order there; each field's comment in WmCapabilities.h names the plain-X
// test of WmViewTest that holds its column against the running window
// manager. kwin runs without compositing.
struct Row {
    WindowManager wm;
    WmCapabilities can;
};

// clang-format off
constexpr Row Rows[] = {
    //                       transients parent order  covered noButton raiseKbd raiseAttn under  withKpr beside offTop groupModal
    {WindowManager::Openbox,  {true,      true,  true,  false,  true,    false,   false,    false, true,   true,  true,  false}},
    {WindowManager::Xfwm4,    {true,      false, false, false,  true,    true,    false,    false, true,   true,  true,  false}},
    {WindowManager::Icewm,    {true,      false, false, false,  false,   false,   true,     false, false,  false, false, true}},
    {WindowManager::Metacity, {true,      false, false, true,   true,    false,   false,    false, false,  false, true,  false}},
    {WindowManager::Kwin,     {true,      false, false, false,  true,    false,   false,    false, true,   false, true,  false}},
    {WindowManager::Mutter,   {true,      false, false, true,   false,   false,   false,    true,  false,  false, true,  false}},
};
// clang-format on
}  // namespace

WmCapabilities capabilities(WindowManager wm)
{
    for (const Row& row : Rows)
        if (row.wm == wm)
            return row.can;
    throw std::logic_error("no capabilities for a window manager");
}

WmCapabilities capabilities() { return capabilities(chosenWindowManager()); }

}  // namespace sitrel::test
