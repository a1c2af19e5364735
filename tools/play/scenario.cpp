// The scenario player: one table of its commands, the interpreter, the header lines and --help.
#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/string_list.h"
#include "base/termination.h"
#include "base/user_data.h"
#include "json_writer.h"
#include "platform/constants.h"
#include "play_session.h"
#include "resources/resource_ids.h"
#include "us_keyboard.h"

namespace {

// A window size fits the 16 bits a size message gives each side.
constexpr int kLargestSide = 32767;

// PrintHelp opens with this line, and PlayMain writes it with kUsageHint to the error stream for a
// malformed command line, so a change of the arguments is made here once.
constexpr const char* kUsage = "usage: vestrum-play [--size W H] SCRIPT [FILE]\n";
constexpr const char* kUsageHint = "(vestrum-play --help lists the commands)\n";
constexpr const char* kEnded = "the program has ended: only dump and settings may follow";

// Thrown from any depth below a command and caught in RunScenario, which puts the line number
// before the message, ends the line and returns 2. A message therefore carries neither a number
// nor a newline, and the first error ends the script.
struct ScriptError {
    std::string message;
};

// The names a script may write in place of command numbers, built once on the first call. A
// command without an entry can still be given by its number. The second to fourth suggestions are
// counted up from ID_SPELL_SUGGEST1, so those ids must stay consecutive: ID_SPELL_SUGGEST3 is
// ID_SPELL_SUGGEST1 + 2.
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
        {"ID_VIEW_SPELLING", ID_VIEW_SPELLING},
        {"ID_SPELL_SUGGEST1", ID_SPELL_SUGGEST1},
        {"ID_SPELL_SUGGEST2", ID_SPELL_SUGGEST1 + 1},
        {"ID_SPELL_SUGGEST3", ID_SPELL_SUGGEST1 + 2},
        {"ID_SPELL_SUGGEST4", ID_SPELL_SUGGEST1 + 3},
        {"ID_SPELL_SUGGEST5", ID_SPELL_SUGGEST5},
        {"ID_SPELL_ADD", ID_SPELL_ADD},
        {"ID_SPELL_IGNORE", ID_SPELL_IGNORE},
        {"ID_NEXT_PANE", ID_NEXT_PANE},
        {"ID_PREV_PANE", ID_PREV_PANE},
        {"ID_CONVERT_CYRILLIC", ID_CONVERT_CYRILLIC},
        {"ID_CONVERT_LATIN", ID_CONVERT_LATIN},
        {"ID_CONVERT_LAYOUT", ID_CONVERT_LAYOUT},
        {"ID_CONVERT_PASSPORT", ID_CONVERT_PASSPORT},
        {"ID_FILE_MRU_FILE1", ID_FILE_MRU_FILE1},
        {"ID_FILE_MRU_FILE2", ID_FILE_MRU_FILE2},
        {"ID_FILE_MRU_FILE3", ID_FILE_MRU_FILE3},
        {"ID_FILE_MRU_FILE4", ID_FILE_MRU_FILE4},
    };
    return names;
}

// The whole word must be a decimal number, with a sign if need be. strtol stops at the first
// character it can't use, so "12px" leaves end at the p and is refused. The empty word needs its
// own test, because there end already points at the terminator and the result would pass as 0.
int ParseInt(const std::string& word) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0') throw ScriptError{"not a number: '" + word + "'"};
    return static_cast<int>(value);
}

// Splits at any run of whitespace and insists on exactly count numbers. The callers index the
// result without looking at its size, so this check is what keeps their p[3] in range. Each word
// is parsed before the count is compared, so a bad word is reported ahead of a wrong number of
// words.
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

// A window's side in pixels: a whole number from 1 to kLargestSide.
std::optional<int> ParseSide(const std::string& word) {
    // An empty word gives nothing too, which lets callers pass on an argument that was not there.
    // The range is tested on the long, before the conversion to int, and a number too large for
    // long comes back from strtol as its largest value and fails the same test.
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || value < 1 || value > kLargestSide) return std::nullopt;
    return static_cast<int>(value);
}

// Turns an absent result into a script error, so the callers receive characters or don't continue
// at all. They decode before they act, hence malformed text has no partial effect.
std::u32string DecodeText(const std::string& text) {
    auto chars = DecodeScriptText(text);
    if (!chars) throw ScriptError{"malformed text"};
    return std::move(*chars);
}

