// Fuzz target: the input as a stream of user actions on the headless program, checked after each.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/constants.h"
#include "play_session.h"
#include "resources/accelerators.h"
#include "resources/resource_ids.h"
#include "textfile/text_format.h"
#include "view_checks.h"

namespace {

// A folder of this process for the files that Save As and Open use, on a memory filesystem
// when there is one (saving flushes to disk).
std::string g_folder;
constexpr const char* kFolderPrefix = "vestrum-fuzz-";

void RemoveFolder() {
    std::error_code ignored;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

std::string TextFilePath() {
    return g_folder + "/text.txt";
}

// The input read front to back; past its end every byte is 0.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    unsigned Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int Word() { return static_cast<int>(Byte() | (Byte() << 8)); }
    std::string Bytes(size_t n) {
        std::string out;
        while (out.size() < n && !AtEnd())
            out += static_cast<char>(Byte());
        return out;
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

constexpr UINT kKeys[] = {
    VK_RETURN,     VK_TAB,   VK_BACK, VK_DELETE, VK_ESCAPE, VK_INSERT, VK_LEFT,  VK_RIGHT,
    VK_UP,         VK_DOWN,  VK_HOME, VK_END,    VK_PRIOR,  VK_NEXT,   VK_SPACE, VK_F1,
    VK_F1 + 5,     VK_F12,   'A',     'C',       'F',       'S',       'U',      'Y',
    'Z',           'Q',      'W',     'J',       '1',       '0',       VK_OEM_1, VK_OEM_COMMA,
    VK_OEM_PERIOD, VK_OEM_7, 'R',     'L',       'K',       'P',
};

// Every command of the program's table but Exit, and two that nothing handles.
constexpr UINT kCommands[] = {
    ID_FILE_NEW,         ID_FILE_OPEN,       ID_FILE_SAVE,      ID_FILE_SAVE_AS,
    ID_EDIT_UNDO,        ID_EDIT_REDO,       ID_EDIT_CUT,       ID_EDIT_COPY,
    ID_EDIT_PASTE,       ID_EDIT_SELECT_ALL, ID_EDIT_FIND,      ID_SHOW_HELP,
    ID_CYRLAT_TOGGLE,    ID_ASCUNI_TOGGLE,   ID_CYRLAT_BUTTON,  ID_ASCUNI_BUTTON,
    ID_APP_ABOUT,        ID_VIEW_TOOLBAR,    ID_NEXT_PANE,      ID_PREV_PANE,
    ID_CONVERT_CYRILLIC, ID_CONVERT_LATIN,   ID_CONVERT_LAYOUT, ID_CONVERT_PASSPORT,
};

// The context menu's items, and 0 for dismissing it.
constexpr UINT kMenuChoices[] = {0,
                                 ID_EDIT_UNDO,
                                 ID_EDIT_REDO,
                                 ID_EDIT_CUT,
                                 ID_EDIT_COPY,
                                 ID_EDIT_PASTE,
                                 ID_EDIT_SELECT_ALL,
                                 ID_EDIT_FIND,
                                 ID_CYRLAT_TOGGLE,
                                 ID_ASCUNI_TOGGLE};

template <typename T, size_t N>
T Pick(const T (&table)[N], unsigned byte) {
    return table[byte % N];
}

// The character a keyboard layout makes of a key: its US character, none, a Cyrillic letter
// (a Russian layout), or any character at all.
char32_t KeyText(UINT vk, bool shift, Reader& in) {
    switch (in.Byte() % 8) {
        case 0:
            return 0;
        case 1:
            return 0x0410 + in.Byte() % 0x60;
        case 2:
            return static_cast<char32_t>(in.Word()) |
                   (static_cast<char32_t>(in.Byte() % 0x11) << 16);
        default:
            break;
    }
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    switch (vk) {
        case VK_RETURN:
            return U'\r';
        case VK_TAB:
            return U'\t';
        case VK_BACK:
            return 8;
        case VK_DELETE:
            return 0x7F;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return U' ';
        case VK_OEM_1:
            return shift ? U':' : U';';
        case VK_OEM_COMMA:
            return shift ? U'<' : U',';
        case VK_OEM_PERIOD:
            return shift ? U'>' : U'.';
        case VK_OEM_7:
            return shift ? U'"' : U'\'';
        default:
            return 0;
    }
}

// Drives one session and knows which questions and file dialogs a command will bring, so that
// each gets its answer queued first and a question that should not come shows as a failure.
class Driver {
  public:
    Driver() : m_session(640, 400) {}

    bool Start() { return m_session.Start({}); }

    void Step(Reader& in) {
        // The low seven bits choose the action, the high bit is a flag of some of them.
        const unsigned op = in.Byte();
        const bool flag = (op & 0x80) != 0;
        switch ((op & 0x7F) % 20) {
            case 0:
            case 1:
            case 2: {
                // Typing is what users do most.
                const char c = static_cast<char>(0x20 + in.Byte() % 0x5F);
                KeyPress key;
                if (c >= 'a' && c <= 'z') {
                    key = KeyPress{static_cast<UINT>(c - 'a' + 'A'), false, false, false,
                                   static_cast<char32_t>(c)};
                } else if (c >= 'A' && c <= 'Z') {
                    key = KeyPress{static_cast<UINT>(c), false, false, true,
                                   static_cast<char32_t>(c)};
                } else {
                    key = KeyPress{VK_SPACE, false, false, false, static_cast<char32_t>(c)};
                }
                m_session.PressKey(key);
                m_what = "typing";
                break;
            }
            case 3:
            case 4: {
                KeyPress key;
                key.vk = Pick(kKeys, in.Byte());
                const unsigned mods = in.Byte();
                key.ctrl = (mods & 1) != 0;
                key.alt = (mods & 2) != 0;
                key.shift = (mods & 4) != 0;
                key.text = KeyText(key.vk, key.shift, in);
                if (const auto command = TranslateAccelerator(key)) Prepare(*command, in);
                m_session.PressKey(key);
                m_what = "a key press";
                break;
            }
            case 5:
                m_session.SendCharacter(static_cast<unsigned char>(in.Byte()));
                m_what = "a character message";
                break;
            case 6:
                m_session.Click(X(in), Y(in), flag);
                m_what = flag ? "a Shift+click" : "a click";
                break;
            case 7:
                m_session.DoubleClick(X(in), Y(in), flag);
                m_what = "a double-click";
                break;
            case 8: {
                const int x1 = X(in);
                const int y1 = Y(in);
                m_session.Drag(x1, y1, X(in), Y(in));
                m_what = "a drag";
                break;
            }
            case 9:
                m_session.RightClick(X(in), Y(in), Pick(kMenuChoices, in.Byte()));
                m_what = "a right click";
                break;
            case 10: {
                // Only a bar that is shown sends requests, and a dragged thumb reports a position
                // inside the bar's range, as the platform's bars do.
                const int bar = flag ? SB_HORZ : SB_VERT;
                const UINT code = in.Byte() % 9;  // SB_LINEUP … SB_ENDSCROLL
                const int pick = in.Word();
                m_what = "a scroll bar request";
                if (!m_session.Host().IsScrollBarShown(bar)) break;
                const SCROLLINFO& info = m_session.Host().ScrollInfo(bar);
                const int last = std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1);
                m_session.Scroll(bar, code, info.nMin + pick % (last - info.nMin + 1));
                break;
            }
            case 11: {
                // Tiny sizes matter: a client area smaller than a row or the scroll bars.
                const unsigned kind = in.Byte();
                const int w = (kind & 1) != 0 ? static_cast<int>(in.Byte() % 40) : in.Word() % 1500;
                const int h = (kind & 2) != 0 ? static_cast<int>(in.Byte() % 40) : in.Word() % 1200;
                m_session.Resize(w, h);
                m_what = "a resize";
                break;
            }
            case 12:
            case 13: {
                const UINT id = Pick(kCommands, in.Byte());
                Prepare(id, in);
                if (flag && m_session.PressToolbarButton(id)) {
                    m_what = "a toolbar button";
                } else {
                    m_session.Command(id);
                    m_what = "a command";
                }
                break;
            }
            case 14: {
                // Another program copies text: Unicode units, or Windows-1251 bytes.
                const std::string bytes = in.Bytes(in.Byte() % 64);
                ClipboardContents contents;
                if (flag) {
                    contents.cp1251 = bytes;
                    contents.unicode = Cp1251ToUtf16(bytes.substr(0, bytes.find('\0')));
                } else {
                    std::u16string units;
                    for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
                        units +=
                            static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                                  static_cast<unsigned char>(bytes[k + 1]) << 8);
                    }
                    contents.unicode = units;
                }
                m_session.Desktop().Clipboard().SetContents(contents);
                m_what = "the clipboard changing";
                break;
            }
            case 15:
                m_session.Find(in.Bytes(in.Byte() % 6), flag);
                m_what = "a search";
                break;
            case 16: {
                static const char* const kFindActions[] = {"exit", "backward", "find", "enter"};
                const unsigned action = in.Byte();
                if ((action & 0x80) != 0) {
                    m_session.HelpDialogAction((action & 1) != 0 ? "exit" : "paint");
                } else {
                    m_session.FindDialogAction(kFindActions[action % 4], "");
                }
                m_what = "a dialog action";
                break;
            }
            case 17: {
                switch (in.Byte() % 6) {
                    case 0:
                        m_session.FocusOut();
                        break;
                    case 1:
                        m_session.FocusIn();
                        break;
                    case 2:
                        m_session.Deactivate();
                        break;
                    case 3:
                        m_session.Activate();
                        break;
                    case 4:
                        m_session.Paint();
                        break;
                    default:
                        m_session.SetCyrillic(flag);
                        break;
                }
                m_what = "a window event";
                break;
            }
            default: {
                // Saving to and opening the one file of this process, so that texts go round
                // through a file too.
                const UINT id = flag ? ID_FILE_OPEN : ID_FILE_SAVE_AS;
                Prepare(id, in, true);
                m_session.Command(id);
                m_what = id == ID_FILE_OPEN ? "Open of the file" : "Save As of the file";
                break;
            }
        }
        Check();
    }

