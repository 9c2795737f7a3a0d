#pragma once

#include "overview/BentoLattice.h"
#include "ui/AnimationSpec.h"

#include <QLayout>
#include <QWidget>

#include <optional>
#include <vector>

namespace vantry {

class KitAnimation;

// Lays the board's cards on its lattice: each item sits at its placement's
// column and row with a pitch of unit + 20 and is sized to its span (the
// columns held to the lattice's). A board narrower than the lattice's lane
// shrinks the unit, never the column count, and a wider one does not grow
// beyond the lane. An item added without a placement is one cell at the
// top-left corner. Items whose placement changed glide from where they
// stand to their new place with the glide animation set, or jump there
// without one; an item already gliding keeps gliding to its place, and
// within the layout's rect (a spring's overshoot does not carry it past the
// board's edge). `settled` says no glide runs any more.
class BentoGridLayout : public QLayout {
    Q_OBJECT
public:
    explicit BentoGridLayout(QWidget* parent = nullptr);
    ~BentoGridLayout() override;

    const BentoLattice& lattice() const { return lattice_; }
    int rows() const { return rows_; }
    void setLattice(const BentoLattice& lattice, int rows);

    void addWidget(QWidget* widget, const BentoPlacement& placement);
    // Moves an item already held; nothing for a widget the layout does not hold.
    void setPlacement(QWidget* widget, const BentoPlacement& placement);
    BentoPlacement placement(QWidget* widget) const;

    // How moved items reach their places from the next layout on.
    void setGlide(std::optional<AnimationSpec> glide) { glide_ = glide; }
    const std::optional<AnimationSpec>& glide() const { return glide_; }
    bool gliding() const;
    // The running glide (tests step it with `setCurrentTime`).
    KitAnimation& glideAnimation() { return *runner_; }

    // The unit in force for a board `width` wide.
    double unitFor(double width) const { return lattice_.unitFor(width); }
    // The board's size: the lane wide (or the offered width when narrower), rows high.
    QSizeF sizeFor(double offeredWidth) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

signals:
    // A glide ended, or a layout found nothing to glide.
    void settled();

private:
    struct Entry {
        QLayoutItem* item;
        BentoPlacement placement;
        bool moved = false;
    };
    struct Move {
        QLayoutItem* item;
        QRect from;
        QRect to;
    };
    void glideTo(double progress);

    std::vector<Entry> items_;
    std::vector<Move> moves_;
    std::optional<AnimationSpec> glide_;
    KitAnimation* runner_;
    BentoLattice lattice_;
    int rows_ = 0;
};

// The dashed outline where a carried card would land: the card's shape
// (corner radius 30) washed with the ground's ink at 3 % and outlined inside
// its edge at 22 %, 2 wide, dashes of 7 on and 6 off. It takes no clicks and
// is hidden from accessibility.
class BentoGhost : public QWidget {
    Q_OBJECT
public:
    explicit BentoGhost(QWidget* parent = nullptr);

    // The card ground the outline is drawn for.
    bool paper() const { return paper_; }
    void setPaper(bool paper);

    static constexpr double kDashOn = 7;
    static constexpr double kDashOff = 6;
    static constexpr double kLine = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool paper_ = true;
};

}  // namespace vantry
