// The Help dialog: its fonts, the help text, and the key table painted inside its group box.
#include "dialogs/help_dlg.h"

#include <algorithm>

#include "base/codepage.h"
#include "platform/constants.h"
#include "resources/dialogs.h"

namespace {

// Shows the Help window and paints its table of letters and keys. Create makes the window and then
// fills the caption and text field through OnInitDialog, which also creates the fonts that
// painting uses later. Each OnPaint redraws the whole table from the static entries, so no drawing
// state is kept between paints. Texts are held in UTF-8 and converted to code page 1251 just
// before they are shown. Closing goes through OnCancel, which needs m_pView to be set.
constexpr COLORREF kTableBack = 0xF5FFFF;
constexpr COLORREF kBlack = 0x000000;
// COLORREF keeps red in the low byte, so this is pure blue and 0xF5FFFF above is a pale yellow.
constexpr COLORREF kBlue = 0xFF0000;

}  // namespace

// Entries give the column before the row, as the struct does: {1, 0, "ё", "^o"} heads the second
// column.
const std::vector<KeyTableEntry>& KeyTable() {
    static const std::vector<KeyTableEntry> table = {
        {0, 0, "а", "a"},  {0, 1, "б", "b"}, {0, 2, "в", "v"},  {0, 3, "г", "g"},
        {0, 4, "д", "d"},  {0, 5, "е", "e"}, {1, 0, "ё", "^o"}, {1, 1, "ж", "j"},
        {1, 2, "з", "z"},  {1, 3, "и", "i"}, {1, 4, "й", "y"},  {1, 5, "к", "k"},
        {1, 6, "л", "l"},  {2, 0, "м", "m"}, {2, 1, "н", "n"},  {2, 2, "о", "o"},
        {2, 3, "п", "p"},  {2, 4, "р", "r"}, {2, 5, "с", "s"},  {2, 6, "т", "t"},
        {3, 0, "у", "u"},  {3, 1, "ф", "f"}, {3, 2, "х", "h"},  {3, 3, "ц", "c"},
        {3, 4, "ч", "^c"}, {3, 5, "ш", "w"}, {3, 6, "щ", "^w"}, {4, 0, "ъ", "^q"},
        {4, 1, "ы", "^i"}, {4, 2, "ь", "q"}, {4, 3, "э", "^e"}, {4, 4, "ю", "^u"},
        {4, 5, "я", "^a"},
    };
    return table;
}

const std::vector<std::string>& HelpTextLines() {
    // Broken by hand: no line over 52 characters, since the field does not wrap.
    static const std::vector<std::string> lines = {
        "Уважаемые господа !",
        "",
        "Предлагаемый редактор Vestrum позволяет набирать",
        "русские тексты прямо на латинской клавиатуре,",
        "без русской раскладки, драйверов и программ",
        "транслитерации. Нажатие латинской клавиши или",
        "сочетания Ctrl + клавиша даёт соответствующую",
        "русскую букву (см. таблицу выше), а вместе с",
        "клавишей Shift - заглавную. Так быстро пишется",
        "письмо, заметка или запрос к поисковой системе.",
        "Очень удобно.",
        "",
        "Напечатанный текст можно сохранить в виде",
        "текстового файла или скопировать в буфер обмена",
        "(\"Copy\", Ctrl-Ins), а потом вставить из буфера",
        "(\"Paste\", Shift-Ins), например, в строку запроса",
        "поисковой системы в Интернете или в окно",
        "сообщений Microsoft Messenger.",
        "",
        "Следует также заметить, что русский текст",
        "записывается в файлы и буфер обмена и читается",
        "из них в одном из двух форматов: ASCII или",
        "Unicode. Поэтому нужный формат надо выбрать",
        "до чтения или записи: через меню, панель",
        "инструментов или клавишами Alt-U.",
        "",
        "Поддерживается несколько комбинаций Hot Keys",
        "(см. Меню).",
        "Поддерживается полный цикл Undo-Redo",
        "(Ctrl-Z, Ctrl-Y).",
        "",
        "Набранный текст можно исправить одной клавишей",
        "(выделенный текст или слово перед курсором):",
        "Alt-R - латиница в кириллицу, Alt-L - обратно,",
        "Alt-K - текст, набранный не в той раскладке,",
        "Alt-P - латиница как в загранпаспорте.",
        "",
        "Вопросы и пожелания присылайте авторам Vestrum.",
    };
    return lines;
}

