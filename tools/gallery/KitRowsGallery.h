#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's row and selection pieces, section by section: selection facts
// and their sentences, checkboxes, selection ink, the marquee, rows on a
// card with their plates, trailing parts and actions, the inline confirm,
// segment bars, section headers, readout rows, rescan buttons and the
// inspector column, in the environment of wherever it is placed.
class KitRowsGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitRowsGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addSelectionFacts();
    void addCheckboxes();
    void addSelectionInk();
    void addMarquee();
    void addRowsCard();
    void addTrailingParts();
    void addRowActions();
    void addSegmentBars();
    void addSectionHeaders();
    void addReadoutRows();
    void addRescanButtons();
    void addInspector();

    QVBoxLayout* column_;
};

}  // namespace vantry
