#pragma once

#include "ui/Color.h"

#include <QIcon>
#include <QWidget>

#include <vector>

namespace vantry {

// Several app icons overlapping in a row, the first in front: each `size`
// square, neighbours overlapping by `overlap` × `size`, each outlined by
// 1.5 pixels of `separator` along its silhouette so overlapping icons stay
// apart. Decoration: hidden from assistive technology.
class AppIconStack : public QWidget {
    Q_OBJECT
public:
    AppIconStack(std::vector<QIcon> icons, double size, double overlap, const Color& separator,
                 QWidget* parent = nullptr);

    void setIcons(std::vector<QIcon> icons);
    const std::vector<QIcon>& icons() const { return icons_; }

    // Where icon `index` is drawn (its square, without the outline).
    QRectF iconRect(int index) const;

    static constexpr double kOutlineWidth = 1.5;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QIcon> icons_;
    double size_;
    double overlap_;
    Color separator_;
};

}  // namespace vantry
