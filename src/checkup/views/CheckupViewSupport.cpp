/*
 * Links the openers of findings to the page's record of the open result. checkupOpener stamps a
 * result's id on the opener it makes, and markOpenResult later compares those stamps with the
 * record.
 */
#include "checkup/views/CheckupViewSupport.h"

#include "base/services/LocalizedText.h"

#include <QSizePolicy>
#include <QVariant>

namespace vantry {

namespace {

constexpr const char* kResultProperty = "checkupResultID";

}  // namespace

QString checkupTitle(const CheckResult& result) { return qtext(localizedText(result.reading.titleKey.c_str())); }

CheckupAccessibleGroup::CheckupAccessibleGroup(QAccessible::Role role, bool exposesChildren, QWidget* parent)
    : QWidget(parent), role_(role), exposes_(exposesChildren) {
    AccessibleControl::installFactory();
}

DetailSheetOpener* checkupOpener(QWidget* content, const CheckResult& result, const CheckupOpened& opened,
                                 double cornerRadius, const QString& label) {
    const auto current = opened.value();
    const bool isOpen = current && current->id == result.id;
    // The lambda holds its own copies of the binding and the result, as the references may be gone
    // by the time of a press.
    auto* opener = new DetailSheetOpener(content, isOpen, cornerRadius, label, [opened, result] { opened.write(result); });
    opener->setProperty(kResultProperty, qtext(result.id.rawValue));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Wrapped detail text grows taller as the width shrinks, so layouts must ask for the height at
    // a given width.
    policy.setHeightForWidth(true);
    opener->setSizePolicy(policy);
    return opener;
}

void markOpenResult(QWidget* root, const std::optional<CheckResult>& opened) {
    for (auto* opener : root->findChildren<DetailSheetOpener*>()) {
        const QVariant id = opener->property(kResultProperty);
        // An opener without the stamp was not made by checkupOpener and keeps its state. When
        // nothing is open, the stamped ones are all marked closed.
        if (!id.isValid()) continue;
        opener->setOpen(opened && id.toString() == qtext(opened->id.rawValue));
    }
}

}  // namespace vantry
