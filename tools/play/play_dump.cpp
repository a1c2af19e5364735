// PlaySession's outputs: the dump's fields, from one table, and the stored settings, as JSON.
#include <cstdlib>

#include "dialogs/find_dlg.h"
#include "dialogs/help_dlg.h"
#include "json_writer.h"
#include "platform/headless/headless_dialog.h"
#include "play_session.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"

namespace {

// Only the corner is written, not the size. The array becomes the value of whichever name the
// caller has just written with Key.
void WritePosition(JsonWriter& json, const RECT& at) {
    json.BeginArray().Number(at.left).Number(at.top).EndArray();
}

// A count or position the view gives; 0 while there is no view.
template <typename Value>
void WriteOfView(JsonWriter& json, const CQuorvelView* view, Value (CQuorvelView::*get)() const) {
    // The getter is passed as a member pointer, so fields holding a plain number of the view share
    // one rule for a missing view.
    json.Number(view ? (view->*get)() : 0);
}

}  // namespace

// One table, built on the first call and shared by all sessions: the lambdas capture nothing and
// get their session as an argument. Its order is the order of the dump. Each writer must append
// exactly one value, on every path, because DumpJson has already written the name; a writer that
// returned without one would leave the name without a value and spoil the line.
const std::vector<PlaySession::DumpField>& PlaySession::DumpFields() {
    // Lambdas here may reach the session's members: they are written inside one of its own.
    static const std::vector<DumpField> fields = {
        {"lines", "the text's lines as UTF-8 (byte 0x98 as U+0098)",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             // Without a view the array stays empty but is still opened and closed, so the field
             // keeps its type after the program has ended.
             if (CQuorvelView* view = s.m_app.View()) {
                 for (POSITION pos = view->Lines().GetHeadPosition(); pos;)
                     json.String(Cp1251ToUtf8(CStringList::GetNext(pos)));
             }
             json.EndArray();
         }},
        {"caret", "[line, column] of the caret, from line 1 and column 0",
         [](PlaySession& s, JsonWriter& json) {
             // With no view a default TextPos stands in, so the field is still a pair of numbers.
             const TextPos caret = s.m_app.View() ? s.m_app.View()->Caret() : TextPos{};
             json.BeginArray().Number(caret.nLine).Number(caret.nCol).EndArray();
         }},
        {"selection", "[startLine, startCol, endLine, endCol], or null when nothing is selected",
         [](PlaySession& s, JsonWriter& json) {
             const CQuorvelView* view = s.m_app.View();
             // The early return follows a written null, which keeps the rule of one value for each
             // name.
             if (!view || !view->HasSelection()) {
                 json.Null();
                 return;
             }
             const TextPos start = view->SelectionStart();
             const TextPos end = view->SelectionEnd();
             json.BeginArray().Number(start.nLine).Number(start.nCol);
             json.Number(end.nLine).Number(end.nCol).EndArray();
         }},
        {"caretAtStart", "whether the caret stands at the selection's start rather than its end",
         [](PlaySession& s, JsonWriter& json) {
             // The view is tested first, so a missing one gives false and is not dereferenced. The
             // modified field relies on the same order.
             json.Bool(s.m_app.View() && s.m_app.View()->CaretAtStart());
         }},
        {"modified", "whether the text has changes not saved",
         [](PlaySession& s, JsonWriter& json) {
             json.Bool(s.m_app.View() && s.m_app.View()->IsModified());
         }},
        {"undo", "how many records Undo can take back",
         [](PlaySession& s, JsonWriter& json) {
             WriteOfView(json, s.m_app.View(), &CQuorvelView::UndoCount);
         }},
        {"redo", "how many records Redo can bring again",
         [](PlaySession& s, JsonWriter& json) {
             WriteOfView(json, s.m_app.View(), &CQuorvelView::RedoCount);
         }},
        {"title", "the window's title",
         [](PlaySession& s, JsonWriter& json) { json.String(s.m_frameHost.GetWindowText()); }},
        {"status", "the status bar's panes, from the left",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             if (CMainFrame* frame = s.m_app.Frame()) {
                 for (const auto& pane : frame->StatusBar().Panes())
                     json.String(pane.text);
             }
             json.EndArray();
         }},
        {"clipboard", "the Unicode text another program would paste from the clipboard, or null",
         [](PlaySession& s, JsonWriter& json) {
             WriteUnicode(json, s.m_platform.Clipboard().GetContents());
         }},
        {"primary", "the desktop's selection that a middle click pastes, or null",
         [](PlaySession& s, JsonWriter& json) {
             WriteUnicode(json, s.m_platform.Clipboard().GetSelectionContents());
         }},
        {"messages", "the texts of the message boxes shown since the last dump",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             // The boxes are taken from the platform, not merely read, which is what limits the
             // field to those shown since the last dump. Dumping twice in a row is therefore not
             // the same as dumping once.
             for (const auto& box : s.m_platform.TakeMessageBoxes())
                 json.String(box.text);
             json.EndArray();
         }},
        {"drawn", "how many text runs the view drew since the last dump",
         [](PlaySession& s, JsonWriter& json) {
             int drawn = 0;
             // Taking the drawing starts the next count afresh. Other kinds of drawing operation
             // are taken along with the text runs but add nothing to the number.
             for (const DrawOp& op : s.m_viewHost.TakeDrawing())
                 drawn += op.kind == DrawOp::Kind::Text ? 1 : 0;
             json.Number(drawn);
         }},
        {"misspelled",
         "the words underlined as unknown in the visible rows: [line, startCol, endCol] each",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             if (CQuorvelView* view = s.m_app.View()) {
                 for (const auto& word : view->VisibleMisspellings()) {
                     json.BeginArray();
                     json.Number(word.nLine);
                     json.Number(word.nStart);
                     json.Number(word.nEnd);
                     json.EndArray();
                 }
             }
             json.EndArray();
         }},
        {"topLine", "how many lines are scrolled above the window",
         [](PlaySession& s, JsonWriter& json) {
             WriteOfView(json, s.m_app.View(), &CQuorvelView::TopLine);
         }},
        {"scrollX", "how many pixels the text is scrolled to the left",
         [](PlaySession& s, JsonWriter& json) {
             WriteOfView(json, s.m_app.View(), &CQuorvelView::ScrollX);
         }},
        {"caretShown", "whether the caret is visible",
         [](PlaySession& s, JsonWriter& json) { json.Bool(s.m_viewHost.Caret().IsVisible()); }},
        {"vbar", "the vertical scroll bar's [min, max, page, pos], or null while it is hidden",
         [](PlaySession& s, JsonWriter& json) { s.WriteScrollBar(json, SB_VERT); }},
        {"hbar", "the horizontal scroll bar's [min, max, page, pos], or null while it is hidden",
         [](PlaySession& s, JsonWriter& json) { s.WriteScrollBar(json, SB_HORZ); }},
        {"modeButtons",
         "[picture, pressed] of the Cyrillic/Latin and ASCII/Unicode toolbar buttons; the "
         "picture is the button's index in the toolbar strip",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             if (CMainFrame* frame = s.m_app.Frame()) {
                 const CToolBar& bar = frame->ToolBar();
                 // The Cyrillic/Latin button comes first, then the ASCII/Unicode one; a reader of
                 // the dump tells them apart by position only.
                 for (const UINT id : {ID_CYRLAT_BUTTON, ID_ASCUNI_BUTTON}) {
                     const int index = bar.CommandToIndex(id);
                     // A button that is not on the toolbar is left out, so the array can have
                     // fewer than two pairs.
                     if (index < 0) continue;
                     const CToolBar::Button& button = bar.GetButton(index);
                     json.BeginArray().Number(button.iImage).Bool(button.bChecked).EndArray();
                 }
             }
             json.EndArray();
         }},
        {"window", "[left, top, width, height] of the frame's normal (not maximized) placement",
         [](PlaySession& s, JsonWriter& json) {
             const WINDOWPLACEMENT placement = s.m_frameHost.GetWindowPlacement();
             const RECT& r = placement.rcNormalPosition;
             json.BeginArray().Number(r.left).Number(r.top);
             // The rectangle holds edges, so the size is their difference: left 150 and right 790
             // give a width of 640.
             json.Number(r.right - r.left).Number(r.bottom - r.top).EndArray();
         }},
        {"contextMenu",
         "the context menu shown since the last dump, each item's text and whether it was "
         "enabled, or null",
         [](PlaySession& s, JsonWriter& json) {
             const auto* menu = s.m_viewHost.LastPopupMenu();
             // No menu since the last dump is null, which differs from the empty object that a
             // menu without items would give.
             if (!menu) {
                 json.Null();
                 return;
             }
             json.BeginObject();
             for (const MenuItem& item : *menu) {
                 // Separators have no text to serve as a name and are passed over. The item's text
                 // is the member's name and its enabled state the value.
                 if (!item.IsSeparator()) json.Key(item.text).Bool(item.bEnabled);
             }
             json.EndObject();
             // Forgotten only after the loop, since the loop still reads the menu through the
             // pointer. Without this call the next dump would show the same menu again.
             s.m_viewHost.ForgetPopupMenu();
         }},
        {"dialogs", "the captions of the modal dialogs shown since the last dump",
         [](PlaySession& s, JsonWriter& json) {
             json.BeginArray();
             for (const auto& caption : s.m_platform.TakeModalDialogs())
                 json.String(caption);
             json.EndArray();
         }},
        {"find",
         "the open Find dialog: {text, backward, findEnabled, textSelected, focus (the focused "
         "control's id), position (screen [x, y])}, or null",
         [](PlaySession& s, JsonWriter& json) {
             // Null covers several cases: the program has ended, no Find dialog is open, or its
             // window is not a headless one.
             HeadlessDialogWindow* find = s.FindWindow();
             if (!find) {
                 json.Null();
                 return;
             }
             json.BeginObject();
             // The dialog's text is in Windows-1251, like the lines of the view, and must be
             // converted before it goes into the JSON.
             json.Key("text").String(Cp1251ToUtf8(find->GetItemText(IDC_FIND_TEXT)));
             json.Key("backward").Bool(find->GetCheck(IDC_FIND_BACKWARD) != 0);
             json.Key("findEnabled").Bool(find->Item(IDC_FIND_BUTTON)->enabled);
             json.Key("textSelected").Bool(find->Item(IDC_FIND_TEXT)->allSelected);
             json.Key("focus").Number(find->FocusId());
             // Key returns the writer itself, so the position array written by the helper lands as
             // this member's value.
             WritePosition(json.Key("position"), find->GetWindowRect());
             json.EndObject();
         }},
        {"help",
         "the open Help dialog: {caption, textLines, focus, position, table (its last paint's "
         "[letter, key, x, y] of each \"=\")}, or null",
         [](PlaySession& s, JsonWriter& json) { s.WriteHelpDialog(json); }},
        {"cursor", "the id of the mouse cursor over the view (0 before any)",
         [](PlaySession& s, JsonWriter& json) { json.Number(s.m_viewHost.GetCursor()); }},
        {"ended", "whether the program has ended",
         [](PlaySession& s, JsonWriter& json) { json.Bool(s.HasEnded()); }},
    };
    return fields;
}

