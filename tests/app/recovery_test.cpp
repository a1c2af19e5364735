// The recovery file keeps every byte of every line, and refuses anything that is not whole.
#include "app/recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/view_harness.h"

namespace {

TEST(Recovery, KeepsEveryByteOfEveryLine) {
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
            DecodeRecovery(EncodeRecovery(list, "/home/u/a b.txt", form, 1766052000));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(LinesOf(decoded->lines), lines);
        EXPECT_EQ(decoded->path, "/home/u/a b.txt");
        EXPECT_EQ(decoded->form, form) << FormName(form);
        EXPECT_EQ(decoded->savedAt, 1766052000);
    }
}

TEST(Recovery, ReadsTheFileOfTheVersionWithoutForms) {
    const auto decoded = DecodeRecovery("Vestrum recovery 1\n5\n2\n/a\n1\n3\nabc\n");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(LinesOf(decoded->lines), std::vector<std::string>{"abc"});
    EXPECT_EQ(decoded->path, "/a");
    EXPECT_FALSE(decoded->form);
}

TEST(Recovery, RefusesDamagedFiles) {
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    const std::string whole = EncodeRecovery(list, "", Utf8Form(true, LineBreak::Lf), 5);
    ASSERT_TRUE(DecodeRecovery(whole));
    // Every cut short, a byte too many, a wrong header, no lines at all.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(DecodeRecovery(whole.substr(0, n))) << n;
    EXPECT_FALSE(DecodeRecovery(whole + "x"));
    EXPECT_FALSE(DecodeRecovery("Vestrum recovery 3\n" + whole.substr(whole.find('\n') + 1)));
    EXPECT_FALSE(DecodeRecovery("Vestrum recovery 2\n5\n0\n\nutf-7\n1\n0\n\n"));
    EXPECT_FALSE(DecodeRecovery("Vestrum recovery 1\n5\n0\n\n0\n"));
    // A path whose length does not end at its line feed, and a number with a leading zero.
    EXPECT_FALSE(DecodeRecovery("Vestrum recovery 1\n5\n4\n/b\n/a2\n3\nabc\n0\n\n"));
    EXPECT_FALSE(DecodeRecovery("Vestrum recovery 1\n05\n0\n\n1\n0\n\n"));
}

}  // namespace
