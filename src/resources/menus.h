// Menu resources: the main menu 128 and the context menu 131, item by item.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "platform/menu.h"

// The menu bar 128: a popup per entry.
const std::vector<MenuItem>& MainMenu();

// The context menu 131: one popup with an empty title, shown without its title.
const std::vector<MenuItem>& ContextMenu();

// The menu resource of an id, or null.
const std::vector<MenuItem>* FindMenuResource(UINT nId);
