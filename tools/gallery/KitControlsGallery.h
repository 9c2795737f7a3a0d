#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's labels, chips, surfaces and controls, section by section, each
// in the states worth looking at (a hold cut short, an action that failed,
// an open search field), in the environment of wherever it is placed.
class KitControlsGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitControlsGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addLabels();
    void addStatStrip();
    void addChips();
    void addCards();
    void addFloatingSurfaces();
    void addCapsules();
    void addHoldToConfirm();
    void addActionButtons();
    void addToasts();
    void addGrounds();
    void addAbout();
    void addKeyCaps();
    void addSearchField();
    void addSparklines();
    void addStepper();
    void addOutlines();

    QVBoxLayout* column_;
};

}  // namespace vantry
