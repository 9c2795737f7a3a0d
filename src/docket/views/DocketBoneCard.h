#pragma once

#include <QWidget>

namespace vantry {

// The placeholder of a card the digest has not read yet: a paper card of
// corners 20, 146 high, with four faint bars where the hero (78 × 26), the
// lede, a short note (at most 120) and the verb (96 × 28) will stand,
// padded 14. Still (no motion, no shimmer); hidden from assistive
// technology.
class DocketBoneCard : public QWidget {
    Q_OBJECT
public:
    explicit DocketBoneCard(QWidget* parent = nullptr);

    static constexpr double kHeight = 146;

    // The four bars at the card's width, top to bottom.
    std::vector<QRectF> boneRects() const;

    QSize sizeHint() const override { return {240, static_cast<int>(kHeight)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