// Contents that offer no Unicode text give null, so an empty string in the dump means that there
// was a text and it was empty.
void PlaySession::WriteUnicode(JsonWriter& json, const ClipboardContents& contents) {
    if (const auto unicode = UnicodeTextOf(contents)) {
        json.String(Utf16ToUtf8(*unicode));
    } else {
        json.Null();
    }
}

// A hidden bar is reported as null before its numbers are looked at, so a range left over from
// when it was shown does not reach the dump.
void PlaySession::WriteScrollBar(JsonWriter& json, int nBar) const {
    if (!m_viewHost.IsScrollBarShown(nBar)) {
        json.Null();
        return;
    }
    const SCROLLINFO& info = m_viewHost.ScrollInfo(nBar);
    json.BeginArray().Number(info.nMin).Number(info.nMax);
    json.Number(info.nPage).Number(info.nPos).EndArray();
}

void PlaySession::WriteHelpDialog(JsonWriter& json) {
    HeadlessDialogWindow* help = HelpWindow();
    if (!help) {
        json.Null();
        return;
    }
    const CString text = help->GetItemText(IDC_HELP_TEXT);
    // Breaks are counted and one is added for the line before the first: "a\r\nb" is two lines,
    // and "a\r\n" is two as well, the last one empty. An empty text is none.
    int lines = text.empty() ? 0 : 1;
    // The search goes on two characters further, past the whole "\r\n", so no break is counted
    // twice.
    for (size_t brk = text.find("\r\n"); brk != CString::npos; brk = text.find("\r\n", brk + 2))
        ++lines;
    json.BeginObject();
    json.Key("caption").String(Cp1251ToUtf8(help->GetItemText(IDC_HELP_CAPTION)));
    json.Key("textLines").Number(lines);
    json.Key("focus").Number(help->FocusId());
    WritePosition(json.Key("position"), help->GetWindowRect());
    // The key table as the last paint drew it: letter and key of each "=" run's neighbours.
    json.Key("table").BeginArray();
    const auto& drawing = help->Drawing().Drawing();
    // The loop leaves out the first and last operation, so that i - 1 and i + 1 both exist. With
    // fewer than three operations it does not run, and the table is empty.
    for (size_t i = 1; i + 1 < drawing.size(); ++i) {
        if (drawing[i].kind != DrawOp::Kind::Text || drawing[i].text != "=") continue;
        json.BeginArray().String(Cp1251ToUtf8(drawing[i - 1].text));
        json.String(Cp1251ToUtf8(drawing[i + 1].text));
        // The position given is that of the letter's run, left of the "=", and not of the "="
        // itself.
        json.Number(drawing[i - 1].rect.left).Number(drawing[i - 1].rect.top).EndArray();
    }
    json.EndArray().EndObject();
    // Emptied last, because the loop above reads the same list by reference. The next dump then
    // sees only what is painted after this one; without a new paint its table is empty.
    help->Drawing().TakeDrawing();
}

// Writes every field of the table in order. This changes the session: message boxes, modal
// dialogs, drawing and the context menu are used up by it, so a call added for debugging would
// alter what the next dump shows.
std::string PlaySession::DumpJson() {
    JsonWriter json;
    json.BeginObject();
    for (const DumpField& field : DumpFields())
        field.write(*this, json.Key(field.name));
    json.EndObject();
    return json.Text();
}

std::string PlaySession::SettingsJson() const {
    JsonWriter json;
    json.BeginObject();
    // A section that does not exist yet gives an empty object, not null.
    if (const auto* values = m_platform.Settings().Section(kSettingsSection)) {
        for (const auto& [key, value] : *values) {
            json.Key(key);
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            // The value is a number only when strtol has read it to the end: "12" is written as 12
            // but "12px" as a string. The test for empty is needed because strtol also stops at
            // the terminator of an empty text, which would otherwise come out as 0.
            if (!value.empty() && end && *end == '\0') {
                json.Number(number);
            } else {
                json.String(value);
            }
        }
    }
    json.EndObject();
    return json.Text();
}
