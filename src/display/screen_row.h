// ScreenRow: what one visible row showed when it was last painted.
#pragma once

#include "base/types.h"

struct ScreenRow {
    CString m_strText;
    int m_nSelFrom = 0;
    int m_nSelTo = 0;
    bool m_bValid = false;
};
