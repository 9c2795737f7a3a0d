/*
 * Builds the controls over the monitor and ties each to a binding. Edits go out through the
 * bindings, and refresh brings changes from elsewhere back into the controls. Only the query's
 * binding is kept here, since the mode's and the range's move into the controls that use them.
 */
#include "network/views/TrafficHeaderBar.h"

#include "network/views/RangeMenu.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace vantry {

namespace {

// The search capsule's plate.
class SearchCapsule : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::capsule(QRectF(rect())),
                         toQColor(KitEnvironment::of(this).color(tokens::surfaceFill)));
    }
};

}  // namespace

TrafficHeaderBar::TrafficHeaderBar(Binding<QString> query, Binding<TrafficMode> mode, Binding<NetRange> range,
                                   QWidget* parent)
    : QWidget(parent), query_(std::move(query)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    auto* capsule = new SearchCapsule;
    capsule->setMaximumWidth(kSearchMaxWidth);
    capsule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* field = new QHBoxLayout(capsule);
    field->setContentsMargins(12, 8, 12, 8);
    field->setSpacing(8);
    field->addWidget(new SymbolGlyph("magnifyingglass", pixelSize(TextStyle::callout), tokens::inkMuted));
    search_ = new QLineEdit;
    search_->setFrame(false);
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    search_->setPlaceholderText(tr("Search apps & hosts"));
    search_->setFont(KitText::fontFor(styleFont(TextStyle::body), KitEnvironment::of(this)));
    search_->setAutoFillBackground(false);
    QPalette clear = search_->palette();
    // A transparent base lets the capsule's plate show through the field.
    clear.setColor(QPalette::Base, Qt::transparent);
    search_->setPalette(clear);
    search_->setText(query_.value());
    // Connected after the first setText, so the starting text is not written back while the owner
    // is still building this bar.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { query_.write(text); });
    field->addWidget(search_, 1);
    row->addWidget(capsule, 1);
    row->addStretch(0);

    modes_ = new SegmentBar<TrafficMode>(
        tr("Traffic view"), {{tr("Stacked"), TrafficMode::stacked}, {tr("Line"), TrafficMode::line}}, std::move(mode));
    row->addWidget(modes_);
    ranges_ = new RangeMenu({NetRange::fiveMin, NetRange::hour, NetRange::day}, std::move(range));
    row->addWidget(ranges_);
}

void TrafficHeaderBar::refresh() {
    // The comparison matters while the user types: each keystroke can come back here through the
    // owner, and setText would move the cursor to the end and drop the undo history even for an
    // equal text.
    if (search_->text() != query_.value()) search_->setText(query_.value());
    modes_->refresh();
    ranges_->refresh();
}

}  // namespace vantry
