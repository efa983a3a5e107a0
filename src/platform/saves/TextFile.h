#pragma once
// Text files as the system keeps them, in one include: code-page text
// (platform/text/CodePage.h, with the bound on combining marks in
// platform/text/CombiningMarks.h), bounded reading (platform/saves/BoundedRead.h), the one
// safe writer (platform/saves/SafeWrite.h) with the errors it throws
// (platform/saves/FileIo.h), and number parsing (platform/text/Numbers.h). The saves'
// inner rooms (the lock, the recovery copy, its notes, the sweep) stay behind
// the writer and are included only where they are used.

#include "platform/saves/BoundedRead.h"
#include "platform/saves/FileIo.h"
#include "platform/saves/SafeWrite.h"
#include "platform/text/CodePage.h"
#include "platform/text/CombiningMarks.h"
#include "platform/text/Numbers.h"
