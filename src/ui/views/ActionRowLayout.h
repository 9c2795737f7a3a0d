#pragma once

#include <QLayout>
#include <QList>

#include <vector>

namespace vantry {

// A bar's buttons on one line while they fit there at their ideal widths:
// the leading ones from the start, the trailing ones from the end, `spacing`
// apart, each centred vertically. Where the width cannot hold them whole,
// they stack in order, each across the whole width, `spacing` apart, so a
// title never loses its end to a narrow column. Its height follows its width.
class ActionRowLayout : public QLayout {
    Q_OBJECT
public:
    explicit ActionRowLayout(int spacing, QWidget* parent = nullptr);
    ~ActionRowLayout() override;

    void addLeading(QWidget* widget);
    void addTrailing(QWidget* widget);
    // Whether the shown buttons stack at `width` (the layout's outer width).
    bool stacks(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line of every button.
    QSize sizeHint() const override;
    // As wide as the widest button.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<int> shown() const;
    int lineWidth(const std::vector<int>& shown) const;
    int itemHeight(int index, int width) const;

    int spacing_;
    QList<QLayoutItem*> items_;
    std::vector<bool> trailing_;
};

}  // namespace vantry