bool CHelpDlg::Create(IPlatform& platform, POINT topLeft) {
    // The guard must exist before the window, which is given a reference to it.
    m_events = std::make_unique<OutOfMemoryGuardedEvents>(*this, platform);
    m_window = platform.CreateDialogWindow(HelpDialogTemplate(), *m_events, topLeft);
    if (!m_window) return false;
    OnInitDialog();
    return true;
}

void CHelpDlg::CreateFonts() {
    m_fontKey.CreateFontIndirect(CyrillicFont("Verdana", 14, FW_NORMAL));
    m_fontLetter.CreateFontIndirect(CyrillicFont("Verdana", 14, FW_BOLD));
    m_fontText.CreateFontIndirect(CyrillicFont("Verdana", 13, FW_NORMAL));
}

// The break goes before a line, so none trails the text: "a", "", "b" become "a\r\n\r\nb". A blank
// first line would add nothing.
void CHelpDlg::AppendLine(CString& text, const CString& line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

bool CHelpDlg::OnInitDialog() {
    // Must come first: the SetItemFont calls below read these fonts.
    CreateFonts();
    m_window->SetItemFont(IDC_HELP_CAPTION, m_fontText.GetLogFont());
    m_window->SetItemText(IDC_HELP_CAPTION, Utf8ToCp1251("Легко запомнить, что :"));
    CString text;
    for (const std::string& line : HelpTextLines())
        AppendLine(text, Utf8ToCp1251(line));
    m_window->SetItemFont(IDC_HELP_TEXT, m_fontText.GetLogFont());
    m_window->SetItemText(IDC_HELP_TEXT, text);
    return true;
}

void CHelpDlg::OnCommand(int nId, UINT) {
    if (nId == IDCANCEL) OnCancel();
}

void CHelpDlg::OnPaint() {
    const auto dc = m_window->GetPaintDC();
    // The fill leaves its colour as the background of all the table's text.
    dc->FillSolidRect(RECT{20, 42, 358, 154}, kTableBack);
    // With OPAQUE each TextOut also fills its own background, in the colour the fill left.
    dc->SetBkMode(OPAQUE);
    DrawKeyTable(dc.get());
    m_window->SetFocusTo(IDC_HELP_TEXT);
}

void CHelpDlg::DrawKeyTable(CDC* pDC) {
    for (const KeyTableEntry& entry : KeyTable()) {
        DrawKeyEntry(pDC, entry.nRow, entry.nCol, Utf8ToCp1251(entry.letter), entry.key);
    }
}

void CHelpDlg::DrawKeyEntry(CDC* pDC, int nRow, int nCol, const CString& letter,
                            const CString& key) {
    // Columns are 65 pixels apart and rows 15, starting just inside the filled rectangle. Column
    // 3, row 6 lands at x = 225, y = 135, above the fill's bottom edge at 154.
    const int x = 65 * nCol + 30;
    const int y = 15 * nRow + 45;
    pDC->SetTextColor(kBlack);
    pDC->SelectObject(&m_fontLetter);
    // Measured after the bold font is selected, because the extent depends on the font in the DC.
    const int wL = pDC->GetTextExtent(letter);
    // The letter is centred on x + 4.
    pDC->TextOut(x + 4 - wL / 2, y, letter.data(), static_cast<int>(letter.size()));
    pDC->SelectObject(&m_fontKey);
    pDC->TextOut(x + 15, y, "=", 1);
    // A key 8 pixels wide starts at x + 30; one 20 wide would need -6, is held at -2 and starts at
    // x + 28.
    const int wK = pDC->GetTextExtent(key);
    pDC->SetTextColor(kBlue);
    // Centred on x + 34, but never starting more than 2 pixels left of x + 30.
    pDC->TextOut(x + 30 + std::max(-2, 4 - wK / 2), y, key.data(), static_cast<int>(key.size()));
}

// The owner is told while the window still exists. Only the window is destroyed here; the view
// frees this object when Help is next opened.
void CHelpDlg::OnCancel() {
    m_pView->OnHelpDlgClosed();
    m_window->DestroyWindow();
}
