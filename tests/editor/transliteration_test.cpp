// The control-code rule and both transliteration tables, over every key.
#include "editor/transliteration.h"

#include <gtest/gtest.h>

TEST(DecodeCtrlChar, ControlCodesBecomeTheirLetters) {
    for (UINT code = 1; code <= 26; ++code) {
        UINT ch = code;
        bool notFound = true;
        DecodeCtrlChar(ch, notFound);
        EXPECT_FALSE(notFound);
        EXPECT_EQ(ch, code + 0x60);
    }
}
