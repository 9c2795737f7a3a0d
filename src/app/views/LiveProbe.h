#pragma once

#include "ui/views/LivePlant.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QApplication;
class QLocalServer;

namespace vantry {

class VantryModel;

// A map of what is on screen for the live check, which drives the app through
// the display server and needs to know where to click. Only started when
// VANTRY_LIVE_PROBE names a socket path (the owner's alone). Each line it
// reads gets one JSON line back: "map" answers the map; "page <title>"
// shows that page of the main window as its sidebar row would, and "window
// maximise|restore|resize <w> <h>" asks for the main window what its frame's
// title bar and border ask, for a display server the check cannot click on
// (Wayland). It never acts on a widget.
class LiveProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = LivePlant::kProbeVariable;
    // A Qt warning the probe prints when it first answers, so a check can
    // show that it fails on one.
    static constexpr const char* kPlantedWarningVariable = "VANTRY_LIVE_PLANTED_WARNING";

    // The main window's pages, by their titles.
    struct Pages {
        std::function<QStringList()> titles;  // every page a person can reach
        std::function<QString()> shown;
        std::function<bool(const QString& title)> open;  // false for no such page
    };

    // Null unless the variable is set and the socket could be made.
    static std::unique_ptr<LiveProbe> fromEnvironment();
    // The app's application object: when the variable is set, one that
    // marks while a press or a key is being handled, so the map can say
    // whether a press changed a state (below); else Qt's own.
    static std::unique_ptr<QApplication> application(int& argc, char** argv);
    // Counts each change a state announces while a press or key is being
    // handled (the signals of `model` and of the states it holds), and each
    // change of the clipboard: the map's "pressChanges", with the class of
    // the latest in "pressChanged". A change that comes later, from a tick or
    // a reading, is not counted: the map shows what it changed.
    void watchStates(QObject& model);
    // And the states `more` names (the services, built lazily): asked again
    // as each press or key begins, each new one watched from then on, so a
    // press that only changed a service's state (a look that ends before
    // the screen is read again) is counted too.
    void watchStatesToo(std::function<std::vector<QObject*>()> more);
    // While one lives, changes count as a press's (what the application
    // above marks around a press or key).
    struct PressScope {
        PressScope();
        ~PressScope();
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;
    };

    // Every visible top-level window and every visible widget in it: class,
    // objectName, accessible name, text, role, whether a person can press it,
    // whether it is selected (or checked), enabled, global rectangle; and the
    // parts a painted control shows assistive technology (a switch's
    // segments), each with the same. The probe's answer adds the page shown and the
    // pages there are; the widget with the keyboard focus ("focus": class,
    // name, accessible name and rect), and the press changes counted.
    static QJsonObject screenMap();

    void setPages(Pages pages) { pages_ = std::move(pages); }
    // The model's pages: the sidebar's, then Ask; opened as the sidebar opens them.
    static Pages pagesOf(VantryModel& model);

    ~LiveProbe() override;

private slots:
    void noteStateChange();

private:
    explicit LiveProbe(QLocalServer* server);
    void answer();
    QByteArray reply(const QByteArray& line);

    void watch(QObject& state);
    void catchUp();

    QLocalServer* server_;
    Pages pages_;
    std::function<std::vector<QObject*>()> more_;
    std::set<QObject*> watched_;
    QString plantedWarning_;
};

}  // namespace vantry
