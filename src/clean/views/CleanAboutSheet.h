#pragma once

#include "clean/CleanReviewSection.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace vantry {

class ChevronLink;
class CleanSelectionStore;
class CleanServicing;
class InlineConfirm;
class KitText;

// One review section explained: its picture, title and "<n> items · <size>",
// what cleaning it frees, then four answers (what it is, what removing it
// changes, getting one back, whether it comes back), with "Open the Trash"
// for what goes to the Trash when the Trash exists. At the bottom "Never
// offer these again" (asked inline first) and Close (Return); Escape closes.
// 520 wide, at most 640 high; titled by the section's title.
class CleanAboutSheet : public QWidget {
    Q_OBJECT
public:
    CleanAboutSheet(CleanReviewSection section, CleanSelectionStore& review, CleanServicing* service,
                    std::function<void()> dismiss, std::function<void(const std::string& folder)> openFolder = {},
                    QWidget* parent = nullptr);

    bool isConfirmingNever() const { return confirmation_ != nullptr; }
    void askNever();
    void cancelNever();
    void confirmNever();

    KitText* subtitle() const { return subtitle_; }
    KitText* lede() const { return lede_; }
    // The answers shown, "<label>: <text>", in order.
    QStringList answers() const;
    ChevronLink* trashLink() const { return trashLink_; }
    QAbstractButton* neverButton() const { return never_; }
    QAbstractButton* closeButton() const { return close_; }
    InlineConfirm* confirmation() const { return confirmation_; }

    // The user's Trash folder when there is one: $XDG_DATA_HOME/Trash/files.
    static std::optional<std::string> trashFolder();

    static constexpr int kWidth = 520;
    static constexpr int kMaximumHeight = 640;

private:
    std::vector<CleanFinding> sectionFindings() const;
    void refreshBar();

    CleanReviewSection section_;
    CleanSelectionStore& review_;
    CleanServicing* service_;
    std::function<void()> dismiss_;
    std::function<void(const std::string&)> openFolder_;
    KitText* subtitle_;
    KitText* lede_;
    QWidget* answers_;
    ChevronLink* trashLink_ = nullptr;
    QWidget* bar_;
    QAbstractButton* never_ = nullptr;
    QAbstractButton* close_ = nullptr;
    InlineConfirm* confirmation_ = nullptr;
};

}  // namespace vantry
