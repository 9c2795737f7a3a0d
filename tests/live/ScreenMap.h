#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace vantry::live {

// What the app's probe says is on screen (read-only; see app/views/LiveProbe.h).
struct MappedWindow {
    int index = 0;
    QString className;
    QString title;
    QString kind;  // window, dialog, popup, tool, tooltip
    QRect rect;
    bool active = false;
    bool minimized = false;
    std::uint32_t xid = 0;
};

struct MappedWidget {
    int window = 0;
    QString className;
    QString name;
    QString text;
    QString accessible;
    QString role;
    QRect rect;  // what a click reaches
    QRect full;  // the whole widget, whatever its ancestors clip
    bool enabled = false;

    // What a person would call it: its text, else its accessible name, else its class.
    QString label() const;
    bool isButton() const;
    QPoint centre() const { return rect.center(); }
};

// A text the app painted cut where no cut is declared, or taller than its box.
struct MappedMisfit {
    QString where;
    QString text;
    QString shown;
    bool taller = false;
};

struct ScreenMap {
    std::vector<MappedWindow> windows;
    std::vector<MappedWidget> widgets;
    std::vector<MappedMisfit> textMisfits;

    static std::optional<ScreenMap> fromJson(const QByteArray& line);
    // The main window: the first plain window with a title.
    const MappedWindow* mainWindow() const;
    const MappedWindow* window(int index) const;
    std::vector<const MappedWidget*> of(const QString& className) const;
    // A signature of the windows and sheets shown, to tell when a click opened one.
    QString surfaces() const;
    // A signature of where every widget stands, to tell when a layout has settled.
    QString placement() const;
};

}  // namespace vantry::live
