#pragma once

#include "ui/views/PopoverBackground.h"
#include "ui/views/ProfileData.h"

#include <functional>

class QAbstractButton;
class QLabel;

namespace vantry {

// A profile as a 460 × 520 sheet on the popover ground: a close button at
// the top right, the header (icon, title on one line, subtitle), the facts
// on a card (values selectable, wrapping at the trailing edge) and, when
// there are any, the action buttons. Every way out ends in `onClose`: the
// close button, and each action right after it has run. Holds nothing else.
class ProfileSheet : public PopoverBackground {
    Q_OBJECT
public:
    ProfileSheet(ProfileData data, std::function<void()> onClose, QWidget* parent = nullptr);

    const ProfileData& data() const { return data_; }
    QAbstractButton* closeButton() const { return close_; }
    // The action buttons in order (empty when there are no actions).
    QList<QAbstractButton*> actionButtons() const;

    static constexpr QSize kSize{460, 520};

protected:
    bool event(QEvent* event) override;

private:
    // The selectable values take their ink from the sheet's scheme, now and on change.
    void applyValueInk();
    QWidget* header();
    QWidget* facts();
    QWidget* actions();

    ProfileData data_;
    std::function<void()> onClose_;
    QAbstractButton* close_ = nullptr;
    QWidget* actionsRow_ = nullptr;
    QList<QLabel*> values_;
};

}  // namespace vantry
