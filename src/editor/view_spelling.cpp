// Spelling in the view: words checked as their rows are painted, their marks, the context menu's
// suggestions, the user's own words.
#include <algorithm>
#include <cstdio>

#include "base/byte_buffer.h"
#include "base/codepage.h"
#include "base/file.h"
#include "display/text_metrics.h"
#include "editor/quorvel_view.h"
#include "resources/resource_ids.h"

namespace {
constexpr COLORREF kSpellMarkColor = RGB(255, 0, 0);
constexpr size_t kMostSuggestions = ID_SPELL_SUGGEST5 - ID_SPELL_SUGGEST1 + 1;

// The language of a word standing alone (a line of the user's word list), if it is checked.
std::optional<SpellLanguage> LanguageOfWord(const CString& word) {
    const std::vector<SpellWord> words = FindSpellWords(word);
    if (words.size() != 1 || words.front().nStart != 0 ||
        words.front().nEnd != static_cast<int>(word.size())) {
        return std::nullopt;
    }
    return words.front().language;
}
}  // namespace

void CQuorvelView::SetSpellChecker(ISpellChecker* pChecker, const std::string& strWordListPath) {
    m_pSpell = pChecker;
    m_strWordListPath = strWordListPath;
    m_spellVerdicts.clear();
    ++m_nSpellGeneration;
    if (!m_pSpell || m_strWordListPath.empty()) return;
    FileReader file;
    if (file.Open(m_strWordListPath) != FileError::None) return;
    ByteBuffer bytes;
    if (file.ReadAll(bytes) != FileError::None) return;
    const std::string_view text(bytes.data(), bytes.size());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const CString word = Utf8ToCp1251(line);
        if (const auto language = LanguageOfWord(word)) m_pSpell->Add(*language, word);
        start = end + 1;
    }
}

void CQuorvelView::SetSpelling(bool bOn) {
    if (bOn == m_bSpelling) return;
    m_bSpelling = bOn;
    ++m_nSpellGeneration;
    // Once the window has been painted (its scroll bars measured), the marks follow at once.
    const bool bPainted = m_nHScrollHeight != 0 || m_nVScrollWidth != 0;
    if (GetHost() && bPainted) RefreshView(RepaintScope::All, SelectionRule::Keep);
}

bool CQuorvelView::IsSpellingActive() const {
    return m_bSpelling && m_pSpell &&
           (m_pSpell->HasLanguage(SpellLanguage::Russian) ||
            m_pSpell->HasLanguage(SpellLanguage::English));
}

bool CQuorvelView::IsWordKnown(SpellLanguage language, const CString& word) {
    if (!m_pSpell || !m_pSpell->HasLanguage(language)) return true;
    const auto found = m_spellVerdicts.find(word);
    if (found != m_spellVerdicts.end()) return found->second;
    const bool bKnown = m_pSpell->Check(language, word);
    m_spellVerdicts.emplace(word, bKnown);
    return bKnown;
}

CQuorvelView::RowSpellKey CQuorvelView::SpellKeyOfRow(std::string_view text, int nLine) {
    if (!IsSpellingActive()) return RowSpellKey{0, -1};
    if (nLine != m_nLine) return RowSpellKey{m_nSpellGeneration, -1};
    const auto word = SpellWordAt(text, m_nCol);
    // Only an unknown word at the caret changes what the row shows.
    if (!word || !word->language ||
        IsWordKnown(*word->language,
                    CString(text.substr(static_cast<size_t>(word->nStart),
                                        static_cast<size_t>(word->nEnd - word->nStart))))) {
        return RowSpellKey{m_nSpellGeneration, -1};
    }
    return RowSpellKey{m_nSpellGeneration, word->nStart};
}

bool CQuorvelView::CaretWordMoved() {
    std::pair<int, int> caretWord{-1, -1};
    if (IsSpellingActive()) {
        const RowSpellKey key = SpellKeyOfRow(m_curLine, m_nLine);
        if (key.nCaretWordStart >= 0) caretWord = {m_nLine, key.nCaretWordStart};
    }
    if (caretWord == m_caretWord) return false;
    m_caretWord = caretWord;
    return true;
}

const std::vector<SpellWord>& CQuorvelView::UnknownWordsOf(std::string_view text, int nLine,
                                                           int nFrom, int nTo) {
    m_unknownWords.clear();
    const RowSpellKey key = SpellKeyOfRow(text, nLine);
    if (key.nGeneration == 0) return m_unknownWords;
    FindSpellWords(text, nFrom, nTo, m_spellRuns);
    for (const SpellWord& word : m_spellRuns) {
        if (!word.language || word.nStart == key.nCaretWordStart) continue;
        m_strSpellWord.assign(text.data() + word.nStart,
                              static_cast<size_t>(word.nEnd - word.nStart));
        if (!IsWordKnown(*word.language, m_strSpellWord)) m_unknownWords.push_back(word);
    }
    return m_unknownWords;
}

void CQuorvelView::DrawSpellMarks(CDC* pDC, int x, int y, std::string_view text, int nTextWidth,
                                  int nLine) {
    const AdvanceTable& advances = pDC->Advances();
    const int length = static_cast<int>(text.size());
    // Only the columns in the window are looked at; a row that fits needs no measuring for it.
    const bool bFits = x >= 0 && x + nTextWidth <= m_rcClient.right;
    const int nFrom =
        x < 0 ? PrefixAtWidth(advances, text.data(), length, -x, PrefixReach::Within).nCount : 0;
    const int nTo = bFits ? length
                          : PrefixAtWidth(advances, text.data(), length, m_rcClient.right - x,
                                          PrefixReach::Covering)
                                .nCount;
    int nCol = 0;
    int nWidth = 0;
    for (const SpellWord& word : UnknownWordsOf(text, nLine, nFrom, nTo)) {
        nWidth += pDC->GetTextExtent(text.data() + nCol, word.nStart - nCol);
        const int x1 = x + nWidth;
        nWidth += pDC->GetTextExtent(text.data() + word.nStart, word.nEnd - word.nStart);
        nCol = word.nEnd;
        const int x2 = std::min(x + nWidth, m_rcClient.right);
        if (x2 > std::max(x1, 0)) {
            pDC->WavyLine(std::max(x1, 0), x2, y + m_nLineHeight - kWavyLineHeight,
                          kSpellMarkColor);
        }
    }
}

