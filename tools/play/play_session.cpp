// PlaySession: message sequences of keys, mouse and dialogs, as a user's actions make them.
#include "play_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/recovery.h"
#include "base/process_identity.h"
#include "base/user_data.h"
#include "json_writer.h"

#include "dialogs/find_dlg.h"
#include "dialogs/help_dlg.h"
#include "platform/headless/headless_dialog.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"

PlaySession::PlaySession(int nWidth, int nHeight) : m_viewHost(nWidth, nHeight, m_platform) {
    // The view's client area lies inside the frame, below its menu and toolbar.
    m_viewHost.SetScreenOrigin(POINT{150 + 4, 150 + 50});
}

// Moves the frame's clock on and handles each timer that falls due, with the idle work after it,
// before the next one.
void PlaySession::Wait(unsigned long long nMilliseconds) {
    if (HasEnded()) return;
    m_frameHost.AdvanceClock(nMilliseconds, [this](UINT nIdEvent) {
        // Checked again for every timer, since an earlier one in the same wait may have ended the
        // program.
        if (HasEnded()) return;
        m_app.Frame()->OnTimer(nIdEvent);
        // A draft's writing must be finished before the script goes on; otherwise a listing by
        // DraftsJson right after the wait would depend on timing.
        if (DraftKeeper* pDrafts = m_app.Drafts()) pDrafts->WaitForWrite();
        Idle();
    });
}

// Lists the drafts folder with each file's name, permissions and, for draft and lock files, what
// they record. Whatever changes from run to run is replaced or sorted, so that the output can be
// compared with a fixed text.
std::string PlaySession::DraftsJson() {
    namespace fs = std::filesystem;
    const std::string folder = DraftsFolder();
    const ProcessIdentity& self = CurrentProcess();
    const std::string own = std::to_string(self.pid) + "-" + std::to_string(self.startTicks);
    std::vector<std::string> names;
    std::error_code error;
    // With an error code passed, a folder that cannot be opened gives an empty list in place of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // A directory is read in no promised order, so the names are sorted. This happens on the real
    // names, before "self" is put in.
    std::sort(names.begin(), names.end());
    JsonWriter json;
    json.BeginObject().Key("files").BeginArray();
    for (const std::string& name : names) {
        const std::string file = folder + "/" + name;
        std::string shown = name;
        // The process id and start ticks differ in each run. With pid 4321 and ticks 987,
        // "lock-4321-987" is shown as "lock-self", while the files of other processes keep their
        // names. The real name is still needed to open the file.
        if (const size_t at = shown.find(own); at != std::string::npos) {
            shown.replace(at, own.size(), "self");
        }
        struct stat info {};
        ::stat(file.c_str(), &info);
        char mode[8];
        // The mask drops the file type and keeps the permission bits, printed in octal: a file
        // only its owner may read and write shows as "600".
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(info.st_mode & 07777));
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        json.BeginObject().Key("name").String(shown).Key("mode").String(mode);
        if (name.rfind("draft-", 0) == 0) {
            // A draft that cannot be decoded is still listed, with its name and mode only.
            if (const auto text = DecodeRecovery(bytes.str())) {
                json.Key("path").String(text->path).Key("whole").Bool(text->bWhole);
                json.Key("lines").BeginArray();
                for (POSITION pos = text->lines.GetHeadPosition(); pos;)
                    json.String(Cp1251ToUtf8(CStringList::GetNext(pos)));
                json.EndArray();
            }
        } else if (name.rfind("lock-", 0) == 0) {
            // The path is the record's last line.
            std::string content = bytes.str();
            // The closing newline must go first, or the last line found would be the empty text
            // behind it. "12\n/tmp/a\n" becomes "12\n/tmp/a" and gives "/tmp/a". With no newline
            // left, rfind gives npos, npos + 1 wraps to 0 and the whole content is the path.
            if (!content.empty() && content.back() == '\n') content.pop_back();
            json.Key("path").String(content.substr(content.rfind('\n') + 1));
        }
        json.EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

void PlaySession::SetDesktopSize(int nWidth, int nHeight) {
    m_platform.SetDesktopRect(RECT{0, 0, nWidth, nHeight});
}

void PlaySession::SetSetting(const std::string& key, const std::string& value) {
    m_platform.Settings().WriteProfileString(kSettingsSection, key, value);
}

// The spell checker is handed over before InitInstance, so that it is there when the program
// starts up. A failed start is recorded in the session as well as returned.
bool PlaySession::Start(const std::vector<std::string>& args) {
    m_bStarted = true;
    m_app.SetSpellChecker(&m_spellChecker, m_strWordListPath);
    if (!m_app.InitInstance(m_frameHost, m_viewHost, args)) {
        m_bStartFailed = true;
        return false;
    }
    return true;
}

// Window messages for the view pass through here, and after the program has ended they are
// dropped, so callers need no check of their own.
void PlaySession::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HasEnded()) return;
    View().SendMessage(message, wParam, lParam);
}

