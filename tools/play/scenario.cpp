// The scenario player's command interpreter.
#include "scenario.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "json_writer.h"
#include "platform/codepage.h"
#include "platform/constants.h"
#include "platform/string_list.h"
#include "platform/termination.h"
#include "play_session.h"
#include "resources/resource_ids.h"
#include "us_keyboard.h"

namespace {

struct ScriptError {
    std::string message;
};

const std::map<std::string, UINT>& CommandNames() {
    static const std::map<std::string, UINT> names = {
        {"ID_FILE_NEW", ID_FILE_NEW},
        {"ID_FILE_OPEN", ID_FILE_OPEN},
        {"ID_FILE_SAVE", ID_FILE_SAVE},
        {"ID_FILE_SAVE_AS", ID_FILE_SAVE_AS},
        {"ID_EDIT_COPY", ID_EDIT_COPY},
        {"ID_EDIT_CUT", ID_EDIT_CUT},
        {"ID_EDIT_FIND", ID_EDIT_FIND},
        {"ID_EDIT_PASTE", ID_EDIT_PASTE},
        {"ID_EDIT_SELECT_ALL", ID_EDIT_SELECT_ALL},
        {"ID_EDIT_UNDO", ID_EDIT_UNDO},
        {"ID_EDIT_REDO", ID_EDIT_REDO},
        {"ID_APP_ABOUT", ID_APP_ABOUT},
        {"ID_APP_EXIT", ID_APP_EXIT},
        {"ID_VIEW_TOOLBAR", ID_VIEW_TOOLBAR},
        {"ID_NEXT_PANE", ID_NEXT_PANE},
        {"ID_PREV_PANE", ID_PREV_PANE},
    };
    return names;
}

int ParseInt(const std::string& word) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0') throw ScriptError{"not a number: '" + word + "'"};
    return static_cast<int>(value);
}

std::vector<int> ParseInts(const std::string& rest, size_t count) {
    std::istringstream in(rest);
    std::vector<int> values;
    std::string word;
    while (in >> word)
        values.push_back(ParseInt(word));
    if (values.size() != count) {
        throw ScriptError{"expected " + std::to_string(count) + " numbers"};
    }
    return values;
}

