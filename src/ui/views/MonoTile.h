#pragma once

#include <QWidget>

namespace vantry {

// A terminal prompt for a process without an icon: a `size` square with
// continuous corners of radius 12 in "code-preview-bg", and ">_" centred in
// the monospaced font at 0.43 × size in "code-preview-text".
class MonoTile : public QWidget {
    Q_OBJECT
public:
    explicit MonoTile(qreal size, QWidget* parent = nullptr);

    qreal tileSize() const { return size_; }
    static constexpr qreal kCornerRadius = 12;
    static qreal promptSize(qreal size) { return size * 0.43; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
};

}  // namespace vantry
