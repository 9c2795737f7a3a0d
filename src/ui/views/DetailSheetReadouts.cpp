#include "ui/views/DetailSheetReadouts.h"

#include "ui/DesignTokens.h"
#include "ui/views/DetailSheetHeading.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MetricInstrumentView.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

DetailSheetRow::DetailSheetRow(const QString& label, const std::optional<QString>& value,
                               const std::optional<QString>& detail, const std::optional<DetailSheetGauge>& gauge,
                               const Color& hue, Emphasis emphasis, bool rule, QWidget* parent)
    : QWidget(parent), rule_(rule) {
    AccessibleControl::installFactory();
    const bool wrong = emphasis == Emphasis::wrong;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    KitText* name = wrappedText(label, tokens::text15, tokens::inkLabel);
    line->addWidget(name, 1, Qt::AlignTop);
    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(6);
    if (value) {
        value_ = new KitText(*value, tokens::text15.monospacedDigits(), wrong ? tokens::amberText2 : tokens::inkLabel);
        trailing->addWidget(value_, 0, Qt::AlignRight);
    }
    if (gauge) {
        if (const std::optional<DetailSheetGauge::Drawing> drawing = gauge->drawing()) {
            gauge_ = new MetricInstrumentView(drawing->instrument, wrong ? Color(tokens::amber) : hue, false,
                                              drawing->height);
            gauge_->setFixedWidth(kGaugeWidth);
            trailing->addWidget(gauge_, 0, Qt::AlignRight);
        }
    }
    line->addLayout(trailing);
    layout->addLayout(line);
    spoken_ = label;
    if (value) spoken_ += QStringLiteral(", ") + *value;
    if (detail) {
        KitText* more = wrappedText(*detail, tokens::text13, tokens::inkBody);
        more->setContentsMargins(0, 1, 0, 0);
        layout->addWidget(more);
        spoken_ += QStringLiteral(", ") + *detail;
    }
}

QString DetailSheetRow::accessibleLabel() const {
    return spoken_;
}

void DetailSheetRow::paintEvent(QPaintEvent*) {
    if (!rule_) return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1),
                     toQColor(KitEnvironment::of(this).color(tokens::hairline)));
}

DetailSheetChart::DetailSheetChart(const QString& label, const MetricInstrument& instrument, const Color& hue,
                                   const std::optional<QString>& value, const std::optional<QString>& ceiling,
                                   const std::vector<QString>& axis, std::optional<int> marked,
                                   const std::optional<QString>& legend, QWidget* parent)
    : QWidget(parent),
      spoken_(QString::fromStdString(detailSheetChartSummary(
          label.toStdString(), value ? std::optional(value->toStdString()) : std::nullopt,
          ceiling ? std::optional(ceiling->toStdString()) : std::nullopt,
          legend ? std::optional(legend->toStdString()) : std::nullopt))),
      instrument_(new MetricInstrumentView(instrument, hue, true, kInstrumentHeight)) {
    AccessibleControl::installFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 0);
    layout->setSpacing(7);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(detailSheetHeading(label), 1);
    title->addSpacing(8);
    if (value) title->addWidget(new KitText(*value, tokens::mono11, tokens::inkLabel));
    if (ceiling) title->addWidget(new KitText(*ceiling, tokens::mono11, tokens::inkMuted));
    layout->addLayout(title);
    layout->addWidget(instrument_);
    if (!axis.empty()) {
        auto* labels = new QHBoxLayout;
        labels->setSpacing(0);
        for (int index = 0; index < static_cast<int>(axis.size()); ++index) {
            if (index > 0) labels->addStretch(1);
            auto* text = new KitText(axis[index], tokens::mono11, index == marked ? tokens::amberText2 : tokens::inkMuted);
            axis_ << text;
            labels->addWidget(text);
        }
        layout->addLayout(labels);
    }
    if (legend) {
        KitText* note = wrappedText(*legend, {11}, tokens::inkMuted);
        layout->addWidget(note);
    }
}

}  // namespace vantry
