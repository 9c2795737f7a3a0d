#pragma once

#include "model/DesktopSection.h"

#include <QWidget>

namespace vantry {

// What the main window shows for a page that is not built yet: the page's
// symbol and its title, centred, in the muted ink. Nothing else.
class SectionPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholderPage(DesktopSection section, QWidget* parent = nullptr);

    DesktopSection section() const { return section_; }
    QString title() const;

    static constexpr int kSymbolSide = 40;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopSection section_;
};

}  // namespace vantry
