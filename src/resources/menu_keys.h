// The keys of each command from the accelerator table, named as desktop menus show them.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "platform/menu.h"
#include "resources/accelerators.h"

// One accelerator's keys: the modifiers, then the key ("Ctrl+Ins", "Alt+Backspace", "F1").
std::string AcceleratorKeyName(const Accelerator& accelerator);

// Every key of a command in a table, joined by ", ": the Ctrl chords first, then the Alt and the
// Shift ones, then plain keys, each group in the table's order ("Ctrl+Z, Alt+Backspace"). Empty
// when no key runs the command.
std::string CommandKeysText(UINT nCommand,
                            const std::vector<Accelerator>& table = AcceleratorTable());

// A menu whose command items show their keys: the text before the tab, a tab, the keys. An item
// whose command has no key keeps its text; popups are decorated item by item; ids and states
// stay.
std::vector<MenuItem> MenuWithKeys(const std::vector<MenuItem>& menu,
                                   const std::vector<Accelerator>& table = AcceleratorTable());
