// QtViewWidget: the editor view's window on Qt: a canvas with a backing image and two scroll bars.
#pragma once

#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/frame_host.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_view_accessible.h"
#include "platform/view_text.h"
#include "platform/window.h"
#include "platform/window_host.h"

class QtPlatform;

class QtViewWidget : public QWidget, public IWindowHost {
  public:
    QtViewWidget(QtPlatform& platform, QWidget* parent);
    ~QtViewWidget() override;

    // The view the widget shows and the frame that translates its keys first.
    void SetTargets(CWnd* pView, IFrameEvents* pFrame, std::function<void()> afterInput);
    // What screen readers and input methods read of the text; null: nothing.
    void SetTextSource(const IViewText* pText);
    const IViewText* TextSource() const { return m_pText; }
    // The caret's cell in client pixels.
    QRect CaretRect() const { return m_caret; }
    // The text an input method is composing, shown at the caret until it is committed.
    const QString& PreeditText() const { return m_preedit; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // What the context menu shows of its items (their keys beside their texts, say).
    using MenuDecoration = std::function<std::vector<MenuItem>(const std::vector<MenuItem>&)>;
    void SetMenuDecoration(MenuDecoration decorate) { m_decorateMenu = std::move(decorate); }

    // IWindowHost.
    RECT GetClientRect() const override;
    void SetCursor(int nCursorId) override;
    std::unique_ptr<CDC> GetClientDC() override;
    IPlatform& Platform() override;
    void CreateCaret(int nWidth, int nHeight) override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void DestroyCaret() override;
    void ShowScrollBar(int nBar, bool bShow) override;
    void GetScrollInfo(int nBar, SCROLLINFO* pInfo) const override;
    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) override;
    bool ScrollClient(const RECT& area, int dx, int dy) override;
    bool MovesPixels() const override { return true; }
    POINT ClientToScreen(POINT client) const override;
    POINT GetCursorPos() const override;
    UINT TrackPopupMenu(const std::vector<MenuItem>& items, POINT screen) override;

    // The pixels of the client area as last drawn.
    const QImage& BackingImage() const { return m_image; }
    QScrollBar* VerticalBar() const { return m_vbar; }
    QScrollBar* HorizontalBar() const { return m_hbar; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Committed text arrives as typed characters; the composition is only shown.
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    struct Bar {
        SCROLLINFO info;
        bool shown = false;
    };

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void Layout();
    void EnsureImageSize();
    void OnBarAction(int nBar, int action);
    void Repaint();
    WPARAM MouseFlags(const QMouseEvent& event) const;
    void AfterInput();
    // Screen readers and the input method hear of the caret's line and the caret.
    void TextMayHaveChanged();

    QtPlatform& m_platform;
    CWnd* m_pView = nullptr;
    IFrameEvents* m_pFrame = nullptr;
    std::function<void()> m_afterInput;
    MenuDecoration m_decorateMenu;
    const IViewText* m_pText = nullptr;
    ViewTextWatch m_textWatch;
    QString m_preedit;
    QImage m_image;
    // What changed in the image since the last paint: moved along when the image scrolls.
    QRegion m_unshown;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    Bar m_bars[2];  // horizontal, vertical
    bool m_bSettingBars = false;

    // The caret: a solid block shown while its hide count is 0; it blinks on the backend's timer.
    bool m_bCaretExists = false;
    QRect m_caret;
    int m_nCaretHides = 0;
    bool m_bBlinkOn = true;
    QTimer m_blink;
};
