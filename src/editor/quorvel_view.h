// CQuorvelView: the editor view, which owns the text and every piece of editing state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/file.h"
#include "base/spell_checker.h"
#include "base/string_list.h"
#include "base/types.h"
#include "dialogs/dialog_owners.h"
#include "display/line_widths.h"
#include "display/row_cache.h"
#include "display/text_metrics.h"
#include "display/widest_line_cache.h"
#include "editor/spell_words.h"
#include "editor/undo_record.h"
#include "editor/view_frame.h"
#include "editor/working_line.h"
#include "platform/cmd_ui.h"
#include "platform/constants.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "platform/view_text.h"
#include "platform/window.h"
#include "textfile/text_form.h"

class CFindDlg;
class CHelpDlg;
enum class Conversion;

// Character codes outside the byte range, so that no character message carries them.
constexpr UINT kCharDelete = 1001;
constexpr UINT kCharEnter = 1002;

// The longest line the editor holds: columns are ints, and a few more bytes must fit after it.
constexpr size_t kMostLineBytes = (size_t{1} << 31) - (size_t{1} << 20);
// Whether a line of the text is longer than that.
bool HasTooLongLine(const CStringList& lines);

// Rows of the screen-row cache.
constexpr int kScreenRows = 50;

// A file's text as it was read: not yet split into lines, with the form it came in.
struct FileText {
    ByteBuffer bytes;
    TextForm form;
    BreakPairing pairing = BreakPairing::AnyPair;
    // The file as it was when it was read.
    std::optional<FileIdentity> identity;
};

// The outcome of reading a file.
enum ReadResult {
    ReadFailed,    // the file could not be read; the message was shown
    ReadDeclined,  // its content did not convert cleanly and the user chose not to go on
    ReadOk,        // the text was read
};

