#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

// The icon of an app by its ledger key, whether the app is still there or
// not: the remembered picture first (even while the app is installed),
// else the live icon of what is at the path, else `fallbackSymbol` on a
// "surface-fill" tile in "ink-body". `size` square.
class RememberedAppIcon : public QWidget {
    Q_OBJECT
public:
    enum class Shown { remembered, live, symbol };

    RememberedAppIcon(std::optional<std::string> ledgerKey, double size, std::string fallbackSymbol,
                      QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    Shown shown_ = Shown::symbol;
    QIcon remembered_;
};

}  // namespace vantry
