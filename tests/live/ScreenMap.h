#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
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
    QRect frame;      // with the window manager's frame
    QRect available;  // the free area of the screen that holds it
    bool maximized = false;  // as Qt has the state the compositor gave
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
    bool pressable = false;  // by the app's own rule of what a person can press
    bool part = false;       // a painted part of the widget, no widget of its own
    bool selected = false;   // selected or checked (a tab, a switch's segment)
    QString value;           // what its screen reader reads beside the name (a badge)

    // What a person would call it: its text, else its accessible name, else its class.
    QString label() const;
    bool isButton() const;
    QPoint centre() const { return rect.center(); }
};

// What a person sees cut on screen now, by the app's fit record: a text cut
// where no cut is declared, taller than its box, clipped or covered, a
// control outside what shows it, a window past the screen's edge.
struct MappedMisfit {
    QString where;
    QString text;
    QString shown;
    bool taller = false;
    // Cut where it was declared, yet its container left room for it whole.
    bool roomToSpare = false;
    // The record's kind ("elided", "clipped", ...) and its sentence.
    QString kind;
    QString sentence;
};

struct ScreenMap {
    std::vector<MappedWindow> windows;
    std::vector<MappedWidget> widgets;
    std::vector<MappedMisfit> textMisfits;
    QString page;           // the main window's page shown
    std::vector<QString> pages;  // every page a person can reach, by title
    // The widget with the keyboard focus (class, name, accessible name,
    // role, rect); none when no widget has it.
    std::optional<MappedWidget> focus;
    // How many state changes the app counted while it handled a press or a
    // key, and the class of the state that changed last.
    int pressChanges = 0;
    QString pressChanged;

    static std::optional<ScreenMap> fromJson(const QByteArray& line);
    // The main window: the first plain window with a title.
    const MappedWindow* mainWindow() const;
    const MappedWindow* window(int index) const;
    std::vector<const MappedWidget*> of(const QString& className) const;
    // A signature of the windows and sheets shown, to tell when a click opened one.
    QString surfaces() const;
    // A signature of where every widget stands, to tell when a layout has settled.
    QString placement() const;
    // A signature of what a person sees: the windows but tooltips, the page,
    // and each widget's words, role, place, whether it is enabled and
    // selected; to tell whether a press changed the screen.
    QString look() const;
    // What a person can press on screen that has no accessible name, one
    // sentence each naming its class, object name and role.
    std::vector<std::string> unnamedPressables() const;
    // The enabled widget or part whose accessible name is `name` (its
    // words simplified); in `window` only when one is given.
    const MappedWidget* named(const QString& name, const MappedWindow* window = nullptr) const;
};

}  // namespace vantry::live
