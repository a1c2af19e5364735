// The Qt desktop: clipboard formats, INI settings, widget file dialogs, message boxes, About.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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

RECT ToRect(const QRect& area) {
    return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

}  // namespace

void QtClipboard::SetContents(const ClipboardContents& contents) {
    auto mime = std::make_unique<QMimeData>();
    // Other programs read the Unicode text; the exact Windows-1251 bytes go along when known.
    mime->setText(contents.unicode ? ToQString(*contents.unicode) : QString());
    if (contents.cp1251) {
        mime->setData(kCp1251Mime, QByteArray(contents.cp1251->data(),
                                              static_cast<qsizetype>(contents.cp1251->size())));
    }
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

ClipboardContents QtClipboard::GetContents() const {
    ClipboardContents contents;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return contents;
    if (mime->hasFormat(kCp1251Mime)) {
        const QByteArray bytes = mime->data(kCp1251Mime);
        contents.cp1251 = std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    if (mime->hasText()) contents.unicode = FromQString(mime->text());
    return contents;
}

QtProfile::QtProfile()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             "Local AppWizard-Generated Applications", "Quorvel")) {
}

int QtProfile::GetProfileInt(const std::string& section, const std::string& key,
                             int nDefault) const {
    const QVariant value = m_settings->value(QString::fromStdString(section + "/" + key));
    if (!value.isValid()) return nDefault;
    // A damaged value is read as the default, never as garbage.
    return ParseProfileInt(value.toString().trimmed().toStdString(), nDefault);
}

std::string QtProfile::GetProfileString(const std::string& section, const std::string& key,
                                        const std::string& strDefault) const {
    const QVariant value = m_settings->value(QString::fromStdString(section + "/" + key));
    return value.isValid() ? value.toString().toStdString() : strDefault;
}

void QtProfile::WriteProfileInt(const std::string& section, const std::string& key, int nValue) {
    m_settings->setValue(QString::fromStdString(section + "/" + key), nValue);
    m_settings->sync();
}

void QtProfile::WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& value) {
    m_settings->setValue(QString::fromStdString(section + "/" + key),
                         QString::fromStdString(value));
    m_settings->sync();
}

int QtPlatform::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
    QMessageBox box(m_pMainWindow);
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
    switch (nType & 0x0F) {
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return IDOK;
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
    return window;
}

RECT QtPlatform::DesktopRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return ToRect(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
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
    return ToRect(best->availableGeometry());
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
    FileDialogResult result;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().front();
        result.path = chosen.toStdString();
        // After OK the dialog ends in the chosen file's folder, also when a full path was typed.
        result.folder = QFileInfo(chosen).absolutePath().toStdString();
    } else {
        result.folder = dialog.directory().absolutePath().toStdString();
    }
    return result;
}
