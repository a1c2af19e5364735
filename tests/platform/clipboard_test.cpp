// The clipboard's line breaks at the Linux edge, and the selection read through CClipboard.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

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
