#pragma once

#include "ui/WorkingReadoutsModel.h"

#include <QWidget>

class QProgressBar;
class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class HeroReadout;
class KitText;
class PillButton;
class ShimmerText;
class Spinner;
class WorkingPlaceReadout;
class WorkingProgressBar;
class WorkingTicker;

// The centred column a page shows while a long job runs, drawn from one
// model: a shimmering heading (20, semibold), the large figure
// (`HeroReadout`, centered), the progress (a three-part bar when work is in
// flight, else a linear bar, at most 260 wide; a small spinner when nothing
// is counted and there is no figure), a detail line, the place being read
// (caption, plate and footer, at most 520 wide) or else a ticker of paths
// (its head cut, "Reading files" under Reduce Motion), and a Stop button.
// Parts the model does not hold are left out. Each part rises into place on
// its first showing, staggered by its place in the column; a new model
// changes the parts in place, so those already shown stay put.
class WorkingReadouts : public QWidget {
    Q_OBJECT
public:
    using Model = WorkingReadoutsModel;

    explicit WorkingReadouts(Model model, QWidget* parent = nullptr);

    void setModel(Model model);
    const Model& model() const { return model_; }

    // The parts as they stand (null until first needed; hidden when not shown).
    ShimmerText* heading() const { return heading_; }
    HeroReadout* figure() const { return figure_; }
    WorkingProgressBar* progressBar() const { return progressBar_; }
    QProgressBar* linearProgress() const { return linearProgress_; }
    Spinner* spinner() const { return spinner_; }
    KitText* detail() const { return detail_; }
    KitText* placeLabel() const { return placeLabel_; }
    WorkingPlaceReadout* placeReadout() const { return placeReadout_; }
    KitText* footerLeading() const { return footerLeading_; }
    KitText* footerTrailing() const { return footerTrailing_; }
    WorkingTicker* ticker() const { return ticker_; }
    QAbstractButton* stopButton() const;
    // The holder of a part by its place in the column (0 heading ... 5 stop).
    QWidget* slot(int index) const { return slots_[index]; }

    // The ticker's text as drawn.
    QString tickerText() const;

    static constexpr int kProgressWidth = 260;
    static constexpr int kPlaceWidth = 520;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* makeSlot(int index, QVBoxLayout* into);
    void place(int index, QWidget* part);
    void refresh();
    void refreshHero();
    void refreshProgress();
    void refreshPlace();

    Model model_;
    QWidget* slots_[6] = {};
    ShimmerText* heading_ = nullptr;
    HeroReadout* figure_ = nullptr;
    WorkingProgressBar* progressBar_ = nullptr;
    QProgressBar* linearProgress_ = nullptr;
    Spinner* spinner_ = nullptr;
    KitText* detail_ = nullptr;
    QWidget* placeColumn_ = nullptr;
    KitText* placeLabel_ = nullptr;
    WorkingPlaceReadout* placeReadout_ = nullptr;
    QWidget* footer_ = nullptr;
    KitText* footerLeading_ = nullptr;
    KitText* footerTrailing_ = nullptr;
    WorkingTicker* ticker_ = nullptr;
    PillButton* stop_ = nullptr;
};

// The ticker line: one line of a path whose head is cut when it is long, so
// its end stays in sight. Not read by assistive technology.
class WorkingTicker : public QWidget {
    Q_OBJECT
public:
    explicit WorkingTicker(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace vantry
