// Qt key events as the key presses the shared keyboard translation takes.
#pragma once

#include <QKeyEvent>

#include <optional>

#include "platform/keyboard.h"

// The key press of a Qt key event, or none for a key the program does not know.
std::optional<KeyPress> KeyPressFromQt(const QKeyEvent& event);

// The virtual-key code of a Qt key event (0 when unknown).
UINT VirtualKeyFromQt(const QKeyEvent& event);
