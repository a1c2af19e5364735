// The view's window on Qt: messages from Qt events, the backing image, the caret and the bars.
#include "platform/qt/qt_view_widget.h"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/constants.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_keyboard.h"
#include "platform/qt/qt_platform.h"

namespace {
// Stands between Qt and the program's window code: Qt events become Win32-style messages to the
// view or key calls to the frame, and the view acts back through the window operations here.
// Drawing goes into m_image; paintEvent copies the changed parts to the screen and lays the
// composition or the caret on top, so neither enters the image. m_unshown gathers what was drawn
// but not yet painted, which ScrollClient has to account for. After handled input AfterInput runs
// the program's callback and then looks for text changes to announce. Until SetTargets names a
// view and a frame, messages return 0 and keys are ignored.
constexpr int kHorz = 0;
constexpr int kVert = 1;
// Anything but SB_VERT lands on the horizontal bar, SB_BOTH included, so a caller that accepts
// SB_BOTH must handle it first, as ShowScrollBar does.
int BarIndex(int nBar) {
    return nBar == SB_VERT ? kVert : kHorz;
}

// A scroll bar that repaints for a new value only when it looks different: its thumb moved a
// pixel, or it came to or left an end (the arrows' look). Scrolling by a few pixels in a long
// range would otherwise repaint the whole bar at every key.
class ViewScrollBar : public QScrollBar {
  public:
    ViewScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

  protected:
    // Just value changes may be skipped; range and step changes go to the base class. On a
    // 100-pixel track over 10000 positions a move by 3 shifts the thumb far less than a pixel, so
    // the look usually stays equal.
    void sliderChange(SliderChange change) override {
        const Look look = Current();
        if (change == SliderValueChange && look == m_shown) return;
        m_shown = look;
        QScrollBar::sliderChange(change);
    }
    // A repaint can have other causes, such as a resize, so the look is also recorded here;
    // otherwise the next comparison would use one that is no longer on the screen.
    void paintEvent(QPaintEvent* event) override {
        m_shown = Current();
        QScrollBar::paintEvent(event);
    }

  private:
    struct Look {
        QRect thumb;
        bool atMin = false;
        bool atMax = false;
        bool operator==(const Look& o) const {
            return thumb == o.thumb && atMin == o.atMin && atMax == o.atMax;
        }
    };
    // The thumb's rectangle comes from the style with the bar's own options, so it is compared in
    // the pixels that the style would paint.
    Look Current() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return Look{style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                            QStyle::SC_ScrollBarSlider, this),
                    value() == minimum(), value() == maximum()};
    }
    Look m_shown;
};
}  // namespace

QtViewWidget::QtViewWidget(QtPlatform& platform, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_vbar(new ViewScrollBar(Qt::Vertical, this)),
      m_hbar(new ViewScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must cover each pixel of its region; the
    // image, kept at the widget's full size, does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Input methods (ibus, fcitx, compose and dead keys) commit their text to the view.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    InstallViewAccessibleFactory();
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    // The bars take no focus, so keys stay with the text after a click on them. Mouse tracking
    // lets eventFilter see moves with no button held.
    for (QScrollBar* bar : {m_vbar, m_hbar}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        bar->installEventFilter(this);
        bar->setMouseTracking(true);
    }
    connect(m_vbar, &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(SB_VERT, action); });
    connect(m_hbar, &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(SB_HORZ, action); });
    m_blink.setInterval(530);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_bBlinkOn = !m_bBlinkOn;
        // The caret is not in the image, so repainting its rectangle is enough to draw or erase
        // it.
        if (m_bCaretExists) update(m_caret);
    });
}

QtViewWidget::~QtViewWidget() = default;

void QtViewWidget::SetTargets(CWnd* pView, IFrameEvents* pFrame, std::function<void()> afterInput) {
    m_pView = pView;
    m_pFrame = pFrame;
    m_afterInput = std::move(afterInput);
}

LRESULT QtViewWidget::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_pView ? m_pView->SendMessage(message, wParam, lParam) : 0;
}

// The callback goes first, so that the watch compares the state it leaves behind and announces the
// result once.
void QtViewWidget::AfterInput() {
    if (m_afterInput) m_afterInput();
    TextMayHaveChanged();
}

// The pointer is kept, so the text must outlive its use here or be replaced by null. Forgetting
// the old state makes the next notification report the new text in full.
void QtViewWidget::SetTextSource(const IViewText* pText) {
    m_pText = pText;
    m_textWatch.Forget();
}

void QtViewWidget::TextMayHaveChanged() {
    if (!m_pText) return;
    m_textWatch.Notify(this, *m_pText);
}

