// PlaySession: the whole program on the headless backend, driven as a user would drive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "platform/headless/headless_frame.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"
#include "platform/keyboard.h"
#include "spelling/hunspell_checker.h"

class JsonWriter;

class PlaySession {
  public:
    // One field of the dump: its name, what it holds, and how it is written.
    struct DumpField {
        const char* name;
        const char* meaning;
        void (*write)(PlaySession& session, JsonWriter& json);
    };
    // Every field of the dump, in its order.
    static const std::vector<DumpField>& DumpFields();

    PlaySession(int nWidth, int nHeight);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    // The script is over: the program goes asking nothing and leaves no draft or lock record.
    ~PlaySession() = default;

    // Before the program starts: the desktop's size and the stored settings.
    void SetDesktopSize(int nWidth, int nHeight);
    void SetSetting(const std::string& key, const std::string& value);
    // Before the start: a dictionary of a language (a missing file leaves the language off), and
    // the file of the user's own words (none otherwise). The headless desktop has no dictionary.
    void LoadDictionary(SpellLanguage language, const DictionaryFiles& files) {
        m_spellChecker.LoadDictionary(language, files);
    }
    void SetUserDictionary(const std::string& path) { m_strWordListPath = path; }
    // Starts the program with its command-line arguments; false when it ended at once.
    bool Start(const std::vector<std::string>& args);
    bool HasStarted() const { return m_bStarted; }
    bool HasEnded() const { return m_app.HasEnded() || m_bStartFailed; }
    // A termination signal arrived: the program ends as it does on one.
    void Terminate() {
        if (m_bStarted && !HasEnded()) m_app.OnTerminationSignal();
    }

    // Time passes: the clock moves on by nMilliseconds and each timer reports when it is due; a
    // draft whose writing a timer began is waited for, so the result never depends on speed.
    void Wait(unsigned long long nMilliseconds);
    // The drafts folder as one line of JSON: each draft and lock record with its content, this
    // instance's names with "self" for its process.
    std::string DraftsJson();

    // One key press and release with the modifier keys' own presses around it; accelerators
    // first, as the frame translates them.
    void PressKey(const KeyPress& key);
    // A character no Latin keyboard has arrives as its character message alone.
    void SendCharacter(unsigned char byte);

    void Click(int x, int y, bool bShift);
    void DoubleClick(int x, int y, bool bShift);
    void Drag(int x1, int y1, int x2, int y2);
    // The right button; nChoice is the context menu item then picked (0: the menu is dismissed).
    void RightClick(int x, int y, UINT nChoice);
    // The middle button: pastes the desktop's selection.
    void MiddleClick(int x, int y);
    void Command(UINT nId);
    // The toolbar button of a command pressed.
    bool PressToolbarButton(UINT nId);
    bool IsCommandEnabled(UINT nId);
    // A command's menu item as the menu shows it now: {"text": ..., "tip": ...}, "absent", or
    // "as built" when the program does not decide its look.
    std::string MenuItemJson(UINT nId);
    // Files dropped on the window.
    void DropFiles(const std::vector<std::string>& paths);

    void SetCyrillic(bool on);
    void SetUnicode(bool on);
    void FocusIn();
    void FocusOut();
    void Activate();
    void Deactivate();
    void Maximize();
    void Restore();
    // Puts Unicode text on the desktop clipboard, as another program copies it.
    void SetSystemClipboard(const std::u16string& text);
    // Another program selects Unicode text: the desktop's selection is now its.
    void SetSystemSelection(const std::u16string& text);
    // The window gets a new size and the system's paint request that follows it.
    void Resize(int nWidth, int nHeight);
    // A paint request from the system (the window was uncovered, say).
    void Paint();
    // A scroll bar request: SB_LINEUP … SB_ENDSCROLL; thumb requests carry the track position.
    void Scroll(int nBar, UINT nCode, int nTrackPos);

    // The mouse wheel turned where the pointer is, in units of which a notch is WHEEL_DELTA:
    // up (positive) or down, right (positive) or left, with Shift or Ctrl held.
    void Wheel(long long nUnitsUp, long long nUnitsRight, bool bShift, bool bCtrl);

    // The Find dialog: opened by the Find command when it is not open, then used as a user does.
    bool Find(const std::string& text1251, bool bBackward);
    // A user's action in an open dialog: "exit", "backward", "find", "enter", "text" (Find);
    // "exit", "paint" (Help). False when the dialog is not open.
    bool FindDialogAction(const std::string& action, const std::string& text1251);
    // One key typed into the open Find dialog's edit box, which gets the focus; false when the
    // dialog is not open.
    bool FindKey(const KeyPress& key);
    bool IsFindOpen() { return FindWindow() != nullptr; }
    bool HelpDialogAction(const std::string& action);

    // The state as one line of JSON, a member for each of DumpFields(); message boxes, draws and
    // menus listed are those since the last dump.
    std::string DumpJson();
    // "Main Section" of the stored settings as one line of JSON, numbers as numbers.
    std::string SettingsJson() const;

    CQuorvelView& View() { return *m_app.View(); }
    HeadlessWindowHost& Host() { return m_viewHost; }
    HeadlessPlatform& Desktop() { return m_platform; }

  private:
    // The stored settings' one section, which `setting` writes and `settings` prints.
    static constexpr const char* kSettingsSection = "Main Section";

    void Send(UINT message, WPARAM wParam, LPARAM lParam);
    void KeyDown(const KeyPress& key);
    void KeyUp(UINT vk, bool alt);
    void MouseMove(int x, int y, WPARAM flags);
    void SendWheel(UINT message, long long nUnits, WPARAM flags);
    void Idle();
    class HeadlessDialogWindow* FindWindow();
    class HeadlessDialogWindow* HelpWindow();
    static void WriteUnicode(JsonWriter& json, const ClipboardContents& contents);
    void WriteScrollBar(JsonWriter& json, int nBar) const;
    void WriteHelpDialog(JsonWriter& json);

    HeadlessPlatform m_platform;
    HunspellChecker m_spellChecker;
    std::string m_strWordListPath;
    HeadlessFrameHost m_frameHost{m_platform};
    HeadlessWindowHost m_viewHost;
    CQuorvelApp m_app;
    bool m_bStarted = false;
    bool m_bStartFailed = false;
};