void PlaySession::Idle() {
    if (!HasEnded()) m_app.Frame()->OnIdle();
}

void PlaySession::KeyDown(const KeyPress& key) {
    if (!HasEnded()) m_app.Frame()->OnKeyDown(key);
}

void PlaySession::KeyUp(UINT vk, bool alt) {
    if (!HasEnded()) m_app.Frame()->OnKeyUp(vk, alt);
}

// Plays a whole keystroke as a keyboard would: modifiers go down first, each event telling which
// are already held, and come up in reverse. Ctrl+Shift+X is Ctrl down, Shift down with Ctrl, X
// down, X up, Shift up, Ctrl up. Idle work runs once, at the end.
void PlaySession::PressKey(const KeyPress& key) {
    if (key.ctrl) KeyDown(KeyPress{VK_CONTROL, true, false, false, 0});
    if (key.alt) KeyDown(KeyPress{VK_MENU, key.ctrl, true, false, 0});
    if (key.shift) KeyDown(KeyPress{VK_SHIFT, key.ctrl, key.alt, true, 0});
    KeyDown(key);
    KeyUp(key.vk, key.alt);
    if (key.shift) KeyUp(VK_SHIFT, key.alt);
    // Alt's own release still carries the alt flag, while Ctrl's release after it does not, as Alt
    // is up by then.
    if (key.alt) KeyUp(VK_MENU, true);
    if (key.ctrl) KeyUp(VK_CONTROL, false);
    Idle();
}

// The byte goes to the view as WM_CHAR with no key events around it, so the frame's key handling
// is not involved.
void PlaySession::SendCharacter(unsigned char byte) {
    Send(WM_CHAR, byte, 0);
    Idle();
}

void PlaySession::MouseMove(int x, int y, WPARAM flags) {
    // The pointer is moved before either message, so that a handler asking the host for its
    // position finds the new one. No idle work is done here; the public actions built on it do
    // that at their end.
    m_viewHost.MovePointer(POINT{x, y});
    // The system asks for the cursor before every mouse move over the window.
    Send(WM_SETCURSOR, 0, 0);
    Send(WM_MOUSEMOVE, flags, MAKEPOINTLPARAM(x, y));
}

void PlaySession::Click(int x, int y, bool bShift) {
    const WPARAM shift = bShift ? MK_SHIFT : 0;
    // Shift is given twice: as a key event to the frame and as a flag in each mouse message to the
    // view.
    if (bShift) KeyDown(KeyPress{VK_SHIFT, false, false, true, 0});
    MouseMove(x, y, shift);
    Send(WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    if (bShift) KeyUp(VK_SHIFT, false);
    Idle();
}

void PlaySession::DoubleClick(int x, int y, bool bShift) {
    const WPARAM shift = bShift ? MK_SHIFT : 0;
    if (bShift) KeyDown(KeyPress{VK_SHIFT, false, false, true, 0});
    MouseMove(x, y, shift);
    Send(WM_LBUTTONDOWN, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    // Windows sends the double-click message in place of the second button press, so the view gets
    // down, up, double-click, up, and has already handled a plain click when it arrives.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON | shift, MAKEPOINTLPARAM(x, y));
    Send(WM_LBUTTONUP, shift, MAKEPOINTLPARAM(x, y));
    if (bShift) KeyUp(VK_SHIFT, false);
    Idle();
}

void PlaySession::Drag(int x1, int y1, int x2, int y2) {
    MouseMove(x1, y1, 0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(x1, y1));
    // The drag is a single move with the button held, straight from the first point to the last;
    // nothing between them is visited.
    MouseMove(x2, y2, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x2, y2));
    Idle();
}

void PlaySession::RightClick(int x, int y, UINT nChoice) {
    MouseMove(x, y, 0);
    // The choice must be waiting before the press is sent: Send returns only when the message has
    // been handled, so there is no later moment to choose an item.
    m_viewHost.QueueMenuChoice(nChoice);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKEPOINTLPARAM(x, y));
    Idle();
}

