// Modeless dialogs on Qt: controls from the template, notifications back to the dialog object.
#include "platform/qt/qt_dialog_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/codepage.h"
#include "platform/constants.h"
#include "platform/qt/qt_dc.h"
#include "platform/qt/qt_keyboard.h"
#include "platform/qt/qt_platform.h"

namespace {

// Dialog units of an 8-point dialog font: 6 x 13 pixels per 4 x 8 units.
int DuX(int units) {
    // Multiplies before dividing, so the fraction is cut only once: 7 units give 42 / 4 = 10
    // pixels, where 6 / 4 taken first would give 7.
    return units * 6 / 4;
}
int DuY(int units) {
    return units * 13 / 8;
}

// The QString constructor copies the characters, so the result outlives the local buffer it is
// built from.
QString FromCp1251(const CString& text) {
    const std::u16string units = MultiByteToWide1251(text.data(), text.size());
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

CString ToCp1251(const QString& text) {
    return WideToMultiByte1251(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()), nullptr);
}

}  // namespace

// Both references are kept, so the dialog object and the font cache must outlive the window. Every
// control is created as a child of the dialog, and Qt deletes it along with the dialog.
QtDialogWindow::QtDialogWindow(const DialogTemplate& dialog, IDialogEvents& events,
                               QtFontCache& fonts, QWidget* parent)
    : QDialog(parent), m_events(events), m_fonts(fonts) {
    setModal(false);
    // A caption and a close box, as a dialog frame has: no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromStdString(dialog.caption));
    // The template's dialog font: its units are 6 x 13 pixels per 4 x 8 dialog units.
    QFont dialogFont(QString::fromStdString(dialog.fontFace));
    // A size in pixels does not scale with the screen's resolution, and neither do DuX and DuY, so
    // text and control rectangles stay in proportion.
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setFixedSize(DuX(dialog.cx), DuY(dialog.cy));
    QPushButton* lastDefault = nullptr;
    for (const DialogControl& c : dialog.controls) {
        const QRect area(DuX(c.x), DuY(c.y), DuX(c.cx), DuY(c.cy));
        const QString text = FromCp1251(c.text);
        QWidget* widget = nullptr;
        // Copied to a local so that the handlers below hold the number itself and not a reference
        // into the template.
        const int id = c.nId;
        switch (c.kind) {
            case DialogControl::Kind::PushButton:
            case DialogControl::Kind::DefPushButton: {
                auto* button = new QPushButton(text, this);
                // Qt makes push buttons in a dialog auto-default, and a focused one would then
                // take Enter from the template's default button.
                button->setAutoDefault(false);
                if (c.kind == DialogControl::Kind::DefPushButton) lastDefault = button;
                connect(button, &QPushButton::clicked, this, [this, id] {
                    // The command runs first: if it ends in DestroyWindow, AfterInput sees
                    // m_bDestroyed and does nothing.
                    m_events.OnCommand(id, BN_CLICKED);
                    AfterInput();
                });
                widget = button;
                break;
            }
            case DialogControl::Kind::CheckBox: {
                auto* box = new QCheckBox(text, this);
                // The clicked signal comes from the user's click and not from setChecked, so
                // SetCheck sends no BN_CLICKED back to the dialog object.
                connect(box, &QCheckBox::clicked, this, [this, id] {
                    m_events.OnCommand(id, BN_CLICKED);
                    AfterInput();
                });
                widget = box;
                break;
            }
            case DialogControl::Kind::Edit:
                if (c.nStyle & ES_MULTILINE) {
                    auto* edit = new QPlainTextEdit(this);
                    edit->setReadOnly((c.nStyle & ES_READONLY) != 0);
                    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                    edit->setVerticalScrollBarPolicy(
                        (c.nStyle & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
                    edit->setFrameShape((c.nStyle & WS_BORDER) ? QFrame::StyledPanel
                                                               : QFrame::NoFrame);
                    // textChanged also fires when the program sets the text, so EN_CHANGE can
                    // reach the dialog object while its own SetItemText call is still running.
                    connect(edit, &QPlainTextEdit::textChanged, this,
                            [this, id] { m_events.OnCommand(id, EN_CHANGE); });
                    widget = edit;
                } else {
                    auto* edit = new QLineEdit(this);
                    edit->setReadOnly((c.nStyle & ES_READONLY) != 0);
                    edit->setFrame((c.nStyle & WS_BORDER) != 0);
                    if ((c.nStyle & ES_READONLY) && !(c.nStyle & WS_BORDER)) {
                        // A read-only field without a border reads as a label on the dialog.
                        QPalette palette = edit->palette();
                        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
                        edit->setPalette(palette);
                    }
                    // Enter goes on to the dialog, which clicks its default button.
                    connect(edit, &QLineEdit::textChanged, this,
                            [this, id] { m_events.OnCommand(id, EN_CHANGE); });
                    widget = edit;
                }
                break;
            case DialogControl::Kind::GroupBox:
                widget = new QGroupBox(text, this);
                // Puts the group box beneath the siblings made before it, which it would otherwise
                // cover; those made later are stacked above it anyway.
                widget->lower();
                break;
            case DialogControl::Kind::Static:
            case DialogControl::Kind::Icon:
                widget = new QLabel(text, this);
                break;
        }
        widget->setGeometry(area);
        // The filter lets the dialog see a key before the edit acts on it.
        if (c.kind == DialogControl::Kind::Edit) widget->installEventFilter(this);
        // Without WS_TABSTOP the Tab key passes the control by, but a mouse click can still give
        // it the focus.
        if (!(c.nStyle & WS_TABSTOP) && c.kind != DialogControl::Kind::GroupBox) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        // Only a positive id can be looked up later. If an id occurs twice, the later control
        // takes the entry, and the earlier one stays on the dialog but cannot be reached through
        // Item.
        if (c.nId > 0) m_items[c.nId] = widget;
    }
    // Of the buttons drawn as default, the last in the template takes Enter.
    if (lastDefault) lastDefault->setDefault(true);
    // The dialog's own painting lies over its group boxes, which would tint it, and under its
    // other controls; it takes no mouse input.
    m_surface = new PaintSurface(this);
    m_surface->setGeometry(rect());
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The surface, as the newest child, lies on top of everything, so the controls are lifted over
    // it again. The map goes by rising id, so where two of them overlap the higher id ends up in
    // front.
    for (const auto& [id, item] : m_items) {
        if (!qobject_cast<QGroupBox*>(item)) item->raise();
    }
}

void QtDialogWindow::PaintSurface::paintEvent(QPaintEvent*) {
    auto* dialog = static_cast<QtDialogWindow*>(parentWidget());
    QPainter painter(this);
    dialog->PaintCanvas(painter);
}

// Each paint starts from an empty canvas that OnPaint fills through GetPaintDC. Anything drawn at
// another time lasts only if OnPaint draws it again.
void QtDialogWindow::PaintCanvas(QPainter& painter) {
    m_canvas = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(Qt::transparent);
    // While this is set, drawing does not ask for an update of the surface; otherwise each paint
    // would schedule the next one without end.
    m_bPainting = true;
    m_events.OnPaint();
    m_bPainting = false;
    painter.drawImage(0, 0, m_canvas);
}

void QtDialogWindow::AfterInput() {
    if (m_afterInput && !m_bDestroyed) m_afterInput();
}

// Finds the id of the edit the key was meant for and offers the key to the dialog object. An edit
// without a positive id is not in the map, so its keys go straight to Qt.
bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !m_bDestroyed) {
        for (const auto& [id, item] : m_items) {
            if (item != watched) continue;
            const auto press = KeyPressFromQt(*static_cast<QKeyEvent*>(event));
            if (press && m_events.OnEditKey(id, *press)) {
                AfterInput();
                // Returning true ends the event here, so the edit never receives a key the dialog
                // object has used.
                return true;
            }
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives null for an unknown id. The callers rely on that: qobject_cast of null is null, so setters
// do nothing and getters return an empty string or 0.
QWidget* QtDialogWindow::Item(int nId) const {
    const auto it = m_items.find(nId);
    return it == m_items.end() ? nullptr : it->second;
}

// The widget's class picks the call. QAbstractButton covers push buttons and check boxes alike; a
// group box matches no branch and keeps its title.
void QtDialogWindow::SetItemText(int nId, const CString& text) {
    QWidget* w = Item(nId);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(FromCp1251(text));
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        area->setPlainText(FromCp1251(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(FromCp1251(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(FromCp1251(text));
    }
}

CString QtDialogWindow::GetItemText(int nId) const {
    QWidget* w = Item(nId);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return ToCp1251(edit->text());
    if (auto* area = qobject_cast<QPlainTextEdit*>(w)) return ToCp1251(area->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return ToCp1251(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return ToCp1251(label->text());
    return CString();
}

void QtDialogWindow::SetCheck(int nId, int nCheck) {
    if (auto* box = qobject_cast<QCheckBox*>(Item(nId))) box->setChecked(nCheck != 0);
}

int QtDialogWindow::GetCheck(int nId) const {
    const auto* box = qobject_cast<QCheckBox*>(Item(nId));
    return box && box->isChecked() ? 1 : 0;
}

void QtDialogWindow::EnableItem(int nId, bool bEnable) {
    if (QWidget* w = Item(nId)) w->setEnabled(bEnable);
}

// Only the QFont of the realised face is used; the widget measures and lays out its text itself,
// without the face's advance table.
void QtDialogWindow::SetItemFont(int nId, const LOGFONT& font) {
    if (QWidget* w = Item(nId)) w->setFont(m_fonts.Realise(font).font);
}

void QtDialogWindow::SelectAllText(int nId) {
    QWidget* w = Item(nId);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->selectAll();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        area->selectAll();
        // Selecting everything leaves the cursor at the end of the text, so this scrolls a long
        // text to its last line.
        area->ensureCursorVisible();
    }
}

void QtDialogWindow::ReplaceSelection(int nId, const CString& text) {
    QWidget* w = Item(nId);
    // Both replace the selection at the caret and report the change as typing does.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->insert(FromCp1251(text));
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        area->insertPlainText(FromCp1251(text));
    }
}

void QtDialogWindow::SetFocusTo(int nId) {
    // With this reason a line edit keeps its selection as it is; focus arriving by Tab would
    // select the whole text.
    if (QWidget* w = Item(nId)) w->setFocus(Qt::OtherFocusReason);
}

void QtDialogWindow::SetFocus() {
    activateWindow();
    raise();
}

// Includes the title bar and border. SetWindowPos places the frame's corner too, so a position
// read here can be handed back unchanged.
RECT QtDialogWindow::GetWindowRect() const {
    return RectFromQt(frameGeometry());
}

void QtDialogWindow::SetWindowPos(int x, int y, int, int) {
    // The size is the template's; only the place changes.
    move(x, y);
}

void QtDialogWindow::ShowWindow(bool bShow) {
    if (bShow) {
        // Calls showEvent, and through it OnShowWindow, before it returns; hiding sends no such
        // report.
        show();
        activateWindow();
    } else {
        hide();
    }
}

std::unique_ptr<CDC> QtDialogWindow::GetPaintDC() {
    // True before the first paint, when the canvas is still a null image. During OnPaint the sizes
    // already match, so the canvas just prepared is kept.
    if (m_canvas.size() != size()) {
        m_canvas = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_canvas.fill(Qt::transparent);
    }
    // The callback holds this window's pointer, so the DC must not be used after the window is
    // gone.
    return std::make_unique<QtDC>(m_fonts, m_canvas, [this](const QRect& area) {
        if (!m_bPainting && m_surface) m_surface->update(area);
    });
}

void QtDialogWindow::DestroyWindow() {
    // Set before hiding, so that nothing hiding sets off is reported as a key, a cancel or
    // finished input. The object itself is not deleted here.
    m_bDestroyed = true;
    hide();
}

// The base version is not called, so the dialog stays open until the dialog object hides or
// destroys it.
void QtDialogWindow::reject() {
    // Escape: the dialog object decides what closing means.
    if (!m_bDestroyed) m_events.OnCommand(IDCANCEL, BN_CLICKED);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open. QDialog's own handler is bypassed, as it would
    // call reject and send IDCANCEL a second time.
    event->ignore();
    if (!m_bDestroyed) m_events.OnCommand(IDCANCEL, BN_CLICKED);
}

void QtDialogWindow::showEvent(QShowEvent* event) {
    // The base class goes first because it may choose a position for a dialog not yet moved; a
    // move made in OnShowWindow then stands.
    QDialog::showEvent(event);
    m_events.OnShowWindow(true);
}
