#pragma once

#include <QPointer>
#include <QWidget>

namespace vantry {

// A page's actions as a row or its callback holds them (`Actions` names the
// page's widget through `pageWidget()`): once the page is gone, the handle
// reads false and nothing is asked of it.
template <class Actions>
class PageHandle {
public:
    explicit PageHandle(Actions* page) : page_(page), alive_(page ? page->pageWidget() : nullptr) {}

    explicit operator bool() const { return alive_ != nullptr; }
    Actions* operator->() const { return page_; }

private:
    Actions* page_;
    QPointer<QWidget> alive_;
};

}  // namespace vantry
