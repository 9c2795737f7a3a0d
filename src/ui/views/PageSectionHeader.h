#pragma once

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace vantry {

class KitText;

// The two type registers of a section title: `page` (15 semibold, tracked
// −0.075, "ink-body") and `band` (17 semibold, tracked −0.17, the label colour).
enum class PageSectionRegister { page, band };

// The heading row of a section of a page: the title (read as a heading) and
// an optional detail line under it (13 regular, "ink-body"; 3 pixels below),
// a slot before them and a slot at the trailing end, 8 pixels apart with at
// least 16 before the trailing slot; 2 pixels of padding left and right, as
// wide as offered. With a detail line (even an empty one) the row is
// top-aligned and the leading slot moves down 2 pixels to sit level with the
// title's first line; without one the row is centred. Texts wrap, never cut.
// The title is shown as the caller passes it (no translation). No actions of
// its own; the slot views carry any.
class PageSectionHeader : public QWidget {
    Q_OBJECT
public:
    PageSectionHeader(const QString& title, PageSectionRegister reg, std::optional<QString> detail = std::nullopt,
                      QWidget* leading = nullptr, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    KitText* titleLabel() const { return title_; }
    KitText* detailLabel() const { return detail_; }  // null without a detail line
    QWidget* leadingSlot() const { return leading_; }
    QWidget* trailingSlot() const { return trailing_; }
    PageSectionRegister textRegister() const { return register_; }

    static constexpr int kSpacing = 8;
    static constexpr int kLineSpacing = 3;
    static constexpr int kMinimumGap = 16;
    static constexpr int kPadding = 2;
    static constexpr int kLeadingDrop = 2;

private:
    PageSectionRegister register_;
    KitText* title_;
    KitText* detail_ = nullptr;
    QWidget* leading_;
    QWidget* trailing_;
};

}  // namespace vantry
