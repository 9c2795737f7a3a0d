#include "app/views/LaterStandardIcons.h"

#include "ui/views/LivePlant.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

namespace {

// An icon that asks for its pictures the first time anything needs them.
class LaterIconEngine final : public QIconEngine {
public:
    explicit LaterIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    // Only icons the style has files for are made this way.
    bool isNull() override { return icon_ ? icon_->isNull() : false; }
    QString key() const override { return QStringLiteral("LaterIconEngine"); }
    QIconEngine* clone() const override { return new LaterIconEngine(*this); }

private:
    const QIcon& made() {
        if (!icon_) icon_ = make_ ? make_() : QIcon();
        return *icon_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

}  // namespace

bool LaterStandardIcons::readsLate(StandardPixmap icon) {
    return icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton ||
           icon == SP_LineEditClearButton;
}

int LaterStandardIcons::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returned) const {
    if (hint == SH_EtchDisabledText && !LivePlant::planted("etched-menu")) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

QIcon LaterStandardIcons::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (!readsLate(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    // The arrow points the way the widget's text runs.
    QStyleOption direction;
    direction.direction = option   ? option->direction
                          : widget ? widget->layoutDirection()
                                   : QGuiApplication::layoutDirection();
    QPointer<const LaterStandardIcons> self(this);
    return QIcon(new LaterIconEngine([self, icon, direction] {
        return self ? self->QProxyStyle::standardIcon(icon, &direction, nullptr) : QIcon();
    }));
}

}  // namespace vantry
