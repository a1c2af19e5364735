// The view's accessible interface: a screen reader reads the caret's line, the caret and the
// selection in it.
#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>

#include "platform/view_text.h"

class QtViewWidget;

// The text a screen reader gets is the caret's line: offsets are its columns.
class QtViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit QtViewAccessible(QtViewWidget* widget);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    const IViewText* Text() const;
    QString Line() const;
};

// The caret's line and the selection as the screen reader last heard of them; Notify tells it
// what changed since.
class ViewTextWatch {
  public:
    void Notify(QtViewWidget* widget, const IViewText& text);
    void Forget() { m_known = false; }

  private:
    bool m_known = false;
    int m_nLine = 0;
    CString m_bytes;
    QString m_text;
    int m_nColumn = 0;
    std::optional<std::pair<int, int>> m_selection;
};

// The Windows-1251 text as Unicode.
QString UnicodeOf1251(std::string_view text);

// The view's accessibility events go to QAccessible, which passes them on only while a screen
// reader listens; a listener set here (a test's; null: none) gets them instead, always.
using ViewAccessibilityListener = void (*)(QAccessibleEvent* event);
void ListenToViewAccessibility(ViewAccessibilityListener listener);

// Makes QAccessible use QtViewAccessible for the view's widgets.
void InstallViewAccessibleFactory();