    void Check() {
        // For reading a crash: VESTRUM_FUZZ_TRACE=1 prints each action and the state after it.
        static const bool bTrace = std::getenv("VESTRUM_FUZZ_TRACE") != nullptr;
        if (bTrace) std::fprintf(stderr, "%s\n  %s\n", m_what, m_session.DumpJson().c_str());
        HeadlessPlatform& desktop = m_session.Desktop();
        FuzzCheck(desktop.QueuedAnswers() == 0 && !desktop.TakeUnansweredQuestion(),
                  "every question came as foreseen",
                  [&] { return std::string("after ") + m_what; });
        FuzzCheck(desktop.QueuedDialogResults() == 0 && !desktop.TakeUnansweredDialog(),
                  "every file dialog came as foreseen",
                  [&] { return std::string("after ") + m_what; });
        // What the desktop records would grow without end over a long stream.
        desktop.TakeMessageBoxes();
        desktop.TakeModalDialogs();
        m_session.Host().TakeDrawing();
        FuzzCheck(!m_session.HasEnded(), "the program keeps running", m_what);
        CQuorvelView& view = m_session.View();
        CheckViewInvariants(view, m_session.Host().GetCharWidths(), m_what);
        // Rows and pixels scrolled away above and left of the window are never negative.
        FuzzCheck(view.TopLine() >= 0 && view.ScrollX() >= 0,
                  "the scroll positions are not negative", [&] {
                      return std::string("after ") + m_what + " top line " +
                             std::to_string(view.TopLine()) + " scroll x " +
                             std::to_string(view.ScrollX());
                  });
    }

