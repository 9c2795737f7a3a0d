#pragma once

#include "running/AppTile.h"

#include <QWidget>

namespace vantry {

// A tile's chart shrunk to a 34 x 12 glyph for the compact and banner faces:
// twelve cells for the since and awake charts ("amber-text-2" lit, the label
// ink at 0.14 unlit), a slate spark for a trail (a flat line for the ring and
// for nothing) or a fixed nine-bar waveform. Hidden from assistive
// technology.
class AppTileNano : public QWidget {
    Q_OBJECT
public:
    explicit AppTileNano(AppInstrument instrument, QWidget* parent = nullptr);
    const AppInstrument& instrument() const { return instrument_; }
    QSize sizeHint() const override { return {34, 12}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kWidth = 34;
    static constexpr double kHeight = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppInstrument instrument_;
};

}  // namespace vantry
