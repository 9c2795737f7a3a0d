#include "overview/views/DialBody.h"

#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "ui/views/ChildSwap.h"

namespace vantry {

DialBody::DialBody(DialContent content, QWidget* parent) : WidgetBody(false, parent), content_(std::move(content)) {
    rebuild();
}

void DialBody::setContent(DialContent content) {
    if (content == content_) return;
    const bool sameTexts = content.value == content_.value && content.caption == content_.caption;
    content_ = std::move(content);
    if (sameTexts && dial_) {
        dial_->setFraction(content_.fraction);
        dropMade();
        rebuild();
        return;
    }
    ChildSwap::retire(dial_);
    rebuild();
}

void DialBody::rebuild() {
    dropMade();
    const DialContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    if (!dial_) {
        dial_ = new WidgetDial(c.fraction, QString::fromStdString(c.value), QString::fromStdString(c.caption), this);
        dial_->show();
    }
    headline_ = add(new WidgetText(QString::fromStdString(c.headline), WidgetFont::title(), WidgetInk::ink(),
                                   WidgetText::Lines::wrapped, true));
    setSpoken(QString::fromStdString(c.headline),
              QString::fromStdString(c.value) + QLatin1Char(' ') + QString::fromStdString(c.caption));
    layOut();
}

void DialBody::layOut() {
    Item dial = Item::of(dial_);
    dial.frame = true;
    dial.align = Qt::AlignHCenter;
    layColumn({Item::of(stateLine_), dial, Item::of(headline_)}, inside());
}

}  // namespace vantry
