#pragma once

#include <QMainWindow>
#include <QSize>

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeOnScreen();

    bool placed_ = false;
};

}  // namespace vantry
