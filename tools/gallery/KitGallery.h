#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// Every piece of the view kit built so far, section by section, in the
// environment of wherever it is placed (the gallery window shows one in
// light and one in dark). A new kit piece adds a section or a sample here.
class KitGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitGallery(QWidget* parent = nullptr);

    // The section titles, in order (the test checks each is there).
    static QStringList sectionTitles();

    // Adds a titled section to a gallery column; its body comes back.
    static QVBoxLayout* addSection(QVBoxLayout* column, const QString& title);

private:
    QVBoxLayout* section(const QString& title);

    void addPalette();
    void addTypography();
    void addSymbols();
    void addCards();
    void addTiles();
    void addPills();
    void addButtons();
    void addMotion();
    void addShadows();
    void addFadedEdges();
    void addAccents();
    // KitGalleryArtwork.cpp: artwork, thumbnails, inked text, genie flight.
    void addArtwork();
    // KitGalleryMarks.cpp: brand mark, mascot, machine and disk, page chrome,
    // panes, meters, sparkline, profile.
    void addBrandMark();
    void addMachine();
    void addMascot();
    void addPageChrome();
    void addPanes();
    void addMeters();
    void addSparkline();
    void addProfile();

    QVBoxLayout* column_;
};

}  // namespace vantry
