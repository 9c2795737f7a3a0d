#include "app/views/LiveProbe.h"

#include "ui/views/TextFit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace vantry {

namespace {

constexpr int kTextLimit = 160;

QJsonArray rectangle(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QString shown(QString text) {
    if (text.size() > kTextLimit) text.truncate(kTextLimit);
    return text;
}

QString ownText(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->toPlainText();
    return {};
}

QString windowKind(const QWidget* window) {
    switch (window->windowType()) {
    case Qt::Popup: return QStringLiteral("popup");
    case Qt::ToolTip: return QStringLiteral("tooltip");
    case Qt::Dialog:
    case Qt::Sheet: return QStringLiteral("dialog");
    case Qt::Tool: return QStringLiteral("tool");
    default: return QStringLiteral("window");
    }
}

void addWidgets(const QWidget* window, int index, QJsonArray& widgets) {
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow()) continue;
        // What a click can reach: clipped by the ancestors.
        const QRect local = widget->visibleRegion().boundingRect();
        if (local.isEmpty()) continue;
        // A widget on top (opaque or not) takes a click at the centre.
        const QWidget* hit = window->childAt(window->mapFromGlobal(widget->mapToGlobal(local.center())));
        if (hit != widget && !widget->isAncestorOf(hit)) continue;
        QJsonObject entry;
        entry["window"] = index;
        entry["class"] = QString::fromLatin1(widget->metaObject()->className());
        entry["name"] = widget->objectName();
        entry["rect"] = rectangle(QRect(widget->mapToGlobal(local.topLeft()), local.size()));
        entry["full"] = rectangle(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        entry["enabled"] = widget->isEnabled();
        entry["text"] = shown(ownText(widget));
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))) {
            entry["accessible"] = shown(accessible->text(QAccessible::Name));
            const char* role = roles.valueToKey(accessible->role());
            entry["role"] = role ? QString::fromLatin1(role) : QString::number(accessible->role());
        }
        widgets.append(entry);
    }
}

}  // namespace

std::unique_ptr<LiveProbe> LiveProbe::fromEnvironment() {
    const QString path = qEnvironmentVariable(kVariable);
    if (path.isEmpty()) return nullptr;
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return nullptr;
    }
    return std::unique_ptr<LiveProbe>(new LiveProbe(server));
}

LiveProbe::LiveProbe(QLocalServer* server) : server_(server) {
    server_->setParent(this);
    connect(server_, &QLocalServer::newConnection, this, &LiveProbe::answer);
}

LiveProbe::~LiveProbe() = default;

void LiveProbe::answer() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, client, [client] {
            while (client->canReadLine()) {
                if (client->readLine().trimmed() != "map") continue;
                client->write(QJsonDocument(screenMap()).toJson(QJsonDocument::Compact));
                client->write("\n");
            }
        });
    }
}

QJsonObject LiveProbe::screenMap() {
    QJsonArray windows;
    QJsonArray widgets;
    int index = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        QJsonObject entry;
        entry["index"] = index;
        entry["class"] = QString::fromLatin1(window->metaObject()->className());
        entry["name"] = window->objectName();
        entry["title"] = window->windowTitle();
        entry["kind"] = windowKind(window);
        entry["rect"] = rectangle(window->geometry());
        entry["active"] = window->isActiveWindow();
        entry["minimized"] = window->isMinimized();
        entry["modal"] = window->isModal();
        entry["xid"] = QString::number(window->internalWinId());
        windows.append(entry);
        addWidgets(window, index, widgets);
        ++index;
    }
    QJsonObject map;
    map["windows"] = windows;
    map["widgets"] = widgets;
    map["focus"] = QApplication::focusWidget() ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) : QString();
    // The texts painted cut where no cut is declared, or taller than their boxes, since the last clear.
    QJsonArray misfits;
    for (const TextMisfit& misfit : TextFit::misfits()) {
        if (!misfit.isFault()) continue;
        misfits.append(QJsonObject{{"where", misfit.where},
                                   {"text", shown(misfit.text)},
                                   {"shown", shown(misfit.shown)},
                                   {"taller", misfit.kind == TextMisfit::Kind::tallerThanBox}});
    }
    map["textMisfits"] = misfits;
    return map;
}

}  // namespace vantry