QVariant QtViewWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return QRectF(m_caret);
        case Qt::ImFont:
            return font();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine | Qt::ImhNoPredictiveText);
        // Input methods are given the caret's line alone, so the positions below are columns in
        // that line, not offsets in the whole text.
        case Qt::ImSurroundingText:
            return m_pText ? UnicodeOf1251(m_pText->CaretLineText()) : QString();
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition:
            return m_pText ? m_pText->CaretColumn() : 0;
        case Qt::ImCurrentSelection: {
            if (!m_pText) return QString();
            const auto range = m_pText->SelectionOnCaretLine();
            return range ? UnicodeOf1251(m_pText->CaretLineText())
                               .mid(range->first, range->second - range->first)
                         : QString();
        }
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void QtViewWidget::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // Each committed character is typed as a key of a layout that makes it: the same translation
    // as the keyboard's, so a character Windows-1251 lacks is dropped.
    if (m_pFrame) {
        for (qsizetype i = 0; i < commit.size(); ++i) {
            // A surrogate pair is handed over as one key. For a letter followed by a pair, i goes
            // 0, 1 and then 3: the extra step below skips the second half.
            const qsizetype n = commit.at(i).isHighSurrogate() && i + 1 < commit.size() ? 2 : 1;
            const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                commit.mid(i, n));
            i += n - 1;
            const auto press = KeyPressFromQt(key);
            if (!press) continue;
            m_pFrame->OnKeyDown(*press);
            // A character without a virtual key has nothing to release.
            if (press->vk != 0) m_pFrame->OnKeyUp(press->vk, false);
        }
    }
    // The composition is shown at the caret and never put into the text.
    if (m_preedit != event->preeditString()) {
        m_preedit = event->preeditString();
        // The whole widget is repainted because the former composition may have been wider than
        // the new one and must be wiped off.
        update();
    }
    event->accept();
    AfterInput();
}

IPlatform& QtViewWidget::Platform() {
    return m_platform;
}

// The room for a bar is taken from its shown flag, not from its visibility, so the result is right
// before Layout has run. A width of 800 with a 16-pixel vertical bar gives right = 784; a window
// narrower than its bar gives 0.
RECT QtViewWidget::GetClientRect() const {
    const int right = width() - (m_bars[kVert].shown ? m_vbar->sizeHint().width() : 0);
    const int bottom = height() - (m_bars[kHorz].shown ? m_hbar->sizeHint().height() : 0);
    return RECT{0, 0, std::max(0, right), std::max(0, bottom)};
}

void QtViewWidget::Layout() {
    const RECT client = GetClientRect();
    // Each bar ends where the other begins; the corner between two shown bars belongs to neither
    // and is painted from the image.
    m_vbar->setGeometry(client.right, 0, width() - client.right, client.bottom);
    m_hbar->setGeometry(0, client.bottom, client.right, height() - client.bottom);
    m_vbar->setVisible(m_bars[kVert].shown);
    m_hbar->setVisible(m_bars[kHorz].shown);
}

// The image covers the whole widget, under the bars as well, and is at least 1 by 1 because an
// empty QImage cannot be painted on. Old content stays at the top left: growing from 100 to 120
// pixels in width leaves a 20-pixel strip of plain background until the view draws there.
void QtViewWidget::EnsureImageSize() {
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (m_image.size() == wanted) return;
    QImage image(wanted, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 245));
    if (!m_image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
}

void QtViewWidget::SetCursor(int nCursorId) {
    switch (nCursorId) {
        case IDC_WAIT:
            setCursor(Qt::WaitCursor);
            break;
        case IDC_ARROW:
            setCursor(Qt::ArrowCursor);
            break;
        default:
            setCursor(Qt::IBeamCursor);
            break;
    }
}

std::unique_ptr<CDC> QtViewWidget::GetClientDC() {
    EnsureImageSize();
    // Each area the DC reports is both noted as unshown and queued for painting. The callback
    // holds this widget, so the DC must not outlive it.
    return std::make_unique<QtDC>(m_platform.Fonts(), m_image, [this](const QRect& area) {
        m_unshown += area;
        update(area);
    });
}

void QtViewWidget::CreateCaret(int nWidth, int nHeight) {
    m_bCaretExists = true;
    m_caret.setSize(QSize(nWidth, nHeight));
    m_nCaretHides = 1;  // a new caret starts hidden
    m_bBlinkOn = true;
    m_blink.start();
}

