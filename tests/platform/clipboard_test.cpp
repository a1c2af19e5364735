// The clipboard's line breaks at the Linux edge, and the selection read through CClipboard.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"

TEST(LinuxLineBreaks, BothWays) {
    struct Case {
        std::u16string program;  // as the program keeps it
        std::u16string desktop;  // as other programs read it
    };
    const Case cases[] = {
        {u"", u""},       {u"a", u"a"}, {u"a\r\nb", u"a\nb"}, {u"a\r\n\r\nb\r\n", u"a\n\nb\n"},
        {u"\r\n", u"\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToLinuxLineBreaks(c.program), c.desktop);
        EXPECT_EQ(FromLinuxLineBreaks(c.desktop), c.program);
    }
    // A lone CR is no Linux break and stays; CR LF from another program is kept as it is.
    EXPECT_EQ(ToLinuxLineBreaks(u"a\rb\r"), u"a\rb\r");
    EXPECT_EQ(FromLinuxLineBreaks(u"a\r\nb\nc"), u"a\r\nb\r\nc");
    EXPECT_EQ(FromLinuxLineBreaks(u"\n\n"), u"\r\n\r\n");
}

namespace {
class FixedSelection : public ISelectionSource {
  public:
    ClipboardContents SelectionContents() override {
        ClipboardContents contents;
        contents.unicode = u"own";
        contents.cp1251 = "own";
        return contents;
    }
};
}  // namespace

TEST(DesktopSelection, OfferedWithdrawnAndTakenByOthers) {
    HeadlessClipboard desktop;
    const CClipboard selection(desktop, ClipboardBuffer::Selection);
    const CClipboard clipboard(desktop);
    EXPECT_FALSE(selection.GetText());

    FixedSelection source;
    desktop.OfferSelection(&source);
    EXPECT_EQ(selection.GetText(), "own");
    EXPECT_FALSE(clipboard.GetText()) << "the selection is not the clipboard";
    desktop.OfferSelection(nullptr);
    EXPECT_FALSE(selection.GetText());

    ClipboardContents other;
    other.unicode = u"Жук";
    desktop.SetSelectionOfOtherProgram(other);
    EXPECT_EQ(selection.GetText(), "\xC6\xF3\xEA");
    // Withdrawing an offer that is no longer current leaves the other program's selection.
    desktop.OfferSelection(nullptr);
    EXPECT_EQ(selection.GetUnicodeText(), u"Жук");
    desktop.OfferSelection(&source);
    EXPECT_EQ(selection.GetUnicodeText(), u"own");
}

// Copied bytes are held once: the clipboard shares them with whoever set them and whoever pastes
// them, their Unicode text is made when read, and a zero still ends the text.
TEST(Clipboard, SharedBytesAreHeldOnceAndReadInBothForms) {
    HeadlessClipboard desktop;
    CClipboard clipboard(desktop);
    auto bytes = std::make_shared<const std::string>("\xC6\xF3\xEA\r\nok");
    clipboard.SetSharedText(bytes);
    EXPECT_EQ(clipboard.GetSharedText(), bytes);
    EXPECT_FALSE(desktop.GetContents().unicode) << "the Unicode text is made only when read";
    EXPECT_EQ(clipboard.GetUnicodeText(), u"Жук\r\nok");
    EXPECT_EQ(clipboard.GetText(), *bytes);
    EXPECT_TRUE(clipboard.OffersText());

    const auto zero = std::make_shared<const std::string>(std::string("ab\0cd", 5));
    clipboard.SetSharedText(zero);
    EXPECT_EQ(*clipboard.GetSharedText(), "ab");
    EXPECT_EQ(clipboard.GetUnicodeText(), u"ab");
    clipboard.SetText(std::string("\0x", 2));
    EXPECT_FALSE(clipboard.OffersText());
    EXPECT_EQ(clipboard.GetText(), "");

    // Unicode alone (as another program or the Unicode mode sets it) comes back as bytes anew.
    clipboard.SetUnicodeText(u"Жук");
    EXPECT_EQ(*clipboard.GetSharedText(), "\xC6\xF3\xEA");
}