// Script text as the Windows-1251 bytes the program keeps ("?" for what the code page lacks).
std::string ToCp1251(const std::u32string& chars) {
    const std::u16string units = Utf32ToUtf16(chars);
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

// The table is asked first and everything else must be a number, so a misspelt name ends in the
// "not a number" error of ParseInt.
UINT CommandId(const std::string& name) {
    const auto& names = CommandNames();
    if (const auto it = names.find(name); it != names.end()) return it->second;
    return static_cast<UINT>(ParseInt(name));
}

// For commands whose argument names a key, where an unknown one is an error. TypingKey calls
// ParseKeySpec itself.
KeyPress ParseKey(const std::string& spec) {
    const auto key = ParseKeySpec(spec);
    if (!key) throw ScriptError{"unknown key '" + spec + "'"};
    return *key;
}

// The key a US keyboard types a character of `type` text with: Enter for \n, Tab for \t; none for
// a character it lacks.
std::optional<KeyPress> TypingKey(char32_t ch) {
    if (ch == U'\n') return ParseKeySpec("Enter");
    if (ch == U'\t') return ParseKeySpec("Tab");
    return UsKeyForCharacter(ch);
}

// Wheel notches as units of the wheel messages.
long long ParseNotches(const std::string& word) {
    constexpr double kMostNotches = 10000;
    char* end = nullptr;
    const double notches = std::strtod(word.c_str(), &end);
    // The comparison is negated on purpose: strtod accepts "nan", every ordered comparison with it
    // is false, and so the negated form refuses it where a plain "greater than" would let it
    // through to llround.
    if (word.empty() || *end != '\0' || !(std::fabs(notches) <= kMostNotches)) {
        throw ScriptError{"not a number of wheel notches (at most 10000): '" + word + "'"};
    }
    // The message counts whole units, so a part of a notch is rounded to the nearest: with a
    // WHEEL_DELTA of 120, 0.5 becomes 60 and 0.33 becomes 40 (from 39.6).
    return std::llround(notches * WHEEL_DELTA);
}

// When a command may come in the script, and whether it starts the program.
enum class Stage {
    Setup,          // only before the start, which it does not bring about
    SetupOrAction,  // before the start without bringing it about, or an action after it
    Queue,          // before or after the start, without bringing it about; not after the end
    Report,         // starts the program; may also follow its end
    Action,         // starts the program; not after its end
};

enum class Clicks { Single, Double };

// Declared ahead because the two types need each other: a Command's function takes an Interpreter,
// and the Interpreter hands out the table of Commands.
class Interpreter;

// One row of the command table, read by Interpreter::Run to check and carry out a command and by
// PrintHelp to describe it.
struct Command {
    const char* name;
    const char* synopsis;     // its arguments
    const char* description;  // one line
    Stage stage;
    // A plain function pointer, so the lambdas of the table can't capture anything and reach the
    // session through the interpreter they are given. The argument text arrives unsplit and may be
    // empty; each function takes it apart and throws ScriptError when it does not fit.
    void (*run)(Interpreter& interpreter, const std::string& rest);
};

// Lives for one script. RunScenario calls Header for the leading comment lines, then Run for each
// command, and at the end either Finish or, after a termination signal, Terminate.
class Interpreter {
  public:
    // Both arguments are kept as references, so the stream and the options must outlive the
    // interpreter.
    Interpreter(std::ostream& out, const PlayOptions& options) : m_out(out), m_options(options) {}
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;
    // Failures a script asked for end with it.
    ~Interpreter() { CStringList::InjectAllocationFailures(0, 0); }

    // Every command of the script, in the order --help lists them.
    static const std::vector<Command>& Commands();

    // A comment line of the script's header: "# size: W H" and "# file: PATH" set up the window
    // and the command line where the player's own command line does not.
    void Header(const std::string& line) {
        // No blank is needed after this colon, since reading by words skips any. The file line's
        // prefix includes its blank, because the path is taken as it stands from there. Comments
        // with neither prefix pass without effect.
        if (line.rfind("# size:", 0) == 0) {
            std::istringstream in(line.substr(7));
            std::string width;
            std::string height;
            // Catches a third word, so that "# size: 640 400 2" is refused instead of losing its
            // end. A side left out stays empty, and ParseSide refuses that.
            std::string more;
            in >> width >> height >> more;
            const auto nWidth = ParseSide(width);
            const auto nHeight = ParseSide(height);
            if (!nWidth || !nHeight || !more.empty()) {
                throw ScriptError{"# size: needs W H, each from 1 to " +
                                  std::to_string(kLargestSide)};
            }
            // A later size line replaces an earlier one, unlike the file line, of which a second
            // is an error.
            m_headerSize = ViewSize{*nWidth, *nHeight};
        } else if (line.rfind("# file: ", 0) == 0) {
            if (m_headerFile) throw ScriptError{"a second # file: line"};
            std::string path = line.substr(8);
            // "{dir}" stands for the script's folder, where fixture files live beside it.
            if (path.rfind("{dir}", 0) == 0) {
                // The slash after the marker is dropped with it (6 characters, or 5 without a
                // slash). It must go: joining a path that begins with a slash would replace the
                // folder instead of extending it. "{dir}/a.txt" in the folder tests becomes
                // tests/a.txt.
                path = (std::filesystem::path(m_options.scriptFolder) /
                        path.substr(path.rfind("{dir}/", 0) == 0 ? 6 : 5))
                           .string();
            }
            // Kept even when the player's command line names a file as well; StartIfNeeded decides
            // between the two.
            m_headerFile = path;
        }
    }

    // Finds the command and lets its stage decide what happens around it: whether the program is
    // started first, whether it may have ended already, and whether unanswered questions are
    // looked for afterwards. The order of the checks below also decides which error a script gets
    // when several apply.
    void Run(const std::string& name, const std::string& rest) {
        const auto& commands = Commands();
        const auto found = std::find_if(commands.begin(), commands.end(),
                                        [&name](const Command& c) { return name == c.name; });
        const Command* command = found == commands.end() ? nullptr : &*found;
        // An unknown name is handled as an action until the check further down. It starts the
        // program, and after the program's end the script hears of the end, not of the unknown
        // name.
        const Stage stage = command ? command->stage : Stage::Action;
        if (stage == Stage::Setup) {
            // Session() creates the session here if this is the first command, but does not start
            // it, so setup commands have something to store their values in.
            if (Session().HasStarted()) throw ScriptError{name + " after the program started"};
            command->run(*this, rest);
            return;
        }
        // Such a command must not start the program, or an answer queued for a question of the
        // start itself would come too late. A SetupOrAction command takes this way only before the
        // start; later it goes through the checks for actions below.
        if (stage == Stage::Queue || (stage == Stage::SetupOrAction && !Session().HasStarted())) {
            if (Session().HasEnded()) throw ScriptError{kEnded};
            command->run(*this, rest);
            return;
        }
        // The end is tested after the start, because the program may end while starting. Reports
        // skip that test so that a script can still print the final state.
        StartIfNeeded();
        if (stage != Stage::Report && Session().HasEnded()) throw ScriptError{kEnded};
        // Has to come before the call below, as command is null here for an unknown name. The two
        // branches above can't meet null, since an unknown name has the Action stage.
        if (!command) throw ScriptError{"unknown command '" + name + "'"};
        command->run(*this, rest);
        // Asked after each command, so the error names the line that brought the question up. A
        // question of the start is found here too, at the command that caused the start.
        if (Session().Desktop().TakeUnansweredQuestion()) {
            throw ScriptError{"a question was asked with no answer queued"};
        }
        if (Session().Desktop().TakeUnansweredDialog()) {
            throw ScriptError{"a file dialog came with no result queued"};
        }
    }

    void Terminate() {
        // A signal may arrive before the first command, when there is no session yet and nothing
        // to end. The session itself ignores the call when the program has not started or has
        // already ended.
        if (m_session) m_session->Terminate();
    }

    // Errors that only the end of the script shows.
    void Finish() {
        // A script of nothing but header lines and setup commands still runs the program once, so
        // a problem at the start shows. Without this the leftover answers below would also be
        // judged before the start had its chance to use them.
        StartIfNeeded();
        // An answer nobody asked for means the program did not put the question the script
        // expected. RunScenario reports it with the number of the last line read.
        if (Session().Desktop().QueuedAnswers() > 0) {
            throw ScriptError{"an answer is still queued at the end of the script"};
        }
        if (Session().Desktop().QueuedDialogResults() > 0) {
            throw ScriptError{"a dialog result is still queued at the end of the script"};
        }
    }

  private:
    // A path of the script, where a leading "{dir}" stands for the script's own folder.
    std::string ScriptPath(const std::string& path) const {
        // The same rule as in the header: the marker goes together with one following slash, and
        // the rest is joined to the folder. A path without the marker is returned unchanged, so a
        // relative one is looked up from the current folder.
        if (path.rfind("{dir}", 0) != 0) return path;
        return (std::filesystem::path(m_options.scriptFolder) /
                path.substr(path.rfind("{dir}/", 0) == 0 ? 6 : 5))
            .string();
    }

    // The session comes with the first command, once the header has said the window's size.
    PlaySession& Session() {
        // The size is settled once, at the first call: the command line's, else the header's, else
        // the default of ViewSize. With --size 800 600 and "# size: 640 400" the window is 800 x
        // 600. Header must therefore not use this method, or a later size line would have no
        // effect.
        if (!m_session) {
            const ViewSize size = m_options.size.value_or(m_headerSize.value_or(ViewSize{}));
            m_session = std::make_unique<PlaySession>(size.nWidth, size.nHeight);
        }
        return *m_session;
    }

    void StartIfNeeded() {
        if (Session().HasStarted()) return;
        std::vector<std::string> args;
        // FILE of the player's command line wins over the header's; with neither, the program
        // starts without arguments.
        if (const auto& file = m_options.file ? m_options.file : m_headerFile)
            args.push_back(*file);
        // The result is not looked at here. A program that ended at once shows through HasEnded,
        // which Run asks right after the start.
        Session().Start(args);
    }

    // Only queues: the answer has to stand in the script before the command that brings the
    // question up. Run and Finish then hold the script to exactly as many answers as there are
    // questions.
    void QueueAnswer(const std::string& answer) {
        HeadlessPlatform& desktop = Session().Desktop();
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

    void QueueDialogResult(const std::string& rest) {
        if (rest.empty()) throw ScriptError{"dialog needs PATH or cancel"};
        // Only the bare word or the word with a blank after it means Cancel, so a file called
        // cancelled.txt can still be chosen.
        if (rest == "cancel" || rest.rfind("cancel ", 0) == 0) {
            // No path stands for Cancel, and the second argument is the folder browsed to. "cancel
            // " is 7 characters, so "cancel /tmp" passes /tmp, while the word alone passes an
            // empty folder.
            Session().Desktop().QueueDialogResult(std::nullopt,
                                                  rest.size() > 7 ? rest.substr(7) : "");
        } else {
            // A last word naming an encoding picks it in the dialog's choice.
            static const std::pair<const char*, int> kEncodings[] = {
                {"ascii", 0}, {"unicode", 1}, {"utf8", 2}};
            // Looks from the end, so that paths may contain blanks. "my notes.txt utf8" gives the
            // path "my notes.txt" and choice 2, whereas the last word of "my notes.txt" is no
            // encoding, and the whole text is the path.
            const size_t space = rest.rfind(' ');
            if (space != std::string::npos) {
                const std::string word = rest.substr(space + 1);
                for (const auto& [name, nChoice] : kEncodings) {
                    if (word == name) {
                        Session().Desktop().QueueDialogResult(rest.substr(0, space), "", nChoice);
                        return;
                    }
                }
            }
            Session().Desktop().QueueDialogResult(rest);
        }
    }

    // "PATH HEX...": the file at PATH holds exactly the bytes written in hex (spaces between
    // them are free).
    // "{drafts}" at the start of a path stands for the drafts folder.
    static std::string ExpandPath(const std::string& path) {
        // The 8 is the length of the marker. What follows is appended as written, so the script
        // supplies the separator itself, as in "{drafts}/name".
        if (path.rfind("{drafts}", 0) != 0) return path;
        return DraftsFolder() + path.substr(8);
    }

    // The path ends at the first blank and so can't contain one; everything after that blank is
    // text. A path alone writes an empty file.
    static void WriteText(const std::string& rest) {
        const size_t space = rest.find(' ');
        // A blank at position 0 means that two blanks followed the command name, which would leave
        // the path empty.
        if (rest.empty() || space == 0) throw ScriptError{"writetext needs PATH TEXT"};
        const std::string path = ExpandPath(rest.substr(0, space));
        std::string bytes;
        for (const char32_t ch :
             DecodeText(space == std::string::npos ? "" : rest.substr(space + 1)))
            AppendUtf8(bytes, ch);
        // An existing file is replaced, and binary mode keeps line ends as the script gave them on
        // every platform.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream buffers what it is given, so a failed write may show only at the flush. A
        // file that could not be opened is caught here as well, since its stream is already in the
        // failed state.
        if (!out.flush()) throw ScriptError{"writetext: cannot write " + path};
    }

    // The digits are checked completely before the file is opened, so a malformed line leaves an
    // existing file as it was.
    static void WriteFile(const std::string& rest) {
        const size_t space = rest.find(' ');
        if (rest.empty() || space == 0) throw ScriptError{"writefile needs PATH [HEX]"};
        const std::string path = ExpandPath(rest.substr(0, space));
        std::string bytes;
        std::string digits;
        // The blank before the digits is part of this text and is skipped like the others.
        for (const char c : space == std::string::npos ? std::string() : rest.substr(space)) {
            if (c == ' ') continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                throw ScriptError{"writefile: not a hex digit '" + std::string(1, c) + "'"};
            }
            // Digits pair up regardless of the blanks between them: "4 142" gives the bytes 41 and
            // 42. Only two checked hex digits ever reach stoi, so it has no reason to throw.
            digits += c;
            if (digits.size() == 2) {
                bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
                digits.clear();
            }
        }
        if (!digits.empty()) throw ScriptError{"writefile: an odd number of hex digits"};
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw ScriptError{"writefile: cannot write " + path};
    }

    // The bytes of the file at path in hex, one space between bytes; "missing" when there is none.
    static std::string FileBytes(const std::string& path) {
        std::ifstream in(ExpandPath(path), std::ios::binary);
        // Any file that can't be opened counts as missing. An empty file opens and gives an empty
        // line instead, so the two can be told apart.
        if (!in) return "missing";
        static const char kDigits[] = "0123456789abcdef";
        std::string out;
        // get reads unformatted, so bytes that happen to be blanks or line ends are not skipped.
        for (char c = 0; in.get(c);) {
            if (!out.empty()) out += ' ';
            // Without the cast a byte of 80 hex or more could be negative where char is signed,
            // and the shift would give an index outside the digits. The byte 4A is written as "4"
            // and then "a".
            out += kDigits[static_cast<unsigned char>(c) >> 4];
            out += kDigits[static_cast<unsigned char>(c) & 0xF];
        }
        return out;
    }

    void Wait(const std::string& seconds) {
        char* end = nullptr;
        const double value = std::strtod(seconds.c_str(), &end);
        // Written as a negated range so that "nan", which strtod accepts, is refused too. The
        // upper limit is one day.
        if (seconds.empty() || *end != '\0' || !(value >= 0 && value <= 86400)) {
            throw ScriptError{"wait needs SECONDS from 0 to 86400"};
        }
        // The session counts in whole milliseconds: 0.25 waits 250, and 0.0004 rounds to 0.
        Session().Wait(static_cast<unsigned long long>(std::llround(value * 1000)));
    }

    void Mode(const std::string& mode) {
        if (mode == "cyrillic" || mode == "latin") {
            Session().SetCyrillic(mode == "cyrillic");
        } else if (mode == "unicode" || mode == "ascii") {
            Session().SetUnicode(mode == "unicode");
        } else {
            throw ScriptError{"unknown mode '" + mode + "'"};
        }
    }

    void Type(const std::string& text) {
        for (const char32_t ch : DecodeText(text)) {
            // A real key press is preferred, since it passes through the accelerators and modifier
            // keys as a user's would. A Cyrillic letter such as U+0416 has no key here and is sent
            // as its byte C6. A character that neither the keyboard nor the code page has sends
            // nothing.
            if (const auto key = TypingKey(ch)) {
                Session().PressKey(*key);
            } else if (const auto byte = UnicodeToCp1251(ch)) {
                // Not on a Latin keyboard: it comes as the character message of another layout.
                Session().SendCharacter(*byte);
            }
        }
    }

    void FindKey(const KeyPress& key) {
        // The session's false can only be told to the script as an error; otherwise keys meant for
        // a closed dialog would vanish unnoticed.
        if (!Session().FindKey(key)) throw ScriptError{"no open Find dialog"};
    }

    // As type, into the Find dialog's edit box.
    void FindType(const std::string& text) {
        const std::u32string chars = DecodeText(text);
        // Tested ahead of the loop so that empty text with no dialog open is an error as well; the
        // loop would not run and could not notice. If a key closes the dialog midway, the next
        // character fails in FindKey.
        if (!Session().IsFindOpen()) throw ScriptError{"no open Find dialog"};
        for (const char32_t ch : chars) {
            // Not on a Latin keyboard: another layout types it, with no key of its own.
            FindKey(TypingKey(ch).value_or(KeyPress{0, false, false, false, ch}));
        }
    }

    void Find(const std::string& text, bool bBackward) {
        if (!Session().Find(ToCp1251(DecodeText(text)), bBackward)) {
            throw ScriptError{"the Find dialog could not be opened"};
        }
    }

    void FindDialog(const std::string& rest) {
        const size_t space = rest.find(' ');
        // With no blank in the text, space is npos and the whole of it is the action. "text foo
        // bar" gives the action "text" and the text "foo bar".
        const std::string action = rest.substr(0, space);
        const std::string text = space == std::string::npos
                                     ? std::string()
                                     : ToCp1251(DecodeText(rest.substr(space + 1)));
        // False may mean a closed dialog or an unknown action, which is why the message names
        // both.
        if (!Session().FindDialogAction(action, text)) {
            throw ScriptError{"no open Find dialog, or unknown action '" + action + "'"};
        }
    }

    // Shared by the four left-click commands, which differ only in the two arguments after the
    // coordinates.
    void ClickAt(const std::string& rest, Clicks clicks, bool bShift) {
        const auto p = ParseInts(rest, 2);
        if (clicks == Clicks::Double) {
            Session().DoubleClick(p[0], p[1], bShift);
        } else {
            Session().Click(p[0], p[1], bShift);
        }
    }

    void RightClick(const std::string& rest) {
        std::istringstream in(rest);
        std::string x;
        std::string y;
        std::string choice;
        in >> x >> y >> choice;
        // A coordinate left out is an empty word, which ParseInt refuses. The menu choice may be
        // left out, and 0 then dismisses the menu.
        Session().RightClick(ParseInt(x), ParseInt(y), choice.empty() ? 0 : CommandId(choice));
    }

    // wheel DY [DX]: notches (decimals for a touchpad's parts of one), DY down and DX right.
    void Wheel(const std::string& rest, bool bShift, bool bCtrl) {
        std::istringstream in(rest);
        std::vector<long long> units;
        std::string word;
        while (in >> word)
            units.push_back(ParseNotches(word));
        if (units.empty() || units.size() > 2) throw ScriptError{"wheel needs DY [DX]"};
        // The script counts downward as positive while the session counts upward, hence the minus
        // sign: "wheel 1" passes -120 with a WHEEL_DELTA of 120. Rightward is positive in both and
        // keeps its sign.
        Session().Wheel(-units[0], units.size() > 1 ? units[1] : 0, bShift, bCtrl);
    }

    void Scroll(int nBar, const std::string& rest) {
        // Holds the names of both directions; they are not compared with nBar, which alone says
        // whose bar gets the request.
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
        // Without a position the request carries 0. One that is given must be a number, even for
        // requests that have no use for a thumb position.
        Session().Scroll(nBar, it->second, pos.empty() ? 0 : ParseInt(pos));
    }

    // Takes only what report commands and menu queries print. Errors travel as ScriptError to
    // RunScenario, which has a stream of its own for them.
    std::ostream& m_out;
    const PlayOptions& m_options;
    // Header fills this and the file below; they are read when the session is made and when the
    // program starts, each of which happens once.
    std::optional<ViewSize> m_headerSize;
    std::optional<std::string> m_headerFile;
    // Null until the first call of Session(). It is destroyed after the body of ~Interpreter has
    // called off the injected allocation failures, so the session's own cleanup does not run into
    // them.
    std::unique_ptr<PlaySession> m_session;
};

// A new command needs only a row here: Run finds it and --help prints it. Its stage must fit what
// its function touches; one that needs the program's window, for instance, must be an action, so
// that the program is running when it is called.
const std::vector<Command>& Interpreter::Commands() {
    using I = Interpreter;
    using S = const std::string&;
    // Lambdas here may reach the interpreter's members: they are written inside one of its own.
    static const std::vector<Command> commands = {
        {"setting", "KEY VALUE",
         "a stored setting of \"Main Section\" (CyrFlag, SaveDir, ...; VALUE is the rest of the "
         "line); settings start empty otherwise",
         Stage::Setup,
         [](I& i, S rest) {
             // Only the first blank separates, so a value may contain blanks. A key alone stores
             // an empty value.
             const size_t space = rest.find(' ');
             if (rest.empty() || space == 0) throw ScriptError{"setting needs KEY VALUE"};
             i.Session().SetSetting(rest.substr(0, space), space == std::string::npos
                                                               ? std::string()
                                                               : rest.substr(space + 1));
         }},
        {"dictionary", "ru|en PATH.aff PATH.dic",
         "the spelling dictionary of a language ({dir} is the script's folder); a missing file "
         "leaves the language off, as no dictionary does",
         Stage::Setup,
         [](I& i, S rest) {
             std::istringstream in(rest);
             std::string language;
             std::string aff;
             std::string dic;
             std::string more;
             in >> language >> aff >> dic >> more;
             // The words are read in order, so an empty last one shows that something was left
             // out, whichever it was. A word too many is refused, and since blanks separate,
             // neither path can contain one.
             if ((language != "ru" && language != "en") || dic.empty() || !more.empty()) {
                 throw ScriptError{"dictionary needs ru|en PATH.aff PATH.dic"};
             }
             i.Session().LoadDictionary(
                 language == "ru" ? SpellLanguage::Russian : SpellLanguage::English,
                 DictionaryFiles{i.ScriptPath(aff), i.ScriptPath(dic)});
         }},
        {"userdictionary", "PATH",
         "the file of the user's own words, read at the start and added to (none otherwise)",
         Stage::Setup, [](I& i, S rest) { i.Session().SetUserDictionary(i.ScriptPath(rest)); }},
        {"desktop", "W H", "the desktop's size in pixels (1024 x 768 otherwise)", Stage::Setup,
         [](I& i, S rest) {
             const auto p = ParseInts(rest, 2);
             i.Session().SetDesktopSize(p[0], p[1]);
         }},
        {"maximize", "",
         "maximizes the window; before the start, as a window manager may bring it up",
         Stage::SetupOrAction, [](I& i, S) { i.Session().Maximize(); }},
        {"answer", "yes|no|cancel|escape|close",
         "queues the answer to the next question (escape and close: its Escape key and close "
         "box); a question with none queued is an error, a box with only OK answers itself",
         Stage::Queue, [](I& i, S rest) { i.QueueAnswer(rest); }},
        {"dialog", "PATH [ascii|unicode|utf8]|cancel [FOLDER]",
         "queues the result of the next file dialog: the full path chosen (with the encoding "
         "picked in Save As; none keeps the preselected one), or Cancel after browsing to FOLDER",
         Stage::Queue, [](I& i, S rest) { i.QueueDialogResult(rest); }},
        {"writefile", "PATH HEX",
         "writes the bytes given in hex to the file PATH ({drafts} at its start: the drafts "
         "folder)",
         Stage::Queue, [](I&, S rest) { Interpreter::WriteFile(rest); }},
        {"writetext", "PATH TEXT", "writes TEXT (UTF-8, with its escapes) to the file PATH",
         Stage::Queue, [](I&, S rest) { Interpreter::WriteText(rest); }},
        {"drafts", "",
         "prints the drafts folder as one line of JSON: each file's name (\"self\" for this "
         "instance's process), mode, and a draft's path, whole and lines or a lock record's path",
         Stage::Report, [](I& i, S) { i.m_out << i.Session().DraftsJson() << '\n'; }},
        {"wait", "SECONDS",
         "time passes (decimals allowed): each timer fires when it is due, and a draft being "
         "written is waited for",
         Stage::Action, [](I& i, S rest) { i.Wait(rest); }},
        {"filebytes", "PATH", "prints the bytes of the file PATH in hex, or missing", Stage::Report,
         [](I& i, S rest) { i.m_out << Interpreter::FileBytes(rest) << '\n'; }},
        {"dump", "", "prints the state as one line of JSON (its fields below)", Stage::Report,
         [](I& i, S) { i.m_out << i.Session().DumpJson() << '\n'; }},
        {"settings", "",
         "prints the stored \"Main Section\" as one line of JSON, numbers as numbers",
         Stage::Report, [](I& i, S) { i.m_out << i.Session().SettingsJson() << '\n'; }},
        {"menu", "ID", "prints enabled or disabled for a command, as its update handler decides",
         Stage::Action,
         [](I& i, S rest) {
             i.m_out << (i.Session().IsCommandEnabled(CommandId(rest)) ? "enabled" : "disabled")
                     << '\n';
         }},
        {"menuitem", "ID",
         "prints what the menu item of a command shows as the menu opens: its text and tip as "
         "JSON, absent when the item is not shown, or as built when the program leaves it",
         Stage::Action,
         [](I& i, S rest) { i.m_out << i.Session().MenuItemJson(CommandId(rest)) << '\n'; }},
        {"drop", "PATH", "the file PATH dropped on the window from a file manager", Stage::Action,
         [](I& i, S rest) { i.Session().DropFiles({rest}); }},
        {"mode", "cyrillic|latin|unicode|ascii",
         "toggles the mode as Alt+C or Alt+U would, only if it differs", Stage::Action,
         [](I& i, S rest) { i.Mode(rest); }},
        {"key", "[Ctrl+][Alt+][Shift+]NAME",
         "one key pressed and released; NAME a character or Enter Tab Backspace Delete Escape "
         "Insert Space Left Right Up Down Home End PgUp PgDn F1 ... F12",
         Stage::Action, [](I& i, S rest) { i.Session().PressKey(ParseKey(rest)); }},
        {"type", "TEXT",
         "a key for each character, Shift where a US keyboard needs it; another character comes "
         "as its Windows-1251 character message, as from a Russian layout",
         Stage::Action, [](I& i, S rest) { i.Type(rest); }},
        {"click", "X Y", "a left click at client pixels X Y", Stage::Action,
         [](I& i, S rest) { i.ClickAt(rest, Clicks::Single, false); }},
        {"shiftclick", "X Y", "a left click with Shift held", Stage::Action,
         [](I& i, S rest) { i.ClickAt(rest, Clicks::Single, true); }},
        {"dblclick", "X Y", "a double-click: down, up, double-click, up", Stage::Action,
         [](I& i, S rest) { i.ClickAt(rest, Clicks::Double, false); }},
        {"shiftdblclick", "X Y", "a double-click with Shift held", Stage::Action,
         [](I& i, S rest) { i.ClickAt(rest, Clicks::Double, true); }},
        {"drag", "X1 Y1 X2 Y2", "the left button pressed at X1 Y1 and released at X2 Y2",
         Stage::Action,
         [](I& i, S rest) {
             const auto p = ParseInts(rest, 4);
             i.Session().Drag(p[0], p[1], p[2], p[3]);
         }},
        {"rclick", "X Y [ID]",
         "a right click; ID is the context menu's item then picked (none: the menu is dismissed)",
         Stage::Action, [](I& i, S rest) { i.RightClick(rest); }},
        {"middleclick", "X Y", "a middle click: pastes the desktop's selection", Stage::Action,
         [](I& i, S rest) {
             const auto p = ParseInts(rest, 2);
             i.Session().MiddleClick(p[0], p[1]);
         }},
        {"command", "ID",
         "a command as from the menu (a number or a name such as ID_EDIT_UNDO); a disabled one "
         "does nothing",
         Stage::Action, [](I& i, S rest) { i.Session().Command(CommandId(rest)); }},
        {"button", "ID", "the command's toolbar button pressed", Stage::Action,
         [](I& i, S rest) {
             if (!i.Session().PressToolbarButton(CommandId(rest))) {
                 throw ScriptError{"no toolbar button for '" + rest + "'"};
             }
         }},
        {"clipboard", "TEXT", "puts TEXT on the clipboard as another program would", Stage::Action,
         [](I& i, S rest) { i.Session().SetSystemClipboard(Utf32ToUtf16(DecodeText(rest))); }},
        {"primary", "TEXT", "another program selects TEXT: the desktop's selection is now its",
         Stage::Action,
         [](I& i, S rest) { i.Session().SetSystemSelection(Utf32ToUtf16(DecodeText(rest))); }},
        {"find", "TEXT", "opens Find if needed, sets forward and TEXT, clicks Find", Stage::Action,
         [](I& i, S rest) { i.Find(rest, false); }},
        {"findback", "TEXT", "as find, searching backward", Stage::Action,
         [](I& i, S rest) { i.Find(rest, true); }},
        {"finddlg", "exit|backward|find|enter|text TEXT",
         "in the open Find dialog: Cancel, the Backward box, Find, Enter, or its text set",
         Stage::Action, [](I& i, S rest) { i.FindDialog(rest); }},
        {"findkey", "SPEC", "as key, into the open Find dialog's text box", Stage::Action,
         [](I& i, S rest) { i.FindKey(ParseKey(rest)); }},
        {"findtype", "TEXT", "as type, into the open Find dialog's text box", Stage::Action,
         [](I& i, S rest) { i.FindType(rest); }},
        {"helpdlg", "exit|paint", "in the open Help dialog: Cancel, or a paint request",
         Stage::Action,
         [](I& i, S rest) {
             if (!i.Session().HelpDialogAction(rest)) {
                 throw ScriptError{"no open Help dialog, or unknown action '" + rest + "'"};
             }
         }},
        {"focus-in", "", "the view gains the focus", Stage::Action,
         [](I& i, S) { i.Session().FocusIn(); }},
        {"focus-out", "", "the view loses the focus", Stage::Action,
         [](I& i, S) { i.Session().FocusOut(); }},
        {"activate", "", "the application becomes active, and the view gains the focus",
         Stage::Action, [](I& i, S) { i.Session().Activate(); }},
        {"deactivate", "", "the view loses the focus, and the application becomes inactive",
         Stage::Action, [](I& i, S) { i.Session().Deactivate(); }},
        {"restore", "", "the window back from maximized", Stage::Action,
         [](I& i, S) { i.Session().Restore(); }},
        {"resize", "W H", "the view window gets a new size, then the paint request that follows",
         Stage::Action,
         [](I& i, S rest) {
             const auto p = ParseInts(rest, 2);
             i.Session().Resize(p[0], p[1]);
         }},
        {"paint", "", "a paint request from the system", Stage::Action,
         [](I& i, S) { i.Session().Paint(); }},
        {"wheel", "DY [DX]",
         "the mouse wheel turned DY notches down and DX right (decimals for a touchpad's parts "
         "of one)",
         Stage::Action, [](I& i, S rest) { i.Wheel(rest, false, false); }},
        {"shiftwheel", "DY [DX]", "as wheel, with Shift held", Stage::Action,
         [](I& i, S rest) { i.Wheel(rest, true, false); }},
        {"ctrlwheel", "DY [DX]", "as wheel, with Ctrl held", Stage::Action,
         [](I& i, S rest) { i.Wheel(rest, false, true); }},
        {"vscroll", "REQUEST [POS]",
         "a vertical scroll bar request: lineup linedown pageup pagedown thumbposition "
         "thumbtrack top bottom endscroll; POS the thumb's track position",
         Stage::Action, [](I& i, S rest) { i.Scroll(SB_VERT, rest); }},
        {"hscroll", "REQUEST [POS]",
         "the same of the horizontal bar (lineleft lineright pageleft pageright ...)",
         Stage::Action, [](I& i, S rest) { i.Scroll(SB_HORZ, rest); }},
        {"undobudget", "BYTES",
         "the undo journal's memory budget (a quarter of physical memory, at most 2 GiB, "
         "otherwise): past it the oldest actions' records go",
         Stage::Action,
         [](I& i, S rest) {
             const int nBytes = ParseInts(rest, 1)[0];
             // The count becomes a size_t below, where -1 would turn into an enormous budget.
             if (nBytes < 0) throw ScriptError{"undobudget needs a count of 0 or more"};
             // View() dereferences the program's view, which the Action stage allows for: by then
             // the program has started and not ended.
             i.Session().View().SetUndoBudget(static_cast<size_t>(nBytes));
         }},
        {"nomemory", "N", "the next N allocations of the line list fail, as when memory runs out",
         Stage::Action,
         [](I&, S rest) {
             const int nFailures = ParseInts(rest, 1)[0];
             if (nFailures < 0) throw ScriptError{"nomemory needs a count of 0 or more"};
             // The count belongs to the class and not to the session, so the interpreter's
             // destructor has to reset it for the next script. A count of 0 calls off failures
             // still to come.
             CStringList::InjectAllocationFailures(0, nFailures);
         }},
    };
    return commands;
}

// One entry of a help table: the heading in a column, the text beside it wrapped to the page, and
// a heading too wide for its column on a line of its own.
void PrintEntry(std::ostream& out, const std::string& heading, const std::string& text) {
    constexpr size_t kIndent = 2;
    constexpr size_t kColumn = 24;
    constexpr size_t kPage = 100;
    out << std::string(kIndent, ' ') << heading;
    // Tracks the column reached, first to pad the heading and then to decide where to wrap.
    size_t at = kIndent + heading.size();
    // At least two blanks must remain between heading and text. A heading of 20 characters ends at
    // 22 and stays beside its text; one of 21 gets a line to itself.
    if (at + 2 > kColumn) {
        out << '\n';
        at = 0;
    }
    // Can't go below zero: the test above leaves at no larger than 22, or sets it to 0 for a full
    // column of blanks on the new line.
    out << std::string(kColumn - at, ' ');
    at = kColumn;
    std::istringstream words(text);
    bool bLineStart = true;
    for (std::string word; words >> word;) {
        // The 1 is the blank before the word. From column 95 a word of 4 letters ends exactly at
        // 100 and stays, while one of 5 moves down. The first word of a line is written whatever
        // its length, so an overlong word can't leave an empty line before it.
        if (!bLineStart && at + 1 + word.size() > kPage) {
            out << '\n' << std::string(kColumn, ' ');
            at = kColumn;
            bLineStart = true;
        }
        if (!bLineStart) {
            out << ' ';
            ++at;
        }
        out << word;
        at += word.size();
        bLineStart = false;
    }
    out << '\n';
}

// The lists of commands and dump fields come from the tables that the player itself works with, so
// they follow any change there. The prose above them is plain text and has to be kept in step by
// hand.
void PrintHelp(std::ostream& out) {
    out << kUsage << "       vestrum-play --help\n\n"
        << "Runs SCRIPT (\"-\": standard input) against the program on a headless desktop, as a "
           "user\n"
           "would, and prints what dump, settings and menu ask for. FILE is the program's "
           "command-line\n"
           "argument; W x H the view window's size in pixels (default 640 x 400). The script's "
           "first\n"
           "lines, while they are comments, may be \"# size: W H\" and \"# file: PATH\" (\"{dir}\" "
           "in\n"
           "PATH is the script's folder); --size and FILE on the command line win over them. One\n"
           "command a line; \"#\" starts a comment. In TEXT, \\n \\r \\t \\\\ and \\uXXXX are "
           "escapes.\n"
           "An error of the script goes to standard error with its line number, and the exit "
           "status\n"
           "is 2. After the program has ended only dump and settings may follow.\n\nCommands:\n";
    for (const Command& c : Interpreter::Commands()) {
        // Testing the first character of the synopsis avoids a trailing blank after commands that
        // take no arguments.
        PrintEntry(
            out, std::string(c.name) + (*c.synopsis ? std::string(" ") + c.synopsis : ""),
            std::string(c.stage == Stage::Setup ? "before the start: " : "") + c.description);
    }
    out << "\nFields of dump, in this order:\n";
    // DumpFields is static, so the help needs no session and starts no program.
    for (const auto& field : PlaySession::DumpFields())
        PrintEntry(out, field.name, field.meaning);
}

}  // namespace

