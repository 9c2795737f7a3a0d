#pragma once

#include <QMainWindow>

namespace vantry {

// The main window "Vantry — Status" (scene identifier "dashboard"); its
// content is the dashboard view of the pages.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    static constexpr const char* kSceneIdentifier = "dashboard";
};

}  // namespace vantry
