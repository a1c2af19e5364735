// Fuzz target: pasting arbitrary clipboard contents into a view, in both modes, and undoing it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/clipboard.h"
#include "platform/constants.h"
#include "textfile/text_format.h"
#include "view_checks.h"

namespace {

using Lines = std::vector<std::string>;

void Key(CQuorvelView& view, UINT vk, int times = 1) {
    for (int i = 0; i < times; ++i)
        view.SendMessage(WM_KEYDOWN, vk, 0);
    view.SendMessage(WM_KEYUP, vk, 0);
}

// The text a paste brings, as the clipboard's two formats give it: CF_TEXT is the Windows-1251
// bytes (or the Unicode text converted), CF_UNICODETEXT the units converted; both end at a zero.
std::string PastedText(const ClipboardContents& contents, bool bUnicode) {
    const auto upToZero = [](auto text) {
        const auto zero = text.find(typename decltype(text)::value_type{0});
        return zero == decltype(text)::npos ? text : text.substr(0, zero);
    };
    if (!bUnicode && contents.cp1251) return upToZero(*contents.cp1251);
    if (!contents.unicode) return "";
    return Utf16ToCp1251(upToZero(*contents.unicode), nullptr);
}

// Paste is enabled when the clipboard holds CF_TEXT that is not empty, in either mode.
bool CanPaste(const ClipboardContents& contents) {
    return !PastedText(contents, false).empty();
}

// The text after replacing [start, end) with the lines of inserted, and where the insertion ends.
Lines Replaced(const Lines& text, TextPos start, TextPos end, const std::string& inserted,
               TextPos* pInsertedEnd) {
    CStringList list;
    SplitTextToLines(inserted, list);
    Lines pieces = LinesOf(list);
    Lines out(text.begin(), text.begin() + (start.nLine - 1));
    const std::string head = text[start.nLine - 1].substr(0, start.nCol);
    const std::string tail = text[end.nLine - 1].substr(end.nCol);
    pieces.front() = head + pieces.front();
    *pInsertedEnd = TextPos{static_cast<int>(pieces.back().size()),
                            start.nLine + static_cast<int>(pieces.size()) - 1};
    pieces.back() += tail;
    out.insert(out.end(), pieces.begin(), pieces.end());
    out.insert(out.end(), text.begin() + end.nLine, text.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool bUnicodeMode = input.ConsumeBool();
    const bool bClipboardUnicode = input.ConsumeBool();
    const std::string initial = input.ConsumeRandomLengthString(300);
    const int down = input.ConsumeIntegralInRange(0, 8);
    const int right = input.ConsumeIntegralInRange(0, 40);
    const int selDown = input.ConsumeIntegralInRange(-4, 4);
    const int selRight = input.ConsumeIntegralInRange(-40, 40);
    const std::string clip = input.ConsumeRemainingBytesAsString();

    HeadlessWindowHost host(640, 400);
    CQuorvelView view;
    view.AttachHost(&host);
    view.SetModeMirrors(false, bUnicodeMode);
    CStringList lines;
    SplitTextToLines(initial, lines);
    view.ResetText(&lines);
    view.SendMessage(WM_PAINT);

    // The caret somewhere, and maybe a selection made with Shift and the arrows.
    Key(view, VK_DOWN, down);
    Key(view, VK_RIGHT, right);
    if (selDown != 0 || selRight != 0) {
        view.SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
        Key(view, selDown < 0 ? VK_UP : VK_DOWN, selDown < 0 ? -selDown : selDown);
        Key(view, selRight < 0 ? VK_LEFT : VK_RIGHT, selRight < 0 ? -selRight : selRight);
        Key(view, VK_SHIFT);
    }
    CheckViewInvariants(view, host.GetCharWidths(), "placing the caret");

    ClipboardContents contents;
    if (bClipboardUnicode) {
        std::u16string units(clip.size() / 2, u'\0');
        for (size_t k = 0; k < units.size(); ++k) {
            units[k] = static_cast<char16_t>(static_cast<unsigned char>(clip[2 * k]) |
                                             (static_cast<unsigned char>(clip[2 * k + 1]) << 8));
        }
        contents.unicode = units;
    } else {
        // CF_TEXT as a Windows-1251 program copies it: the bytes, and the same text as Unicode.
        contents.cp1251 = clip;
        contents.unicode = Cp1251ToUtf16(clip.substr(0, clip.find('\0')));
    }
    host.Clipboard().SetContents(contents);
    // The view looks at the clipboard when it gains the focus.
    view.SendMessage(WM_SETFOCUS);

    const Lines before = LinesOf(view.Lines());
    const bool bHadSelection = view.HasSelection();
    const TextPos start = bHadSelection ? view.SelectionStart() : view.Caret();
    const TextPos end = bHadSelection ? view.SelectionEnd() : view.Caret();
    TextPos insertedEnd;
    const Lines expected =
        Replaced(before, start, end, PastedText(contents, bUnicodeMode), &insertedEnd);
    const bool bCanPaste = CanPaste(contents);

    view.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    CheckViewInvariants(view, host.GetCharWidths(), "Paste");
    const Lines pasted = LinesOf(view.Lines());
    if (!bCanPaste) {
        // A disabled Paste does nothing at all.
        FuzzCheck(pasted == before, "a disabled Paste leaves the text");
        FuzzCheck(!view.IsModified(), "a disabled Paste leaves the text unmodified");
        return 0;
    }
    FuzzCheck(pasted == expected, "Paste puts the clipboard's lines in place of the selection",
              [&] {
                  return std::to_string(pasted.size()) + " lines, expected " +
                         std::to_string(expected.size());
              });
    FuzzCheck(!view.HasSelection(), "Paste leaves no selection");
    FuzzCheck(view.Caret() == insertedEnd, "Paste leaves the caret after the pasted text");
    FuzzCheck(view.IsModified(), "Paste marks the text modified");

    view.SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CheckViewInvariants(view, host.GetCharWidths(), "Undo of Paste");
    FuzzCheck(LinesOf(view.Lines()) == before, "Undo gives the text before the paste");

    view.SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    CheckViewInvariants(view, host.GetCharWidths(), "Redo of Paste");
    FuzzCheck(LinesOf(view.Lines()) == pasted, "Redo gives the pasted text again");
    return 0;
}
