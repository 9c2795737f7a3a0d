#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's moving pieces and the pills, section by section: the alive
// loops, shimmering text, rolling figures, the progress plate, orbiting
// files, the morph, primary, control and metered buttons, and the icon
// overlay and pause buttons, each in the states worth looking at.
class KitMotionGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitMotionGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addLoops();
    void addShimmerText();
    void addNumericRoll();
    void addProgressPlate();
    void addOrbitingFiles();
    void addMorphButtons();
    void addPrimaryPills();
    void addControlPills();
    void addMeteredCommit();
    void addIconOverlays();

    QVBoxLayout* column_;
};

}  // namespace vantry
