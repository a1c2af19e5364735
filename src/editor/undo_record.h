// UndoRecord: one edit in the undo journal, described by a code, positions and a text payload.
#pragma once

#include "base/types.h"

class UndoRecord : public CObject {
  public:
    int m_nCode = 0x61;  // operation code, an ASCII letter: a s t e b d D I
    int m_nCol = 0;
    int m_nLine = 0;
    int m_nEndCol = 0;             // codes D and I only
    int m_nEndLine = 0;            // codes D and I only
    bool m_bCaretAtStart = false;  // code D only
    bool m_bChained = false;       // made by the same user action as the record before it
    CString m_strText;
};
