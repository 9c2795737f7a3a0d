#pragma once

#include <QWidget>

namespace vantry {

// A quiet tile in place of a chart with nothing to draw yet: a rounded
// "surface-tile" plate at 40 % with the text (already translated) centred in
// "ink-muted".
class TrafficGraphPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit TrafficGraphPlaceholder(QString text, QWidget* parent = nullptr);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace vantry
