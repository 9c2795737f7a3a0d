#include "ui/views/DiskArtwork.h"

#include "ui/views/VolumeIcon.h"

namespace vantry {

DiskArtwork::DiskArtwork(double edge, QWidget* parent) : MacArtwork(edge, VolumeIcon::internalDriveImage(edge), parent) {}

}  // namespace vantry
