#pragma once

#include <QLayout>

#include <vector>

namespace vantry {

// A grid of equal columns, each at least 340 wide with 8 between them, as
// many as fit (never fewer than one), filled row by row; rows are as tall
// as their tallest item and follow each other without spacing.
class ToolboxGridLayout : public QLayout {
    Q_OBJECT
public:
    explicit ToolboxGridLayout(QWidget* parent = nullptr);
    ~ToolboxGridLayout() override;

    static constexpr int kMinimumColumn = 340;
    static constexpr int kSpacing = 8;
    // max(1, ⌊(width + 8) / 348⌋).
    static int columns(int width);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
};

}  // namespace vantry
