// Stored numbers read back exactly when they are numbers, and as the default when they are not.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseProfileInt, ReadsOnlyWholeNumbers) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"1", 1},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"350", 350},
        {"", 99},
        {"-", 99},
        {" 1", 99},
        {"1 ", 99},
        {"12ab", 99},
        {"abc", 99},
        {std::string("12\0ab", 5), 99},
        {"4294967295", -1},            // a DWORD of all ones, as a 32-bit value
        {"4294967296", 0},             // the low 32 bits of a larger number
        {"99999999999999999999", 99},  // more than 64 bits: not a stored value
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseProfileInt(c.text, 99), c.expected) << c.text;
}
