// The operating system's reasons as the player reads them: Swedish, never the
// C library's English text, and the number for a reason without a text.
#include "platform/text/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using sitrel::platform::systemReason;

// The texts are compared exactly, with the final full stop, so a change of wording must be made in
// this table as well.
TEST(SystemReason, TheReasonsAPlayerCanMeetReadInSwedish)
{
    struct Case {
        int err;
        const char* swedish;
    };
    // Causes that lie close together keep separate texts: EMFILE is the limit of this process and
    // ENFILE that of the whole system.
    const Case cases[] = {
        {ENOSPC, "Det finns inget utrymme kvar på enheten."},
        {EACCES, "Åtkomst nekad."},
        {EPERM, "Åtgärden är inte tillåten."},
        {EROFS, "Filsystemet är skrivskyddat."},
        {ENOENT, "Filen eller mappen finns inte."},
        {ELOOP, "För många nivåer av symboliska länkar."},
        {EISDIR, "Det är en mapp."},
        {ENOTDIR, "En del av sökvägen är inte en mapp."},
        {EEXIST, "Filen finns redan."},
        {EIO, "Fel vid läsning från eller skrivning till enheten."},
        {EDQUOT, "Diskkvoten är överskriden."},
        {ENAMETOOLONG, "Filnamnet är för långt."},
        {EMFILE, "Programmet har för många öppna filer."},
        {EFBIG, "Filen är för stor."},
        {EXDEV, "Filen kan inte flyttas mellan olika filsystem."},
        {ENFILE, "Systemet har för många öppna filer."},
        {EBUSY, "Enheten eller resursen är upptagen."},
        {ETXTBSY, "Filen används av ett program."},
        {ENOMEM, "Minnet räcker inte."},
        {ESTALE, "Filen finns inte längre på nätverksenheten."},
    };
    for (const Case& c : cases) {
        // The C library's text goes only into the failure message, where it tells which error
        // number failed.
        EXPECT_EQ(systemReason(c.err), c.swedish) << std::strerror(c.err);
        EXPECT_NE(systemReason(c.err), std::strerror(c.err));
    }
}

TEST(SystemReason, AnyOtherReasonShowsItsNumber)
{
    // The expected number is built from the constant, since errno values differ between platforms.
    EXPECT_EQ(systemReason(EPROTO), "Systemfel nr " + std::to_string(EPROTO) + ".");
    // Zero means no error in errno, yet it is given a numbered text rather than an empty one; a
    // negative number keeps its sign.
    EXPECT_EQ(systemReason(0), "Systemfel nr 0.");
    EXPECT_EQ(systemReason(-3), "Systemfel nr -3.");
    EXPECT_EQ(systemReason(100000), "Systemfel nr 100000.");
}
