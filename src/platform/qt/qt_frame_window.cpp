// The frame's window on Qt: menus and toolbar reach the frame's commands; bars show its state.
#include "platform/qt/qt_frame_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "platform/constants.h"
#include "platform/frame_host.h"
#include "platform/qt/qt_platform.h"

namespace {
constexpr int kButtonSize = 20;
constexpr int kStripImages = 13;
// How often and how long to look for the window manager's border after placing the window.
constexpr int kFramePollMs = 10;
constexpr int kFramePolls = 500;

// Whether the window's palette is dark: its background darker than its text.
bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}
}  // namespace

QPixmap OutlinedForDarkPalette(const QPixmap& strip) {
    // The pictures are drawn with black outlines for a light toolbar; on a dark one each gets a
    // light rim in the transparent pixels around it, within its own 20 x 20 cell.
    const QImage source = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage out = source;
    const QRgb rim = qRgba(230, 230, 230, 210);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (qAlpha(source.pixel(x, y)) != 0) continue;
            const int cell = x / kButtonSize * kButtonSize;
            bool bNearPicture = false;
            for (int dy = -1; dy <= 1 && !bNearPicture; ++dy) {
                for (int dx = -1; dx <= 1 && !bNearPicture; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < cell || nx >= cell + kButtonSize || ny < 0 || ny >= source.height()) {
                        continue;
                    }
                    bNearPicture = qAlpha(source.pixel(nx, ny)) != 0;
                }
            }
            if (bNearPicture) out.setPixel(x, y, rim);
        }
    }
    return QPixmap::fromImage(out);
}

QtFrameWindow::QtFrameWindow(QtPlatform& platform, const std::vector<MenuItem>& menu,
                             const std::vector<std::string>& tooltips, const QPixmap& toolbarStrip)
    : m_platform(platform),
      m_tooltips(tooltips),
      m_strip(toolbarStrip),
      m_outlinedStrip(OutlinedForDarkPalette(toolbarStrip)) {
    for (const MenuItem& popup : menu) {
        QMenu* sub = menuBar()->addMenu(QString::fromStdString(popup.text));
        BuildMenu(sub, popup.popup);
    }
    m_toolBar = addToolBar("Toolbar");
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(kButtonSize, kButtonSize));
    m_toolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Drops anywhere on the window land here: no child takes them.
    setAcceptDrops(true);
    m_framePoll.setInterval(kFramePollMs);
    connect(&m_framePoll, &QTimer::timeout, this, [this] {
        // Without a window manager no border ever comes: the client area keeps the rectangle.
        if (!m_pendingFrame || ++m_nFramePolls > kFramePolls) {
            m_pendingFrame.reset();
            m_framePoll.stop();
            return;
        }
        if (windowState() == Qt::WindowNoState && !FrameMargins().isNull()) ApplyFramePlacement();
    });
}

void QtFrameWindow::SetTargets(IFrameEvents* pFrame, std::function<void()> afterInput) {
    m_pFrame = pFrame;
    m_afterInput = std::move(afterInput);
}

QMenu* QtFrameWindow::BuildMenu(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            BuildMenu(menu->addMenu(QString::fromStdString(item.text)), item.popup);
        } else {
            // The text after the tab is the shortcut shown at the right; the keys themselves are
            // the frame's accelerators, so the action has no shortcut of its own.
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            const UINT id = item.nId;
            action->setData(id);
            if (id == ID_VIEW_TOOLBAR) action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, id] {
                if (m_pFrame) m_pFrame->OnCommand(id);
                if (m_afterInput) m_afterInput();
            });
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuStates(menu); });
    return menu;
}

void QtFrameWindow::UpdateMenuStates(QMenu* menu) {
    if (!m_pFrame) return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu()) continue;
        const UINT id = action->data().toUInt();
        if (const std::optional<MenuItemLook> look = m_pFrame->CommandLook(id)) {
            action->setVisible(look->bShown);
            action->setText(QString::fromStdString(look->text));
            action->setToolTip(QString::fromStdString(look->tip));
            if (!look->tip.empty()) menu->setToolTipsVisible(true);
        }
        action->setEnabled(m_pFrame->IsCommandEnabled(id));
        if (id == ID_VIEW_TOOLBAR) {
            action->setChecked(m_toolBar->isVisible());
            continue;
        }
        // A command whose update handler sets a check shows it.
        const int check = m_pFrame->CommandCheck(id);
        action->setCheckable(check >= 0);
        if (check >= 0) action->setChecked(check != 0);
    }
    // A separator shows only with a shown item between it and the one before it (or the top).
    bool bItemSince = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            action->setVisible(bItemSince);
            bItemSince = false;
        } else if (action->isVisible()) {
            bItemSince = true;
        }
    }
}

