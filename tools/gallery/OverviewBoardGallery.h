#pragma once

#include "overview/BentoBoard.h"

#include <QWidget>

namespace vantry {

// The overview board as the readings assembly builds it from a recorded
// model: the cards on the page packed on a 1300 lane (waiting, unavailable
// and built ones among them), then the widgets in the tray.
class OverviewBoardGallery : public QWidget {
    Q_OBJECT
public:
    explicit OverviewBoardGallery(QWidget* parent = nullptr);

    // The recorded model the board is built from, and when.
    static BentoInputs sampleInputs(Date now);
    static OverviewArrangement sampleArrangement();
};

// The body a board card is drawn with: its archetype's body, the skeleton
// while it waits, the unavailable body when its reading failed.
QWidget* bentoCardBody(const BentoCard& card);

}  // namespace vantry
