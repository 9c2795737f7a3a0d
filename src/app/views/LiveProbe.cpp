#include "app/views/LiveProbe.h"

#include "app/services/VantryModel.h"
#include "model/DesktopSectionGroup.h"
#include "model/services/SettingsState.h"
#include "app/DesktopNavigation.h"

#include "ui/views/Pressables.h"
#include "ui/views/TextFit.h"
#include "ui/views/WindowPlacement.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <set>

namespace vantry {

namespace {

constexpr int kTextLimit = 160;

// How deep the app is in handling a person's press or key, and what states
// changed meanwhile (main thread only).
int pressDepth = 0;
// The probe whose watched states a press catches up first.
LiveProbe* pressProbe = nullptr;
int pressChanges = 0;
QString pressChanged;

bool isPressOrKey(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut: return true;
    default: return false;
    }
}

// Qt's application, marking each press or key while it is handled.
class ProbedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!isPressOrKey(event->type())) return QApplication::notify(receiver, event);
        const LiveProbe::PressScope press;
        return QApplication::notify(receiver, event);
    }
};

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

QString roleName(QAccessible::Role role) {
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* key = roles.valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role);
}

// Whether a click at `at` (global) lands on `widget` or inside it; on a
// window's own ground (a menu paints its items itself) when no child is there.
bool reaches(const QWidget* window, const QWidget* widget, QPoint at) {
    const QWidget* hit = window->childAt(window->mapFromGlobal(at));
    if (!hit) return widget == window && window->rect().contains(window->mapFromGlobal(at));
    return hit == widget || widget->isAncestorOf(hit);
}

QString kindName(TextMisfit::Kind kind) {
    switch (kind) {
    case TextMisfit::Kind::elided: return QStringLiteral("elided");
    case TextMisfit::Kind::tallerThanBox: return QStringLiteral("taller");
    case TextMisfit::Kind::clipped: return QStringLiteral("clipped");
    case TextMisfit::Kind::controlOutside: return QStringLiteral("control-outside");
    case TextMisfit::Kind::windowOutside: return QStringLiteral("window-outside");
    case TextMisfit::Kind::overlapped: return QStringLiteral("overlapped");
    case TextMisfit::Kind::widerThanBox: return QStringLiteral("wider");
    case TextMisfit::Kind::unscrollable: return QStringLiteral("unscrollable");
    }
    return {};
}

// The widget's rect on the screen, clipped by its ancestors. Not its
// visibleRegion(): that leaves out what opaque children cover, and a view
// whose viewport paints its own ground would then show nothing of itself.
QRect seenOnScreen(const QWidget* widget) {
    QRect seen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Up to its own window: a menu is a window whose parent is its button.
    for (const QWidget* at = widget; !at->isWindow() && at->parentWidget() && !seen.isEmpty();) {
        at = at->parentWidget();
        seen &= QRect(at->mapToGlobal(QPoint(0, 0)), at->size());
    }
    return seen;
}

