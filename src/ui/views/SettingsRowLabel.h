#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class KitText;

// A settings list label: a coloured glyph (26, corner 7), the title (body,
// label ink, shown as given), a gap of at least 8 and, when given, a short
// status on one line (callout; "amber-text" when it asks for attention,
// else "ink-muted"). Padded 4 above and below; the whole rectangle takes
// clicks. Read as one element: the title, then the status.
class SettingsRowLabel : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    SettingsRowLabel(std::string icon, const QString& title, const Color& tint, std::optional<QString> status = {},
                     bool statusNeedsAttention = false, QWidget* parent = nullptr);

    KitText* statusText() const { return status_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

private:
    QString title_;
    KitText* status_ = nullptr;
};

}  // namespace vantry