// Script text as the Windows-1251 bytes the program keeps ("?" for what the code page lacks).
std::string ToCp1251(const std::u32string& chars) {
    const std::u16string units = Utf32ToUtf16(chars);
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

UINT CommandId(const std::string& name) {
    const auto& names = CommandNames();
    if (const auto it = names.find(name); it != names.end()) return it->second;
    return static_cast<UINT>(ParseInt(name));
}

class Interpreter {
  public:
    Interpreter(std::ostream& out, const PlayOptions& options)
        : m_out(out), m_options(options), m_session(options.nWidth, options.nHeight) {}
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;
    // Failures a script asked for end with it.
    ~Interpreter() { CStringList::InjectAllocationFailures(0, 0); }

    void Run(const std::string& command, const std::string& rest) {
        if (command == "setting" || command == "desktop") {
            if (m_session.HasStarted()) throw ScriptError{command + " after the program started"};
            if (command == "desktop") {
                const auto p = ParseInts(rest, 2);
                m_session.SetDesktopSize(p[0], p[1]);
                return;
            }
            const size_t space = rest.find(' ');
            if (rest.empty() || space == 0) throw ScriptError{"setting needs KEY VALUE"};
            m_session.SetSetting(rest.substr(0, space), space == std::string::npos
                                                            ? std::string()
                                                            : rest.substr(space + 1));
            return;
        }
        // A window maximized before the start is how the window manager may bring it up.
        if (command == "maximize" && !m_session.HasStarted()) {
            m_session.Maximize();
            return;
        }
        // Answers and dialog results may be queued for what the start itself asks.
        if (command == "answer" || command == "dialog") {
            Queue(command, rest);
            return;
        }
        if (!m_session.HasStarted()) m_session.Start(m_options.args);
        if (command == "dump") {
            m_out << m_session.DumpJson() << '\n';
        } else if (command == "settings") {
            m_out << m_session.SettingsJson() << '\n';
        } else if (m_session.HasEnded()) {
            throw ScriptError{"the program has ended: only dump and settings may follow"};
        } else {
            Act(command, rest);
        }
        if (m_session.Desktop().TakeUnansweredQuestion()) {
            throw ScriptError{"a question was asked with no answer queued"};
        }
        if (m_session.Desktop().TakeUnansweredDialog()) {
            throw ScriptError{"a file dialog came with no result queued"};
        }
    }

    void Terminate() { m_session.Terminate(); }

    // Errors that only the end of the script shows.
    void Finish() {
        if (!m_session.HasStarted()) m_session.Start(m_options.args);
        if (m_session.Desktop().QueuedAnswers() > 0) {
            throw ScriptError{"an answer is still queued at the end of the script"};
        }
        if (m_session.Desktop().QueuedDialogResults() > 0) {
            throw ScriptError{"a dialog result is still queued at the end of the script"};
        }
    }

  private:
    void Act(const std::string& command, const std::string& rest) {
        if (command == "mode") {
            Mode(rest);
        } else if (command == "key") {
            const auto key = ParseKeySpec(rest);
            if (!key) throw ScriptError{"unknown key '" + rest + "'"};
            m_session.PressKey(*key);
        } else if (command == "type") {
            Type(rest);
        } else if (command == "click" || command == "shiftclick") {
            const auto p = ParseInts(rest, 2);
            m_session.Click(p[0], p[1], command == "shiftclick");
        } else if (command == "dblclick" || command == "shiftdblclick") {
            const auto p = ParseInts(rest, 2);
            m_session.DoubleClick(p[0], p[1], command == "shiftdblclick");
        } else if (command == "drag") {
            const auto p = ParseInts(rest, 4);
            m_session.Drag(p[0], p[1], p[2], p[3]);
        } else if (command == "rclick") {
            std::istringstream in(rest);
            std::string x;
            std::string y;
            std::string choice;
            in >> x >> y >> choice;
            m_session.RightClick(ParseInt(x), ParseInt(y), choice.empty() ? 0 : CommandId(choice));
        } else if (command == "middleclick") {
            const auto p = ParseInts(rest, 2);
            m_session.MiddleClick(p[0], p[1]);
        } else if (command == "command") {
            m_session.Command(CommandId(rest));
        } else if (command == "button") {
            if (!m_session.PressToolbarButton(CommandId(rest))) {
                throw ScriptError{"no toolbar button for '" + rest + "'"};
            }
        } else if (command == "menu") {
            m_out << (m_session.IsCommandEnabled(CommandId(rest)) ? "enabled" : "disabled") << '\n';
        } else if (command == "clipboard") {
            const auto chars = DecodeScriptText(rest);
            if (!chars) throw ScriptError{"malformed text"};
            m_session.SetSystemClipboard(Utf32ToUtf16(*chars));
        } else if (command == "primary") {
            const auto chars = DecodeScriptText(rest);
            if (!chars) throw ScriptError{"malformed text"};
            m_session.SetSystemSelection(Utf32ToUtf16(*chars));
        } else if (command == "find" || command == "findback") {
            const auto chars = DecodeScriptText(rest);
            if (!chars) throw ScriptError{"malformed text"};
            if (!m_session.Find(ToCp1251(*chars), command == "findback")) {
                throw ScriptError{"the Find dialog could not be opened"};
            }
        } else if (command == "finddlg") {
            const size_t space = rest.find(' ');
            const std::string action = rest.substr(0, space);
            std::string text;
            if (space != std::string::npos) {
                const auto chars = DecodeScriptText(rest.substr(space + 1));
                if (!chars) throw ScriptError{"malformed text"};
                text = ToCp1251(*chars);
            }
            if (!m_session.FindDialogAction(action, text)) {
                throw ScriptError{"no open Find dialog, or unknown action '" + action + "'"};
            }
        } else if (command == "findkey") {
            const auto key = ParseKeySpec(rest);
            if (!key) throw ScriptError{"unknown key '" + rest + "'"};
            FindKey(*key);
        } else if (command == "findtype") {
            FindType(rest);
        } else if (command == "helpdlg") {
            if (!m_session.HelpDialogAction(rest)) {
                throw ScriptError{"no open Help dialog, or unknown action '" + rest + "'"};
            }
        } else if (command == "focus-in") {
            m_session.FocusIn();
        } else if (command == "focus-out") {
            m_session.FocusOut();
        } else if (command == "activate") {
            m_session.Activate();
        } else if (command == "deactivate") {
            m_session.Deactivate();
        } else if (command == "maximize") {
            m_session.Maximize();
        } else if (command == "restore") {
            m_session.Restore();
        } else if (command == "resize") {
            const auto p = ParseInts(rest, 2);
            m_session.Resize(p[0], p[1]);
        } else if (command == "paint") {
            m_session.Paint();
        } else if (command == "wheel" || command == "shiftwheel" || command == "ctrlwheel") {
            Wheel(rest, command == "shiftwheel", command == "ctrlwheel");
        } else if (command == "vscroll" || command == "hscroll") {
            ScrollCommand(command == "vscroll" ? SB_VERT : SB_HORZ, rest);
        } else if (command == "nomemory") {
            // nomemory N: the next N allocations of the line list fail, as when memory runs out.
            const int nFailures = ParseInts(rest, 1)[0];
            if (nFailures < 0) throw ScriptError{"nomemory needs a count of 0 or more"};
            CStringList::InjectAllocationFailures(0, nFailures);
        } else {
            throw ScriptError{"unknown command '" + command + "'"};
        }
    }

    void Queue(const std::string& command, const std::string& rest) {
        if (m_session.HasEnded()) {
            throw ScriptError{"the program has ended: only dump and settings may follow"};
        }
        if (command == "answer") {
            QueueAnswer(rest);
            return;
        }
        if (rest.empty()) throw ScriptError{"dialog needs PATH or cancel"};
        if (rest == "cancel" || rest.rfind("cancel ", 0) == 0) {
            m_session.Desktop().QueueDialogResult(std::nullopt,
                                                  rest.size() > 7 ? rest.substr(7) : "");
        } else {
            m_session.Desktop().QueueDialogResult(rest);
        }
    }

    void QueueAnswer(const std::string& answer) {
        HeadlessPlatform& desktop = m_session.Desktop();
        if (answer == "yes") {
            desktop.QueueAnswer(IDYES);
        } else if (answer == "no") {
            desktop.QueueAnswer(IDNO);
        } else if (answer == "cancel") {
            desktop.QueueAnswer(IDCANCEL);
        } else if (answer == "escape" || answer == "close") {
            // Escape and the question's close box act alike.
            desktop.QueueEscape();
        } else {
            throw ScriptError{"answer must be yes, no, cancel, escape or close"};
        }
    }

    void Mode(const std::string& mode) {
        if (mode == "cyrillic" || mode == "latin") {
            m_session.SetCyrillic(mode == "cyrillic");
        } else if (mode == "unicode" || mode == "ascii") {
            m_session.SetUnicode(mode == "unicode");
        } else {
            throw ScriptError{"unknown mode '" + mode + "'"};
        }
    }

    void Type(const std::string& text) {
        const auto chars = DecodeScriptText(text);
        if (!chars) throw ScriptError{"malformed text"};
        for (const char32_t ch : *chars) {
            if (ch == U'\n') {
                m_session.PressKey(*ParseKeySpec("Enter"));
            } else if (ch == U'\t') {
                m_session.PressKey(*ParseKeySpec("Tab"));
            } else if (const auto key = UsKeyForCharacter(ch)) {
                m_session.PressKey(*key);
            } else if (const auto byte = UnicodeToCp1251(ch)) {
                // Not on a Latin keyboard: it comes as the character message of another layout.
                m_session.SendCharacter(*byte);
            }
        }
    }

    void FindKey(const KeyPress& key) {
        if (!m_session.FindKey(key)) throw ScriptError{"no open Find dialog"};
    }

    // As type, into the Find dialog's edit box.
    void FindType(const std::string& text) {
        const auto chars = DecodeScriptText(text);
        if (!chars) throw ScriptError{"malformed text"};
        if (!m_session.IsFindOpen()) throw ScriptError{"no open Find dialog"};
        for (const char32_t ch : *chars) {
            if (ch == U'\n') {
                FindKey(*ParseKeySpec("Enter"));
            } else if (ch == U'\t') {
                FindKey(*ParseKeySpec("Tab"));
            } else if (const auto key = UsKeyForCharacter(ch)) {
                FindKey(*key);
            } else {
                // Not on a Latin keyboard: another layout types it, with no key of its own.
                FindKey(KeyPress{0, false, false, false, ch});
            }
        }
    }

    // wheel DY [DX]: notches (decimals for a touchpad's parts of one), DY down and DX right.
    void Wheel(const std::string& rest, bool bShift, bool bCtrl) {
        std::istringstream in(rest);
        std::vector<long long> units;
        std::string word;
        while (in >> word)
            units.push_back(ParseNotches(word));
        if (units.empty() || units.size() > 2) throw ScriptError{"wheel needs DY [DX]"};
        m_session.Wheel(-units[0], units.size() > 1 ? units[1] : 0, bShift, bCtrl);
    }

    // Wheel notches as units of the wheel messages.
    static long long ParseNotches(const std::string& word) {
        constexpr double kMostNotches = 10000;
        char* end = nullptr;
        const double notches = std::strtod(word.c_str(), &end);
        if (word.empty() || *end != '\0' || !(std::fabs(notches) <= kMostNotches)) {
            throw ScriptError{"not a number of wheel notches (at most 10000): '" + word + "'"};
        }
        return std::llround(notches * WHEEL_DELTA);
    }

    void ScrollCommand(int nBar, const std::string& rest) {
        static const std::map<std::string, UINT> codes = {
            {"lineup", SB_LINEUP},
            {"lineleft", SB_LINELEFT},
            {"linedown", SB_LINEDOWN},
            {"lineright", SB_LINERIGHT},
            {"pageup", SB_PAGEUP},
            {"pageleft", SB_PAGELEFT},
            {"pagedown", SB_PAGEDOWN},
            {"pageright", SB_PAGERIGHT},
            {"thumbposition", SB_THUMBPOSITION},
            {"thumbtrack", SB_THUMBTRACK},
            {"top", SB_TOP},
            {"bottom", SB_BOTTOM},
            {"endscroll", SB_ENDSCROLL},
        };
        std::istringstream in(rest);
        std::string name;
        std::string pos;
        in >> name >> pos;
        const auto it = codes.find(name);
        if (it == codes.end()) throw ScriptError{"unknown scroll request '" + name + "'"};
        m_session.Scroll(nBar, it->second, pos.empty() ? 0 : ParseInt(pos));
    }

    std::ostream& m_out;
    const PlayOptions& m_options;
    PlaySession m_session;
};

}  // namespace

int RunScenario(std::istream& script, std::ostream& out, std::ostream& err,
                const PlayOptions& options) {
    Interpreter interpreter(out, options);
    std::string line;
    int number = 0;
    // A termination signal ends the program between two commands, as it would between two
    // messages; a read it interrupted ends the script.
    while (!TerminationRequested() && std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const size_t end = line.find(' ', start);
        const std::string command = line.substr(start, end - start);
        const std::string rest = end == std::string::npos ? std::string() : line.substr(end + 1);
        try {
            interpreter.Run(command, rest);
        } catch (const ScriptError& e) {
            err << "vestrum-play: line " << number << ": " << e.message << '\n';
            return 2;
        }
    }
    if (TerminationRequested()) {
        interpreter.Terminate();
        return 0;
    }
    try {
        interpreter.Finish();
    } catch (const ScriptError& e) {
        err << "vestrum-play: line " << number << ": " << e.message << '\n';
        return 2;
    }
    return 0;
}