// Returns 0 when the script ran to its end or a termination signal stopped it, and 2 after a
// script error. It does not continue past an error.
int RunScenario(std::istream& script, std::ostream& out, std::ostream& err,
                const PlayOptions& options) {
    Interpreter interpreter(out, options);
    std::string line;
    int number = 0;
    bool bInHeader = true;
    try {
        // A termination signal ends the program between two commands, as it would between two
        // messages; a read it interrupted ends the script.
        while (!TerminationRequested() && std::getline(script, line)) {
            ++number;
            // getline leaves the carriage return of a script saved with Windows line ends, and it
            // would otherwise become part of the last argument.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Only a # in the first column belongs to the header. The first other line, even an
            // empty one, ends it for good, and a later "# size:" is then an ordinary comment
            // without effect.
            if (bInHeader && line.rfind('#', 0) == 0) {
                interpreter.Header(line);
                continue;
            }
            bInHeader = false;
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            const size_t end = line.find(' ', start);
            // Only a blank ends the name. Without one, end is npos and the length overshoots,
            // which substr cuts to what is there.
            const std::string command = line.substr(start, end - start);
            // Exactly one blank is taken off. Further ones belong to the argument, so "type"
            // followed by two blanks and an a types a blank and then the a.
            const std::string rest =
                end == std::string::npos ? std::string() : line.substr(end + 1);
            interpreter.Run(command, rest);
        }
        // Both ways out of the loop arrive here, the check between commands and an interrupted
        // read. Finish is skipped, because answers still queued are no error in a script that was
        // cut short.
        if (TerminationRequested()) {
            interpreter.Terminate();
            return 0;
        }
        // Stands inside the try so that its errors are reported like those of a command.
        interpreter.Finish();
    } catch (const ScriptError& e) {
        err << "vestrum-play: line " << number << ": " << e.message << '\n';
        return 2;
    }
    return 0;
}

int PlayMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    // Recognised only as the first argument; after --size the same word would be taken for the
    // script's path.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintHelp(out);
        return 0;
    }
    PlayOptions options;
    size_t i = 0;
    if (i < args.size() && args[i] == "--size") {
        // The bounds are tested before each argument is touched, so "--size 640" alone leads to
        // the usage text.
        const auto nWidth = i + 1 < args.size() ? ParseSide(args[i + 1]) : std::nullopt;
        const auto nHeight = i + 2 < args.size() ? ParseSide(args[i + 2]) : std::nullopt;
        if (!nWidth || !nHeight) {
            err << kUsage << kUsageHint;
            return 2;
        }
        options.size = ViewSize{*nWidth, *nHeight};
        i += 3;
    }
    // One or two arguments must remain. After "--size 800 600" i is 3, so a total of 4 or 5 is
    // accepted and 6 is refused.
    if (i >= args.size() || args.size() > i + 2) {
        err << kUsage << kUsageHint;
        return 2;
    }
    const std::string& path = args[i];
    if (i + 1 < args.size()) options.file = args[i + 1];
    // Standard input has no folder, so scriptFolder keeps its default for "{dir}".
    if (path == "-") return RunScenario(in, out, err, options);
    std::ifstream script(path);
    if (!script) {
        err << "vestrum-play: cannot read " << path << '\n';
        return 2;
    }
    // A bare file name has an empty parent, and the default folder then stays. For "tests/a.txt"
    // the folder is "tests", whatever the current folder is called.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) options.scriptFolder = folder.string();
    return RunScenario(script, out, err, options);
}
