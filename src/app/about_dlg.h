// CAboutDlg: the About box on dialog template 100.
#pragma once

#include "platform/platform.h"

class CAboutDlg {
  public:
    explicit CAboutDlg(IPlatform& platform) : m_platform(platform) {}
    // OK, Enter, Escape and the close box end it; nothing else happens.
    int DoModal();

  private:
    IPlatform& m_platform;
};
