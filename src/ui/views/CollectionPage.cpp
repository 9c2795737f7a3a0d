/*
 * Keeps a browser and at most one current message widget in a stack, and uses the message's key to
 * tell whether the last one can be shown again.
 */
#include "ui/views/CollectionPage.h"

#include "ui/views/ChildSwap.h"
#include "ui/views/CollectionBrowser.h"

#include <QStackedLayout>

namespace vantry {

CollectionPage::CollectionPage(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), browser_(new CollectionBrowser) {
    stack_->addWidget(browser_);
}

QWidget* CollectionPage::message() const {
    return stack_->currentWidget() == browser_ ? nullptr : message_.data();
}

void CollectionPage::showBrowser() {
    // With the key cleared, a message with a non-empty key is made anew after the browser was
    // shown.
    messageKey_.clear();
    stack_->setCurrentWidget(browser_);
}

void CollectionPage::showMessage(const QString& key, const std::function<QWidget*()>& make) {
    if (!message_ || key != messageKey_) {
        ChildSwap::retire(message_);
        message_ = make();
        messageKey_ = key;
        stack_->addWidget(message_);
    }
    stack_->setCurrentWidget(message_);
}

}  // namespace vantry
