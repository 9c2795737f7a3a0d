#include "app/views/MainWindow.h"
#include "platform/Log.h"
#include "platform/OwnFolders.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantry"));
    QApplication::setOrganizationDomain(QStringLiteral("dunmarrow.com"));

    vantry::Log::setStoreFile(vantry::applicationSupportFolder() + "/vantry.log");
    vantry::Log launch("launch");
    launch.notice("Vantry is starting.");

    vantry::MainWindow window;
    window.show();
    int status = QApplication::exec();
    launch.notice("Vantry quit with status {}.", status);
    return status;
}
