// QtPlatform: the desktop on Qt: clipboard, settings in an INI file, file dialogs, message boxes.
#pragma once

#include <QSettings>

#include <memory>

#include "platform/platform.h"
#include "platform/qt/qt_fonts.h"

class QWidget;

class QtClipboard : public ISystemClipboard {
  public:
    void SetContents(const ClipboardContents& contents) override;
    ClipboardContents GetContents() const override;
};

class QtProfile : public IProfile {
  public:
    QtProfile();
    int GetProfileInt(const std::string& section, const std::string& key,
                      int nDefault) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& strDefault) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int nValue) override;
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

  private:
    std::unique_ptr<QSettings> m_settings;
};

class QtPlatform : public IPlatform, private IFileDialogs {
  public:
    QtPlatform() = default;

    // Message boxes and dialogs are owned by this window once it exists.
    void SetMainWindow(QWidget* pWindow) { m_pMainWindow = pWindow; }

    ISystemClipboard& Clipboard() override { return m_clipboard; }
    IProfile& Profile() override { return m_profile; }
    IFileDialogs& FileDialogs() override { return *this; }
    int MessageBox(const std::string& text, const std::string& caption, UINT nType) override;
    int DoModal(const DialogTemplate& dialog) override;
    std::unique_ptr<IDialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                      IDialogEvents& events,
                                                      POINT topLeft) override;
    RECT DesktopRect() const override;
    RECT WorkAreaNear(const RECT& rect) const override;

    QtFontCache& Fonts() { return m_fonts; }

  private:
    FileDialogResult Run(const FileDialogRequest& request) override;

    QtClipboard m_clipboard;
    QtProfile m_profile;
    QtFontCache m_fonts;
    QWidget* m_pMainWindow = nullptr;
};

// The filter of a file dialog in Qt's form: "Text Documents (*.txt);;All Files (*.*)".
QStringList QtNameFilters(const std::string& filter);