  private:
    int X(Reader& in) { return static_cast<int>(in.Byte()) * 3 - 40; }
    int Y(Reader& in) { return static_cast<int>(in.Byte()) * 2 - 20; }

    // Queues what the command about to run will ask for: the save question, the file dialogs
    // and the question about a file that is not Unicode.
    void Prepare(UINT id, Reader& in, bool bChooseTheFile = false) {
        if (!m_session.IsCommandEnabled(id)) return;
        CQuorvelView& view = m_session.View();
        HeadlessPlatform& desktop = m_session.Desktop();
        if (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS) {
            if (id == ID_FILE_SAVE_AS || view.FileTitle().empty()) SaveDialog(in, bChooseTheFile);
            return;
        }
        if (id != ID_FILE_NEW && id != ID_FILE_OPEN) return;
        // The only file this driver ever names is TextFilePath(), so a save goes there.
        bool bSaved = false;
        if (view.IsModified()) {
            static const int kAnswers[] = {IDYES, IDNO, IDCANCEL};
            const int answer = kAnswers[in.Byte() % 3];
            desktop.QueueAnswer(answer);
            if (answer == IDCANCEL) return;
            if (answer == IDYES) {
                // Yes saves first; a cancelled save stops the command.
                if (view.FileTitle().empty() && !SaveDialog(in, bChooseTheFile)) return;
                bSaved = true;
            }
        }
        if (id != ID_FILE_OPEN) return;
        const unsigned choice = bChooseTheFile ? 0 : in.Byte() % 3;
        if (choice == 2) {
            desktop.QueueDialogResult(std::nullopt);
            return;
        }
        const std::string path = choice == 0 ? TextFilePath() : g_folder + "/missing.txt";
        desktop.QueueDialogResult(path);
        std::string bytes;
        if (bSaved && path == TextFilePath()) {
            // The file as the save before the dialog will have written it.
            bytes = EncodeTextFile(view.Lines(), view.IsUnicode());
        } else {
            std::ifstream file(path, std::ios::binary);
            if (!file) return;  // "File could not be opened" is answered by its own OK
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        bool bDefaultUsed = false;
        if (!DecodeTextFile(bytes, view.IsUnicode(), &bDefaultUsed)) return;
        if (bDefaultUsed) desktop.QueueAnswer((in.Byte() & 1) != 0 ? IDYES : IDNO);
    }

    // Queues the Save As dialog's result; true when it names a file.
    bool SaveDialog(Reader& in, bool bChooseTheFile) {
        if (bChooseTheFile || (in.Byte() & 1) != 0) {
            m_session.Desktop().QueueDialogResult(TextFilePath());
            return true;
        }
        m_session.Desktop().QueueDialogResult(std::nullopt);
        return false;
    }

    PlaySession m_session;
    const char* m_what = "the start";
};

}  // namespace

namespace {

// A crash ends the process without running atexit, so each run also clears the folders that
// processes which are gone have left behind; the folder's name carries its process id.
void RemoveFoldersOfEndedRuns(const std::string& parent) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0) continue;
        const std::string digits = name.substr(std::strlen(kFolderPrefix));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    for (const std::string& parent :
         {std::string("/dev/shm"), std::string(tmp && *tmp ? tmp : "/tmp")}) {
        RemoveFoldersOfEndedRuns(parent);
        const std::string folder = parent + "/" + kFolderPrefix + std::to_string(::getpid());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        if (::mkdir(folder.c_str(), 0700) == 0) {
            g_folder = folder;
            break;
        }
    }
    if (g_folder.empty()) FuzzFail("cannot make a temporary folder");
    std::atexit(RemoveFolder);
    // The program's data folder (the recovery file) is this folder too, never the user's.
    ::setenv("XDG_DATA_HOME", (g_folder + "/data").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the same place: no file from an earlier input.
    std::error_code ignored;
    std::filesystem::remove(TextFilePath(), ignored);
    Reader in(data, size);
    Driver driver;
    FuzzCheck(driver.Start(), "the program starts");
    driver.Check();
    while (!in.AtEnd())
        driver.Step(in);
    return 0;
}
