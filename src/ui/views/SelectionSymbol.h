#pragma once

#include <QWidget>

#include <string>

namespace vantry {

class KitAnimation;

// A symbol that shows its selection: selected, it takes its filled form (the
// symbol's ".fill" twin where the symbol table has one) in the selection ink;
// otherwise its outline in the label colour. Each time it becomes selected
// while motion is allowed it bounces once (a quick scale up and back on the
// quick spring); being selected from the start, deselecting, or selecting
// under Reduce Motion changes only the form and colour. The main window's
// sidebar draws its section icons with it.
class SelectionSymbol : public QWidget {
    Q_OBJECT
public:
    SelectionSymbol(std::string symbol, int pixelSize, bool isSelected = false, QWidget* parent = nullptr);

    void setSelected(bool isSelected);
    bool isSelected() const { return selected_; }

    // How many times it has become selected while motion was allowed.
    int activations() const { return activations_; }
    // The symbol drawn now.
    std::string shownSymbol() const;
    // The glyph's scale now (1 at rest, up to about 1.2 in a bounce).
    double bounceScale() const;
    KitAnimation& bounce() { return *bounce_; }

    // The filled twin of a symbol, or the symbol itself when there is none.
    static std::string filledSymbol(const std::string& symbol);

    QSize sizeHint() const override { return {pixelSize_, pixelSize_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    int pixelSize_;
    bool selected_;
    int activations_ = 0;
    KitAnimation* bounce_;
};

}  // namespace vantry
