// The About box.
#include "app/about_dlg.h"

#include "resources/dialogs.h"

int CAboutDlg::DoModal() {
    return m_platform.DoModal(AboutBoxTemplate());
}
