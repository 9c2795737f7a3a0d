#pragma once

#include "model/DiskVolume.h"
#include "ui/views/VolumeIcon.h"

#include <QWidget>

namespace vantry {

// The picture of the kind of drive a volume is.
VolumeIcon::DriveKind driveKind(VolumeRole role);

// A volume's drive picture filling the widget's square, at `opacity`.
// Takes no clicks; hidden from assistive technology.
class DrivePicture : public QWidget {
    Q_OBJECT
public:
    DrivePicture(const DiskVolume& volume, double edge, double opacity = 1, QWidget* parent = nullptr);

    void setEdge(double edge);
    double edge() const { return edge_; }
    double opacity() const { return opacity_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VolumeIcon::DriveKind kind_;
    std::string mountPath_;
    double edge_;
    double opacity_;
};

}  // namespace vantry