IPlatform& QtFrameWindow::Platform() {
    return m_platform;
}

void QtFrameWindow::SetWindowText(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

std::string QtFrameWindow::GetWindowText() const {
    return windowTitle().toStdString();
}

WINDOWPLACEMENT QtFrameWindow::GetWindowPlacement() const {
    WINDOWPLACEMENT placement;
    placement.showCmd = isMinimized()   ? SW_SHOWMINIMIZED
                        : isMaximized() ? SW_SHOWMAXIMIZED
                                        : SW_SHOWNORMAL;
    // The frame with the window manager's border and title bar, as it lies on the screen; while
    // maximized or minimized, the normal rectangle with the border it had then.
    const QRect normal = isMaximized() || isMinimized()
                             ? normalGeometry().marginsAdded(m_normalBorder)
                             : frameGeometry();
    placement.rcNormalPosition = RectFromQt(normal);
    return placement;
}

QMargins QtFrameWindow::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void QtFrameWindow::RememberBorder() {
    const QMargins border = FrameMargins();
    if (windowState() == Qt::WindowNoState && !border.isNull()) m_normalBorder = border;
}

void QtFrameWindow::SetWindowPos(int x, int y, int cx, int cy) {
    m_pendingFrame = QRect(x, y, std::max(1, cx), std::max(1, cy));
    m_nFramePolls = 0;
    ApplyFramePlacement();
    show();
}

void QtFrameWindow::ApplyFramePlacement() {
    if (!m_pendingFrame) return;
    const QRect frame = *m_pendingFrame;
    const QMargins border = FrameMargins();
    resize(std::max(1, frame.width() - border.left() - border.right()),
           std::max(1, frame.height() - border.top() - border.bottom()));
    // A top-level window's position is that of its frame.
    move(frame.topLeft());
    if (border.isNull()) {
        // Not framed yet: placed again once the border is known, so that the frame, not the
        // client area, gets the rectangle, and a start and an end never make the window creep.
        m_framePoll.start();
        return;
    }
    RememberBorder();
    m_pendingFrame.reset();
    m_framePoll.stop();
}

bool QtFrameWindow::event(QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        RememberBorder();
        if (m_pendingFrame && windowState() == Qt::WindowNoState && !FrameMargins().isNull()) {
            ApplyFramePlacement();
        }
    }
    return QMainWindow::event(event);
}

void QtFrameWindow::ShowWindow(UINT nCmdShow) {
    switch (nCmdShow) {
        case SW_HIDE:
            hide();
            break;
        case SW_SHOWMAXIMIZED:
            showMaximized();
            break;
        case SW_SHOWMINIMIZED:
            showMinimized();
            break;
        default:
            show();
            break;
    }
}

QToolButton* QtFrameWindow::ToolButton(int nIndex) const {
    return nIndex >= 0 && nIndex < static_cast<int>(m_buttons.size())
               ? m_buttons[static_cast<size_t>(nIndex)]
               : nullptr;
}

