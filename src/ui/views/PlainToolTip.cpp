#include "ui/views/PlainToolTip.h"

#include <QHelpEvent>
#include <QObject>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace vantry {

namespace {

class PlainToolTipFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty()) return false;  // the widget's own handling hides any tip
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap), widget, QRect(),
                           widget->toolTipDuration());
        return true;
    }
};

}  // namespace

void PlainToolTip::install(QWidget* widget) {
    static PlainToolTipFilter* const filter = new PlainToolTipFilter;  // lives as long as the process
    widget->installEventFilter(filter);
}

}  // namespace vantry
