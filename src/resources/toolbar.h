// The toolbar resource 128: 17 entries of 20 × 20 buttons, 0 for a separator.
#pragma once

#include <array>

#include "base/types.h"

constexpr int kToolbarButtonSize = 20;
constexpr std::array<UINT, 17> kToolbarEntries = {
    57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     57643,
    57644, 0,     32771, 32772, 0,     32786, 32773, 32774,
};
// Images of the strip: 13, in the order of the buttons.
constexpr int kToolbarImageCount = 13;
