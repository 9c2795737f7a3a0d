#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <optional>

namespace vantry {

// The main window, titled by the page it shows ("Vantry — Clean"; scene
// identifier "dashboard"); its
// content is the dashboard view of the pages. It opens at its default size
// where the screen holds it, else at what the screen's free area holds,
// never under its content's least size where the screen has room for it.
// Its size, place and maximised state are kept in the defaults and taken
// again at the next start (a geometry handed in wins).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr const char* kSceneIdentifier = "dashboard";
    static constexpr QSize kDefaultSize{1080, 860};

    // "WxH", "WxH+X+Y" or "+X+Y" after -geometry (or --geometry), taken out
    // of argv; none when absent or unreadable.
    struct HandedIn {
        std::optional<QSize> size;
        std::optional<QPoint> at;
    };
    static std::optional<HandedIn> takeGeometryArgument(int& argc, char** argv);
    // The geometry the first window takes as its wish (once).
    static void setGeometryHandedIn(std::optional<HandedIn> geometry);

    // The defaults key of the window's kept geometry: the frame's corner,
    // the client size it has when neither maximised nor full screen, and
    // whether it is maximised.
    static constexpr const char* kGeometryKey = "MainWindowGeometry";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOnScreen();
    void keepGeometry();
    void geometryChanged();

    bool placed_ = false;
    bool restoreMaximised_ = false;
    // A maximise reaches the window as a new size and then as a new state:
    // what is kept is read once both are in.
    QTimer* keep_ = nullptr;
};

}  // namespace vantry
