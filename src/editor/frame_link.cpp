// The view's calls to its main frame: mode mirrors, status bar and caption.
#include "editor/quorvel_view.h"

// The frame owns the modes; until a frame hosts the view the mirrors are set directly.
void CQuorvelView::SyncModes() {}

void CQuorvelView::UpdateStatusBar() {}

void CQuorvelView::UpdateTitle() {}
