// The kit gallery: every piece of the view kit in light and dark, side by
// side. With "--screens <folder>" it renders the registered screens to PNG
// files instead and exits (scripts/screens runs it offscreen); with
// "--notch-placed <file>" it shows the leftovers panel on the display and
// saves a picture of the screen.
#include "gallery/GalleryEnvironment.h"
#include "gallery/KitGallery.h"
#include "gallery/NotchScreens.h"
#include "gallery/ScreenCatalog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantry Gallery"));
    // The pictures are of the gallery's computer, set before any screen
    // reads its surroundings (its documents are drawn with the application's fonts).
    vantry::useGalleryDesktop();
    vantry::useGalleryHome();

    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--screens")); at >= 0) {
        const QString folder = at + 1 < arguments.size() ? arguments[at + 1] : QStringLiteral("build/screens");
        // Further arguments keep only the screens whose names start with one of them.
        const QStringList prefixes = at + 2 < arguments.size() ? arguments.mid(at + 2) : QStringList();
        const QStringList written = vantry::ScreenCatalog::renderAll(folder, prefixes);
        QTextStream out(stdout);
        for (const QString& file : written) out << file << '\n';
        return written.isEmpty() ? 1 : 0;
    }

    if (const qsizetype at = arguments.indexOf(QStringLiteral("--notch-placed")); at >= 0) {
        return vantry::renderPlacedNotch(at + 1 < arguments.size() ? arguments[at + 1]
                                                                   : QStringLiteral("build/screens/notch-placed.png"));
    }

    QScrollArea window;
    auto* sides = new QWidget;
    auto* row = new QHBoxLayout(sides);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto& gallery = vantry::ScreenCatalog::screens().front();
    for (vantry::ColorScheme scheme : {vantry::ColorScheme::light, vantry::ColorScheme::dark}) {
        row->addWidget(vantry::ScreenCatalog::build(gallery, scheme));
    }
    window.setWidget(sides);
    window.setWindowTitle(QStringLiteral("Vantry kit gallery"));
    window.resize(sides->sizeHint().width() + 24, 900);
    window.show();
    return QApplication::exec();
}
