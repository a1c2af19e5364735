// The player's own command line: a script's header lines against --size and FILE, its usage and
// header errors, --help against the dump, and the JSON writer's output.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "json_writer.h"
#include "scenario.h"
#include "support/json_value.h"
#include "support/scratch_folder.h"

namespace {

// Runs the player inside the test process: Play calls PlayMain with an argument list and string
// streams, and returns the status with both outputs. Tests that need files use PlayerTest, which
// writes two small texts into a scratch folder, and they add their scripts beside them. Dumps are
// parsed back from JSON before their values are compared, while failures are compared by exact
// error text. The last test drives JsonWriter directly.
struct Played {
    int status;
    std::string out;
    std::string err;
};

// args holds what follows the program name, and input is what the script "-" reads. Each call has
// its own streams, so no output is left over from an earlier run.
Played Play(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = PlayMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is played without
        // a folder.
        ASSERT_FALSE(m_folder.Path().empty());
        // Five lines each: in a window 10 pixels high the last one scrolls to the top row.
        PutFile(PathOf("a.txt"), "a1\r\na2\r\na3\r\na4\r\na5");
        PutFile(PathOf("b.txt"), "b1\r\nb2\r\nb3\r\nb4\r\nb5");
    }
    std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }

    ScratchFolder m_folder{"vestrum-player"};
};

TEST_F(PlayerTest, HeaderLinesSetTheWindowAndTheFileUnlessTheCommandLineDoes) {
    const std::string commands = "key Ctrl+PgDn\ndump\n";
    PutFile(PathOf("header.play"), "# size: 640 10\n# file: {dir}/a.txt\n" + commands);
    // A blank line ends the header: what follows is a plain comment.
    PutFile(PathOf("late.play"), "# first\n\n# size: 640 10\n# file: {dir}/a.txt\n" + commands);
    const std::vector<std::string> a = {"a1", "a2", "a3", "a4", "a5"};
    const std::vector<std::string> b = {"b1", "b2", "b3", "b4", "b5"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;  // for the script "-"
        std::vector<std::string> lines;
        int topLine;
    };
    // topLine tells which size won, and the lines tell which file. At 10 pixels Ctrl+PgDn brings
    // the fifth line to the top, index 4 counting from 0; at 400 all five fit and topLine stays 0.
    // In late.play neither header counts, which leaves one empty line.
    const Case cases[] = {
        {"the header alone", {PathOf("header.play")}, "", a, 4},
        {"--size wins", {"--size", "640", "400", PathOf("header.play")}, "", a, 0},
        {"FILE wins", {PathOf("header.play"), PathOf("b.txt")}, "", b, 4},
        {"both win", {"--size", "640", "400", PathOf("header.play"), PathOf("b.txt")}, "", b, 0},
        {"a header after a blank line", {PathOf("late.play")}, "", {""}, 0},
        {"standard input",
         {"-"},
         "# size: 640 10\n# file: " + PathOf("a.txt") + "\n" + commands,
         a,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.args, c.input);
        ASSERT_EQ(played.status, 0) << played.err;
        const auto dump = ParseJson(played.out);
        ASSERT_TRUE(dump) << played.out;
        std::vector<std::string> lines;
        for (const JsonValue& line : dump->fields.at("lines").items)
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(dump->fields.at("topLine").number, c.topLine);
    }
}