void QtViewWidget::SetCaretPos(int x, int y) {
    const QRect old = m_caret;
    m_caret.moveTo(x, y);
    m_bBlinkOn = true;
    m_blink.start();  // the caret shows at once where it went
    // Both places need painting: the old one gets its pixels back from the image, the new one gets
    // the caret.
    update(old);
    update(m_caret);
    // The input method's candidate window follows the caret.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    TextMayHaveChanged();
}

// Hides are counted, and the caret is drawn only at 0. After creation one ShowCaret brings 1 to 0;
// two HideCaret calls then need two ShowCaret calls, and a surplus ShowCaret at 0 does nothing.
void QtViewWidget::ShowCaret() {
    if (m_bCaretExists && m_nCaretHides > 0) --m_nCaretHides;
    update(m_caret);
}

void QtViewWidget::HideCaret() {
    if (m_bCaretExists) ++m_nCaretHides;
    update(m_caret);
}

// The hide count is left as it is, since CreateCaret sets it anew.
void QtViewWidget::DestroyCaret() {
    m_bCaretExists = false;
    m_blink.stop();
    update(m_caret);
}

void QtViewWidget::ShowScrollBar(int nBar, bool bShow) {
    if (nBar == SB_HORZ || nBar == SB_BOTH) m_bars[kHorz].shown = bShow;
    if (nBar == SB_VERT || nBar == SB_BOTH) m_bars[kVert].shown = bShow;
    Layout();
}

void QtViewWidget::GetScrollInfo(int nBar, SCROLLINFO* pInfo) const {
    *pInfo = m_bars[BarIndex(nBar)].info;
    const QScrollBar* bar = nBar == SB_VERT ? m_vbar : m_hbar;
    // While the thumb is dragged this is where the pointer holds it, whereas nPos stays at what
    // the view last set.
    pInfo->nTrackPos = bar->sliderPosition();
}

void QtViewWidget::SetScrollInfo(int nBar, const SCROLLINFO& info, bool) {
    SCROLLINFO& stored = m_bars[BarIndex(nBar)].info;
    // Fields outside the mask keep their stored values, so the limits below are computed from old
    // and new values together.
    if (info.fMask & SIF_RANGE) {
        stored.nMin = info.nMin;
        stored.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE) stored.nPage = info.nPage;
    if (info.fMask & SIF_POS) stored.nPos = info.nPos;
    // The last position still shows a full page: range 0 to 99 with a page of 10 ends at 90. A
    // page larger than the range leaves nMin as the one position.
    const int maxPos = std::max(stored.nMin, stored.nMax - static_cast<int>(stored.nPage) + 1);
    stored.nPos = std::clamp(stored.nPos, stored.nMin, maxPos);
    QScrollBar* bar = nBar == SB_VERT ? m_vbar : m_hbar;
    // Listeners hear nothing of the half-updated steps; repainting still works, as it goes through
    // the virtual sliderChange and not through a signal.
    const QSignalBlocker blocker(bar);
    bar->setRange(stored.nMin, maxPos);
    bar->setPageStep(static_cast<int>(stored.nPage));
    bar->setSingleStep(1);
    bar->setValue(stored.nPos);
}

// Moves the pixels of an area by dx or dy in both the image and the window. The strip that becomes
// free keeps its old pixels in the image, so the caller has to draw it.
bool QtViewWidget::ScrollClient(const RECT& area, int dx, int dy) {
    EnsureImageSize();
    const QRect band =
        QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) & m_image.rect();
    // Exactly one of dx and dy must be nonzero, and the shift must be smaller than the band, or no
    // pixels would be left to keep. False means that nothing was moved.
    if (band.isEmpty() || (dx == 0) == (dy == 0) || std::abs(dx) >= band.width() ||
        std::abs(dy) >= band.height()) {
        return false;
    }
    // The image's lines move in place, each copied before it is overwritten.
    const int width = band.width() - std::abs(dx);
    // Four bytes a pixel follow from the image's RGB32 format; a different format in
    // EnsureImageSize would break this.
    const auto bytes = static_cast<size_t>(width) * 4;
    // With a band from x = 10, 100 wide, and dx = -8, 92 pixels move from x = 18 to x = 10. For dx
    // = 8 the two starts change places.
    const int from = band.left() + std::max(0, -dx);
    const int to = band.left() + std::max(0, dx);
    const auto move = [&](int y) {
        // A sideways move reads and writes the same line, where the ranges can overlap; memmove
        // allows that, memcpy does not.
        std::memmove(m_image.scanLine(y) + to * 4, m_image.scanLine(y - dy) + from * 4, bytes);
    };
    if (dy <= 0) {
        for (int y = band.top(); y <= band.bottom() + dy; ++y)
            move(y);
    } else {
        for (int y = band.bottom(); y >= band.top() + dy; --y)
            move(y);
    }
    // The shown pixels move with them; what was not shown yet, and the caret drawn over them,
    // are shown again where they went.
    const QRegion unshown = m_unshown;
    scroll(dx, dy, band);
    // Stale screen pixels have moved along with the rest, so their new places need painting as
    // well as the old ones.
    update((unshown.translated(dx, dy) + unshown) & band);
    update(m_caret);
    // The scroll also carried the caret's drawn pixels away; this erases that copy, while the line
    // above redraws the real place.
    update(m_caret.translated(dx, dy));
    // The composition is wider than the caret and was carried along as well, so the whole band is
    // painted again.
    if (!m_preedit.isEmpty()) update(band);
    return true;
}

