// A draft keeps every byte of every line; a damaged one gives back what is whole before the damage.
#include "app/recovery.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/view_harness.h"

namespace {

DraftHeader Header(const std::string& path, const TextForm& form, std::time_t savedAt) {
    return DraftHeader{savedAt, path, form, ProcessIdentity{4242, 987654, "a-boot"}};
}

TEST(Draft, KeepsEveryByteOfEveryLine) {
    // Bytes a line can hold although no file form keeps them: CR, LF, zero, and the code page's
    // whole upper half.
    std::string high;
    for (int b = 0x80; b < 0x100; ++b)
        high += static_cast<char>(b);
    const std::vector<std::string> lines = {"", std::string("a\rb\nc\0d", 7), high, "last"};
    CStringList list;
    for (const auto& line : lines)
        list.AddTail(line);
    // And every form the text may be saved in.
    for (const TextForm& form : {FormOfMode(false), FormOfMode(true),
                                 Utf8Form(false, LineBreak::Lf), Utf8Form(true, LineBreak::CrLf)}) {
        const auto decoded =
            DecodeRecovery(EncodeRecovery(list, Header("/home/u/a b.txt", form, 1766052000)));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(LinesOf(decoded->lines), lines);
        EXPECT_EQ(decoded->path, "/home/u/a b.txt");
        EXPECT_EQ(decoded->form, form) << FormName(form);
        EXPECT_EQ(decoded->savedAt, 1766052000);
        ASSERT_TRUE(decoded->writer);
        EXPECT_EQ(*decoded->writer, (ProcessIdentity{4242, 987654, "a-boot"}));
        EXPECT_TRUE(decoded->bWhole);
    }
}

TEST(Draft, WritesToAFileTheBytesItEncodes) {
    // Lines longer than the writer's buffer go straight through; short ones are gathered.
    CStringList list;
    list.AddTail(std::string(200000, 'x'));
    for (int i = 0; i < 5000; ++i)
        list.AddTail("line " + std::to_string(i));
    const DraftHeader header = Header("/p", Utf8Form(false, LineBreak::Lf), 7);
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(WriteRecovery(::fileno(file), list, header));
    std::rewind(file);
    std::string written;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        written.append(buffer, n);
    std::fclose(file);
    EXPECT_EQ(written, EncodeRecovery(list, header));
    EXPECT_FALSE(WriteRecovery(-1, list, header));
}

TEST(Draft, ReadsTheFilesOfTheOlderVersions) {
    const auto withoutForm = DecodeRecovery("Vestrum recovery 1\n5\n2\n/a\n1\n3\nabc\n");
    ASSERT_TRUE(withoutForm);
    EXPECT_EQ(LinesOf(withoutForm->lines), std::vector<std::string>{"abc"});
    EXPECT_EQ(withoutForm->path, "/a");
    EXPECT_FALSE(withoutForm->form);
    EXPECT_FALSE(withoutForm->writer);
    const auto withForm = DecodeRecovery("Vestrum recovery 2\n5\n0\n\nutf-16le\n1\n0\n\n");
    ASSERT_TRUE(withForm);
    EXPECT_EQ(withForm->form, FormOfMode(true));
    EXPECT_FALSE(withForm->writer);
}

TEST(Draft, ADamagedEndLosesOnlyWhatFollowsTheDamage) {
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    list.AddTail("three");
    const std::string whole = EncodeRecovery(list, Header("", Utf8Form(true, LineBreak::Lf), 5));
    const size_t linesStart = whole.find("\n3\n") + 3;  // after the count of lines
    // Every cut: none before the lines begin, then the lines whole before the cut.
    for (size_t n = 0; n < whole.size(); ++n) {
        const auto decoded = DecodeRecovery(whole.substr(0, n));
        if (n < linesStart) {
            EXPECT_FALSE(decoded) << n;
            continue;
        }
        ASSERT_TRUE(decoded) << n;
        EXPECT_FALSE(decoded->bWhole) << n;
        std::vector<std::string> expected;
        size_t pos = linesStart;
        for (const std::string line : {"one", "two", "three"}) {
            pos += std::to_string(line.size()).size() + 1 + line.size() + 1;
            if (pos <= n) expected.push_back(line);
        }
        // A text has a line, even when none was whole.
        if (expected.empty()) expected.push_back("");
        EXPECT_EQ(LinesOf(decoded->lines), expected) << n;
    }
    // Damage inside: a length that overruns, a byte too many at the end.
    std::string overrun = whole;
    overrun.replace(overrun.find("3\ntwo"), 1, "9");
    const auto damaged = DecodeRecovery(overrun);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(LinesOf(damaged->lines), std::vector<std::string>{"one"});
    EXPECT_FALSE(damaged->bWhole);
    const auto longer = DecodeRecovery(whole + "x");
    ASSERT_TRUE(longer);
    EXPECT_EQ(LinesOf(longer->lines), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(longer->bWhole);
}

TEST(Draft, RefusesWhatIsNoDraftOrHasADamagedBeginning) {
    for (const std::string& bytes : {
             std::string("Vestrum recovery 4\n5\n1 2 b\n0\n\nwindows-1251\n1\n0\n\n"),
             std::string("Vestrum recovery 3\n5\n1 2\n0\n\nwindows-1251\n1\n0\n\n"),  // no boot
             std::string("Vestrum recovery 3\n5\nx 2 b\n0\n\nwindows-1251\n1\n0\n\n"),
             std::string("Vestrum recovery 2\n5\n0\n\nutf-7\n1\n0\n\n"),
             std::string("Vestrum recovery 1\n5\n0\n\n0\n"),                   // no lines
             std::string("Vestrum recovery 1\n5\n4\n/b\n/a2\n3\nabc\n0\n\n"),  // path's length
             std::string("Vestrum recovery 1\n05\n0\n\n1\n0\n\n"),             // a leading zero
         }) {
        EXPECT_FALSE(DecodeRecovery(bytes)) << bytes;
    }
}

}  // namespace
