// The Qt desktop: clipboard formats, INI settings, widget file dialogs, message boxes, About.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "platform/constants.h"
#include "platform/qt/qt_dialog_window.h"

namespace {

constexpr const char* kCp1251Mime = "text/plain;charset=windows-1251";

QString ToQString(const std::u16string& units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// A message box whose question may have no escape answer: with Yes and No but no Cancel, Escape
// and the close box do nothing, so neither can stand for No and throw the user's text away.
class QuestionBox : public QMessageBox {
  public:
    QuestionBox(QWidget* parent, bool bHasEscapeAnswer)
        : QMessageBox(parent), m_bHasEscapeAnswer(bHasEscapeAnswer) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!m_bHasEscapeAnswer && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!m_bHasEscapeAnswer) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

  private:
    bool m_bHasEscapeAnswer;
};

}  // namespace

namespace {

constexpr const char* kTextMime = "text/plain";
constexpr const char* kUtf8TextMime = "text/plain;charset=utf-8";

// The program's contents as the desktop reads them, in one of their formats: what other
// programs read (the Unicode text) has LF breaks; the exact Windows-1251 bytes go along when
// known.
QVariant RenderContents(const ClipboardContents& contents, const QString& mimeType,
                        QMetaType type) {
    if (mimeType == kCp1251Mime) {
        if (!contents.cp1251) return {};
        return QByteArray(contents.cp1251->data(), static_cast<qsizetype>(contents.cp1251->size()));
    }
    if (mimeType != kTextMime && mimeType != kUtf8TextMime) return {};
    const std::optional<std::u16string> unicode = UnicodeTextOf(contents);
    const QString text = unicode ? ToQString(ToLinuxLineBreaks(*unicode)) : QString();
    if (type.id() == QMetaType::QString) return text;
    return text.toUtf8();
}

// What this program put on the clipboard, made into a format only when a program asks for it,
// so that a copied text is held once, not in every format at once.
class ContentsMimeData : public QMimeData {
  public:
    explicit ContentsMimeData(ClipboardContents contents) : m_contents(std::move(contents)) {}

    // As a program reading the clipboard would get them back: the Unicode text through its LF
    // breaks.
    ClipboardContents Contents() const {
        ClipboardContents contents = m_contents;
        if (contents.unicode) {
            contents.unicode = FromLinuxLineBreaks(ToLinuxLineBreaks(*contents.unicode));
        }
        return contents;
    }
    bool HoldsText() const { return ::HoldsText(m_contents); }
    QStringList formats() const override {
        if (m_contents.cp1251) return {kTextMime, kUtf8TextMime, kCp1251Mime};
        return {kTextMime, kUtf8TextMime};
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        return RenderContents(m_contents, mimeType, type);
    }

  private:
    ClipboardContents m_contents;
};

ClipboardContents ContentsFromMimeData(const QMimeData* mime) {
    ClipboardContents contents;
    if (!mime) return contents;
    // The Windows-1251 bytes keep their CR LF, as this program wrote them.
    if (mime->hasFormat(kCp1251Mime)) {
        const QByteArray bytes = mime->data(kCp1251Mime);
        contents.cp1251 = std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    if (mime->hasText()) contents.unicode = FromLinuxLineBreaks(FromQString(mime->text()));
    return contents;
}

// The view's selection as the desktop's selection: rendered only when a program asks for it.
class SelectionMimeData : public QMimeData {
  public:
    explicit SelectionMimeData(std::weak_ptr<ISelectionSource*> offer)
        : m_offer(std::move(offer)) {}

    ClipboardContents Contents() const {
        const auto offer = m_offer.lock();
        return offer && *offer ? (*offer)->SelectionContents() : ClipboardContents{};
    }
    QStringList formats() const override { return {kTextMime, kUtf8TextMime, kCp1251Mime}; }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        const ClipboardContents contents = Contents();
        if (mimeType != kCp1251Mime && !contents.unicode && !contents.cp1251) return {};
        return RenderContents(contents, mimeType, type);
    }

  private:
    std::weak_ptr<ISelectionSource*> m_offer;
};

}  // namespace

