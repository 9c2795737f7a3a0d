#pragma once

#include "ui/Rgba.h"
#include "ui/ViewEnvironment.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vantry {

// A kit widget that holds content: a column without margins or spacing
// (`contentLayout()`), and, for a surface that is the ground of what it
// holds, that ground published to the content and published again whenever
// the environment changes or the widget moves. A subclass says which ground
// (`groundForContent`) and calls `republishGround` once it is made and after
// a change of what the ground depends on.
class SurfaceContainer : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceContainer(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }

protected:
    // The ground of the content in these surroundings; nothing leaves the
    // ground as it is around.
    virtual std::optional<Rgba> groundForContent(const ViewEnvironment& around) const;
    void republishGround();

    bool event(QEvent* event) override;

private:
    QVBoxLayout* layout_;
};

}  // namespace vantry
