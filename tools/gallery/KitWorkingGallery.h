#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's bars and working views, section by section: capacity bars and
// their legends, the working progress bar and place readout, the working
// readouts (the checkup's among them), the hero readout, the working screen
// and the metric instruments drawn so far.
class KitWorkingGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitWorkingGallery(QWidget* parent = nullptr);

    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addCapacityBars();
    void addCapacityLegends();
    void addWorkingProgress();
    void addWorkingPlace();
    void addWorkingReadouts();
    void addCheckupReadouts();
    void addHeroReadouts();
    void addWorkingScreen();
    void addMetricInstruments();

    QVBoxLayout* column_;
};

}  // namespace vantry
