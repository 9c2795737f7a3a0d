#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace vantry {

// Content of a scroll area fading out under its top edge instead of being
// cut there: a 28-pixel gradient from the ground the area stands on (its
// card ground) to that ground at 0, laid over the top of the viewport. It
// takes no clicks or wheel turns, so the rows beneath stay usable. (The
// soft scroll-edge effect of newer systems is not here; the gradient is
// always drawn.) Made on the area; it follows the viewport's place and size.
class TopScrollFade : public QWidget {
    Q_OBJECT
public:
    explicit TopScrollFade(QAbstractScrollArea* area);

    static constexpr int kHeight = 28;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QAbstractScrollArea* area_;
};

}  // namespace vantry
