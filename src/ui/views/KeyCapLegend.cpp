#include "ui/views/KeyCapLegend.h"

#include "ui/views/KeyCapLabel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace vantry {

QString KeyCapLegend::Entry::id() const {
    QString joined;
    for (const QString& key : keys) joined += key;
    return joined;
}

KeyCapLegend::KeyCapLegend(std::vector<Entry> entries, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString KeyCapLegend::spokenLabel(const std::vector<Entry>& entries) {
    QStringList phrases;
    for (const Entry& entry : entries) {
        QStringList words;
        for (const QString& key : entry.keys) words << key;
        words << entry.meaning;
        phrases << words.join(QLatin1Char(' '));
    }
    return phrases.join(QStringLiteral(", "));
}

QFont KeyCapLegend::meaningFont() const {
    return KitText::fontFor({12, FontWeight::regular}, KitEnvironment::of(this));
}

QSize KeyCapLegend::sizeHint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFontMetricsF metrics(meaningFont());
    qreal width = 0;
    qreal height = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) width += kEntrySpacing;
        for (const QString& key : entries_[i].keys) {
            const QSizeF cap = KeyCapLabel::capSize(key, environment);
            width += cap.width() + kSpacing;
            height = std::max(height, cap.height());
        }
        width += metrics.horizontalAdvance(entries_[i].meaning);
        height = std::max(height, metrics.height());
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void KeyCapLegend::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    const QFont font = meaningFont();
    const QFontMetricsF metrics(font);
    qreal x = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) x += kEntrySpacing;
        qreal rowHeight = metrics.height();
        for (const QString& key : entries_[i].keys)
            rowHeight = std::max(rowHeight, KeyCapLabel::capSize(key, environment).height());
        for (const QString& key : entries_[i].keys) {
            const QSizeF cap = KeyCapLabel::capSize(key, environment);
            KeyCapLabel::paint(painter, QRectF(QPointF(x, (rowHeight - cap.height()) / 2), cap), key, false,
                               environment);
            x += cap.width() + kSpacing;
        }
        const qreal meaning = metrics.horizontalAdvance(entries_[i].meaning);
        painter.setFont(font);
        painter.setPen(toQColor(environment.color(tokens::inkBody)));
        painter.drawText(QRectF(x, 0, meaning + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, entries_[i].meaning);
        x += meaning;
    }
}

}  // namespace vantry
