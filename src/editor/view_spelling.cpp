// Spelling in the view: words checked as their rows are painted, their marks, the context menu's
// suggestions, the user's own words.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
// How many bytes a and b have alike from their start, up to n; compared eight at a time.
size_t SameHead(const char* a, const char* b, size_t n) {
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + k, 8);
        std::memcpy(&wb, b + k, 8);
        if (wa != wb) break;
    }
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// How many bytes before aEnd and bEnd are alike, up to n.
size_t SameTail(const char* aEnd, const char* bEnd, size_t n) {
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, aEnd - k - 8, 8);
        std::memcpy(&wb, bEnd - k - 8, 8);
        if (wa != wb) break;
    }
    while (k < n &&
           aEnd[-1 - static_cast<std::ptrdiff_t>(k)] == bEnd[-1 - static_cast<std::ptrdiff_t>(k)])
        ++k;
    return k;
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
    // A long line is not copied into the memo nor compared with it: working the key out again
    // costs only the word at the caret.
    const bool bMemo = text.size() < kIndexedLineBytes;
    if (bMemo && m_caretKey.nGeneration == m_nSpellGeneration && m_caretKey.nLine == nLine &&
        m_caretKey.nCol == m_nCol && m_caretKey.text == text) {
        return m_caretKey.key;
    }
    RowSpellKey key{m_nSpellGeneration, -1};
    const auto word = SpellWordAt(text, m_nCol);
    // Only an unknown word at the caret changes what the row shows. A caret before a word's first
    // letter is not typing it (a file just opened has its caret there).
    if (word && word->language && word->nStart < m_nCol) {
        m_strSpellWord.assign(text.data() + word->nStart,
                              static_cast<size_t>(word->nEnd - word->nStart));
        if (!IsWordKnown(*word->language, m_strSpellWord)) key.nCaretWordStart = word->nStart;
    }
    if (!bMemo) return key;
    m_caretKey.nGeneration = m_nSpellGeneration;
    m_caretKey.nLine = nLine;
    m_caretKey.nCol = m_nCol;
    m_caretKey.text.assign(text.data(), text.size());
    m_caretKey.key = key;
    return key;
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

