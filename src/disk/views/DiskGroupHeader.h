#pragma once

#include "ui/Color.h"

#include <QWidget>

namespace vantry {

class KitText;

// A one-line heading over a group of rows: the title (13 semibold, in
// `tone`) with a short statistic right after it (11 monospaced, "ink-muted").
// Inside a card it is padded 12 by 8 on a "surface-fill" ground of radius
// 12; outside, neither. Title and statistic are read as two texts.
class DiskGroupHeader : public QWidget {
public:
    DiskGroupHeader(const QString& title, const QString& stat, bool inCard, const Color& tone,
                    QWidget* parent = nullptr);

    bool inCard() const { return inCard_; }
    KitText* titleText() const { return title_; }
    KitText* statText() const { return stat_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool inCard_;
    KitText* title_;
    KitText* stat_;
};

}  // namespace vantry