QtClipboard::~QtClipboard() {
    OfferSelection(nullptr);
}

void QtClipboard::SetContents(ClipboardContents contents) {
    auto mime = std::make_unique<ContentsMimeData>(std::move(contents));
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

ClipboardContents QtClipboard::GetContents() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool bX11 = QGuiApplication::platformName() == "xcb";
    if (!bX11 || clipboard->ownsClipboard()) {
        // The program's own contents are read as they are, without making every format of them
        // (once another program takes the clipboard, Qt's data stands there instead).
        const QMimeData* mime = clipboard->mimeData();
        if (const auto* own = dynamic_cast<const ContentsMimeData*>(mime)) return own->Contents();
        return ContentsFromMimeData(mime);
    }
    // Another program's text on X11. Qt's own transfer, broken off when memory runs out, leaves
    // the owner halfway through it, and its late pieces then spoil the next Paste; this reader
    // always ends a transfer. It waits for an answer as long as Qt would.
    constexpr int kReadTimeoutMs = 5000;
    X11ClipboardReader::Text text = m_x11Clipboard.ReadText(kReadTimeoutMs);
    if (text.answer != X11ClipboardReader::Answer::Unavailable) {
        ClipboardContents contents;
        if (text.cp1251) contents.cp1251 = std::move(*text.cp1251);
        if (text.utf8) {
            contents.unicode = FromLinuxLineBreaks(FromQString(
                QString::fromUtf8(text.utf8->data(), static_cast<qsizetype>(text.utf8->size()))));
        }
        return contents;
    }
    return ContentsFromMimeData(clipboard->mimeData());
}

bool QtClipboard::OffersText() const {
    // Longest wait for another program's answer: a focus-in must never be held longer.
    constexpr int kTargetsTimeoutMs = 200;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (const auto* own = dynamic_cast<const ContentsMimeData*>(clipboard->mimeData())) {
        return own->HoldsText();
    }
    if (clipboard->ownsClipboard()) {
        // The program's own data, in its memory; texts are shared, not copied.
        const QMimeData* mime = clipboard->mimeData();
        return mime &&
               ((mime->hasText() && !mime->text().isEmpty()) || !mime->data(kCp1251Mime).isEmpty());
    }
    // On X11 Qt waits up to 5 seconds for an owner, and its text() takes the whole content.
    if (QGuiApplication::platformName() == "xcb") {
        switch (m_x11Clipboard.OffersText(kTargetsTimeoutMs)) {
            case X11ClipboardReader::Answer::Text:
                return true;
            case X11ClipboardReader::Answer::NoText:
            case X11ClipboardReader::Answer::NoAnswer:
                return false;
            case X11ClipboardReader::Answer::Unavailable:
                break;
        }
    }
    // Elsewhere the formats alone, as the platform reports them.
    const QMimeData* mime = clipboard->mimeData();
    if (!mime) return false;
    const QStringList formats = mime->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& format) { return format.startsWith(kTextMime); });
}

void QtClipboard::OfferSelection(ISelectionSource* pSource) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!pSource) {
        if (!m_offer) return;
        m_offer.reset();
        if (clipboard->supportsSelection() && clipboard->ownsSelection()) {
            clipboard->clear(QClipboard::Selection);
        }
        return;
    }
    m_offer = std::make_shared<ISelectionSource*>(pSource);
    if (!clipboard->supportsSelection()) return;
    auto mime = std::make_unique<SelectionMimeData>(m_offer);
    clipboard->setMimeData(mime.release(), QClipboard::Selection);
}

ClipboardContents QtClipboard::GetSelectionContents() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return {};
    const QMimeData* mime = clipboard->mimeData(QClipboard::Selection);
    // The program's own selection is read as it is, without the desktop's round trip.
    if (const auto* own = dynamic_cast<const SelectionMimeData*>(mime)) return own->Contents();
    return ContentsFromMimeData(mime);
}

