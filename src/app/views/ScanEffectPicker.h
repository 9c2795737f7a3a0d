#pragma once

#include "model/SettingsChoices.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

namespace vantry {

class KitText;
class ScanFrameArtwork;

// One tile of the scan effect picker: a framed preview of the disk drawn
// with the tile's own effect, its name below; outlined in "brand-2" when
// selected. Read as a button named by the effect, selected when it is.
class ScanEffectTile : public QAbstractButton {
    Q_OBJECT
public:
    ScanEffectTile(ScanEffect effect, bool selected, double subjectEdge, QWidget* parent = nullptr);

    ScanEffect effect() const { return effect_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    ScanFrameArtwork* preview() const { return preview_; }

    static QString title(ScanEffect effect);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click chooses; the selection comes back from the caller.
    void nextCheckState() override {}

private:
    ScanEffect effect_;
    bool selected_;
    ScanFrameArtwork* preview_;
    KitText* name_;
};

// The four scan effects side by side, each tile a preview of itself; a
// click calls `choose` with the tile's effect (also the selected one). The
// caller stores it and passes the new selection back.
class ScanEffectPicker : public QWidget {
    Q_OBJECT
public:
    ScanEffectPicker(ScanEffect selection, std::function<void(ScanEffect)> choose, double subjectEdge,
                     QWidget* parent = nullptr);

    void setSelection(ScanEffect selection);
    ScanEffect selection() const { return selection_; }
    ScanEffectTile* tile(ScanEffect effect) const;

private:
    ScanEffect selection_;
    std::array<ScanEffectTile*, 4> tiles_{};
};

}  // namespace vantry