std::vector<CQuorvelView::MisspelledWord> CQuorvelView::VisibleMisspellings() {
    std::vector<MisspelledWord> words;
    if (!IsSpellingActive() || !GetHost()) return words;
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const AdvanceTable& advances = dc->Advances();
    const RECT client = GetClientRect();
    const int x = 2 - m_nScrollX;
    POSITION pos = m_lines.FindIndex(m_nTopLine);
    for (int nLine = m_nTopLine + 1, y = 2; pos && y < client.bottom; ++nLine, y += m_nLineHeight) {
        const std::string_view text = CStringList::GetNext(pos);
        const int length = static_cast<int>(text.size());
        const int nFrom =
            x < 0 ? PrefixAtWidth(advances, text.data(), length, -x, PrefixReach::Within).nCount
                  : 0;
        const int nTo =
            PrefixAtWidth(advances, text.data(), length, client.right - x, PrefixReach::Covering)
                .nCount;
        for (const SpellWord& word : UnknownWordsOf(text, nLine, nFrom, nTo))
            words.push_back(MisspelledWord{nLine, word.nStart, word.nEnd});
    }
    return words;
}

std::vector<MenuItem> CQuorvelView::SpellMenuItems(POINT point) {
    m_spellMenu = SpellMenuWord{};
    std::vector<MenuItem> items;
    if (!IsSpellingActive()) return items;
    const long long line = static_cast<long long>(point.y / m_nLineHeight) + m_nTopLine + 1;
    if (point.y < 0 || line > m_lines.GetCount()) return items;
    const int nLine = static_cast<int>(line);
    const std::string_view text = CStringList::GetAt(m_lines.FindIndex(nLine - 1));
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const int nCol = ColumnAtX(dc->Advances(), text, point.x + m_nScrollX - 1);
    const auto word = SpellWordAt(text, nCol);
    if (!word || !word->language) return items;
    const CString bytes(text.substr(static_cast<size_t>(word->nStart),
                                    static_cast<size_t>(word->nEnd - word->nStart)));
    if (IsWordKnown(*word->language, bytes)) return items;
    m_spellMenu.bOpen = true;
    m_spellMenu.nLine = nLine;
    m_spellMenu.word = *word;
    m_spellMenu.text = bytes;
    m_spellMenu.suggestions = m_pSpell->Suggest(*word->language, bytes);
    if (m_spellMenu.suggestions.size() > kMostSuggestions) {
        m_spellMenu.suggestions.resize(kMostSuggestions);
    }
    for (size_t i = 0; i < m_spellMenu.suggestions.size(); ++i) {
        items.push_back(MenuItem{ID_SPELL_SUGGEST1 + static_cast<UINT>(i),
                                 Cp1251ToUtf8(m_spellMenu.suggestions[i]),
                                 {},
                                 true});
    }
    items.push_back(MenuItem{ID_SPELL_ADD, "Add to Dictionary", {}, true});
    items.push_back(MenuItem{ID_SPELL_IGNORE, "Ignore All", {}, true});
    items.push_back(MenuItem{});
    return items;
}

bool CQuorvelView::IsSpellCommand(UINT nId) const {
    return (nId >= ID_SPELL_SUGGEST1 && nId <= ID_SPELL_SUGGEST5) || nId == ID_SPELL_ADD ||
           nId == ID_SPELL_IGNORE;
}

bool CQuorvelView::OnSpellCommand(UINT nId) {
    if (!IsSpellCommand(nId)) return false;
    if (!m_spellMenu.bOpen) return true;
    const SpellMenuWord menu = m_spellMenu;
    m_spellMenu.bOpen = false;
    if (nId >= ID_SPELL_SUGGEST1 && nId <= ID_SPELL_SUGGEST5) {
        const size_t index = nId - ID_SPELL_SUGGEST1;
        if (index >= menu.suggestions.size()) return true;
        // As a Paste over the word selected: one edit, the caret after the inserted text.
        LoadLine(menu.nLine);
        m_nLine = menu.nLine;
        m_selStart = TextPos{menu.word.nStart, menu.nLine};
        m_selEnd = TextPos{menu.word.nEnd, menu.nLine};
        m_bHasSel = true;
        m_bCaretAtStart = false;
        m_nCol = menu.word.nEnd;
        m_bExtentChanged = true;
        InsertText(menu.suggestions[index], UndoRecording::Record, InsertSelection::None);
        return true;
    }
    if (nId == ID_SPELL_ADD) {
        m_pSpell->Add(*menu.word.language, menu.text);
        SaveUserWord(menu.text);
    }
    // Add to Dictionary and Ignore All: the word is known from now on, wherever it stands.
    m_spellVerdicts[menu.text] = true;
    ++m_nSpellGeneration;
    RefreshView(RepaintScope::All, SelectionRule::Keep);
    return true;
}

void CQuorvelView::SaveUserWord(const CString& word) {
    if (m_strWordListPath.empty()) return;
    std::FILE* file = std::fopen(m_strWordListPath.c_str(), "a");
    if (!file) return;
    const std::string line = Cp1251ToUtf8(word) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}