namespace {
QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Whether anything is at a path, a dangling symbolic link included.
bool IsTaken(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Moves the settings of an older version to the new place, once: only while nothing is there yet,
// and only a regular file (the same care as for the new file).
void MoveOldSettings(const QString& path) {
    const QString oldPath = QtProfile::OldSettingsFilePath();
    if (IsTaken(path) || !QFileInfo(oldPath).isFile()) return;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return;
    // A rename where it can, else a copy and the old file removed.
    if (!QFile::rename(oldPath, path)) return;
    // The old folder goes when that file was all it held.
    QDir().rmdir(ConfigFolder() + "/" + kOldSettingsFolder);
}
}  // namespace

QString QtProfile::SettingsFilePath() {
    return ConfigFolder() + "/" + kSettingsFile;
}

QString QtProfile::OldSettingsFilePath() {
    return ConfigFolder() + "/" + kOldSettingsFile;
}

QtProfile::QtProfile() {
    const QString path = SettingsFilePath();
    MoveOldSettings(path);
    // Looked at without opening it; a missing file is made by the first write.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) return;
    // Only this file: no fallback files elsewhere, which could be FIFOs just as well.
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

int QtProfile::GetProfileInt(const std::string& section, const std::string& key,
                             int nDefault) const {
    if (!m_settings) {
        const auto found = m_memory.find(section + "/" + key);
        return found == m_memory.end() ? nDefault : ParseProfileInt(found->second, nDefault);
    }
    const QVariant value = m_settings->value(QString::fromStdString(section + "/" + key));
    if (!value.isValid()) return nDefault;
    // A damaged value is read as the default, never as garbage.
    return ParseProfileInt(value.toString().trimmed().toStdString(), nDefault);
}

std::string QtProfile::GetProfileString(const std::string& section, const std::string& key,
                                        const std::string& strDefault) const {
    if (!m_settings) {
        const auto found = m_memory.find(section + "/" + key);
        return found == m_memory.end() ? strDefault : found->second;
    }
    const QVariant value = m_settings->value(QString::fromStdString(section + "/" + key));
    return value.isValid() ? value.toString().toStdString() : strDefault;
}

void QtProfile::WriteProfileInt(const std::string& section, const std::string& key, int nValue) {
    if (!m_settings) {
        m_memory[section + "/" + key] = std::to_string(nValue);
        return;
    }
    m_settings->setValue(QString::fromStdString(section + "/" + key), nValue);
    m_settings->sync();
}

void QtProfile::WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& value) {
    if (!m_settings) {
        m_memory[section + "/" + key] = value;
        return;
    }
    m_settings->setValue(QString::fromStdString(section + "/" + key),
                         QString::fromStdString(value));
    m_settings->sync();
}

int QtPlatform::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
    const UINT buttons = nType & 0x0F;
    QuestionBox box(m_pMainWindow, buttons != MB_YESNO);
    box.setWindowTitle(QString::fromStdString(caption));
    // The platform's texts end questions with a line feed; a box shows no empty last line.
    QString body = QString::fromStdString(text);
    while (body.endsWith('\n'))
        body.chop(1);
    box.setText(body);
    switch (nType & 0xF0) {
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    switch (buttons) {
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Ok:
            return IDOK;
        default:
            // Closed with no button pressed, which only the program itself can do to a question:
            // Cancel where there is one, else No.
            return buttons == MB_YESNOCANCEL ? IDCANCEL : buttons == MB_YESNO ? IDNO : IDOK;
    }
}

int QtPlatform::DoModal(const DialogTemplate& dialog) {
    // Dialog units of an 8-point dialog font: 6 x 13 pixels per 4 x 8 units.
    const auto dx = [](int units) { return units * 6 / 4; };
    const auto dy = [](int units) { return units * 13 / 8; };
    QDialog box(m_pMainWindow);
    box.setWindowTitle(QString::fromStdString(dialog.caption));
    box.setFixedSize(dx(dialog.cx), dy(dialog.cy));
    for (const DialogControl& control : dialog.controls) {
        const QRect area(dx(control.x), dy(control.y), dx(control.cx), dy(control.cy));
        switch (control.kind) {
            case DialogControl::Kind::Icon: {
                auto* icon = new QLabel(&box);  // owned by the dialog
                icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
                icon->setGeometry(area.x(), area.y(), 32, 32);
                break;
            }
            case DialogControl::Kind::Static: {
                auto* label = new QLabel(QString::fromStdString(control.text), &box);
                label->setTextFormat(Qt::PlainText);
                label->setGeometry(area);
                break;
            }
            case DialogControl::Kind::DefPushButton:
            case DialogControl::Kind::PushButton: {
                auto* button = new QPushButton(QString::fromStdString(control.text), &box);
                button->setGeometry(area);
                button->setDefault(control.kind == DialogControl::Kind::DefPushButton);
                QObject::connect(button, &QPushButton::clicked, &box, &QDialog::accept);
                break;
            }
            default:
                break;
        }
    }
    box.exec();
    return IDOK;
}

std::unique_ptr<IDialogWindow> QtPlatform::CreateDialogWindow(const DialogTemplate& dialog,
                                                              IDialogEvents& events,
                                                              POINT topLeft) {
    auto window = std::make_unique<QtDialogWindow>(dialog, events, m_fonts, m_pMainWindow);
    window->move(topLeft.x, topLeft.y);
    window->SetAfterInput(m_afterDialogInput);
    return window;
}

RECT QtPlatform::DesktopRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return RectFromQt(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}

RECT QtPlatform::WorkAreaNear(const RECT& rect) const {
    // Stored values may be anything: a reversed or huge rectangle still names a region.
    const auto clip = [](int value) { return std::clamp(value, -(1 << 24), 1 << 24); };
    const QRect wanted =
        QRect(QPoint(clip(rect.left), clip(rect.top)), QPoint(clip(rect.right), clip(rect.bottom)))
            .normalized();
    const QScreen* best = nullptr;
    long long bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(wanted);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best) return DesktopRect();
    return RectFromQt(best->availableGeometry());
}

