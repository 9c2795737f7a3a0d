#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include <optional>

namespace vantry {

// The main window "Vantry — Status" (scene identifier "dashboard"); its
// content is the dashboard view of the pages. It opens at its default size
// where the screen holds it, else at what the screen's free area holds,
// never under its content's least size where the screen has room for it.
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeOnScreen();

    bool placed_ = false;
};

}  // namespace vantry
