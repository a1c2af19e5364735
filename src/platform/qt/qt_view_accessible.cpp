// The view's accessible text: the caret's line, the caret, the selection, and their changes.
#include "platform/qt/qt_view_accessible.h"

#include <QAccessible>

#include <algorithm>

#include "base/codepage.h"
#include "platform/qt/qt_view_widget.h"

// Presents the caret's line as editable text to assistive technology and announces its changes.
// Line, caret and selection are read afresh from the view's IViewText, so without a text source
// the answers are an empty line, column 0 and no selection. In the other direction ViewTextWatch
// compares the text with the state it kept, builds Qt events and hands them to Send, which picks
// the listener or QAccessible. Columns serve unchanged as offsets into the converted string, since
// each Windows-1251 byte stands for one UTF-16 unit.
QString UnicodeOf1251(std::string_view text) {
    const std::u16string units = MultiByteToWide1251(text.data(), text.size());
    // QString copies the units, so the local buffer may end here; the cast relies on QChar being a
    // single 16-bit unit.
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

QtViewAccessible::QtViewAccessible(QtViewWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText) {}

const IViewText* QtViewAccessible::Text() const {
    return static_cast<const QtViewWidget*>(widget())->TextSource();
}

QString QtViewAccessible::Line() const {
    const IViewText* text = Text();
    return text ? UnicodeOf1251(text->CaretLineText()) : QString();
}

void* QtViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class has two bases, so the pointer must become the interface's before it turns into
    // void*; a bare this would point at the wrong subobject.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString QtViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return Line();
    if (t == QAccessible::Name) return QStringLiteral("Text");
    return QAccessibleWidget::text(t);
}

void QtViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    const IViewText* text = Text();
    // There is at most one selection, index 0; for another index both offsets stay 0.
    if (selectionIndex != 0 || !text) return;
    if (const auto range = text->SelectionOnCaretLine()) {
        *startOffset = range->first;
        *endOffset = range->second;
    }
}

int QtViewAccessible::selectionCount() const {
    const IViewText* text = Text();
    return text && text->SelectionOnCaretLine() ? 1 : 0;
}

int QtViewAccessible::cursorPosition() const {
    const IViewText* text = Text();
    return text ? text->CaretColumn() : 0;
}

QString QtViewAccessible::text(int startOffset, int endOffset) const {
    const QString line = Line();
    const int from = std::clamp(startOffset, 0, static_cast<int>(line.size()));
    // A negative end means the end of the line: with 10 characters, (4, -1) gives the last 6. An
    // end before the start is raised to it, so (8, 3) gives an empty string.
    const int to = endOffset < 0 ? static_cast<int>(line.size())
                                 : std::clamp(endOffset, from, static_cast<int>(line.size()));
    return line.mid(from, to - from);
}

int QtViewAccessible::characterCount() const {
    return static_cast<int>(Line().size());
}

QRect QtViewAccessible::characterRect(int) const {
    // The caret's cell is what a magnifier follows.
    const QRect caret = static_cast<const QtViewWidget*>(widget())->CaretRect();
    return QRect(widget()->mapToGlobal(caret.topLeft()), caret.size());
}

int QtViewAccessible::offsetAtPoint(const QPoint&) const {
    return cursorPosition();
}

QString QtViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return QString();
}

namespace {
ViewAccessibilityListener g_listener = nullptr;

void Send(QAccessibleEvent& event) {
    if (g_listener) {
        g_listener(&event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}
}  // namespace

void ListenToViewAccessibility(ViewAccessibilityListener listener) {
    g_listener = listener;
}

void ViewTextWatch::Notify(QtViewWidget* widget, const IViewText& text) {
    // With no one listening nothing is compared or converted (a key would cost the caret line's
    // length); the first listener hears the whole state.
    if (!g_listener && !QAccessible::isActive()) {
        // Without a known state the next heard call reports text and selection even if neither
        // changed.
        m_known = false;
        return;
    }
    const int line = text.CaretLine();
    const int column = text.CaretColumn();
    const auto selection = text.SelectionOnCaretLine();
    // The bytes are compared: a mere caret move converts nothing.
    const bool textChanged = !m_known || line != m_nLine || text.CaretLineText() != m_bytes;
    const QString current = textChanged ? UnicodeOf1251(text.CaretLineText()) : m_text;
    const bool caretMoved = !m_known || column != m_nColumn || line != m_nLine;
    const bool selectionChanged = !m_known || selection != m_selection;
    // Kept before m_text is overwritten, because the update event carries both the old and the new
    // line.
    const QString old = m_text;
    m_known = true;
    m_nLine = line;
    m_text = current;
    if (textChanged) m_bytes = text.CaretLineText();
    m_nColumn = column;
    m_selection = selection;
    if (textChanged) {
        // The whole line is replaced at offset 0, also when the caret merely went to a different
        // line.
        QAccessibleTextUpdateEvent event(widget, 0, old, current);
        event.setCursorPosition(column);
        Send(event);
    }
    // The selection event carries the caret too, so a caret move beside it needs no event of its
    // own. A selection that ended is sent as an empty range: with the caret at 5 it is 5 to 5.
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(widget, selection ? selection->first : column,
                                            selection ? selection->second : column);
        event.setCursorPosition(column);
        Send(event);
    } else if (caretMoved) {
        QAccessibleTextCursorEvent event(widget, column);
        Send(event);
    }
}

void InstallViewAccessibleFactory() {
    // Each view's constructor calls this; the flag keeps the factory to one per process.
    static bool bInstalled = false;
    if (bInstalled) return;
    bInstalled = true;
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* view = dynamic_cast<QtViewWidget*>(object);
        // Null for other objects lets QAccessible go on to its other factories.
        return view ? new QtViewAccessible(view) : nullptr;  // QAccessible owns it
    });
}
