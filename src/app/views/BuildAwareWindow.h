#pragma once

#include <QWidget>

namespace vantry {

class BuildAwarePanel;
class VantryModel;

// The "Build-aware cleaning" window (scene identifier "buildAware"), 460 by
// 560: the build-aware panel over the model, or nothing before the app has
// one.
class BuildAwareWindow : public QWidget {
    Q_OBJECT

public:
    explicit BuildAwareWindow(VantryModel* model = nullptr, QWidget* parent = nullptr);

    BuildAwarePanel* panel() const { return panel_; }

    static constexpr const char* kSceneIdentifier = "buildAware";

private:
    BuildAwarePanel* panel_ = nullptr;
};

}  // namespace vantry
