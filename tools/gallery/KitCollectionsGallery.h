#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's collection and sheet pieces, section by section: the collection
// options, the collection browser as a list and as a grid, collection tiles,
// an open detail sheet with its slots and readouts, and the confirmation
// frame, in the environment of wherever it is placed.
class KitCollectionsGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitCollectionsGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addOptions();
    void addBrowserList();
    void addBrowserGrid();
    void addTiles();
    void addDetailSheet();
    void addConfirmation();

    QVBoxLayout* column_;
    // What the sample pages own.
    struct State;
    State* state_;
};

}  // namespace vantry