// Turns a bar's action into the scroll message for the view, which answers by setting the position
// through SetScrollInfo. Actions without a counterpart send nothing.
void QtViewWidget::OnBarAction(int nBar, int action) {
    UINT code = SB_ENDSCROLL;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        default:
            return;
    }
    Send(nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code);
    // The bar shows the position the view decided, not the one Qt would step to by itself.
    QScrollBar* bar = nBar == SB_VERT ? m_vbar : m_hbar;
    // During a drag the thumb stays under the pointer, so its position is not forced back.
    if (code != SB_THUMBTRACK) {
        const int pos = m_bars[BarIndex(nBar)].info.nPos;
        // Qt applies its own step after this signal returns and would overwrite a value set now,
        // so the value is set from the event loop. With the bar as context, the call is dropped if
        // the bar is gone by then.
        QTimer::singleShot(0, bar, [bar, pos] {
            const QSignalBlocker blocker(bar);
            bar->setValue(pos);
        });
    }
    AfterInput();
}

POINT QtViewWidget::ClientToScreen(POINT client) const {
    const QPoint at = mapToGlobal(QPoint(client.x, client.y));
    return POINT{at.x(), at.y()};
}

POINT QtViewWidget::GetCursorPos() const {
    const QPoint at = QCursor::pos();
    return POINT{at.x(), at.y()};
}

// Blocks until the menu closes and returns the chosen id. 0 means no choice, so an entry with id 0
// could not be told from a dismissed menu.
UINT QtViewWidget::TrackPopupMenu(const std::vector<MenuItem>& items, POINT screen) {
    QMenu menu(this);
    const std::vector<MenuItem> shown = m_decorateMenu ? m_decorateMenu(items) : items;
    for (const MenuItem& item : shown) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.nId);
        action->setEnabled(item.bEnabled);
    }
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? chosen->data().toUInt() : 0;
}

// The image must have its size before the view hears WM_PAINT; the update afterwards brings the
// whole image to the screen.
void QtViewWidget::Repaint() {
    EnsureImageSize();
    Send(WM_PAINT);
    update();
}

bool QtViewWidget::event(QEvent* event) {
    // Tab and Shift+Tab belong to the text, never to focus changes.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event would use these keys to move the focus before keyPressEvent saw them,
            // hence the direct call.
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The frame's accelerator table decides, not Qt's shortcuts; menu mnemonics (Alt+letter)
        // that are not accelerators still reach the menu bar.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier)) {
            // Accepting the override makes Qt deliver the key as an ordinary press instead of
            // firing a shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void QtViewWidget::paintEvent(QPaintEvent* event) {
    // What is painted now counts as shown; taking off the exact region, not its bounds, keeps
    // areas between the rectangles marked.
    m_unshown -= event->region();
    QPainter painter(this);
    // Each changed rectangle alone: the bounding box of a row and a margin is the whole window.
    for (const QRect& rect : event->region())
        painter.drawImage(rect, m_image, rect);
    // While a composition is shown the caret is not drawn: this branch returns before it. The 2
    // extra pixels in width leave one free on each side of the text.
    if (!m_preedit.isEmpty()) {
        // Underlined on the text's own background, over the text after the caret.
        const QFontMetrics metrics(font());
        const QRect box(m_caret.left(), m_caret.top(), metrics.horizontalAdvance(m_preedit) + 2,
                        std::max(m_caret.height(), metrics.height()));
        painter.fillRect(box, QColor(255, 255, 245));
        painter.setFont(font());
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
        painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
        return;
    }
    if (m_bCaretExists && m_nCaretHides == 0 && m_bBlinkOn && hasFocus()) {
        painter.fillRect(m_caret, Qt::black);
    }
}

