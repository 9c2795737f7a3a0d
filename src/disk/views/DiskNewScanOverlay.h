#pragma once

#include "disk/views/DiskNewScanSheet.h"

#include <QWidget>

namespace vantry {

// The new-scan sheet floating in the middle of the window over a black
// backdrop at 16 %; a click on the backdrop cancels, as Escape does. It goes
// away with the sheet's dismiss.
class DiskNewScanOverlay : public QWidget {
    Q_OBJECT
public:
    // Opens over `from`'s window; `inputs.dismiss` is chained after closing.
    static DiskNewScanOverlay* open(QWidget* from, DiskNewScanSheet::Inputs inputs);

    DiskNewScanSheet* sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    DiskNewScanOverlay(QWidget* host, DiskNewScanSheet::Inputs inputs);
    void place();
    void close();

    DiskNewScanSheet* sheet_ = nullptr;
    bool closing_ = false;
};

}  // namespace vantry
