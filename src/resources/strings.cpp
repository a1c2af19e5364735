// String table texts. The prompts (before the line feed) are never shown: the status bar has no
// message pane. The tooltips (after it) are shown by the toolbar, leading spaces included.
#include "resources/strings.h"

#include <map>

#include "base/names.h"
#include "resources/resource_ids.h"

namespace {

// Holds the string table as a map from id to text and cuts command tooltips out of it.
// CommandTooltip goes through LoadResourceString, which looks in the map that Table builds at its
// first call. The map and the version data are constant statics, so references to them stay good
// until the program ends. An unknown id is no error and gives an empty string.
const std::map<UINT, std::string>& Table() {
    // A map keeps one string for each id, and a second entry with the same id would be dropped
    // without a word, so check that an id is free before adding it.
    static const std::map<UINT, std::string> table = {
        {IDR_MAINFRAME, "Quorvel\n\nQuorve\n\n\nQuorvel.Document\nQuorve Document"},
        {AFX_IDS_APP_TITLE, kApplicationTitle},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {57600, "Create a new document\nNew"},
        {57601, "Open an existing document\nOpen"},
        {57603, "Save the active document\nSave"},
        {57604, "Save the active document with a new name\nSave As"},
        {57665, "Quit the application; prompts to save documents\nExit"},
        {57643, "Undo the last action\nUndo (Ctrl+Z)"},
        {57644, "Redo the previously undone action\nRedo (Ctrl+Y)"},
        {57635, "Cut the selection and put it on the Clipboard\nCut"},
        {57634, "Copy the selection and put it on the Clipboard\nCopy"},
        {57637, "Insert Clipboard contents\nPaste"},
        {57642, "Select the entire document\nSelect All"},
        {57636, "Find the specified text\nFind"},
        {ID_CYRLAT_BUTTON, "\nCyr/Lat Toggle"},
        {ID_ASCUNI_BUTTON, "\nASCII/Unicode Toggle"},
        {ID_SHOW_HELP, "Displays the convertion table\n Help"},
        {57664, "Display program information\nAbout"},
        {59392, "Show or hide the toolbar\nToggle ToolBar"},
        {57680, "Switch to the next window pane\nNext Pane"},
        {57681, "Switch back to the previous window pane\nPrevious Pane"},
        // Strings that no command of the program uses.
        {57602, "Close the active document\nClose"},
        {57616, "Open this document"},
        {57617, "Open this document"},
        {57618, "Open this document"},
        {57619, "Open this document"},
        {57620, "Open this document"},
        {57632, "Erase the selection\nErase"},
        {57633, "Erase everything\nErase All"},
        {57640, "Repeat the last action\nRepeat"},
        {57641, "Replace specific text with different text\nReplace"},
        {57653, "Split the active window into panes\nSplit"},
        {61207, "Close print preview mode\nCancel Preview"},
        // The framework's own indicators, never shown.
        {59136, "EXT"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {59140, "OVR"},
        {59141, "REC"},
        // The status bar's panes: each string fixes its pane's width and is its first text.
        {ID_INDICATOR_POSITION, "--- Status Indicator 1 ---"},
        {ID_INDICATOR_CYRILLIC, "- Cyrillic -"},
        {ID_INDICATOR_UNICODE, "- Unicode -"},
        {ID_INDICATOR_FORM, "- Windows-1251 -"},
    };
    return table;
}

}  // namespace

const std::string& LoadResourceString(UINT nId) {
    // The function returns a reference, so the empty string must outlive the call; a local one
    // would leave the caller with a dangling reference.
    static const std::string empty;
    const auto& table = Table();
    const auto it = table.find(nId);
    // Both branches are constant strings that live on, so no copy is made. A caller cannot tell a
    // missing id from an entry whose text is empty.
    return it == table.end() ? empty : it->second;
}

std::string CommandTooltip(UINT nId) {
    const std::string& text = LoadResourceString(nId);
    // Only the first line feed counts. Id 57643 gives "Undo (Ctrl+Z)", 57616 has no feed and gives
    // "", and a string that starts with a feed, such as that of ID_CYRLAT_BUTTON, is all tooltip.
    const size_t feed = text.find('\n');
    return feed == std::string::npos ? std::string() : text.substr(feed + 1);
}

const VersionInfo& ProgramVersion() {
    // The values are matched to the fields of VersionInfo by position alone. Six neighbouring
    // fields are plain text pointers, so two swapped texts would still compile; keep the order of
    // the struct.
    static const VersionInfo version = {
        {1, 0, 0, 1}, {1, 0, 0, 1},  "1, 0, 0, 1",          "1, 0, 0, 1", "Quorvel MFC Application",
        "Quorvel",    "Quorvel.EXE", "Quorvel Application", 0x0409,       0x04B0,
    };
    return version;
}
