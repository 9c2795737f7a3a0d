/*
 * Fills a menu with the commands for one running app. The app's state and the callbacks that are
 * set decide which entries appear.
 */
#include "running/views/RunningAppCommands.h"

#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/views/KitColor.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/RevealOffer.h"

#include <QAction>
#include <QApplication>
#include <QPalette>

namespace vantry {

namespace {

QIcon symbolIcon(std::string_view symbol, const QColor& tint) { return QIcon(SymbolImage::pixmap(symbol, 16, tint)); }

}  // namespace

QMenu* RunningAppCommands::build(const RunningApp& app, QMenu* menu) const {
    // A menu made here has no parent, so the caller has to see to its deletion; one passed in is
    // added to, not cleared.
    if (!menu) menu = new QMenu;
    const QString name = QString::fromStdString(app.name);
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    auto add = [&](const QString& text, std::string_view symbol, const QColor& tint, std::function<void()> action) {
        QAction* item = menu->addAction(symbolIcon(symbol, tint), text);
        // The callback is held by the connection itself, so the entry does not need this object
        // later; an empty callback does nothing.
        QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] {
            if (action) action();
        });
        return item;
    };
    // Resume wins when some of the app is paused and some could still be; with both lists empty
    // neither entry appears.
    if (!app.pause.paused.empty()) {
        add(QObject::tr("Resume %1").arg(name), "play.fill", ink, resume);
    } else if (!app.pause.pausable.empty()) {
        add(QObject::tr("Pause %1").arg(name), "pause.fill", ink, pause);
    }
    if (!app.quittable.empty()) {
        QAction* quit = add(QObject::tr("Quit %1").arg(name), "xmark", QColor(0xd7, 0x37, 0x2f), confirmQuit);
        quit->setProperty("destructive", true);
    }
    menu->addSeparator();
    if (details) add(QObject::tr("Show details"), "info.circle", ink, details);
    offerReveal(*add(QObject::tr("Show in Files"), "folder", ink, reveal));
    return menu;
}

}  // namespace vantry
