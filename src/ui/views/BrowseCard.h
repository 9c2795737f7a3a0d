#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// A page's content as one rounded card (corners of 14) on "surface-card",
// standing 12 pixels in from whatever holds it on every side; content that
// reaches past the card is cut at its rounded edge. Content goes into
// `contentLayout()` (no margins).
class BrowseCard : public QWidget {
    Q_OBJECT
public:
    explicit BrowseCard(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }
    // The card within the widget (its margin taken off).
    QRect cardRect() const;

    static constexpr int kMargin = 12;
    static constexpr double kCornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* card_;
    QVBoxLayout* layout_;
};

}  // namespace vantry
