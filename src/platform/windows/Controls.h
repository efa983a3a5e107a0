#pragma once
// The control kit: the controls of the system's windows, at absolute geometry
// in client pixels, objectName = the control's name. Each constructor takes
// (parent, name, x, y, width, height); a Form as parent means its client area.
// Each family of controls is a room of its own; this header brings them all.
#include "platform/windows/Buttons.h"
#include "platform/windows/CaptionFit.h"
#include "platform/windows/ControlKit.h"
#include "platform/windows/Edits.h"
#include "platform/windows/Frames.h"
#include "platform/windows/Label.h"
#include "platform/windows/Memo.h"
#include "platform/windows/ScrollBar.h"
#include "platform/windows/StringGrid.h"
