/*
 * Turns an errno value into a Swedish sentence that can end an error message. systemReason walks
 * ReasonTable from the top and returns the text of the first row with that value; a value without
 * a row gets a sentence with its number. errno itself is never read here, so the caller passes in
 * the value it kept.
 */
#include "platform/text/SystemReason.h"

#include <cerrno>

namespace sitrel::platform {

namespace {
struct Reason {
    int err;
    const char* text;
};

// The reasons a player can meet saving or reading a file or creating the data folder.
constexpr Reason ReasonTable[] = {
    {ENOSPC, "Det finns inget utrymme kvar på enheten."},
    {EDQUOT, "Diskkvoten är överskriden."},
    {EACCES, "Åtkomst nekad."},
    {EPERM, "Åtgärden är inte tillåten."},
    {EROFS, "Filsystemet är skrivskyddat."},
    {ENOENT, "Filen eller mappen finns inte."},
    {ENOTDIR, "En del av sökvägen är inte en mapp."},
    {EISDIR, "Det är en mapp."},
    {EEXIST, "Filen finns redan."},
    {ELOOP, "För många nivåer av symboliska länkar."},
    {ENAMETOOLONG, "Filnamnet är för långt."},
    {EIO, "Fel vid läsning från eller skrivning till enheten."},
    {EMFILE, "Programmet har för många öppna filer."},
    {ENFILE, "Systemet har för många öppna filer."},
    {EFBIG, "Filen är för stor."},
    {EBUSY, "Enheten eller resursen är upptagen."},
    {ETXTBSY, "Filen används av ett program."},
    {EXDEV, "Filen kan inte flyttas mellan olika filsystem."},
    {ENOMEM, "Minnet räcker inte."},
    {ESTALE, "Filen finns inte längre på nätverksenheten."},
};
}  // namespace

std::string systemReason(int err)
{
    for (const Reason& r : ReasonTable)
        if (r.err == err)
            return r.text;
    // The number keeps an unlisted error traceable: an err of 0, which has no row, gives
    // "Systemfel nr 0."
    return "Systemfel nr " + std::to_string(err) + ".";
}

}  // namespace sitrel::platform
