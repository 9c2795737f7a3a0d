#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The kit's small shared pieces, section by section: the shared buttons,
// chips and tiles, meta rows and chevron links, the chip flow, the browse
// surface with its band and fade, skeleton bones, progress rings, the
// celebration and composition bars, in the environment of wherever it is
// placed.
class KitPiecesGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitPiecesGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

private:
    QVBoxLayout* section(const QString& title);

    void addSharedButtons();
    void addChipsAndTiles();
    void addMetaRowsAndLinks();
    void addChipFlow();
    void addBrowseSurface();
    void addBones();
    void addRings();
    void addCelebration();
    void addCompositionBars();

    QVBoxLayout* column_;
};

}  // namespace vantry
