// QtFrameWindow: the main frame's top-level window: menu bar, toolbar, status bar, placement.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/frame_host.h"

class CQuorvelApp;
class QtPlatform;

// The status bar's panes side by side at their fixed widths; what a narrow window has no room
// for is cut off at the right.
class StatusPaneRow : public QWidget {
  public:
    explicit StatusPaneRow(QWidget* parent);
    void Add(QLabel* pane);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    static constexpr int kGap = 6;
    std::vector<QLabel*> m_panes;
};

// The toolbar strip with a light rim around each picture, legible on a dark toolbar.
QPixmap OutlinedForDarkPalette(const QPixmap& strip);

class QtFrameWindow : public QMainWindow, public IFrameHost {
  public:
    // The toolbar's pictures are the strip's 20 x 20 images, by index.
    QtFrameWindow(QtPlatform& platform, const std::vector<MenuItem>& menu,
                  const std::vector<std::string>& tooltips, const QPixmap& toolbarStrip);

    // The frame whose commands the menus, buttons and close box reach.
    void SetTargets(IFrameEvents* pFrame, std::function<void()> afterInput);

    // IFrameHost.
    IPlatform& Platform() override;
    void SetWindowText(const std::string& title) override;
    std::string GetWindowText() const override;
    WINDOWPLACEMENT GetWindowPlacement() const override;
    void SetWindowPos(int x, int y, int cx, int cy) override;
    void ShowWindow(UINT nCmdShow) override;
    void BarsChanged(const CToolBar& toolBar, const CStatusBar& statusBar) override;
    void DestroyWindow() override;
    void SetTimer(UINT nIdEvent, UINT nElapse) override;
    void KillTimer(UINT nIdEvent) override;

    QToolBar* ToolBarWidget() const { return m_toolBar; }
    QToolButton* ToolButton(int nIndex) const;
    const std::vector<QLabel*>& StatusPanes() const { return m_panes; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QMenu* BuildMenu(QMenu* menu, const std::vector<MenuItem>& items);
    void UpdateMenuStates(QMenu* menu);
    // The window manager's border around the window now; none before it framed the window.
    QMargins FrameMargins() const;
    // Notes the border while the window is in its normal state and the border is known.
    void RememberBorder();
    // Places the frame rectangle asked for: its client area is that less the border known now.
    void ApplyFramePlacement();

    QtPlatform& m_platform;
    std::vector<std::string> m_tooltips;  // by toolbar index
    QPixmap m_strip;
    QPixmap m_outlinedStrip;  // the strip for a dark palette
    IFrameEvents* m_pFrame = nullptr;
    std::function<void()> m_afterInput;
    QToolBar* m_toolBar = nullptr;
    std::vector<QToolButton*> m_buttons;  // by toolbar index; null for separators
    // The picture each button shows: its image and whether from the dark palette's strip; a
    // status update that changes neither makes no new icon (and no repaint of the toolbar).
    std::vector<std::pair<int, bool>> m_buttonIcons;
    std::vector<QLabel*> m_panes;
    // The frame rectangle last asked for, until it was placed with the border known; the timer
    // waits for the window manager to frame the window, which it tells no event.
    std::optional<QRect> m_pendingFrame;
    QTimer m_framePoll;
    int m_nFramePolls = 0;
    // The border last seen around the window in its normal state.
    QMargins m_normalBorder;
    bool m_bDestroyed = false;
    // The program's timers by id.
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
};
