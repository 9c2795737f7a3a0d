#pragma once

#include <QWidget>

namespace vantry {

// The "Build-aware cleaning" window (scene identifier "buildAware"). Its
// panel comes with the clean views; until then the window is empty.
class BuildAwareWindow : public QWidget {
    Q_OBJECT

public:
    explicit BuildAwareWindow(QWidget* parent = nullptr);

    static constexpr const char* kSceneIdentifier = "buildAware";
};

}  // namespace vantry