TEST_F(PlayerTest, BadCommandLinesAndHeadersFailWithStatusTwo) {
    // The script exists, so the command-line rows that name it fail for their sizes or extra
    // argument and not for a missing file.
    PutFile(PathOf("empty.play"), "");
    const std::string usage =
        "usage: vestrum-play [--size W H] SCRIPT [FILE]\n(vestrum-play --help lists the "
        "commands)\n";
    const std::string badSize = "vestrum-play: line 1: # size: needs W H, each from 1 to 32767\n";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    // A bad command line prints the usage, while a bad header names its line. 0 and 32768 stand
    // just outside the allowed range, and 10x is a number with something after it.
    const Case cases[] = {
        {{}, "", usage},
        {{"--size", "640"}, "", usage},
        {{"--size", "0", "10", PathOf("empty.play")}, "", usage},
        {{"--size", "640", "10x", PathOf("empty.play")}, "", usage},
        {{PathOf("empty.play"), "a.txt", "b.txt"}, "", usage},
        {{PathOf("missing.play")},
         "",
         "vestrum-play: cannot read " + PathOf("missing.play") + "\n"},
        {{"-"}, "# size: 640\n", badSize},
        {{"-"}, "# size: 640 32768\n", badSize},
        {{"-"}, "# size: 640 10 20\n", badSize},
        {{"-"}, "# size: -1 10\n", badSize},
        {{"-"}, "# file: a\n# file: b\n", "vestrum-play: line 2: a second # file: line\n"},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.args, c.input);
        EXPECT_EQ(played.status, 2) << c.input;
        EXPECT_EQ(played.err, c.err) << c.input;
        EXPECT_EQ(played.out, "");
    }
}

// The help's table of dump fields is the dump's own: every field, in the dump's order.
TEST(PlayerHelp, ListsEveryDumpFieldInTheDumpsOrder) {
    const Played help = Play({"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: vestrum-play"), std::string::npos);
    EXPECT_NE(help.out.find("\nCommands:\n  setting KEY VALUE "), std::string::npos);
    const size_t fieldsAt = help.out.find("\nFields of dump");
    ASSERT_NE(fieldsAt, std::string::npos);
    std::vector<std::string> names;
    std::istringstream lines(help.out.substr(fieldsAt + 1));
    std::string line;
    // Reads the heading away. fieldsAt is the line break before it, which the + 1 above steps
    // over.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // A field's line starts with its name two spaces in; its text's further lines start
        // further in.
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ')
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }

    const Played dump = Play({"-"}, "dump\n");
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto parsed = ParseJson(dump.out);
    ASSERT_TRUE(parsed) << dump.out;
    // The loop below looks for each help name in the dump; the equal counts guard against a dump
    // field that the help leaves out.
    EXPECT_EQ(names.size(), parsed->fields.size());
    size_t at = 0;
    for (const std::string& name : names) {
        // The quotes and colon match a key, not a value. The search starts at the previous hit, so
        // a name whose key stands only before that point is not found.
        const size_t found = dump.out.find("\"" + name + "\": ", at);
        ASSERT_NE(found, std::string::npos) << name << " not in order in " << dump.out;
        at = found;
    }
}

TEST(JsonWriter, EscapesWhatIsInvisibleOrNotUtf8) {
    // Raw strings show the backslashes as they stand in the JSON. The row that begins with a zero
    // byte gives its length, 4, since a C string would end at once.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\x00\x01\x1F\x7F", 4), R"("\u0000\u0001\u001f\u007f")"},
        // C1 controls: U+0080 and U+009F.
        {"\xC2\x80\xC2\x9F", R"("\u0080\u009f")"},
        {"\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        // A byte of another code page, a cut sequence, an overlong one, a surrogate: one
        // replacement character a byte.
        {"a\xE6z", R"("a\ufffdz")"},
        {"\xD0", R"("\ufffd")"},
        {"\xC0\xAF", R"("\ufffd\ufffd")"},
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
    };
    for (const auto& [text, json] : cases) {
        JsonWriter writer;
        writer.String(text);
        EXPECT_EQ(writer.Text(), json);
        EXPECT_TRUE(ParseJson(writer.Text())) << writer.Text();
    }

    JsonWriter writer;
    // Commas and colons come from the writer: Key("b") after the closed array puts a comma first,
    // while the first key and the first element get none.
    writer.BeginObject().Key("a").BeginArray().Number(-1).Bool(true).Null().EndArray();
    writer.Key("b").BeginObject().EndObject().Key("c").BeginArray().EndArray().EndObject();
    EXPECT_EQ(writer.Text(), R"({"a": [-1, true, null], "b": {}, "c": []})");
}

}  // namespace
