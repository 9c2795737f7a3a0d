#pragma once

#include <QWidget>

#include <functional>

namespace vantry {

// A sheet over a developer page: a dimmed scrim over the whole page with
// the sheet centred on it (cut to the page when the page is smaller). A
// press on the scrim or Escape runs `close`.
class SheetScrim : public QWidget {
    Q_OBJECT
public:
    SheetScrim(QWidget* sheet, std::function<void()> close, QWidget* page);
    QWidget* sheet() const { return sheet_; }
    // Covers the page again (after it was resized).
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> close_;
    QWidget* sheet_;
};

}  // namespace vantry
