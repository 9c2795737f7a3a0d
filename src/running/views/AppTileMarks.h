#pragma once

#include <QWidget>

namespace vantry {

// The small disc with a chevron that says a tile turns over: 19 across with
// a 9-point chevron, or 16 with an 8-point one when compact; the label ink
// at 0.07 under the chevron at 0.5. Hidden from assistive technology; takes
// no input.
class AppTileTurnMark : public QWidget {
    Q_OBJECT
public:
    explicit AppTileTurnMark(bool compact, QWidget* parent = nullptr);
    bool isCompact() const { return compact_; }
    double side() const { return compact_ ? 16 : 19; }
    double chevronSize() const { return compact_ ? 8 : 9; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
};

// An amber clock disc for an icon's lower-left corner, `size` the icon's
// side: a disc of size x 0.33 (at least 11) in "amber-text-2" with a white
// ("surface-card") clock and rim (size x 0.043, at least 1.2), pushed left
// and down by 0.18 of its diameter. No tile shows it in this system.
class RuleBadge : public QWidget {
    Q_OBJECT
public:
    explicit RuleBadge(double size, QWidget* parent = nullptr);
    double diameter() const;
    double lineWidth() const;
    // Left and down, in points.
    QPointF offset() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};

}  // namespace vantry
