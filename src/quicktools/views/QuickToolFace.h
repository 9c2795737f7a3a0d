#pragma once

#include "model/QuickToolID.h"
#include "ui/Color.h"
#include "ui/views/HoverHighlight.h"

#include <QAbstractButton>

#include <optional>
#include <string>

namespace vantry {

class KitText;
class StripFace;

// A tool's symbol as a face draws it: the catalogue symbol when on, the
// off symbol otherwise; amber for the muted microphone, the label colour for
// any other tool that is on, "ink-body" when off.
class QuickToolSymbol : public QAbstractButton {
    Q_OBJECT
public:
    QuickToolSymbol(QuickToolID tool, bool on, int side, int symbolSize, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }
    std::string symbol() const;
    // The colour the symbol is drawn in now.
    Color ink() const;

    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuickToolID tool_;
    bool on_;
    int side_;
    int symbolSize_;
};

// The button-shaped face: the symbol at 14 on a 30-point strip face, washed
// in amber while the microphone is muted, in the primary ink for any other
// tool that is on, clear when off. A click anywhere on it emits `pressed`.
class QuickToolFace : public QWidget {
    Q_OBJECT
public:
    QuickToolFace(QuickToolID tool, bool on, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const;
    QuickToolSymbol* symbol() const { return symbol_; }
    StripFace* strip() const { return strip_; }

signals:
    void pressed();

private:
    QuickToolSymbol* symbol_;
    StripFace* strip_;
};

// The row-shaped face: the symbol at 15 in 22 × 22, the long title (13
// medium) over the explanation (11, "ink-muted"), both wrapping, padded 8,
// with the hover wash of radius 12. The whole row takes the click.
class QuickToolRowFace : public HoverHighlight {
    Q_OBJECT
public:
    QuickToolRowFace(QuickToolID tool, bool on, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const;
    // A tool that cannot act here keeps its row, its explanation replaced
    // by the reason and its ink faded; nothing puts the explanation back.
    void setUnavailable(const std::optional<QString>& reason);
    // While the tool's act runs long, what it waits for stands in place of
    // the explanation (a reason it cannot act comes first).
    void setWaiting(const std::optional<QString>& words);
    QuickToolSymbol* symbol() const { return symbol_; }
    KitText* title() const { return title_; }
    KitText* explanation() const { return explanation_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QuickToolID tool_;
    QuickToolSymbol* symbol_;
    KitText* title_;
    KitText* explanation_;
    std::optional<QString> unavailable_;
    std::optional<QString> waiting_;
    void showExplanation();
    // A release counts only after a press here: the click that closed a
    // popover over it does not press it again.
    bool pressing_ = false;
};

}  // namespace vantry
