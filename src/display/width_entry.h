// WidthEntry: one line of the widest-line cache, known by its node handle, with its width.
#pragma once

#include "base/string_list.h"

class WidthEntry : public CObject {
  public:
    WidthEntry(POSITION posLine, int nWidth) : m_posLine(posLine), m_nWidth(nWidth) {}
    POSITION m_posLine;
    int m_nWidth;
};
