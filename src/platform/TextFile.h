#pragma once
// Text files as the system keeps them, in one include: code-page text
// (platform/CodePage.h, with the bound on combining marks in
// platform/CombiningMarks.h), bounded reading (platform/BoundedRead.h), the one
// safe writer (platform/SafeWrite.h, with what a dead save leaves in
// platform/LeftoverSweep.h and platform/RecoveryCopy.h) and number parsing
// (platform/Numbers.h).

#include "platform/BoundedRead.h"
#include "platform/CodePage.h"
#include "platform/CombiningMarks.h"
#include "platform/FileIo.h"
#include "platform/Numbers.h"
#include "platform/SafeWrite.h"