void addWidgets(const QWidget* window, int index, QJsonArray& widgets) {
    // What assistive technology reaches in the window: whether each widget
    // can be pressed, and the painted parts that have no widget of their own.
    std::set<const QWidget*> pressable;
    std::vector<Pressables::Element> parts;
    for (const Pressables::Element& element : Pressables::elementsUnder(const_cast<QWidget*>(window))) {
        if (element.part) parts.push_back(element);
        else if (element.pressable) pressable.insert(element.widget);
    }
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow()) continue;
        // What a click can reach: clipped by the ancestors.
        const QRect seen = seenOnScreen(widget);
        if (seen.isEmpty()) continue;
        // A widget on top (opaque or not) takes a click at the centre.
        if (!reaches(window, widget, seen.center())) continue;
        QJsonObject entry;
        entry["window"] = index;
        entry["class"] = QString::fromLatin1(widget->metaObject()->className());
        entry["name"] = widget->objectName();
        entry["rect"] = rectangle(seen);
        entry["full"] = rectangle(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        entry["enabled"] = widget->isEnabled();
        entry["text"] = shown(ownText(widget));
        entry["pressable"] = pressable.contains(widget);
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))) {
            entry["accessible"] = shown(accessible->text(QAccessible::Name));
            // What a control holds beside its name (a sidebar row's badge).
            if (const QString value = accessible->text(QAccessible::Value); !value.isEmpty())
                entry["value"] = shown(value);
            entry["role"] = roleName(accessible->role());
            entry["selected"] = accessible->state().selected || accessible->state().checked;
        }
        widgets.append(entry);
    }
    for (const Pressables::Element& part : parts) {
        if (!part.widget || part.rect.isEmpty()) continue;
        // Only the part of it a click can reach.
        const QRect rect = seenOnScreen(part.widget).intersected(part.rect);
        if (rect.isEmpty() || !reaches(window, part.widget, rect.center())) continue;
        widgets.append(QJsonObject{{"window", index},
                                   {"class", QString::fromLatin1(part.widget->metaObject()->className())},
                                   {"name", part.widget->objectName()},
                                   {"part", true},
                                   {"rect", rectangle(rect)},
                                   {"full", rectangle(part.rect)},
                                   {"enabled", part.widget->isEnabled()},
                                   {"text", QString()},
                                   {"pressable", part.pressable},
                                   {"selected", part.selected},
                                   {"accessible", shown(part.name)},
                                   {"role", roleName(part.role)}});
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
    std::unique_ptr<LiveProbe> probe(new LiveProbe(server));
    probe->plantedWarning_ = qEnvironmentVariable(kPlantedWarningVariable);
    return probe;
}

std::unique_ptr<QApplication> LiveProbe::application(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty(kVariable)) return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<ProbedApplication>(argc, argv);
}

LiveProbe::PressScope::PressScope() {
    if (pressDepth++ == 0 && pressProbe) pressProbe->catchUp();
}
LiveProbe::PressScope::~PressScope() { --pressDepth; }

void LiveProbe::watch(QObject& state) {
    if (!watched_.insert(&state).second) return;
    connect(&state, &QObject::destroyed, this, [this, gone = &state] { watched_.erase(gone); });
    const QMetaMethod note = staticMetaObject.method(staticMetaObject.indexOfSlot("noteStateChange()"));
    const QMetaObject* meta = state.metaObject();
    // Its own signals, not QObject's (destroyed, objectNameChanged).
    for (int index = QObject::staticMetaObject.methodCount(); index < meta->methodCount(); ++index)
        if (meta->method(index).methodType() == QMetaMethod::Signal) connect(&state, meta->method(index), this, note);
}

void LiveProbe::watchStates(QObject& model) {
    watch(model);
    for (QObject* child : model.children()) watch(*child);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &LiveProbe::noteStateChange);
}

void LiveProbe::watchStatesToo(std::function<std::vector<QObject*>()> more) {
    more_ = std::move(more);
    pressProbe = this;
}

void LiveProbe::catchUp() {
    if (!more_) return;
    for (QObject* state : more_())
        if (state) watch(*state);
}

void LiveProbe::noteStateChange() {
    if (pressDepth <= 0) return;
    ++pressChanges;
    if (const QObject* state = sender()) pressChanged = QString::fromLatin1(state->metaObject()->className());
}

LiveProbe::LiveProbe(QLocalServer* server) : server_(server) {
    server_->setParent(this);
    connect(server_, &QLocalServer::newConnection, this, &LiveProbe::answer);
}

LiveProbe::~LiveProbe() {
    if (pressProbe == this) pressProbe = nullptr;
}

void LiveProbe::answer() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, client, [this, client] {
            while (client->canReadLine()) {
                const QByteArray answer = reply(client->readLine().trimmed());
                if (answer.isEmpty()) continue;
                client->write(answer);
                client->write("\n");
            }
        });
    }
}

LiveProbe::Pages LiveProbe::pagesOf(VantryModel& model) {
    auto sections = [&model] {
        std::vector<DesktopSection> all = sidebarSections(model.settings().features());
        all.push_back(DesktopSection::ask);
        return all;
    };
    auto named = [](DesktopSection section) { return QString::fromUtf8(title(section).data(), title(section).size()); };
    Pages pages;
    pages.titles = [sections, named] {
        QStringList titles;
        for (DesktopSection section : sections()) titles << named(section);
        return titles;
    };
    pages.shown = [&model, named] { return named(effectiveSection(model.desktopSection(), model.settings().features())); };
    pages.open = [&model, sections, named](const QString& wanted) {
        for (DesktopSection section : sections()) {
            if (named(section) != wanted) continue;
            model.navigate(section);
            return true;
        }
        return false;
    };
    return pages;
}

