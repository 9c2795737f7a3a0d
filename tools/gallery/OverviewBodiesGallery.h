#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The thirteen card bodies, each in a card of every size its widget allows,
// on paper then on ink, with content read from this computer where it has
// the reading (the disk's space, memory, the processor's name, the
// applications installed here) and plausible figures where it has none.
class OverviewBodiesGallery : public QWidget {
    Q_OBJECT
public:
    explicit OverviewBodiesGallery(QWidget* parent = nullptr);

    static QStringList sectionTitles();

private:
    QVBoxLayout* column_;
};

}  // namespace vantry
