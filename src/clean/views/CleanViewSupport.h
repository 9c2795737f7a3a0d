#pragma once

#include "ui/AnimationSpec.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/ActionMotion.h"
#include "ui/views/InkIcon.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;

namespace vantry {

// Small shared pieces of the Clean views.

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Several views read by assistive technology as one element with one label.
class CleanAccessibleGroup : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit CleanAccessibleGroup(QAccessible::Role role = QAccessible::StaticText, QWidget* parent = nullptr);
    void setLabel(const QString& label) { label_ = label; }
    QAccessible::Role accessibleRole() const override { return role_; }
    QString accessibleLabel() const override { return label_; }

private:
    QAccessible::Role role_;
    QString label_;
};

}  // namespace vantry
