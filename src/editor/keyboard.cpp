// Keyboard input: key-down navigation, the held-key flags, and the one character routine.
#include <optional>
#include <utility>

#include "editor/quorvel_view.h"
#include "editor/transliteration.h"
#include "platform/keyboard.h"

// Navigation keys change the caret here, while Enter and Delete are passed to OnChar under private
// codes so that typing and editing share one routine. Whatever the key did, the message still
// reaches Default at the end.
void CQuorvelView::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
        case VK_RETURN:
            // This call comes before the skip flag is set because OnChar consumes that flag
            // itself; set earlier, it would swallow this Enter instead of the character that
            // follows.
            OnChar(kCharEnter, 1, 0);
            // Ctrl+Enter also sends a line feed, which must not arrive as Ctrl+J.
            if (m_bCtrl) m_bSkipNextChar = true;
            break;
        case VK_SHIFT:
            if (!m_bShift) m_bShift = true;
            break;
        case VK_CONTROL:
            if (!m_bCtrl) m_bCtrl = true;
            break;
        case VK_PRIOR:
            if (m_bCtrl) {
                MoveCaretToFirstLine();
            } else {
                // The caret moves first, then Follow lets the refresh extend the selection to it
                // with Shift held or collapse it without.
                MoveCaretLines(-m_nLinesPerPage);
                RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            }
            break;
        case VK_NEXT:
            if (m_bCtrl) {
                MoveCaretToLastLine();
            } else {
                MoveCaretLines(+m_nLinesPerPage);
                RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            }
            break;
        case VK_END:
            // Columns are byte offsets into the working copy, so a 5-byte line has its end at
            // column 5, after the last byte.
            m_nCol = static_cast<int>(m_curLine.size());
            RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            break;
        case VK_HOME:
            m_nCol = 0;
            RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            break;
        case VK_LEFT:
            if (m_bCtrl) {
                WordLeft();
            } else {
                MoveCaretHorz(-1);
            }
            break;
        case VK_RIGHT:
            if (m_bCtrl) {
                WordRight();
            } else {
                MoveCaretHorz(+1);
            }
            break;
        case VK_UP:
            MoveCaretLines(-1);
            RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            break;
        case VK_DOWN:
            MoveCaretLines(+1);
            RefreshView(RepaintScope::Changed, SelectionRule::Follow);
            break;
        case VK_DELETE:
            OnChar(kCharDelete, 1, 0);
            break;
        default:
            break;
    }
    Default();
}

std::optional<unsigned char> CQuorvelView::CyrillicLetterOf(const KeyPress& key) const {
    // A letter key pressed without Alt, read by the character routine's own rules: the chord's
    // letter (a capital with Shift) under Ctrl, else the key's character, then transliterated.
    if (!IsCyrillicModeOn() || key.alt || key.vk < 'A' || key.vk > 'Z') return std::nullopt;
    // Only the first WM_CHAR counts, since the loop returns on it; a key that yields none gives no
    // letter.
    for (const WindowMessage& m : TranslateKeyDown(key)) {
        if (m.message != WM_CHAR) continue;
        auto ch = static_cast<UINT>(m.wParam);
        if (key.ctrl) {
            const std::optional<UINT> letter = DecodeCtrlChord(ch, key.shift);
            if (!letter) return std::nullopt;
            ch = *letter;
        }
        Transliterate(ch, true, key.ctrl);
        return static_cast<unsigned char>(ch & 0xFF);
    }
    return std::nullopt;
}

// Clears the flags that OnKeyDown set; OnChar reads them to interpret later characters.
void CQuorvelView::OnKeyUp(UINT nChar, UINT, UINT) {
    if (nChar == VK_SHIFT && m_bShift) m_bShift = false;
    if (nChar == VK_CONTROL && m_bCtrl) m_bCtrl = false;
    Default();
}

void CQuorvelView::OnChar(UINT nChar, UINT, UINT) {
    bool notFound = false;
    if (m_bCtrl) {
        const std::optional<UINT> letter = DecodeCtrlChord(nChar, m_bShift);
        notFound = !letter;
        if (letter) nChar = *letter;
    } else {
        // Escape, and the carriage return that follows Enter, which already acted at key-down.
        notFound = nChar == 27 || nChar == 13;
    }
    // Tested before notFound so that the very next character uses up the flag even if it would be
    // ignored anyway; otherwise the flag would linger and drop a later keystroke.
    if (m_bSkipNextChar) {
        m_bSkipNextChar = false;
        Default();
        return;
    }
    // Leaving before DeleteSelection keeps the selection intact when Escape or an unrecognised
    // chord arrives.
    if (notFound) {
        Default();
        return;
    }
    // True when a selection was removed. Backspace and Delete then have nothing more to do, while
    // the inserting cases pass it on to tie their change to that deletion.
    const bool bChained = DeleteSelection(UndoRecording::Record);
    switch (nChar) {
        case 8:
            if (!bChained) BackspaceChar();
            break;
        case 9:
            InsertTab(bChained);
            break;
        case kCharDelete:
            if (!bChained) DeleteChar();
            break;
        case kCharEnter:
            BreakLine(bChained);
            break;
        default:
            // Every other code is inserted as a byte, control codes such as 10 included.
            Transliterate(nChar, m_bCyrillic, m_bCtrl);
            // Only the low byte is stored: a code of 0x141 would go in as 0x41.
            InsertTypedChar(nChar & 0xFF, bChained);
            break;
    }
    Default();
}