RECT RectFromQt(const QRect& area) {
    return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        // "All Files (*.*)" must match files without an extension too.
        QString description = parts[i];
        if (parts[i + 1] == "*.*") description.replace("(*.*)", "(*)");
        filters << description;
    }
    return filters;
}

FileDialogResult QtPlatform::Run(const FileDialogRequest& request) {
    QFileDialog dialog(m_pMainWindow);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (!request.initialFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(request.initialFolder));
    }
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    // The dialog itself asks before an existing file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.nFlags & 0x02) == 0);
    // The request's choice goes in a row of its own below the file types.
    QComboBox* choice = nullptr;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!request.choices.empty() && grid) {
        const int row = grid->rowCount();
        auto* label = new QLabel(QString::fromStdString(request.choiceLabel), &dialog);
        choice = new QComboBox(&dialog);  // both owned by the dialog
        choice->setObjectName("fileDialogChoice");
        for (const std::string& item : request.choices)
            choice->addItem(QString::fromStdString(item));
        choice->setCurrentIndex(request.nChoice);
        label->setBuddy(choice);
        grid->addWidget(label, row, 0);
        grid->addWidget(choice, row, 1);
        // Tab goes from the file types to the choice below them, then on to the buttons.
        if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
            QWidget::setTabOrder(types, choice);
        }
    }
    FileDialogResult result;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().front();
        result.path = chosen.toStdString();
        // After OK the dialog ends in the chosen file's folder, also when a full path was typed.
        result.folder = QFileInfo(chosen).absolutePath().toStdString();
        if (choice) result.nChoice = choice->currentIndex();
    } else {
        result.folder = dialog.directory().absolutePath().toStdString();
    }
    return result;
}

unsigned long long QtPlatform::GetTickCount64() const {
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
}