QByteArray LiveProbe::reply(const QByteArray& line) {
    if (!plantedWarning_.isEmpty()) {
        qWarning("%s", qPrintable(plantedWarning_));
        plantedWarning_.clear();
    }
    // The line comes trimmed: "page" alone asks for no page at all.
    static const QByteArray pageAsk = "page";
    if (line == pageAsk || line.startsWith(pageAsk + ' ')) {
        const QString title = QString::fromUtf8(line.mid(pageAsk.size()).trimmed());
        const bool opened = pages_.open && pages_.open(title);
        return QJsonDocument(QJsonObject{{"page", title}, {"opened", opened}}).toJson(QJsonDocument::Compact);
    }
    // What Qt's own window frame asks of the compositor from its title bar
    // and border (xdg-toplevel requests on Wayland), where the check has no
    // title bar of a window manager's to press.
    static const QByteArray windowAsk = "window";
    if (line.startsWith(windowAsk + ' ')) {
        const QList<QByteArray> words = line.mid(windowAsk.size()).trimmed().split(' ');
        QWidget* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!main && window->isVisible() && windowKind(window) == "window" && !window->windowTitle().isEmpty())
                main = window;
        bool asked = main != nullptr;
        if (asked && words.value(0) == "maximise") main->showMaximized();
        else if (asked && words.value(0) == "restore") main->showNormal();
        else if (asked && words.value(0) == "resize" && words.size() == 3 && words[1].toInt() > 0 && words[2].toInt() > 0)
            main->resize(words[1].toInt(), words[2].toInt());
        else asked = false;
        return QJsonDocument(QJsonObject{{"window", QString::fromUtf8(words.value(0))}, {"asked", asked}})
            .toJson(QJsonDocument::Compact);
    }
    if (line != "map") return {};
    QJsonObject map = screenMap();
    if (pages_.shown) map["page"] = pages_.shown();
    if (pages_.titles) map["pages"] = QJsonArray::fromStringList(pages_.titles());
    return QJsonDocument(map).toJson(QJsonDocument::Compact);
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
        entry["maximized"] = window->isMaximized();
        entry["modal"] = window->isModal();
        entry["xid"] = QString::number(window->internalWinId());
        entry["frame"] = rectangle(window->frameGeometry());
        entry["available"] = rectangle(WindowPlacement::availableAround(window->frameGeometry()));
        windows.append(entry);
        addWidgets(window, index, widgets);
        ++index;
    }
    QJsonObject map;
    map["windows"] = windows;
    map["widgets"] = widgets;
    if (const QWidget* focus = QApplication::focusWidget()) {
        QJsonObject focused{{"class", QString::fromLatin1(focus->metaObject()->className())},
                            {"name", focus->objectName()},
                            {"rect", rectangle(QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size()))}};
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(focus))) {
            focused["accessible"] = shown(accessible->text(QAccessible::Name));
            focused["role"] = roleName(accessible->role());
        }
        map["focus"] = focused;
    }
    map["pressChanges"] = pressChanges;
    map["pressChanged"] = pressChanged;
    // What a person sees cut in the windows shown now, by the same record
    // the gallery's fit check reads; nothing of a window or page gone.
    QJsonArray misfits;
    std::set<QString> said;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized()) continue;
        for (const TextMisfit& misfit : TextFit::faultsUnder(window, true)) {
            const QString sentence = misfit.sentence();
            if (!said.insert(sentence).second) continue;
            misfits.append(QJsonObject{{"where", misfit.where},
                                       {"text", shown(misfit.text)},
                                       {"shown", shown(misfit.shown)},
                                       {"taller", misfit.kind == TextMisfit::Kind::tallerThanBox},
                                       {"roomToSpare", misfit.roomToSpare},
                                       {"kind", kindName(misfit.kind)},
                                       {"sentence", sentence}});
        }
    }
    map["textMisfits"] = misfits;
    return map;
}

}  // namespace vantry
