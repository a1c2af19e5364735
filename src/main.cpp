// Vestrum on Qt 6: the desktop, the frame window and the view widget, then the application.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "platform/qt/qt_frame_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_view_widget.h"
#include "resources/art/vestrum_icon.xpm"
#include "resources/art/vestrum_icon_16.xpm"
#include "resources/art/vestrum_icon_32.xpm"
#include "resources/menus.h"
#include "resources/strings.h"
#include "resources/toolbar.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vestrum");
    QIcon icon;
    icon.addPixmap(QPixmap(vestrum_icon_16_xpm));
    icon.addPixmap(QPixmap(vestrum_icon_32_xpm));
    icon.addPixmap(QPixmap(vestrum_icon_xpm));
    QApplication::setWindowIcon(icon);

    std::vector<std::string> tooltips;
    for (const UINT id : kToolbarEntries) tooltips.push_back(id ? CommandTooltip(id) : "");

    QtPlatform platform;
    QtFrameWindow frame(platform, MainMenu(), tooltips);
    auto* viewWidget = new QtViewWidget(platform, &frame);  // owned by the frame
    frame.setCentralWidget(viewWidget);
    platform.SetMainWindow(&frame);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    CQuorvelApp quorvel;
    if (!quorvel.InitInstance(frame, *viewWidget, args)) return 1;
    const auto afterInput = [&quorvel] {
        if (!quorvel.HasEnded()) quorvel.Frame()->OnIdle();
    };
    viewWidget->SetTargets(quorvel.View(), quorvel.Frame(), afterInput);
    frame.SetTargets(quorvel.Frame(), afterInput);
    afterInput();
    viewWidget->setFocus();

    // Activation follows the application's state; losing it stores the settings.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &application,
                     [&quorvel](Qt::ApplicationState state) {
                         quorvel.Activate(state == Qt::ApplicationActive);
                     });
    return QApplication::exec();
}
