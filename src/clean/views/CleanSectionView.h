#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanReviewSection.h"
#include "ui/views/FollowsEnvironment.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace vantry {

class CleanFooter;
class CleanLookStage;
class CleanProgressCard;
class CleanReviewView;
class CleanServicing;
class CleanSelectionStore;

// What the Clean page needs from around it that its own layer cannot see.
struct CleanPageContext {
    // Whether Full Disk Access is missing now (the look stage's banner).
    std::function<bool()> fullDiskAccessMissing;
    // The banner that asks for it.
    std::function<QWidget*()> accessBanner;
};

// The one sheet the Clean page shows at a time, by what asked for it.
struct CleanSheet {
    enum class Kind { preview, about, record };
    Kind kind = Kind::record;
    std::optional<CleanFinding> finding;         // preview
    std::optional<CleanReviewSection> section;   // about

    // "preview:<target>:<path>", "about:<section id>" or "record".
    std::string id() const;
};

// A window-modal dialog holding one sheet's content, named by the content's
// window title. Escape (or the window's close) is a dismissal by the system.
// It opens inside its screen's available geometry, whatever its content asks.
class CleanSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit CleanSheetDialog(QWidget* parent);
    // Puts new content in place of the old (which is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> content_;
};

// The page of the main window's "Clean" section. It shows the stage of the
// clean service: the first look (also while a look runs), the review of what
// a look found, a clean in progress, or the receipt of a finished clean; and
// around it the page's chrome (subtitle, the search bound to the review's
// filter, the Select, lane and order menus while reviewing, "Look Again" and
// the record button), the commit footer while reviewing, and one sheet at a
// time (a section's explanation before a finding's preview, the record of
// past runs before either). It keeps nothing but the record flag; every act
// is a call into the clean service or its review, reached through the
// `services` of the environment. Without them it shows its chrome only.
class CleanSectionView : public FollowsEnvironment<QWidget> {
    Q_OBJECT
public:
    enum class Stage { none, firstLook, review, cleaning, receipt };

    explicit CleanSectionView(CleanPageContext context = {}, QWidget* parent = nullptr);
    ~CleanSectionView() override;

    CleanServicing* service() const { return service_; }
    Stage stage() const { return shown_; }
    bool isReviewing() const;

    // The views shown now (null when their stage is not).
    CleanLookStage* lookStage() const;
    CleanReviewView* review() const;
    CleanProgressCard* progressCard() const;
    QWidget* receiptCard() const;
    CleanFooter* footer() const { return footer_; }
    QScrollArea* scrollArea() const { return scroll_; }
    int bottomMargin() const;

    // The sheet asked for now, by priority, and the one presented.
    std::optional<CleanSheet> sheet() const;
    CleanSheetDialog* sheetDialog() const { return dialog_; }
    bool isShowingRecord() const { return showingRecord_; }
    void showRecord();
    // Writes the sheet item as a presenter does: none clears every source.
    void setSheet(std::optional<CleanSheet> sheet);

    // Makes the content of one kind of sheet; `dismiss` closes it by its own hand.
    using SheetMaker = std::function<QWidget*(const CleanSheet& sheet, std::function<void()> dismiss)>;
    void setSheetMaker(CleanSheet::Kind kind, SheetMaker maker);

    // The permissions state changed.
    void permissionsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void render();
    void refreshSheet();

private:
    void watchServices() override;
    Stage currentStage() const;
    QWidget* makeStage(Stage stage);
    void updateStage();
    void placeStage();
    void applyChrome();
    void placeFooter();
    void commit();
    void dismissSheet(CleanSheet::Kind kind);

    CleanPageContext context_;
    QPointer<QObject> source_;
    CleanServicing* service_ = nullptr;
    bool showingRecord_ = false;
    Stage shown_ = Stage::none;
    QScrollArea* scroll_;
    QWidget* stack_;
    QVBoxLayout* stackLayout_;
    QPointer<QWidget> stageView_;
    CleanFooter* footer_ = nullptr;
    QPointer<CleanSheetDialog> dialog_;
    std::string presentedID_;
    std::map<CleanSheet::Kind, SheetMaker> makers_;
    std::string chromeKey_;
};

}  // namespace vantry
