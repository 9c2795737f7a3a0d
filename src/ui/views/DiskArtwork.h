#pragma once

#include "ui/views/MacArtwork.h"

namespace vantry {

// The internal drive's picture in the artwork slot, `edge` square.
class DiskArtwork : public MacArtwork {
    Q_OBJECT
public:
    explicit DiskArtwork(double edge, QWidget* parent = nullptr);
};

}  // namespace vantry