void PlaySession::MiddleClick(int x, int y) {
    MouseMove(x, y, 0);
    Send(WM_MBUTTONDOWN, MK_MBUTTON, MAKEPOINTLPARAM(x, y));
    Idle();
}

void PlaySession::Command(UINT nId) {
    if (HasEnded()) return;
    m_app.Frame()->OnCommand(nId);
    Idle();
}

// Answers with plain words when there is no changed look to describe: "as built" when the frame
// gives none or the program has ended, "absent" when the item is hidden. Only a shown item with a
// look gives JSON.
std::string PlaySession::MenuItemJson(UINT nId) {
    if (HasEnded()) return "as built";
    const std::optional<MenuItemLook> look = m_app.Frame()->CommandLook(nId);
    if (!look) return "as built";
    if (!look->bShown) return "absent";
    JsonWriter json;
    json.BeginObject().Key("text").String(look->text).Key("tip").String(look->tip).EndObject();
    return json.Text();
}

void PlaySession::DropFiles(const std::vector<std::string>& paths) {
    if (HasEnded()) return;
    m_app.Frame()->OnFilesDropped(paths);
    Idle();
}

bool PlaySession::PressToolbarButton(UINT nId) {
    // False is kept for an id the toolbar does not have; after the end of the program the press
    // counts as done.
    if (HasEnded()) return true;
    const int index = m_app.Frame()->ToolBar().CommandToIndex(nId);
    if (index < 0) return false;
    m_app.Frame()->OnToolbarButton(index);
    Idle();
    return true;
}

bool PlaySession::IsCommandEnabled(UINT nId) {
    return !HasEnded() && m_app.Frame()->IsCommandEnabled(nId);
}

void PlaySession::SetCyrillic(bool on) {
    // The program has only a toggle, so it is used only when the state differs; asking twice for
    // the same state does nothing the second time.
    if (!HasEnded() && m_app.Frame()->IsCyrillicOn() != on) Command(ID_CYRLAT_TOGGLE);
}

void PlaySession::SetUnicode(bool on) {
    if (!HasEnded() && m_app.Frame()->IsUnicodeOn() != on) Command(ID_ASCUNI_TOGGLE);
}

void PlaySession::FocusIn() {
    Send(WM_SETFOCUS, 0, 0);
    Idle();
}

void PlaySession::FocusOut() {
    Send(WM_KILLFOCUS, 0, 0);
}

void PlaySession::Activate() {
    if (HasEnded()) return;
    m_app.Activate(true);
    FocusIn();
}

// The reverse of Activate: the view loses the focus before the program is told that it is
// inactive, while Activate tells the program first.
void PlaySession::Deactivate() {
    if (HasEnded()) return;
    FocusOut();
    m_app.Activate(false);
}

void PlaySession::Maximize() {
    m_frameHost.ShowWindow(SW_SHOWMAXIMIZED);
}

void PlaySession::Restore() {
    m_frameHost.ShowWindow(SW_SHOWNORMAL);
}

void PlaySession::SetSystemClipboard(const std::u16string& text) {
    ClipboardContents contents;
    contents.unicode = text;
    m_platform.Clipboard().SetContents(contents);
}

void PlaySession::SetSystemSelection(const std::u16string& text) {
    ClipboardContents contents;
    contents.unicode = text;
    m_platform.DesktopClipboard().SetSelectionOfOtherProgram(contents);
}

void PlaySession::Resize(int nWidth, int nHeight) {
    m_viewHost.Resize(nWidth, nHeight);
    // The message carries the client size the host reports, not the arguments. Width goes in the
    // low 16 bits and height in the high ones: 800 by 600 is 600 * 65536 + 800.
    const RECT client = m_viewHost.GetClientRect();
    Send(WM_SIZE, 0,
         static_cast<LPARAM>((client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16)));
    Paint();
}

void PlaySession::Paint() {
    Send(WM_PAINT, 0, 0);
    Idle();
}

void PlaySession::Scroll(int nBar, UINT nCode, int nTrackPos) {
    // The track position does not travel in the message, so it must be stored in the host before
    // the message is sent.
    m_viewHost.SetScrollTrackPos(nBar, nTrackPos);
    Send(nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, nCode, 0);
    Idle();
}