// The view's selection is also the desktop's selection (PRIMARY), which a middle click pastes.
class CQuorvelView : public CWnd,
                     public IFindDialogOwner,
                     public IHelpDialogOwner,
                     public IViewText,
                     private ISelectionSource {
  public:
    CQuorvelView();
    ~CQuorvelView() override;

    // Each message is one action (see AsWholeAction).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The main frame the view lives in; without one the view keeps its own mode mirrors.
    void SetFrame(IViewFrame* pFrame) { m_pFrame = pFrame; }

    // Text and caret, read by the scenario player and the tests.
    const CStringList& Lines() const { return m_lines; }
    int LineCount() const { return m_lines.GetCount(); }
    TextPos Caret() const { return TextPos{m_nCol, m_nLine}; }
    bool HasSelection() const { return m_bHasSel; }
    TextPos SelectionStart() const { return m_selStart; }
    TextPos SelectionEnd() const { return m_selEnd; }
    bool CaretAtStart() const { return m_bCaretAtStart; }
    bool IsModified() const { return m_bModified; }
    int CursorId() const { return m_nCursorId; }
    bool IsCyrillic() const { return m_bCyrillic; }
    // The frame's own Cyrillic flag, which the mirror follows; the mirror when there is no frame.
    bool IsCyrillicModeOn() const { return m_pFrame ? m_pFrame->IsCyrillicOn() : m_bCyrillic; }
    bool IsUnicode() const { return m_bUnicode; }
    int UndoCount() const {
        return static_cast<int>(m_undoList.size() - m_nUndoHead) - m_nRedoDepth;
    }
    int RedoCount() const { return m_nRedoDepth; }
    const CString& WorkingCopy() const { return m_curLine.Str(); }
    int LinesPerPage() const { return m_nLinesPerPage; }
    int LineHeight() const { return m_nLineHeight; }
    bool IsShiftHeld() const { return m_bShift; }
    bool IsCtrlHeld() const { return m_bCtrl; }
    // The undo journal's memory budget in bytes (see UndoRecordCost), and what it holds now.
    void SetUndoBudget(size_t nBytes) { m_nUndoBudget = nBytes; }
    size_t UndoBudget() const { return m_nUndoBudget; }
    size_t UndoBytes() const { return m_nUndoBytes; }

    // The mode mirrors; the main frame keeps the authoritative flags.
    void SetModeMirrors(bool bCyrillic, bool bUnicode) {
        m_bCyrillic = bCyrillic;
        m_bUnicode = bUnicode;
    }

    // Replaces the text (New: null; Open: the lines read) and resets the editor.
    void ResetText(CStringList* pLines);

    // Commands: run one (false when the view has no handler for it); whether the view handles
    // it; and its update handler's decision (false when the view has no update handler for it).
    bool OnCmdMsg(UINT nId);
    bool HasCommandHandler(UINT nId) const;
    bool OnUpdateCmdUI(UINT nId, CCmdUI* pCmdUI);

    void OnEditSelectAll();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    // The conversions of typed text, enabled while there is something to convert.
    void OnConvertCyrillic();
    void OnConvertLatin();
    void OnConvertLayout();
    void OnConvertPassport();
    void OnUpdateConvert(CCmdUI* pCmdUI);
    void OnToggleCyrillic() override;
    void OnToggleUnicode();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnAppExit();
    // WM_CLOSE: false when the user's save did not happen and the text must stay.
    bool OnClose();
    // Asked before Open (the command or the command line) reads a file: false opens nothing.
    void SetOpenCheck(std::function<bool(const std::string& path)> check) {
        m_openCheck = std::move(check);
    }
    // Opens a file named on the command line as Open opens it; false when it could not be read.
    bool OpenFileFromCommandLine(const std::string& path);
    // A file dropped on the window opens as Open opens it, the save question first.
    void OpenDroppedFile(const std::string& path);
    // A recent file of the File menu (slot 0 the newest) opens as Open opens it; one that cannot
    // be read any more leaves the list.
    void OnOpenRecentFile(int nSlot);
    void OnUpdateRecentFile(int nSlot, CCmdUI* pCmdUI);
    const std::string& FileTitle() const { return m_strPath; }
    const std::string& FullPath() const { return m_strFullPath; }
    // The form Save writes: the file's own, or the mode's for a new text.
    TextForm CurrentForm() const { return m_textForm.value_or(FormOfMode(m_bUnicode)); }
    // The program became active: an unmodified text whose file another program changed since
    // it was read or saved is offered to be read again (each change is asked about once).
    void OnAppActivated();
    // Puts back a text saved when a signal ended the program: modified, with its file's name.
    void RestoreRecoveredText(CStringList& lines, const std::string& path, const TextForm& form);
    // Closes the dialogs as the view does before it closes.
    void CloseDialogs();

    // Find: the command, the search the dialog asks for, and what the dialog keeps.
    void OnEditFind();
    void FindText(const CString& text) override;
    void OnFindDlgClosed() override { m_bFindOpen = false; }
    bool FindBackward() const override { return m_bFindBackward; }
    void SetFindBackward(bool bBackward) override { m_bFindBackward = bBackward; }
    const CString& LastFindText() const override { return m_strFind; }
    std::optional<unsigned char> CyrillicLetterOf(const KeyPress& key) const override;
    // Help.
    void OnShowHelp();
    void OnUpdateShowHelp(CCmdUI* pCmdUI) { pCmdUI->Enable(true); }
    void OnHelpDlgClosed() override { m_bHelpOpen = false; }
    // The open dialogs, or null.
    CFindDlg* FindDialog() const { return m_bFindOpen ? m_pFindDlg.get() : nullptr; }
    CHelpDlg* HelpDialog() const { return m_bHelpOpen ? m_pHelpDlg.get() : nullptr; }
    // Looks whether the clipboard holds text; done when the view gains the focus and after Copy.
    void UpdateCanPaste();

    // Files. Writing uses the text's form and tells whether the file was written. Reading
    // takes UTF-8 and UTF-16 with its mark in either mode, everything else in the form the
    // Unicode mode selects. The path is the full path. The text is still to be split into lines,
    // which drops its zeros: the holes of a sparse file come shortened (see HoleReading).
    [[nodiscard]] bool WriteTextFile(const std::string& path);
    [[nodiscard]] ReadResult ReadTextFile(const std::string& path, FileText& text);
    // The same, with the text as a string; text changes only when the result is ReadOk.
    [[nodiscard]] ReadResult ReadTextFile(const std::string& path, CString& text);

    // Keyboard.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    // Mouse and cursor.
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnLButtonDblClk(UINT nFlags, POINT point);
    void OnRButtonDown(UINT nFlags, POINT point);
    // The middle button pastes the desktop's selection at the pointer.
    void OnMButtonDown(UINT nFlags, POINT point);
    bool OnSetCursor();

    // Focus, painting and scrolling.
    void OnSetFocus();
    void OnKillFocus();
    void OnDraw(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos);
    void OnHScroll(UINT nSBCode, UINT nPos);
    void OnNcMouseMove();
    // The mouse wheel over the text: zDelta in units of WHEEL_DELTA a notch, positive when
    // turned away from the user (scroll up) or tilted right; the point is not used.
    void OnMouseWheel(UINT nFlags, int zDelta, POINT point);
    void OnMouseHWheel(UINT nFlags, int zDelta, POINT point);
    int TopLine() const { return m_nTopLine; }
    Pixels ScrollX() const { return m_nScrollX; }
    bool HasText() const { return m_bHasText; }
    // Spelling: the checker (owned by whoever starts the program; null: none) and the file of
    // the user's own words ("" for none), loaded now; the setting; the unknown words now
    // underlined in the visible rows.
    void SetSpellChecker(ISpellChecker* pChecker, const std::string& strWordListPath);
    void SetSpelling(bool bOn);
    bool IsSpellingOn() const { return m_bSpelling; }
    struct MisspelledWord {
        int nLine;
        int nStart;
        int nEnd;
    };
    std::vector<MisspelledWord> VisibleMisspellings();
    void OnViewSpelling() { SetSpelling(!m_bSpelling); }
    void OnUpdateViewSpelling(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSpelling ? 1 : 0); }

    // IViewText: the caret's line is the working copy.
    int CaretLine() const override { return m_nLine; }
    std::string_view CaretLineText() const override { return m_curLine; }
    int CaretColumn() const override { return m_nCol; }
    std::optional<std::pair<int, int>> SelectionOnCaretLine() const override;

    // The widest line's width as the cache knows it (rebuilt when empty).
    Pixels MaxLineWidth();
    // Width cache entries as (line handle, width), widest first.
    std::vector<std::pair<POSITION, Pixels>> WidthCacheEntries() const;

  private:
    // When a refresh paints: Changed only when the window scrolled or the selection changed (a
    // caret move), All always (an edit); either way only rows that differ from the row cache.
    enum class RepaintScope { Changed, All };
    // What a refresh does with the selection: nothing; follow the caret as Shift says; extend
    // it to the caret (a drag); collapse it at the caret (an edit, even with Shift held).
    enum class SelectionRule { Keep, Follow, Extend, Collapse };
    // Whether an edit adds a record to the undo journal; a replay of the journal adds none.
    enum class UndoRecording { Record, Skip };
    // Whether an inserted block is left selected, and at which of its ends the caret then is.
    enum class InsertSelection { None, CaretAtStart, CaretAtEnd };
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    // Line access: the node of line n (1-based), the working copy in and out.
    POSITION FindLine(int n);
    void LoadLine(int n);
    void StoreLine(int n);

    // Caret movement.
    void MoveCaretHorz(int d);
    bool MoveCaretLines(int d);
    void MoveCaretToFirstLine();
    void MoveCaretToLastLine();
    void WordLeft();
    void WordRight();

    // Editing primitives.
    void InsertTypedChar(UINT ch, bool bChained);
    void InsertTab(bool bChained);
    void BackspaceChar();
    void DeleteChar();
    void BreakLine(bool bChained);
    void FinishEdit();
    void SplitLine();
    bool JoinNextLine();
    bool JoinPrevLine();

    // Selection.
    bool UpdateSelection(bool bExtend);
    void ExtendSelection();
    bool IsCaretOffSelEnd() const;
    // gathered, when given, is the selection's text as CopySelectionToBuffer gives it.
    bool DeleteSelection(UndoRecording recording,
                         std::shared_ptr<const CString> gathered = nullptr);
    bool DeleteRange(int startCol, int startLine, int endCol, int endLine);
    void SetCaretFromPoint(int x, int y, SelectionRule rule);
    void ShowCursorNow(int nCursorId);

    // A message that ran out of memory: its action was taken back; a close keeps the window.
    LRESULT OnOutOfMemory(UINT message) override;

    // Runs one user action (a message, a search, a file named at the start) as a whole: when
    // memory runs out in it, the text, the journal, the caret and selection, the modified flag
    // and the file's name are put back as they were before it, and the failure goes on to the
    // guard that tells the user. An action started inside another is part of it.
    template <typename Action>
    auto AsWholeAction(Action&& action) -> decltype(action());
    // What taking an action back restores besides the text and the journal.
    struct ActionStart {
        TextPos caret;
        TextPos selStart;
        TextPos selEnd;
        bool bHasSel = false;
        bool bCaretAtStart = true;
        bool bModified = false;
        int nRedoDepth = 0;
        size_t nUndoHead = 0;
        size_t nUndoBytes = 0;
        int nTopLine = 0;
        Pixels nScrollX = 0;
        CString strPath;
        std::string strFullPath;
        // Not the file's identity: that tells what is on the disk, which taking back leaves.
    };
    ActionStart BeginAction();
    void EndAction() noexcept;
    // Puts everything back as it was at start, then tries to show it.
    void TakeBackAction(ActionStart& start);
    // The journal's changes during an action, kept to be taken back.
    struct JournalChange {
        enum class Kind {
            Pushed,    // a record went on the end
            Popped,    // record came off the end (a redo record discarded)
            Extended,  // record's text grew from nOldSize
            Cleared,   // the journal was emptied; cleared holds it
        };
        explicit JournalChange(Kind k) : kind(k) {}
        Kind kind;
        UndoRecord record;
        size_t nExtended = 0;  // the extended record's index in the journal
        size_t nOldSize = 0;
        std::vector<UndoRecord> cleared;
    };
    // Room for one more kept journal change, asked for before the journal changes.
    void RoomForJournalChange();
    // A new record on the end of the journal, for the caller to fill.
    UndoRecord& PushUndoRecord();
    void ExtendUndoText(UndoRecord& record, char ch);

    // Block insertion and the gathered selection.
    void InsertText(const CString& text, UndoRecording recording, InsertSelection selection);
    // As InsertText; the journal's record and the inserted lines share the block where its lines
    // need no change (its only breaks are CR LF pairs), instead of copying it.
    void InsertBlock(std::shared_ptr<const CString> block, UndoRecording recording,
                     InsertSelection selection);
    // The lines of an inserted block, one after another: false after the last.
    using NextPiece = std::function<bool(std::string_view&)>;
    // Whether the lines between the first and the last are copied, or are slices of a text the
    // list shares (CStringList::KeepSharedText).
    enum class PieceBytes { Copied, Shared };
    // Inserts the pieces at the caret, replacing the selection; block is the record's payload.
    void InsertPieces(const NextPiece& nextPiece, PieceBytes bytes,
                      std::shared_ptr<const CString> block, UndoRecording recording,
                      InsertSelection selection);
    CString CopySelectionToBuffer();
    // Copy: the gathered selection, also handed back (null without a selection).
    std::shared_ptr<const CString> CopySelectionToClipboard();
    // What a conversion works on: the selection, else the characters before the caret back to
    // the nearest space or the line's start; none when that is empty.
    std::optional<std::pair<TextPos, TextPos>> ConversionScope();
    // Replaces the scope by its conversion, left selected with the caret at its end.
    void ConvertScope(Conversion conversion);
    // What Paste takes from a clipboard in the current mode ("" when it holds no text).
    CString TextToPaste(const CClipboard& clipboard) const;

    // The desktop's selection follows the view's: offered while there is one, withdrawn after.
    ClipboardContents SelectionContents() override;
    void OfferSelectionIfChanged();

    // Undo journal.
    bool UndoStep();
    bool RedoStep();
    void CollapseStaleSelection();
    void RecordInsertedText(std::shared_ptr<const CString> block, int nStartCol, int nStartLine,
                            int nEndCol, int nEndLine, bool bChained);
    void ClearUndo();
    void DiscardRedo();
    void RecordTyped(int ch, bool bChained);
    void AddUndoRecord(UndoCode nCode, int ch, bool bChained);
    void AppendUndoChar(int ch);
    void RecordDeletedSelection(std::shared_ptr<const CString> gathered);
    // Past the budget the oldest actions' records go, never the newest action's.
    void KeepUndoWithinBudget() noexcept;

    // Font, metrics and the widest-line cache.
    void CreateViewFont();
    void ColumnFromCaretX();
    Pixels GetMaxLineWidth(CDC* pDC);
    void WidthCacheReset();
    void WidthCacheRebuild();
    // A line's entry goes: its text is about to be stored again, or its node left the list.
    void WidthCacheRemove(POSITION posLine);
    // A line's new text is measured and offered, or the cache rebuilt when it is empty.
    void WidthCacheUpdate(POSITION posLine, std::string_view text);

    // Painting.
    void RefreshView(RepaintScope repaint, SelectionRule rule);
    bool ScrollToCaret(CDC* pDC);
    void Repaint(CDC* pDC, bool bShowCaret);
    void DrawRow(CDC* pDC, Pixels x, int y, POSITION posLine, std::string_view text, int nLine);
    void DrawClippedText(CDC* pDC, Pixels x, int y, const char* text, int nLength);
    enum class RowColors { Normal, Selected };
    void SetRowColors(RowColors mode, CDC* pDC, COLORREF crBack);
    void MarkRows(int nFirstRow);
    // The top line moved down by nRows (up when negative): the window moves the rows' pixels
    // and the row cache follows them. False when the window cannot.
    bool MoveRowPixels(int nRows);
    // The horizontal offset grew by nPixels (shrank when negative): the window moves the rows'
    // pixels sideways, and the next repaint draws the columns that came in. False when it cannot.
    bool MoveColumnPixels(CDC* pDC, Pixels nPixels);
    bool PlaceCaret(CDC* pDC);

    // Spelling. Checking is on with the setting and a dictionary of either language.
    bool IsSpellingActive() const;
    bool IsWordKnown(SpellLanguage language, const CString& word);
    // What a row's marks depend on beside its text: the check's state (0: off) and the word at
    // the caret, which is not marked while the caret is in it (-1: none in the row).
    struct RowSpellKey {
        int nGeneration = -1;
        int nCaretWordStart = -1;
        bool operator==(const RowSpellKey& other) const {
            return nGeneration == other.nGeneration && nCaretWordStart == other.nCaretWordStart;
        }
    };
    RowSpellKey SpellKeyOfRow(std::string_view text, int nLine);
    // The unknown words of a row's columns [nFrom, nTo), the word at the caret left out; valid
    // until the next call.
    const std::vector<SpellWord>& UnknownWordsOf(std::string_view text, int nLine, int nFrom,
                                                 int nTo);
    // The marks of the words of row nRow that the window shows, its words' verdicts kept for the
    // row's next paint.
    void DrawSpellMarks(CDC* pDC, Pixels x, int y, std::string_view text, size_t nRow,
                        const RowSpellKey& key);
    // Whether the word at the caret is another than the one the last paint left unmarked.
    bool CaretWordMoved();
    // The context menu's spelling items for the word under the pointer; none on a known word.
    std::vector<MenuItem> SpellMenuItems(POINT point);
    bool OnSpellCommand(UINT nId);
    bool IsSpellCommand(UINT nId) const;
    void SaveUserWord(const CString& word);

    // Long lines: the widths of a line's prefixes from its index (the line's node and its text, the
    // stored line or the working copy); a short line, or a working copy that differs from its
    // line, is measured from its start.
    const LineWidthIndex* LongLineIndex(POSITION posLine, std::string_view text,
                                        const AdvanceTable& advances);
    Pixels LinePrefixWidth(POSITION posLine, std::string_view text, size_t n,
                           const AdvanceTable& advances);
    int LineColumnAtX(POSITION posLine, std::string_view text, Pixels x,
                      const AdvanceTable& advances);
    LinePrefix LinePrefixAtWidth(POSITION posLine, std::string_view text, Pixels nTarget,
                                 PrefixReach reach, const AdvanceTable& advances);
    // LoadLine of the caret line, which a long line that is already the working copy skips.
    void ReloadWorkingCopy();
    // The caret line's node, found without moving m_posCur.
    POSITION CaretLineNode() { return m_lines.FindIndex(m_nLine - 1); }
    // The working copy, which was its stored line, had the bytes removed at byte at replaced by
    // nInserted bytes: its index follows, to be kept when it is stored.
    void WorkingCopyEdited(size_t at, std::string_view removed, size_t nInserted);
    // A line was stored at posLine; the list counted nBefore changes before it.
    void LineIndexesStored(POSITION posLine, unsigned long long nBefore);
    // The part of a long line that a row starting at x shows: its bytes [nFirst, nLast), the first
    // at nX. With spelling the part reaches to whole runs of letters, which the marks look at.
    struct VisiblePart {
        size_t nFirst;
        size_t nLast;
        Pixels nX;
    };
    VisiblePart VisiblePartOf(POSITION posLine, std::string_view text, Pixels x, bool bWholeRuns,
                              const AdvanceTable& advances);

    // Scrolling.
    void MeasureScrollBars();
    void UpdateScrollBars(CDC* pDC);
    void SetScrollPosition(int nBar, int nPos);
    // Horizontal bar requests of one code, painted once.
    void HScrollRequests(UINT nSBCode, int nRequests);
    // A horizontal wheel turn, positive to the right.
    void WheelHorizontally(int nDelta);

    // The main frame's part: modes, status bar, title.
    void SyncModes();
    void UpdateStatusBar();
    void UpdateTitle();

    // Search.
    bool SearchText();
    // Puts a new dialog window centred over the client area, never beyond the screen's top left.
    void CentreDialog(IDialogWindow* pWindow);
    // Opens a dialog of the view's, or brings the open one to the front.
    template <typename Dialog>
    void OpenModelessDialog(std::unique_ptr<Dialog>& pDialog, bool& bOpen);

    // File commands.
    bool AskSaveChanges(bool bCanCancel);
    bool SaveText();
    bool SaveTextAs();
    std::string ReadSaveDir() const;
    void WriteSaveDir(const std::string& dir);
    // Open without its dialog: the save question, the other instance's question, the reading.
    ReadResult OpenChosenFile(const std::string& path);
    // What Open does with the result of reading a file: the text replaces the editor's on ReadOk.
    // A file with a line longer than the columns reach is refused with a message (ReadFailed).
    ReadResult TakeReadText(ReadResult result, FileText text, const std::string& path);
    // Before Save writes the file: false when another program changed it since it was read or
    // saved and the user chose not to overwrite it.
    bool ConfirmOverwriteOfChangedFile();
    // Reads the text's file again, the caret kept on its line where that line still exists.
    void ReloadFile();
    static void EnableMenuCommand(std::vector<MenuItem>& menu, UINT nId, bool bEnable);

    // The state record: every piece of editing state the view owns.
    std::unique_ptr<CFindDlg> m_pFindDlg;  // the Find dialog; its window exists while open
    bool m_bFindOpen = false;
    std::unique_ptr<CHelpDlg> m_pHelpDlg;  // the Help dialog; its window exists while open
    bool m_bHelpOpen = false;
    CString m_strFind;
    bool m_bFindBackward = false;
    WidestLineCache m_widthCache;
    bool m_bCaretShown = true;
    int m_nHScrollHeight = 0;
    int m_nVScrollWidth = 0;
    bool m_bHScrollShown = false;
    bool m_bVScrollShown = false;
    bool m_bSizeChanged = true;
    bool m_bExtentChanged = true;
    RECT m_rcClient;
    RECT m_rcFull;
    int m_nRedoDepth = 0;
    std::vector<UndoRecord> m_undoList;
    // Records before this index are gone (over the budget); their room is given back in bulk.
    size_t m_nUndoHead = 0;
    size_t m_nUndoBytes = 0;  // the sum of UndoRecordCost over the live records
    size_t m_nUndoBudget = DefaultUndoBudget();
    int m_nCursorId = IDC_IBEAM;
    bool m_bHasText = false;
    CMenu m_menuContext;
    bool m_bMouseDown = false;
    bool m_bModified = false;
    CString m_strPath;
    std::function<bool(const std::string& path)> m_openCheck;
    std::string m_strFullPath;  // where Save writes: the file's own full path, "" when untitled
    // The form Save writes; none while it follows the Unicode mode (a new text, or after the
    // mode was toggled).
    std::optional<TextForm> m_textForm;
    // The file as it was when last read or saved; none while that is not known (untitled, a
    // failed Save As, a recovered text).
    std::optional<FileIdentity> m_diskIdentity;
    // The last change of the file the user was asked about, so that it is asked about once.
    std::optional<FileIdentity> m_askedIdentity;
    bool m_bCanPaste = false;
    bool m_bSkipNextChar = false;
    int m_hClipData = 0;  // the last clipboard text this view handed over, 0 for none
    bool m_bCyrillic = false;
    bool m_bUnicode = false;
    COLORREF m_crBack = RGB(255, 255, 245);
    TextPos m_selStart;
    TextPos m_selEnd;
    bool m_bHasSel = false;
    bool m_bCaretAtStart = true;
    RowCache m_rows;
    // The background around the rows as last filled: for which client rectangle and left margin,
    // and from which y down below the last row. Only these fills draw there, so a repaint that
    // finds them standing leaves them; a paint request forgets them.
    struct ShownBackground {
        bool bKnown = false;
        RECT client;
        int nLeftMargin = 0;
        int nBelowFrom = 0;
    };
    ShownBackground m_shownBack;
    // The columns that came in when the rows' pixels moved sideways, until a repaint draws them.
    std::optional<RECT> m_staleBand;
    int m_nLinesPerPage = 1;
    Pixels m_nScrollX = 0;
    int m_nTopLine = 0;
    // The horizontal bar's range as last set: pixels per unit of the bar, the widest line, the
    // page.
    Pixels m_nHScrollUnit = 1;
    Pixels m_nHScrollExtent = 0;
    Pixels m_nHScrollPage = 0;
    // The long lines' width indexes, each for a line's node while the list has not changed since
    // (the line's bytes then as well); bEdited: brought up to date with an edit of the working
    // copy that is about to be stored.
    struct IndexedLine {
        POSITION pos = nullptr;
        unsigned long long nChanges = 0;
        const char* data = nullptr;
        bool bEdited = false;
        AdvanceTable advances{};
        LineWidthIndex index;
    };
    std::vector<IndexedLine> m_indexedLines;
    POSITION m_posCur = nullptr;
    bool m_bShift = false;
    bool m_bCtrl = false;
    WorkingLine m_curLine;
    // The working copy views bytes that the action under way brought into the list.
    bool m_bViewedInAction = false;
    // The node the working copy was last loaded from or stored to, and the list's change count
    // then.
    POSITION m_posWorking = nullptr;
    unsigned long long m_nWorkingChanges = 0;
    CStringList m_lines;
    int m_nLineHeight = 16;
    CFont m_font;
    int m_nCaretWidth = 2;
    int m_nCaretHeight = 16;
    int m_nCol = 0;
    int m_nLine = 1;
    Pixels m_nCaretX = 0;
    int m_nCaretY = 0;
    IViewFrame* m_pFrame = nullptr;
    // The selection as last offered to the desktop.
    bool m_bSelectionOffered = false;
    TextPos m_offeredStart;
    TextPos m_offeredEnd;
    // Wheel turns short of a whole notch, kept for the next turn the same way.
    int m_nWheelRestV = 0;
    int m_nWheelRestH = 0;
    // An action is running, and the journal's changes since it began.
    bool m_bInAction = false;
    std::vector<JournalChange> m_journalChanges;
    // A taken-back action could not load the caret line again: the next action does.
    bool m_bReloadWorkingCopy = false;
    // Spelling: the checker, the setting, each word's verdict, the check's state (counted up
    // whenever verdicts may change), each row's key when painted, the caret's word last left
    // unmarked (line and start), and the word the open context menu is about.
    ISpellChecker* m_pSpell = nullptr;
    std::string m_strWordListPath;
    bool m_bSpelling = true;
    std::unordered_map<CString, bool> m_spellVerdicts;
    int m_nSpellGeneration = 1;
    std::vector<RowSpellKey> m_rowSpellKeys;
    // Each row's runs as last painted, for the text the row cache holds for it: where they are,
    // how far from the row's start, and the verdict of each checked one. An edit scans again only
    // the runs it touched, and looks up only words it changed.
    struct RowWord {
        int nStart = 0;
        int nEnd = 0;
        int nLeft = 0;  // pixels from the row's start to the run, and to its end
        int nRight = 0;
        std::optional<SpellLanguage> language;
        bool bKnown = true;
    };
    struct RowWords {
        int nGeneration = 0;  // the check's state they were taken in; 0: none kept
        Pixels nX = 0;        // where the row started and where the window ended
        int nEdge = 0;
        std::vector<RowWord> words;
    };
    std::vector<RowWords> m_rowWords;
    std::vector<RowWord> m_paintedWords;
    // The caret row's key as last worked out, and for what: it is asked for several times in
    // each refresh.
    struct CaretKeyMemo {
        int nGeneration = 0;
        int nLine = 0;
        int nCol = 0;
        CString text;
        RowSpellKey key;
    };
    CaretKeyMemo m_caretKey;
    // Room reused by every row's check: its runs, its unknown words, the word looked up.
    std::vector<SpellWord> m_spellRuns;
    std::vector<SpellWord> m_unknownWords;
    CString m_strSpellWord;
    std::pair<int, int> m_caretWord{-1, -1};
    struct SpellMenuWord {
        bool bOpen = false;
        int nLine = 0;
        SpellWord word;
        CString text;
        std::vector<CString> suggestions;
    };
    SpellMenuWord m_spellMenu;
};

template <typename Action>
auto CQuorvelView::AsWholeAction(Action&& action) -> decltype(action()) {
    if (m_bInAction) return action();
    ActionStart start = BeginAction();
    try {
        if constexpr (std::is_void_v<decltype(action())>) {
            action();
            EndAction();
        } else {
            auto result = action();
            EndAction();
            return result;
        }
    } catch (...) {
        // Whatever ended the action half-way, none of it stays; the failure goes on.
        TakeBackAction(start);
        throw;
    }
}
