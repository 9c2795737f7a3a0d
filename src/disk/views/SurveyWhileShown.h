#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace vantry {

// The survey a disk page shows runs while the page is on screen: it is asked
// for (not forced) each time the page shows, and stopped when the page is
// taken off screen. A minimised window keeps it running.
class SurveyWhileShown : public QObject {
public:
    SurveyWhileShown(QWidget* page, std::function<void()> survey, std::function<void()> stop)
        : QObject(page), page_(page), survey_(std::move(survey)), stop_(std::move(stop)) {
        page_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != page_) return false;
        if (event->type() == QEvent::Show) survey_();
        else if (event->type() == QEvent::Hide && !event->spontaneous()) stop_();
        return false;
    }

private:
    QWidget* page_;
    std::function<void()> survey_;
    std::function<void()> stop_;
};

}  // namespace vantry