void PlaySession::Wheel(long long nUnitsUp, long long nUnitsRight, bool bShift, bool bCtrl) {
    if (bCtrl) KeyDown(KeyPress{VK_CONTROL, true, false, false, 0});
    if (bShift) KeyDown(KeyPress{VK_SHIFT, bCtrl, false, true, 0});
    const WPARAM flags = (bShift ? MK_SHIFT : 0) | (bCtrl ? MK_CONTROL : 0);
    SendWheel(WM_MOUSEWHEEL, nUnitsUp, flags);
    SendWheel(WM_MOUSEHWHEEL, nUnitsRight, flags);
    if (bShift) KeyUp(VK_SHIFT, false);
    if (bCtrl) KeyUp(VK_CONTROL, false);
    Idle();
}

void PlaySession::SendWheel(UINT message, long long nUnits, WPARAM flags) {
    // A message carries a signed 16-bit turn: a longer one comes as several, in whole notches.
    constexpr long long kMostUnits = 32767 / WHEEL_DELTA * WHEEL_DELTA;
    // Wheel messages carry the pointer's position on the screen, unlike the button messages above,
    // which carry client coordinates.
    const POINT at = m_viewHost.GetCursorPos();
    while (nUnits != 0) {
        const long long units = std::clamp(nUnits, -kMostUnits, kMostUnits);
        Send(message, MAKEWHEELWPARAM(flags, static_cast<int>(units)), MAKEPOINTLPARAM(at.x, at.y));
        nUnits -= units;
    }
}

// The end of the program is checked before the view is asked for. Callers must expect null, also
// for a dialog that is not open, and look the window up again after anything that may open or
// close it.
HeadlessDialogWindow* PlaySession::FindWindow() {
    CFindDlg* dialog = HasEnded() ? nullptr : View().FindDialog();
    return dialog ? dynamic_cast<HeadlessDialogWindow*>(dialog->Window()) : nullptr;
}

HeadlessDialogWindow* PlaySession::HelpWindow() {
    CHelpDlg* dialog = HasEnded() ? nullptr : View().HelpDialog();
    return dialog ? dynamic_cast<HeadlessDialogWindow*>(dialog->Window()) : nullptr;
}

bool PlaySession::Find(const std::string& text1251, bool bBackward) {
    if (!FindWindow()) Command(ID_EDIT_FIND);
    HeadlessDialogWindow* window = FindWindow();
    if (!window) return false;
    // A click flips the box, so it is made only when the direction differs from the one wanted.
    // Direction and text are both set before the button is pressed, because the search uses what
    // the dialog holds at that moment.
    if ((window->GetCheck(IDC_FIND_BACKWARD) != 0) != bBackward) window->Click(IDC_FIND_BACKWARD);
    window->Type(IDC_FIND_TEXT, text1251);
    window->Click(IDC_FIND_BUTTON);
    Idle();
    return true;
}

bool PlaySession::FindDialogAction(const std::string& action, const std::string& text1251) {
    HeadlessDialogWindow* window = FindWindow();
    if (!window) return false;
    if (action == "exit") {
        window->Cancel();
    } else if (action == "backward") {
        window->Click(IDC_FIND_BACKWARD);
    } else if (action == "find") {
        window->Click(IDC_FIND_BUTTON);
    } else if (action == "enter") {
        // Enter in the dialog is a click on Find.
        window->Click(IDC_FIND_BUTTON);
    } else if (action == "text") {
        window->Type(IDC_FIND_TEXT, text1251);
    } else {
        // An unknown action gives the same false as a dialog that is not open, and no idle work is
        // done for either.
        return false;
    }
    Idle();
    return true;
}

bool PlaySession::FindKey(const KeyPress& key) {
    HeadlessDialogWindow* window = FindWindow();
    if (!window) return false;
    // The key goes to the dialog's text box directly and not through the frame, as the focus would
    // be in the dialog.
    window->PressKey(IDC_FIND_TEXT, key);
    Idle();
    return true;
}

bool PlaySession::HelpDialogAction(const std::string& action) {
    HeadlessDialogWindow* window = HelpWindow();
    if (!window) return false;
    if (action == "exit") {
        window->Cancel();
    } else if (action == "paint") {
        // Painting fills the drawing from which the dump's help table is read.
        window->Paint();
    } else {
        return false;
    }
    Idle();
    return true;
}
