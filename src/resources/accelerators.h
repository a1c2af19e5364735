// The accelerator table 128: keys that are commands and never reach the keyboard handling.
#pragma once

#include <optional>
#include <vector>

#include "base/types.h"
#include "platform/keyboard.h"

struct Accelerator {
    UINT vk;
    bool ctrl;
    bool alt;
    bool shift;
    UINT nCommand;
};

const std::vector<Accelerator>& AcceleratorTable();

// The command of a key press, by its virtual-key code and modifiers, so that accelerators work
// under any keyboard layout. The first matching entry wins.
std::optional<UINT> TranslateAccelerator(const KeyPress& key);
