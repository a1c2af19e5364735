// QtPlatform: the desktop on Qt: clipboard, settings in an INI file, file dialogs, message boxes.
#pragma once

#include <QRect>
#include <QSettings>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/x11_clipboard_reader.h"

class QWidget;

// The system clipboard and the X11 selection (PRIMARY), speaking the desktop's LF at the edge.
class QtClipboard : public ISystemClipboard {
  public:
    QtClipboard() = default;
    ~QtClipboard() override;
    void SetContents(ClipboardContents contents) override;
    ClipboardContents GetContents() const override;
    bool OffersText() const override;
    void OfferSelection(ISelectionSource* pSource) override;
    ClipboardContents GetSelectionContents() const override;

  private:
    // The source of the current offer. The offer on the desktop holds it weakly: a program that
    // asks after the offer ended gets nothing, never a source that is gone.
    std::shared_ptr<ISelectionSource*> m_offer;
    // Another program's clipboard on X11, asked and read on a connection of its own.
    mutable X11ClipboardReader m_x11Clipboard;
};

// The settings in the INI file $XDG_CONFIG_HOME/Vestrum/Vestrum.conf. A file there
// that is not a regular file (a FIFO, a device, a folder) is never opened: reading a FIFO waits
// for a writer and a device may never end, so the settings are then kept in memory for the run.
class QtProfile : public IProfile {
  public:
    QtProfile();
    // Where the settings file is, and whether this run reads and writes it.
    static QString SettingsFilePath();
    // Where older versions kept it; moved to the new place when nothing is there yet.
    static QString OldSettingsFilePath();
    bool UsesSettingsFile() const { return m_settings != nullptr; }
    int GetProfileInt(const std::string& section, const std::string& key,
                      int nDefault) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& strDefault) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int nValue) override;
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

  private:
    std::unique_ptr<QSettings> m_settings;        // null when the file is not used
    std::map<std::string, std::string> m_memory;  // "section/key" to value, without the file
};

class QtPlatform : public IPlatform, private IFileDialogs {
  public:
    QtPlatform() = default;

    // Message boxes and dialogs are owned by this window once it exists.
    void SetMainWindow(QWidget* pWindow) { m_pMainWindow = pWindow; }
    // What follows each input that a modeless dialog handled (the program's idle).
    void SetAfterDialogInput(std::function<void()> afterInput) {
        m_afterDialogInput = std::move(afterInput);
    }

    ISystemClipboard& Clipboard() override { return m_clipboard; }
    IProfile& Profile() override { return m_profile; }
    IFileDialogs& FileDialogs() override { return *this; }
    int MessageBox(const std::string& text, const std::string& caption, UINT nType) override;
    int DoModal(const DialogTemplate& dialog) override;
    std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                      IDialogEvents& events,
                                                      POINT topLeft) override;
    RECT DesktopRect() const override;
    unsigned long long GetTickCount64() const override;
    RECT WorkAreaNear(const RECT& rect) const override;

    QtFontCache& Fonts() { return m_fonts; }

  private:
    FileDialogResult Run(const FileDialogRequest& request) override;

    QtClipboard m_clipboard;
    QtProfile m_profile;
    QtFontCache m_fonts;
    QWidget* m_pMainWindow = nullptr;
    std::function<void()> m_afterDialogInput;
};

// The filter of a file dialog in Qt's form: "Text Documents (*.txt);;All Files (*.*)".
QStringList QtNameFilters(const std::string& filter);
// A Qt rectangle as the platform's, right and bottom one past the last pixel.
RECT RectFromQt(const QRect& area);
