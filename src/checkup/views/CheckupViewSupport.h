#pragma once

#include "checkup/CheckupReport.h"
#include "ui/Binding.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/DetailSheet.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Small shared pieces of the Checkup views.

inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The page's record of the result whose detail sheet is open.
using CheckupOpened = Binding<std::optional<CheckResult>>;

// The localized title of a result's reading.
QString checkupTitle(const CheckResult& result);

// Several views read by assistive technology as one element: a label, a
// value and (as its description) a hint, its children kept reachable or not.
class CheckupAccessibleGroup : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CheckupAccessibleGroup(QAccessible::Role role, bool exposesChildren, QWidget* parent = nullptr);
    void setLabel(const QString& label) { label_ = label; }
    void setValue(const QString& value) { value_ = value; }

    QAccessible::Role accessibleRole() const override { return role_; }
    QString accessibleLabel() const override { return label_; }
    QString accessibleValue() const override { return value_; }
    bool exposesChildren() const override { return exposes_; }

private:
    QAccessible::Role role_;
    bool exposes_;
    QString label_;
    QString value_;
};

// A finding shown to press: its content, read as one group, the opener of
// its sheet around it, and the verb's button when the verb has a label. The
// banner, the card and the triage row lay these out each their own way.
class CheckupFindingView : public QWidget {
public:
    DetailSheetOpener* opener() const { return opener_; }
    // The verb's button, when there is one.
    QWidget* actionButton() const { return button_; }
    CheckupAccessibleGroup* content() const { return content_; }

protected:
    explicit CheckupFindingView(QWidget* parent) : QWidget(parent) {}

    DetailSheetOpener* opener_ = nullptr;
    CheckupAccessibleGroup* content_ = nullptr;
    QWidget* button_ = nullptr;
};

// Makes `content` open the sheet of `result`: open while the page's record
// holds a result of the same id; pressed, it records this result. The
// opener carries the id as its "checkupResultID" property, so the page can
// mark the open one without rebuilding.
DetailSheetOpener* checkupOpener(QWidget* content, const CheckResult& result, const CheckupOpened& opened,
                                 double cornerRadius, const QString& label);

// Marks, under `root`, the opener of the open result's id and no other.
void markOpenResult(QWidget* root, const std::optional<CheckResult>& opened);

}  // namespace vantry
