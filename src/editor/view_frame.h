// IViewFrame: what the editor view asks of the main frame around it.
#pragma once

#include <string>

class IViewFrame {
  public:
    IViewFrame() = default;
    IViewFrame(const IViewFrame&) = delete;
    IViewFrame& operator=(const IViewFrame&) = delete;
    virtual ~IViewFrame() = default;

    // The two modes, which the frame owns.
    virtual void ToggleCyrillic() = 0;
    virtual void ToggleUnicode() = 0;
    virtual bool IsCyrillicOn() const = 0;
    virtual bool IsUnicodeOn() const = 0;
    // The caret position, the modes and the name of the text's form in the status bar.
    virtual void ShowStatus(int nCol, int nLine, const std::string& form) = 0;
    // The caption of the main window.
    virtual void SetTitle(const std::string& title) = 0;
    // The frame's close, as its close box does it.
    virtual void Close() = 0;
};
