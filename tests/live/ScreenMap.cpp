#include "live/ScreenMap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace vantry::live {

namespace {

QRect rectangle(const QJsonValue& value) {
    const QJsonArray r = value.toArray();
    if (r.size() != 4) return {};
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

QString shortClass(const QString& name) { return name.section("::", -1); }

}  // namespace

QString MappedWidget::label() const {
    if (!text.trimmed().isEmpty()) return text.simplified();
    if (!accessible.trimmed().isEmpty()) return accessible.simplified();
    if (!name.isEmpty()) return name;
    return shortClass(className);
}

bool MappedWidget::isButton() const {
    return role == "Button" || role == "ButtonMenu" || role == "ButtonDropDown" || role == "CheckBox" ||
           role == "PageTab" || role == "Link";
}

std::optional<ScreenMap> ScreenMap::fromJson(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    ScreenMap map;
    for (const QJsonValue& value : object["windows"].toArray()) {
        const QJsonObject w = value.toObject();
        map.windows.push_back({w["index"].toInt(), w["class"].toString(), w["title"].toString(), w["kind"].toString(),
                               rectangle(w["rect"]), w["active"].toBool(), w["minimized"].toBool(),
                               static_cast<std::uint32_t>(w["xid"].toString().toULongLong()), rectangle(w["frame"]),
                               rectangle(w["available"]), w["maximized"].toBool()});
    }
    for (const QJsonValue& value : object["widgets"].toArray()) {
        const QJsonObject w = value.toObject();
        map.widgets.push_back({w["window"].toInt(), w["class"].toString(), w["name"].toString(), w["text"].toString(),
                               w["accessible"].toString(), w["role"].toString(), rectangle(w["rect"]),
                               rectangle(w["full"]), w["enabled"].toBool(), w["pressable"].toBool(),
                               w["part"].toBool(), w["selected"].toBool(), w["value"].toString()});
    }
    if (object["focus"].isObject()) {
        const QJsonObject f = object["focus"].toObject();
        MappedWidget focus;
        focus.className = f["class"].toString();
        focus.name = f["name"].toString();
        focus.accessible = f["accessible"].toString();
        focus.role = f["role"].toString();
        focus.rect = focus.full = rectangle(f["rect"]);
        map.focus = focus;
    }
    map.pressChanges = object["pressChanges"].toInt();
    map.pressChanged = object["pressChanged"].toString();
    for (const QJsonValue& value : object["textMisfits"].toArray()) {
        const QJsonObject m = value.toObject();
        map.textMisfits.push_back({m["where"].toString(), m["text"].toString(), m["shown"].toString(),
                                   m["taller"].toBool(), m["roomToSpare"].toBool(), m["kind"].toString(),
                                   m["sentence"].toString()});
    }
    map.page = object["page"].toString();
    for (const QJsonValue& value : object["pages"].toArray()) map.pages.push_back(value.toString());
    return map;
}

const MappedWindow* ScreenMap::mainWindow() const {
    for (const auto& window : windows)
        if (window.kind == "window" && !window.title.isEmpty() && !window.rect.isEmpty()) return &window;
    return nullptr;
}

const MappedWindow* ScreenMap::window(int index) const {
    for (const auto& window : windows)
        if (window.index == index) return &window;
    return nullptr;
}

std::vector<const MappedWidget*> ScreenMap::of(const QString& className) const {
    std::vector<const MappedWidget*> found;
    for (const auto& widget : widgets)
        if (widget.className == className || shortClass(widget.className) == className) found.push_back(&widget);
    return found;
}

QString ScreenMap::surfaces() const {
    static const QRegularExpression sheetLike(QStringLiteral("Sheet|Popover|Modal|Dialog|Overlay"));
    QStringList parts;
    for (const auto& window : windows)
        if (window.kind != "tooltip") parts << window.kind + ":" + shortClass(window.className);
    for (const auto& widget : widgets)
        if (sheetLike.match(shortClass(widget.className)).hasMatch()) parts << shortClass(widget.className);
    parts.sort();
    parts.removeDuplicates();
    return parts.join(',');
}

QString ScreenMap::placement() const {
    QStringList parts;
    for (const auto& widget : widgets) {
        const QRect& r = widget.rect;
        parts << QStringLiteral("%1@%2,%3,%4,%5").arg(widget.label()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return parts.join('|');
}

QString ScreenMap::look() const {
    QStringList parts{page};
    for (const auto& window : windows)
        if (window.kind != "tooltip")
            parts << QStringLiteral("%1:%2:%3@%4,%5,%6,%7")
                         .arg(window.kind, window.className, window.title)
                         .arg(window.rect.x())
                         .arg(window.rect.y())
                         .arg(window.rect.width())
                         .arg(window.rect.height());
    for (const auto& widget : widgets) {
        const MappedWindow* shownIn = window(widget.window);
        if (shownIn && shownIn->kind == "tooltip") continue;
        const QRect& r = widget.rect;
        parts << QStringLiteral("%1|%2|%3|%4@%5,%6,%7,%8|%9%10")
                     .arg(widget.className, widget.label(), widget.accessible, widget.role)
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(widget.enabled ? 'e' : '-')
                     .arg(widget.selected ? 's' : '-');
    }
    return parts.join('\n');
}

std::vector<std::string> ScreenMap::unnamedPressables() const {
    std::vector<std::string> found;
    for (const auto& widget : widgets) {
        if (!widget.pressable || !widget.accessible.trimmed().isEmpty() || widget.rect.isEmpty()) continue;
        found.push_back("no accessible name on a control a person can press: " + widget.className.toStdString() +
                        (widget.name.isEmpty() ? "" : " \"" + widget.name.toStdString() + "\"") +
                        (widget.part ? " (a part)" : "") + " (" + widget.role.toStdString() + ")");
    }
    return found;
}

const MappedWidget* ScreenMap::named(const QString& name, const MappedWindow* window) const {
    const QString wanted = name.simplified();
    for (const auto& widget : widgets) {
        if (!widget.enabled || widget.rect.isEmpty() || (window && widget.window != window->index)) continue;
        if (widget.accessible.simplified() == wanted) return &widget;
    }
    return nullptr;
}

}  // namespace vantry::live
