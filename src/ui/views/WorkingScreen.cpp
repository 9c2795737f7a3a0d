#include "ui/views/WorkingScreen.h"

#include "ui/views/ClearScrollArea.h"
#include "ui/views/WorkingReadouts.h"

#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace vantry {

WorkingScreen::WorkingScreen(QWidget* artwork, Content content, QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      artwork_(artwork),
      readouts_(new WorkingReadouts(content_.model())) {
    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(kMargin, 0, kMargin, 0);
    stack->setSpacing(20);
    stack->addSpacerItem(new QSpacerItem(0, kMargin, QSizePolicy::Minimum, QSizePolicy::Expanding));
    if (artwork_) stack->addWidget(artwork_, 0, Qt::AlignHCenter);
    stack->addWidget(readouts_);
    stack->addSpacerItem(new QSpacerItem(0, kMargin, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (content_.isDetailRoot) {
        scroll_ = new ClearScrollArea;
        page->setAutoFillBackground(false);
        scroll_->setWidget(page);
        outer->addWidget(scroll_);
    } else {
        outer->addWidget(page);
    }
}

void WorkingScreen::setContent(Content content) {
    // Whether the page scrolls is fixed when it is made.
    content.isDetailRoot = content_.isDetailRoot;
    content_ = std::move(content);
    readouts_->setModel(content_.model());
}

}  // namespace vantry