void CQuorvelView::DrawSpellMarks(CDC* pDC, Pixels x, int y, std::string_view text, size_t nRow,
                                  const RowSpellKey& key) {
    const AdvanceTable& advances = pDC->Advances();
    const int length = static_cast<int>(text.size());
    const int nEdge = m_rcClient.right;
    // What the row showed before, with its runs if they are still good. A word whose bytes are
    // the same in the part before the edit or after it has the verdict it had; where the row
    // starts and ends as before, the runs before the edit and after it need no scan either.
    RowWords* kept = nRow < m_rowWords.size() ? &m_rowWords[nRow] : nullptr;
    const std::string_view before = m_rows.TextOf(nRow);
    const bool bReuse = kept && kept->nGeneration == key.nGeneration;
    const std::vector<RowWord> none;
    const std::vector<RowWord>& old = bReuse ? kept->words : none;
    const size_t nShorter = std::min(before.size(), text.size());
    const size_t nHead = SameHead(text.data(), before.data(), nShorter);
    const auto nSameHead = static_cast<int>(nHead);
    const auto nSameTail = static_cast<int>(
        SameTail(text.data() + text.size(), before.data() + before.size(), nShorter - nHead));
    const int nShift = length - static_cast<int>(before.size());
    bool bSamePlace = bReuse && x >= 0 && kept->nX == x && kept->nEdge == nEdge;
    size_t nOld = 0;

    m_paintedWords.clear();
    int nCol = 0;
    int nWidth = 0;
    if (bSamePlace) {
        // A run ending with a character to spare before the edit ends where it did.
        while (nOld < old.size() && old[nOld].nEnd + 1 < nSameHead)
            m_paintedWords.push_back(old[nOld++]);
        if (!m_paintedWords.empty()) {
            nCol = m_paintedWords.back().nEnd;
            nWidth = m_paintedWords.back().nRight;
        }
    } else {
        // Words wholly left of the window are not looked at; a run cut by its edge is whole.
        const int nFrom =
            x < 0 ? PrefixAtWidth(advances, text.data(), length, -x, PrefixReach::Within).nCount
                  : 0;
        nCol = SpellRunStart(text, nFrom);
        nWidth = static_cast<int>(TextWidth(advances, text.data(), nCol));
    }
    auto widthTo = [&](int nTo) {
        for (; nCol < nTo; ++nCol)
            nWidth += advances[static_cast<unsigned char>(text[static_cast<size_t>(nCol)])];
    };
    // The old run at column nOldStart, if the row had one there.
    auto oldAt = [&](int nOldStart) -> const RowWord* {
        while (nOld < old.size() && old[nOld].nStart < nOldStart)
            ++nOld;
        return nOld < old.size() && old[nOld].nStart == nOldStart ? &old[nOld] : nullptr;
    };
    std::optional<SpellWord> word = NextSpellWord(text, nCol);
    while (word) {
        widthTo(word->nStart);
        // Neither this run nor any after it reaches into the window.
        if (x + nWidth >= nEdge) break;
        // After a separator the edit did not touch, the runs are the old ones, moved.
        const RowWord* same = nullptr;
        if (bSamePlace && word->nStart > 0 && word->nStart - 1 >= length - nSameTail &&
            IsSpellSeparator(
                static_cast<unsigned char>(text[static_cast<size_t>(word->nStart - 1)]))) {
            same = oldAt(word->nStart - nShift);
        }
        if (same) {
            const int nMoved = nWidth - same->nLeft;
            bool bPastEdge = false;
            for (size_t k = static_cast<size_t>(same - old.data()); k < old.size(); ++k) {
                RowWord moved = old[k];
                moved.nStart += nShift;
                moved.nEnd += nShift;
                moved.nLeft += nMoved;
                moved.nRight += nMoved;
                if (x + moved.nLeft >= nEdge) {
                    bPastEdge = true;
                    break;
                }
                m_paintedWords.push_back(moved);
            }
            if (bPastEdge) break;
            // The old scan stopped at the window's edge or the row's end; on from there.
            bSamePlace = false;
            nCol = m_paintedWords.back().nEnd;
            nWidth = m_paintedWords.back().nRight;
            word = NextSpellWord(text, nCol);
            continue;
        }
        RowWord painted{word->nStart, word->nEnd, nWidth, 0, word->language, true};
        widthTo(word->nEnd);
        painted.nRight = nWidth;
        if (word->language) {
            std::optional<bool> known;
            int nOldStart = -1;
            if (word->nEnd <= nSameHead) {
                nOldStart = word->nStart;
            } else if (word->nStart >= length - nSameTail) {
                nOldStart = word->nStart - nShift;
            }
            if (nOldStart >= 0) {
                const RowWord* was = oldAt(nOldStart);
                if (was && was->nEnd - was->nStart == word->nEnd - word->nStart && was->language) {
                    known = was->bKnown;
                }
            }
            if (!known) {
                m_strSpellWord.assign(text.data() + word->nStart,
                                      static_cast<size_t>(word->nEnd - word->nStart));
                known = IsWordKnown(*word->language, m_strSpellWord);
            }
            painted.bKnown = *known;
        }
        m_paintedWords.push_back(painted);
        word = NextSpellWord(text, word->nEnd);
    }

    for (const RowWord& painted : m_paintedWords) {
        if (painted.bKnown || painted.nStart == key.nCaretWordStart) continue;
        const Pixels x1 = x + painted.nLeft;
        const Pixels x2 = std::min<Pixels>(x + painted.nRight, nEdge);
        if (x2 > std::max<Pixels>(x1, 0)) {
            pDC->WavyLine(static_cast<int>(std::max<Pixels>(x1, 0)), static_cast<int>(x2),
                          y + m_nLineHeight - kWavyLineHeight, kSpellMarkColor);
        }
    }
    if (kept) {
        kept->nGeneration = key.nGeneration;
        kept->nX = x;
        kept->nEdge = nEdge;
        kept->words.swap(m_paintedWords);
    }
}

std::vector<CQuorvelView::MisspelledWord> CQuorvelView::VisibleMisspellings() {
    std::vector<MisspelledWord> words;
    if (!IsSpellingActive() || !GetHost()) return words;
    const auto dc = GetClientDC();
    dc->SelectObject(&m_font);
    const AdvanceTable& advances = dc->Advances();
    const RECT client = GetClientRect();
    const Pixels x = 2 - m_nScrollX;
    POSITION pos = m_lines.FindIndex(m_nTopLine);
    for (int nLine = m_nTopLine + 1, y = 2; pos && y < client.bottom; ++nLine, y += m_nLineHeight) {
        const POSITION posLine = pos;
        const std::string_view text = CStringList::GetNext(pos);
        const int nFrom =
            x < 0 ? static_cast<int>(
                        LinePrefixAtWidth(posLine, text, -x, PrefixReach::Within, advances).nCount)
                  : 0;
        const int nTo = static_cast<int>(
            LinePrefixAtWidth(posLine, text, client.right - x, PrefixReach::Covering, advances)
                .nCount);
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
    const int nCol =
        LineColumnAtX(m_lines.FindIndex(nLine - 1), text, point.x + m_nScrollX - 1, dc->Advances());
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