void QtViewWidget::resizeEvent(QResizeEvent*) {
    // The bars and the image take the new size first, so that a view drawing in response to
    // WM_SIZE finds both ready.
    Layout();
    EnsureImageSize();
    const RECT client = GetClientRect();
    // The message carries the client size without the bars, width in the low 16 bits and height in
    // the next 16: 640 by 480 becomes 0x01E00280.
    Send(WM_SIZE, 0,
         static_cast<LPARAM>((client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16)));
    // The system's paint request after a size change repaints everything.
    Repaint();
}

void QtViewWidget::showEvent(QShowEvent*) {
    Repaint();
}

void QtViewWidget::keyPressEvent(QKeyEvent* event) {
    const auto press = KeyPressFromQt(*event);
    if (!press || !m_pFrame) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    m_pFrame->OnKeyDown(*press);
    AfterInput();
}

void QtViewWidget::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat comes as release and press pairs: only the last release counts.
    if (event->isAutoRepeat() || !m_pFrame) return;
    const UINT vk = VirtualKeyFromQt(*event);
    if (vk == 0) return;
    // Releasing Alt itself no longer shows Alt among the modifiers, so VK_MENU is tested
    // separately to count as a release with Alt.
    m_pFrame->OnKeyUp(vk, (event->modifiers() & Qt::AltModifier) != 0 || vk == VK_MENU);
    AfterInput();
}

// Qt's buttons are those held after the event, so a left press carries MK_LBUTTON and the left
// release does not.
WPARAM QtViewWidget::MouseFlags(const QMouseEvent& event) const {
    WPARAM flags = 0;
    if (event.buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event.buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Send(WM_LBUTTONDOWN, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    } else if (event->button() == Qt::RightButton) {
        Send(WM_RBUTTONDOWN, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    } else if (event->button() == Qt::MiddleButton) {
        Send(WM_MBUTTONDOWN, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    }
    AfterInput();
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Send(WM_LBUTTONUP, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    }
    AfterInput();
}

void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Send(WM_LBUTTONDBLCLK, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    }
    AfterInput();
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The cursor message goes before the move, as in Win32, which gives the view its chance to
    // call SetCursor for this position.
    Send(WM_SETCURSOR);
    Send(WM_MOUSEMOVE, MouseFlags(*event), MAKEPOINTLPARAM(at.x(), at.y()));
    AfterInput();
}

void QtViewWidget::wheelEvent(QWheelEvent* event) {
    // Only a turn over the text: one that a scroll bar left unused comes here too.
    const QPoint at = event->position().toPoint();
    const RECT client = GetClientRect();
    if (at.x() < 0 || at.y() < 0 || at.x() >= client.right || at.y() >= client.bottom) {
        event->ignore();
        return;
    }
    WPARAM flags = 0;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    // Wheel messages carry screen coordinates, unlike the button and move messages, which use the
    // widget's own.
    const QPoint screen = event->globalPosition().toPoint();
    const LPARAM point = MAKEPOINTLPARAM(screen.x(), screen.y());
    // Qt's units are those of the messages (120 a notch); its vertical sign too, but a positive
    // horizontal turn is to the left, where the message's is to the right.
    const auto fit = [](long long delta) {
        return static_cast<int>(std::clamp<long long>(delta, -32768, 32767));
    };
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) Send(WM_MOUSEWHEEL, MAKEWHEELWPARAM(flags, fit(delta.y())), point);
    // A diagonal turn sends both messages, the vertical one first. A delta of 120, to the left,
    // goes out as -120; widening before the negation keeps the smallest int from overflowing.
    if (delta.x() != 0) {
        Send(WM_MOUSEHWHEEL, MAKEWHEELWPARAM(flags, fit(-static_cast<long long>(delta.x()))),
             point);
    }
    event->accept();
    AfterInput();
}

void QtViewWidget::focusInEvent(QFocusEvent*) {
    Send(WM_SETFOCUS);
    AfterInput();
}

void QtViewWidget::focusOutEvent(QFocusEvent*) {
    Send(WM_KILLFOCUS);
    // paintEvent draws the caret only with focus, so its rectangle is repainted to take it off the
    // screen.
    update(m_caret);
}

bool QtViewWidget::eventFilter(QObject* watched, QEvent* event) {
    // The scroll bars are the view's non-client area: the pointer over them is the arrow.
    if ((watched == m_vbar || watched == m_hbar) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        Send(WM_NCMOUSEMOVE);
    }
    // The base class's answer is passed on, so the bars still handle these events themselves.
    return QWidget::eventFilter(watched, event);
}
