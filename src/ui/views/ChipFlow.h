#pragma once

#include "ui/ChipFlowGeometry.h"

#include <QLayout>
#include <QList>

namespace vantry {

// Sets its widgets (chips, badges, tags) side by side at their ideal sizes
// and wraps them onto further lines when the width runs out: `spacing`
// between neighbours on a line, `lineSpacing` between lines, lines at the
// leading edge, each widget centred vertically in its line, a widget wider
// than the width alone on its line. Its height follows its width. Lines are
// broken afresh on every pass.
class ChipFlow : public QLayout {
    Q_OBJECT
public:
    using Line = ChipFlowGeometry::Line;

    ChipFlow(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~ChipFlow() override;

    double chipSpacing() const { return spacing_; }
    double lineSpacing() const { return lineSpacing_; }
    // The lines the shown widgets break into at `width` (indices count shown widgets only).
    std::vector<Line> lines(double width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line of every widget (an open width).
    QSize sizeHint() const override;
    // As wide as the widest widget.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QLayoutItem*> shownItems() const;
    std::vector<ChipFlowGeometry::Size> chipSizes() const;

    double spacing_;
    double lineSpacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace vantry
