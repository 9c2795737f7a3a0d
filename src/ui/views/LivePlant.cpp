#include "ui/views/LivePlant.h"

#include <QLabel>
#include <QScrollArea>

#include <cstdlib>
#include <string>

namespace vantry::LivePlant {

bool planted(std::string_view fault) {
    static const std::string named = [] {
        const char* probe = std::getenv(kProbeVariable);
        const char* plant = std::getenv(kVariable);
        return probe && *probe && plant ? std::string(plant) : std::string();
    }();
    return !named.empty() && named == fault;
}

QWidget* plantedCut() {
    if (planted("narrow-label")) {
        auto* label = new QLabel(QStringLiteral("Look through /"));
        label->setFixedWidth(label->sizeHint().width() / 2);
        return label;
    }
    if (planted("unscrollable-view")) {
        auto* area = new QScrollArea;
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFixedSize(200, 40);
        auto* view = new QLabel(QStringLiteral("A view past its viewport"));
        view->setFixedSize(400, 30);
        area->setWidget(view);
        return area;
    }
    return nullptr;
}

}  // namespace vantry::LivePlant
