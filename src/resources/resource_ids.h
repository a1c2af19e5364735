// Resource and command ids of the program's own resources.
#pragma once

#include "base/types.h"

// Resource 128: the main menu, the accelerators, the toolbar and its image strip, the icon and
// the document template string.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_CONTEXT_MENU = 131;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_FIND = 132;
constexpr UINT IDD_HELP = 137;

// The program's own commands.
constexpr UINT ID_CYRLAT_BUTTON = 32771;  // toolbar check button
constexpr UINT ID_ASCUNI_BUTTON = 32772;  // toolbar check button
constexpr UINT ID_PLACEHOLDER_LATIN = 32773;
constexpr UINT ID_PLACEHOLDER_ASCII = 32774;
constexpr UINT ID_CYRLAT_TOGGLE = 32781;  // menu item and Alt+C
constexpr UINT ID_ASCUNI_TOGGLE = 32782;  // menu item and Alt+U
constexpr UINT ID_SHOW_HELP = 32786;
// Conversions of typed text (Edit menu, Alt+R, Alt+L, Alt+K, Alt+P).
constexpr UINT ID_CONVERT_CYRILLIC = 32787;
constexpr UINT ID_CONVERT_LATIN = 32788;
constexpr UINT ID_CONVERT_LAYOUT = 32789;
constexpr UINT ID_CONVERT_PASSPORT = 32790;
// Spelling: the View menu's toggle, and the context menu's items on an unknown word.
constexpr UINT ID_VIEW_SPELLING = 32840;
constexpr UINT ID_SPELL_SUGGEST1 = 32841;  // the best suggestion; 2 … 5 follow it
constexpr UINT ID_SPELL_SUGGEST5 = 32845;
constexpr UINT ID_SPELL_ADD = 32846;
constexpr UINT ID_SPELL_IGNORE = 32847;

// Status bar indicators.
constexpr UINT ID_INDICATOR_POSITION = 61204;
constexpr UINT ID_INDICATOR_CYRILLIC = 61205;
constexpr UINT ID_INDICATOR_UNICODE = 61206;
constexpr UINT ID_INDICATOR_FORM = 61210;  // the text's form

// Strings.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

// The frame's child windows.
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_STATUS_BAR = 59393;
