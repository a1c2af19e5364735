// The view's text, selection and widest-line cache invariants, checked by the fuzz targets.
#pragma once

#include "editor/quorvel_view.h"
#include "platform/headless/headless_window.h"

// Stops the run with a message naming what broke and `after` (the last thing done to the view).
void CheckViewInvariants(CQuorvelView& view, const CharWidths& widths, const char* after);
