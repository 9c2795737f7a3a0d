#pragma once

#include "ui/WorkingReadoutsModel.h"

#include <QWidget>

class QScrollArea;

namespace vantry {

class WorkingReadouts;

// A whole page for a job in progress: the artwork (any widget, or none)
// above the working readouts, centred in the height with at least 24 pixels
// above and below and 24 at the sides. The readouts' model is the content's
// (`WorkingScreenContent::model`), so counted progress is always the linear
// bar. As the root of a detail column (`isDetailRoot`) the page scrolls by
// itself; otherwise it sits in its owner's layout.
class WorkingScreen : public QWidget {
    Q_OBJECT
public:
    using Content = WorkingScreenContent;

    WorkingScreen(QWidget* artwork, Content content, QWidget* parent = nullptr);

    void setContent(Content content);
    const Content& content() const { return content_; }
    WorkingReadouts* readouts() const { return readouts_; }
    QWidget* artwork() const { return artwork_; }
    // The scroll view of a detail root; null otherwise.
    QScrollArea* scrollArea() const { return scroll_; }

    static constexpr int kMargin = 24;

private:
    Content content_;
    QWidget* artwork_;
    WorkingReadouts* readouts_;
    QScrollArea* scroll_ = nullptr;
};

}  // namespace vantry
