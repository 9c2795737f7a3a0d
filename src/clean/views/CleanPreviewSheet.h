#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanInsideLoading.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class Checkbox;
class CleanInsideList;
class CleanSelectionStore;
class CleanServicing;
class KitText;
class Spinner;

// One finding before the user decides on it: its picture, name, why it may
// go and where it lies, and its size; whether it is ticked and what
// cleaning does to it (with its tick box when it can be ticked); what is
// inside it (a folder's entries, an archive's listing, a message, or the
// file's own picture); where it is, as a path bar; and Preview (the
// shared preview window), Show in Files, Never Clean This and Close (Return). Escape closes too. What is inside is read
// once per showing, off the main thread, with a spinner meanwhile. 560
// wide, at most 680 high; titled by the finding's name.
class CleanPreviewSheet : public QWidget {
    Q_OBJECT
public:
    CleanPreviewSheet(CleanFinding finding, CleanSelectionStore& review, CleanServicing* service,
                      std::function<void()> dismiss,
                      CleanInsideLoading::Tools tools = CleanInsideLoading::standardTools(), QWidget* parent = nullptr);

    const CleanFinding& finding() const { return finding_; }
    // What loading found; none until it ends.
    const std::optional<CleanInside>& inside() const { return inside_; }
    bool isLoaded() const { return inside_.has_value(); }
    bool isShowingAll() const { return showingAll_; }

    void toggle();
    void neverClean();

    KitText* verdictHeadline() const { return verdictHeadline_; }
    KitText* effect() const { return effect_; }
    KitText* whereLine() const { return where_; }
    Checkbox* checkbox() const { return checkbox_; }
    Spinner* spinner() const { return spinner_; }
    KitText* insideHeading() const { return insideHeading_; }
    KitText* insideSummary() const { return insideSummary_; }
    KitText* insideMessage() const { return insideMessage_; }
    CleanInsideList* insideList() const { return insideList_; }
    QWidget* systemPreview() const { return systemPreview_; }
    QAbstractButton* quickLook() const { return quickLook_; }
    QAbstractButton* showInFiles() const { return reveal_; }
    // Why Show in Files cannot act, under the actions; none where it can.
    KitText* revealNote() const { return revealNote_; }
    QAbstractButton* neverButton() const { return never_; }
    QAbstractButton* closeButton() const { return close_; }

    static constexpr int kWidth = 560;
    static constexpr int kMaximumHeight = 680;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshVerdict();
    void load();
    void showInside(const CleanInside& inside);
    QWidget* insideHeader(const std::optional<std::string>& summary);

    CleanFinding finding_;
    CleanSelectionStore& review_;
    CleanServicing* service_;
    std::function<void()> dismiss_;
    CleanInsideLoading::Tools tools_;
    bool selectable_;
    bool loading_ = false;
    bool showingAll_ = false;
    std::optional<CleanInside> inside_;
    KitText* where_;
    Checkbox* checkbox_ = nullptr;
    KitText* verdictHeadline_;
    KitText* effect_;
    QVBoxLayout* insideColumn_;
    Spinner* spinner_ = nullptr;
    KitText* insideHeading_ = nullptr;
    KitText* insideSummary_ = nullptr;
    KitText* insideMessage_ = nullptr;
    CleanInsideList* insideList_ = nullptr;
    QWidget* systemPreview_ = nullptr;
    QAbstractButton* quickLook_;
    QAbstractButton* reveal_;
    KitText* revealNote_ = nullptr;
    QAbstractButton* never_ = nullptr;
    QAbstractButton* close_;
};

}  // namespace vantry
