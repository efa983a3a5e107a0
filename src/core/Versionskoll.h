#pragma once
// The version check at start-up: the request, and the main window's label or
// box that answers it.
#include "core/VersionAnswer.h"

#include <QString>

#include <cstddef>

namespace sitrel {

// The start-up version check, run when the main window is shown: asks the
// maker's server for "/SenasteV5.txt" over HTTPS. A failure of any kind shows
// the main window's LabelVersionskoll and nothing else; an answer without the
// program's version from its fourth character on is shown in a plain box, by
// the first successful check of the run only. The request runs beside the
// event loop and this returns at once: the label or the box follows when
// the answer comes.
void Versionskoll();

// Stops a check under way and drops its answer (a test process that starts
// the program anew).
void stopVersionCheck();

// A check was started and its answer has not been handled yet.
bool versionCheckRunning();
// The check's request has ended (its answer waits for the event loop or has
// been handled), or no check is under way.
bool versionCheckRequestEnded();

// Whether a successful answer is to be shown: the version text counts as
// present only when it begins at the fourth character or later
// (versionAnswerShown).
bool VersionskollVisarSvar(const QString& svar);

}  // namespace sitrel
