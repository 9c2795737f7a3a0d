/*
 * Lays a glyph, a title, a stretching gap and an optional status out in one row, and builds the
 * spoken label from that title and status. The status is settled at construction; without one the
 * label is the title alone.
 */
#include "ui/views/SettingsRowLabel.h"

#include "ui/views/KitText.h"
#include "ui/views/SettingsGlyph.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace vantry {

SettingsRowLabel::SettingsRowLabel(std::string icon, const QString& title, const Color& tint,
                                   std::optional<QString> status, bool statusNeedsAttention, QWidget* parent)
    : QWidget(parent), title_(title) {
    AccessibleControl::installFactory();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(new SettingsGlyph(std::move(icon), tint, 26, 7));
    row->addWidget(new KitText(title, styleFont(TextStyle::body), tokens::inkLabel), 0);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (status) {
        status_ = new KitText(*status, styleFont(TextStyle::callout),
                              statusNeedsAttention ? tokens::amberText : tokens::inkMuted);
        row->addWidget(status_);
    }
}

QString SettingsRowLabel::accessibleLabel() const {
    // The status is read back from its text widget: title "Sync" and status "On" give "Sync, On".
    return status_ ? title_ + QStringLiteral(", ") + status_->text() : title_;
}

}  // namespace vantry