void QtFrameWindow::BarsChanged(const CToolBar& toolBar, const CStatusBar& statusBar) {
    if (m_buttons.empty() && toolBar.GetCount() > 0) {
        for (int i = 0; i < toolBar.GetCount(); ++i) {
            const CToolBar::Button& b = toolBar.GetButton(i);
            if (b.nStyle == TBBS_SEPARATOR) {
                m_toolBar->addSeparator();
                m_buttons.push_back(nullptr);
                continue;
            }
            auto* button = new QToolButton(m_toolBar);  // owned by the toolbar
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            if (static_cast<size_t>(i) < m_tooltips.size() &&
                !m_tooltips[static_cast<size_t>(i)].empty()) {
                const QString tip = QString::fromStdString(m_tooltips[static_cast<size_t>(i)]);
                button->setToolTip(tip);
                // A screen reader names the button by what its tip says.
                button->setAccessibleName(tip);
            }
            connect(button, &QToolButton::clicked, this, [this, i] {
                if (m_pFrame) m_pFrame->OnToolbarButton(i);
                if (m_afterInput) m_afterInput();
            });
            m_toolBar->addWidget(button);
            m_buttons.push_back(button);
        }
    }
    // The pictures follow the palette as it is now.
    const bool dark = IsDarkPalette(palette());
    const QPixmap& strip = dark ? m_outlinedStrip : m_strip;
    m_buttonIcons.resize(m_buttons.size(), {-2, false});
    for (int i = 0; i < toolBar.GetCount() && i < static_cast<int>(m_buttons.size()); ++i) {
        QToolButton* button = m_buttons[static_cast<size_t>(i)];
        if (!button) continue;
        const CToolBar::Button& b = toolBar.GetButton(i);
        const bool hasImage = b.iImage >= 0 && b.iImage < kStripImages;
        const std::pair<int, bool> picture{hasImage ? b.iImage : -1, dark};
        if (m_buttonIcons[static_cast<size_t>(i)] != picture) {
            m_buttonIcons[static_cast<size_t>(i)] = picture;
            button->setIcon(
                hasImage ? QIcon(strip.copy(b.iImage * kButtonSize, 0, kButtonSize, kButtonSize))
                         : QIcon());
        }
        button->setCheckable(b.nStyle == TBBS_CHECKBOX);
        button->setChecked(b.bChecked);
        button->setEnabled(b.bEnabled);
    }
    m_toolBar->setVisible(toolBar.IsVisible());

    const auto& panes = statusBar.Panes();
    if (m_panes.empty() && !panes.empty()) {
        // Panes of fixed widths from the left, each as wide as its indicator string, in a row
        // that a narrow window cuts off at its right instead of pressing them together.
        auto* row = new StatusPaneRow(this->statusBar());  // owned by the status bar
        for (const auto& pane : panes) {
            auto* label = new QLabel(row);  // owned by the row
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            const int width =
                label->fontMetrics().horizontalAdvance(QString::fromStdString(pane.indicator)) +
                2 * label->frameWidth() + 8;
            label->setFixedWidth(width);
            row->Add(label);
            m_panes.push_back(label);
        }
        this->statusBar()->addWidget(row, 1);
        this->statusBar()->setSizeGripEnabled(true);
    }
    for (size_t i = 0; i < panes.size() && i < m_panes.size(); ++i) {
        m_panes[i]->setText(QString::fromStdString(panes[i].text));
    }
}

StatusPaneRow::StatusPaneRow(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusPaneRow::Add(QLabel* pane) {
    m_panes.push_back(pane);
    updateGeometry();
}

QSize StatusPaneRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLabel* pane : m_panes) {
        width += pane->width() + kGap;
        height = std::max(height, pane->sizeHint().height());
    }
    return QSize(width, height);
}

QSize StatusPaneRow::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void StatusPaneRow::resizeEvent(QResizeEvent*) {
    int x = 0;
    for (QLabel* pane : m_panes) {
        pane->setGeometry(x, 0, pane->width(), height());
        x += pane->width() + kGap;
    }
}

void QtFrameWindow::DestroyWindow() {
    m_bDestroyed = true;
    hide();
    QTimer::singleShot(0, qApp, &QApplication::quit);
}

void QtFrameWindow::SetTimer(UINT nIdEvent, UINT nElapse) {
    auto& timer = m_timers[nIdEvent];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, nIdEvent] {
            // Before the program is wired up, or after it ended, nobody takes the report.
            if (!m_pFrame || m_bDestroyed) return;
            m_pFrame->OnTimer(nIdEvent);
            if (m_afterInput && !m_bDestroyed) m_afterInput();
        });
    }
    timer->start(static_cast<int>(nElapse));
}

void QtFrameWindow::KillTimer(UINT nIdEvent) {
    m_timers.erase(nIdEvent);
}

namespace {
// The local files among what is dragged, in order; anything else is not a file to open.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    return paths;
}
}  // namespace

void QtFrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (LocalFiles(event->mimeData()).empty()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QtFrameWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).empty()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QtFrameWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // After the drop has ended: the save question must not hold up the program it came from.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
        if (!m_pFrame || m_bDestroyed) return;
        m_pFrame->OnFilesDropped(paths);
        if (m_afterInput && !m_bDestroyed) m_afterInput();
    });
}

void QtFrameWindow::closeEvent(QCloseEvent* event) {
    if (m_bDestroyed) {
        event->accept();
        return;
    }
    // The frame decides: it asks whether to save and may keep the window open.
    event->ignore();
    if (m_pFrame) m_pFrame->OnClose();
    if (m_afterInput && !m_bDestroyed) m_afterInput();
}
