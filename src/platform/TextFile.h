#pragma once
// Text files as the system keeps them, in one include: code-page text
// (platform/CodePage.h, with the bound on combining marks in
// platform/CombiningMarks.h), bounded reading (platform/BoundedRead.h), the one
// safe writer (platform/SafeWrite.h) with the errors it throws
// (platform/FileIo.h), and number parsing (platform/Numbers.h). The saves'
// inner rooms (the lock, the recovery copy, its notes, the sweep) stay behind
// the writer and are included only where they are used.

#include "platform/BoundedRead.h"
#include "platform/CodePage.h"
#include "platform/CombiningMarks.h"
#include "platform/FileIo.h"
#include "platform/Numbers.h"
#include "platform/SafeWrite.h"
