/*
 * Builds the sheet that confirms a deletion. DiskReviewSheet listens to the scan state, turns the
 * open review and the approved files into a delete plan, and builds a new DiskDeleteModal whenever
 * either changes. The modal shows one ConfirmBand per group of files that are going, then the
 * files that need a decision. Keep and Include write a changed selection back to the scan state,
 * whose selection signal the sheet listens to; Cancel and Delete go to the disk service. Which
 * bands are open is remembered by the sheet, so it outlasts each modal.
 */
#include "disk/views/DiskDeleteModal.h"

#include "base/CountWording.h"
#include "clean/RemovalWording.h"
#include "disk/SelectionFacts.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/DiskHomeTiles.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace vantry {

namespace {

Hairline* divider() { return new Hairline(Color(tokens::hairline).opacity(0.5)); }

// A file's icon, 18 pixels.
class FileIcon : public QWidget {
public:
    // The icon is looked up once, from the row's name and whether it is a folder, so that
    // repainting only draws it.
    explicit FileIcon(const FileCandidate& file) : icon_(FileTypeIcon::image(confirmRowName(file).toStdString(), file.isDirectory)) {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        icon_.paint(&painter, rect());
    }

private:
    QIcon icon_;
};

// Icon, name over folder, size; more items may follow the size.
QHBoxLayout* fileLine(QWidget* holder, const FileCandidate& file) {
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    row->addWidget(new FileIcon(file), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new KitText(confirmRowName(file), FontSpec{13}, tokens::inkLabel);
    // Cutting the middle keeps both the start of the name and its extension readable.
    name->setElideMode(Qt::ElideMiddle);
    texts->addWidget(name);
    auto* place = new KitText(confirmPlaceLine(file), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                              tokens::inkMuted);
    // Cutting the left keeps the nearest folders, which tell similar places apart: a long path
    // ends up like "…/Projects/old".
    place->setElideMode(Qt::ElideLeft);
    texts->addWidget(place);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(new KitText(bytesText(file.bytes), FontSpec{12, FontWeight::regular, FontDesign::monospaced, true},
                               tokens::inkLabel),
                   0, Qt::AlignVCenter);
    return row;
}

KitText* sectionHeader(const QString& text) {
    auto* header = new KitText(text, FontSpec{11, FontWeight::semibold}, tokens::inkBody);
    header->setContentsMargins(0, 4, 0, 0);
    return header;
}

}  // namespace

// ---- ConfirmBand

ConfirmBand::ConfirmBand(const QString& heading, const QString& reason, const QString& meta,
                         const std::vector<FileCandidate>& files, bool revealed, std::function<void(bool)> onReveal,
                         QWidget* parent)
    : QWidget(parent),
      // Only the listed rows are kept; the rest are counted.
      files_(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(files.size(), kListedFiles))),
      revealed_(revealed),
      onReveal_(std::move(onReveal)) {
    auto* column = CardSurface::filling(this, 18, 12);
    column->setSpacing(8);
    column->addWidget(new KitText(heading, FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    auto* why = new KitText(reason, FontSpec{12}, tokens::inkBody);
    why->setWraps(true);
    column->addWidget(why);
    // The button's action reads revealed_ at the time of the press, so one action both opens and
    // closes.
    toggle_ = new DiskTextButton(meta, FontSpec{11, FontWeight::regular, FontDesign::monospaced, true}, tokens::inkMuted,
                                 [this] { setRevealed(!revealed_); });
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    list_ = new QWidget;
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(0);
    column->addWidget(list_);
    // Counted from the full `files`, because files_ has already been cut to the limit. Three files
    // over the limit give "and 3 more, not listed here"; at or under it the result is 0 and more_
    // stays empty.
    const int hidden = std::max(0, static_cast<int>(files.size()) - kListedFiles);
    if (hidden > 0)
        more_ = tr("and ") + QString::fromStdString(formatNumber(hidden, 0)) + tr(" more, not listed here");
    list_->setVisible(revealed_);
    // A band that starts open needs its rows now. onReveal_ is not called for this starting state,
    // only for later changes.
    if (revealed_) fill();
}

void ConfirmBand::fill() {
    // rows_ doubles as the mark that the list is filled, so reopening a band does not add its rows
    // twice.
    if (rows_) return;
    auto* rows = static_cast<QVBoxLayout*>(list_->layout());
    rows_ = new ConfirmFileList(files_, kListedFiles);
    rows->addWidget(rows_);
    if (!more_.isEmpty()) {
        rows->addWidget(divider());
        auto* line = new KitText(more_, FontSpec{12}, tokens::inkBody);
        line->setContentsMargins(0, 8, 0, 8);
        rows->addWidget(line);
    }
}

void ConfirmBand::setRevealed(bool revealed) {
    // Setting the current state again does nothing, and the callback is not called.
    if (revealed == revealed_) return;
    revealed_ = revealed;
    // Rows are made on first opening only.
    if (revealed_) fill();
    list_->setVisible(revealed_);
    // Called last, when the band already shows its new state.
    if (onReveal_) onReveal_(revealed_);
}

int ConfirmBand::listedRows() const {
    // A closed band reports 0 even if its rows were made earlier, since they are kept but hidden.
    return revealed_ && rows_ ? rows_->files()->rowCount() : 0;
}

// ---- DiskDeleteModal

QString DiskDeleteModal::consequence(const DiskDeletePlan& plan) {
    // Three wordings follow: nothing is going yet, only plain files are going, or at least one
    // folder is among them.
    const std::size_t n = plan.goingFiles.size();
    if (n == 0)
        return tr("Each one below needs your decision first. Anything you choose to delete goes immediately \u2014 "
                  "there is no undo, and no Trash to fish it out of.");
    // The count picks the grammatical form and is not itself shown: 1 takes the "one" text, 2 or
    // more the "other" text.
    const auto counted = [n](const QString& pattern) {
        return QString::fromStdString(formatCountMessage(pattern.toStdString(), static_cast<std::int64_t>(n)));
    };
    if (plan.folderCount == 0)
        return counted(
            tr("{count, plural, one {It goes immediately. There is no undo, and no Trash to fish it out of.} "
               "other {They go immediately. There is no undo, and no Trash to fish them out of.}}"));
    // One folder among several files is enough for this wording. With a single item going, "it" is
    // that folder.
    return counted(
        tr("{count, plural, one {Everything inside it goes too. It goes immediately \u2014 there is no undo, "
           "and no Trash to fish it out of.} other {Everything inside the folders goes too. It all goes "
           "immediately \u2014 there is no undo, and no Trash to fish any of it out of.}}"));
}

QString DiskDeleteModal::cost(const DiskDeletePlan& plan) {
    const auto verdict = SelectionVerdict::choose(static_cast<int>(plan.goingFiles.size()), plan.vouchedCount,
                                                  plan.comesBackBytes);
    return QString::fromStdString(SelectionFacts::verdictSentence(verdict));
}

QString DiskDeleteModal::bandHeading(const ConfirmGround& ground) {
    // No evidence kind means that the user picked the files, which also makes it valid to read the
    // value below.
    if (!ground.vouched) return tr("You picked these");
    switch (*ground.vouched) {
        case EvidenceKind::copyElsewhere: return QString::fromStdString(RemovalWording::copyElsewhereTitle());
        case EvidenceKind::systemRecreates: return tr("Recreated by the system");
        case EvidenceKind::quietCache: return QString::fromStdString(RemovalWording::quietCacheReason());
        case EvidenceKind::alreadyInstalled: return tr("Already installed");
        case EvidenceKind::inTrash: return tr("In the Trash");
    }
    // Reached only by a value outside the listed kinds, which gets an empty heading.
    return {};
}

QString DiskDeleteModal::bandReason(const ConfirmGround& ground) {
    if (!ground.vouched) return tr("Vantry has no evidence about these. They are going because you chose them.");
    // Covers the same kinds as bandHeading(), so a new kind needs a case in both or its band lacks
    // a heading or a reason.
    switch (*ground.vouched) {
        case EvidenceKind::copyElsewhere: return QString::fromStdString(RemovalWording::copyElsewhereExplanation());
        case EvidenceKind::systemRecreates:
            return tr("The system builds this again when it needs it. Nothing you made is in here.");
        case EvidenceKind::quietCache:
            return tr("Working files an app made for itself. The app hasn't run in months, so nothing is waiting on "
                      "them \u2014 and it rebuilds them if it runs again.");
        case EvidenceKind::alreadyInstalled:
            return tr("The installer for an app that's already on this computer. The app stays; only the installer "
                      "goes.");
        case EvidenceKind::inTrash:
            return tr("You already moved this to the Trash. Emptying it is what frees the space.");
    }
    return {};
}

DiskDeleteModal::DiskDeleteModal(const DiskDeletePlan& plan, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    // The body is collected first because the frame takes the finished list when it is made.
    QList<QWidget*> body;
    if (!plan.groups.empty()) {
        body << sectionHeader(tr("What gets deleted"));
        for (const ConfirmGroup& group : plan.groups) {
            const std::string id = group.id();
            // The band's callback holds its own copy of the function and the group's id, so it
            // depends on neither `group` nor this modal.
            auto onReveal = actions_.onReveal;
            auto* band = new ConfirmBand(
                bandHeading(group.ground), bandReason(group.ground),
                QString::fromStdString(confirmMeta(group, currentLocale())),
                group.files, actions_.isRevealed && actions_.isRevealed(id), [onReveal, id](bool open) {
                    if (onReveal) onReveal(id, open);
                });
            band->setObjectName(QString::fromStdString(id));
            band->setAccessibleName(bandHeading(group.ground) + QStringLiteral(", ") +
                                    QString::fromStdString(group.entries(currentLocale())) + QStringLiteral(", ") +
                                    bytesText(group.bytes));
            body << band;
        }
    }
    if (!plan.needsYou.empty()) {
        body << sectionHeader(tr("Only you can decide about these"));
        body << needsYouBand(plan);
    }
    // True when something is going and evidence vouches for all of it: 5 going with 5 vouched
    // leaves 0, while 5 with 4 leaves 1 and is not emphasised. The cast keeps the subtraction
    // signed, so a larger vouched count goes below zero instead of wrapping round.
    const bool emphasise =
        !plan.goingFiles.empty() && static_cast<int>(plan.goingFiles.size()) - plan.vouchedCount <= 0;
    frame_ = new ConfirmModalFrame(QString::fromStdString(plan.title(currentLocale())), consequence(plan), cost(plan),
                                   emphasise, 620, 380, body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    cancel_ = ConfirmModalFrame::cancelButton(tr("Cancel"), actions_.onCancel);
    cancel_->setObjectName("reviewCancel");
    frame_->addAction(cancel_, ConfirmModalFrame::ActionKind::cancel);
    // White reads on the light scheme's deep red only; the dark scheme's red is
    // light, so the card's own dark ground is the ink that reads on it there.
    delete_ = new PrimaryPillButton(QString::fromStdString(plan.deleteLabel()), PrimaryPillStyle::Size::hero,
                                    tokens::redPermanent, tokens::surfaceCard, std::nullopt, false, actions_.onDelete);
    delete_->setObjectName("reviewDelete");
    // With nothing going the button cannot be pressed. It is enabled in the modal built after a
    // file has been included.
    delete_->setEnabled(!plan.goingFiles.empty());
    delete_->setAccessibleDescription(
        plan.goingFiles.empty() ? QString() : tr("Deletes the files listed above immediately. This cannot be undone."));
    frame_->addAction(delete_, ConfirmModalFrame::ActionKind::destructive);
    AccessibleControl::installFactory();
    // Takes the title from the frame, so the name read aloud and the title on screen agree.
    setAccessibleName(frame_->titleText()->text());
}

QWidget* DiskDeleteModal::needsYouBand(const DiskDeletePlan& plan) {
    auto* card = new CardSurface(18);
    auto* column = card->contentLayout();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* heading = new QWidget;
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(2);
    headingColumn->addWidget(new KitText(tr("Only copy on this computer"), FontSpec{13, FontWeight::semibold},
                                         tokens::inkLabel));
    auto* sentence = new KitText(concernSentence(NeedsYouReason::onlyCopyOnThisMac), FontSpec{12}, tokens::inkBody);
    sentence->setWraps(true);
    headingColumn->addWidget(sentence);
    column->addWidget(heading);
    // Must be set before addNeedsYouRows(), which inserts into this column.
    needsYouColumn_ = column;
    // Each file is stored with whether it is going, because later batches run after the
    // constructor has returned and have no plan to ask.
    for (const ReviewFile& entry : plan.needsYou) pendingNeedsYou_.push_back({entry.candidate, plan.approved.contains(entry.candidate.path)});
    // Only the first batch is made now; if more remain, this call also schedules the next one.
    addNeedsYouRows(kFirstNeedsYouRows);
    // Created after the first batch on purpose. While needsYouEnd_ is null, rows are appended to
    // the end of the column; from here on they are inserted above this rule.
    needsYouEnd_ = divider();
    column->addWidget(needsYouEnd_);
    auto* footer = new KitText(tr("Nothing leaves the disk until you press ") +
                                   QString::fromStdString(plan.deleteLabel()) + QStringLiteral("."),
                               FontSpec{12}, tokens::inkMuted);
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setWraps(true);
    column->addWidget(footer);
    return card;
}

void DiskDeleteModal::addNeedsYouRows(std::size_t count) {
    // Stops at the end of the list: with 20 files and 16 rows made, a batch of 8 runs to 20 and
    // not 24.
    const std::size_t until = std::min(pendingNeedsYou_.size(), madeNeedsYou_ + count);
    for (; madeNeedsYou_ < until; ++madeNeedsYou_) {
        const auto& [file, going] = pendingNeedsYou_[madeNeedsYou_];
        auto* row = new QWidget;
        QHBoxLayout* line = fileLine(row, file);
        // Copied for the button actions, because `file` refers into pendingNeedsYou_, which is
        // emptied once the last row is made.
        const std::string path = file.path;
        auto onKeep = actions_.onKeep;
        auto onApprove = actions_.onApprove;
        auto* keep = new OutlineButton(tr("Keep"), tokens::inkLabel, [onKeep, path] {
            if (onKeep) onKeep(path);
        });
        // Exactly one of the two buttons is enabled: Keep while the file is going, Include while
        // it is kept. The row does not switch them itself; the changed selection leads to a new
        // modal.
        keep->setEnabled(going);
        keep->setObjectName("keep");
        auto* include = new OutlineButton(tr("Include"), tokens::inkLabel, [onApprove, path] {
            if (onApprove) onApprove(path);
        });
        include->setEnabled(!going);
        include->setObjectName("include");
        line->addWidget(keep, 0, Qt::AlignVCenter);
        line->addWidget(include, 0, Qt::AlignVCenter);
        row->setAccessibleName(confirmRowName(file) + tr(", in ") + confirmRowParent(file) + QStringLiteral(", ") +
                               bytesText(file.bytes) + (going ? tr(", going") : tr(", kept")));
        row->setObjectName(QString::fromStdString(path));
        // Rows go above the closing rule and footer, once those stand.
        const int at = needsYouEnd_ ? needsYouColumn_->indexOf(needsYouEnd_) : needsYouColumn_->count();
        // The rule takes the place found above and the row the one after it, which pushes the
        // closing rule and footer down by two. With only the heading in the column, the first rule
        // lands at 1 and its row at 2, the next pair at 3 and 4.
        needsYouColumn_->insertWidget(at, divider());
        needsYouColumn_->insertWidget(at + 1, row);
        // A row made after the actions still comes before them when tabbing.
        if (lastInclude_) {
            // Each new row is linked in straight after the previous row's Include, so whatever
            // followed that button now follows the new one. The first row has no predecessor and
            // keeps its natural place.
            QWidget::setTabOrder(lastInclude_, keep);
            QWidget::setTabOrder(keep, include);
        }
        // Kept as a member so that the next batch carries on the tab order from here.
        lastInclude_ = include;
    }
    if (madeNeedsYou_ < pendingNeedsYou_.size()) {
        // The rest follow a few at a time on later frames.
        QPointer<DiskDeleteModal> self(this);
        // A zero timer runs once control is back in the event loop, so a long list does not hold
        // up the opening of the modal. With this modal as its context, the call is dropped if the
        // modal is destroyed first.
        QTimer::singleShot(0, this, [self] {
            if (self) self->addNeedsYouRows(kLaterNeedsYouRows);
        });
    } else {
        // Releases the stored files and marks the work as done, which is what hasAllRows() checks.
        pendingNeedsYou_ = {};
    }
}

// Also true from the start when no file needs a decision, as nothing was ever pending.
bool DiskDeleteModal::hasAllRows() const { return pendingNeedsYou_.empty(); }

// ---- DiskReviewSheet

DiskReviewSheet::Identity DiskReviewSheet::Identity::of(const DiskReviewPlan& plan) {
    // A review is identified by the paths in its three lists. Sizes and other details are left
    // out, so a plan that differs only in those counts as the same review.
    Identity identity;
    for (const auto& file : plan.canBeDeleted) identity.canBeDeleted.push_back(file.candidate.path);
    for (const auto& file : plan.needsYou) identity.needsYou.push_back(file.candidate.path);
    for (const auto& file : plan.chosenByYou) identity.chosenByYou.push_back(file.path);
    // Sorting makes the comparison ignore order: the paths b, a and a, b give the same identity.
    for (auto* list : {&identity.canBeDeleted, &identity.needsYou, &identity.chosenByYou})
        std::sort(list->begin(), list->end());
    return identity;
}

DiskReviewSheet::DiskReviewSheet(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent)
    : QWidget(parent), scan_(scan), service_(std::move(service)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Both signals lead to the same slot, which decides for itself whether anything relevant
    // changed.
    connect(&scan_, &DiskScanState::reviewChanged, this, &DiskReviewSheet::stateChanged);
    connect(&scan_, &DiskScanState::selectionChanged, this, &DiskReviewSheet::stateChanged);
    // Shows a review that was already open before this sheet was made. The layout must be in place
    // first, since rebuild() adds to it.
    stateChanged();
}

void DiskReviewSheet::stateChanged() {
    // When no review is open the last modal and its identity are left as they are.
    if (!scan_.reviewPlan()) return;
    Identity identity = Identity::of(*scan_.reviewPlan());
    const std::set<std::string>& approved = scan_.selection().approvedConcerns;
    // The selection also changes for reasons that do not touch this sheet. Skipping those avoids
    // replacing the modal, and with it the focus and scroll position, for nothing.
    if (identity_ && *identity_ == identity && approved == approvedKey_) return;
    // Another review is a new sheet: its bands start closed.
    if (!identity_ || !(*identity_ == identity)) revealed_.clear();
    // Moved only after both comparisons above have used it. When just the approvals differ,
    // revealed_ was left alone, so the open bands open again in the new modal.
    identity_ = std::move(identity);
    approvedKey_ = approved;
    // plan_ is replaced before rebuild(), because the modal is built from it and the delete action
    // reads it when pressed.
    plan_ = DiskDeletePlan::make(*scan_.reviewPlan(), approved, {}, homeFolder());
    ++builds_;
    rebuild();
}

void DiskReviewSheet::rebuild() {
    // This can run while a button of the old modal is still handling its click, since Keep and
    // Include change the selection that the sheet listens to. The old modal must outlast that
    // click.
    ChildSwap::retire(modal_);
    QPointer<DiskReviewSheet> self(this);
    DiskDeleteModal::Actions actions;
    actions.onKeep = [self](const std::string& path) {
        if (!self) return;
        // The selection is copied, changed and set as a whole, so the change passes through the
        // scan state. Erasing a path that is not approved changes nothing.
        DiskSelection selection = self->scan_.selection();
        selection.approvedConcerns.erase(path);
        self->scan_.setSelection(std::move(selection));
    };
    actions.onApprove = [self](const std::string& path) {
        if (!self) return;
        DiskSelection selection = self->scan_.selection();
        // The approved paths are a set, so including a file twice leaves one entry.
        selection.approvedConcerns.insert(path);
        self->scan_.setSelection(std::move(selection));
    };
    actions.onCancel = [self] {
        // && binds tighter than ?:, so both the sheet and its service function are checked before
        // the function is called.
        if (DiskServicing* disk = self && self->service_ ? self->service_() : nullptr) disk->cancelReview();
    };
    actions.onDelete = [self] {
        // Repeats the condition that disables the Delete button, so an empty list of paths is
        // never sent, however the action is triggered.
        if (!self || self->plan_.goingFiles.empty()) return;
        if (DiskServicing* disk = self->service_ ? self->service_() : nullptr)
            disk->deleteReviewed(self->plan_.goingPaths());
    };
    // Asked while a modal is being built, to choose which bands start open. onReveal below keeps
    // the set up to date by group id.
    actions.isRevealed = [self](const std::string& id) { return self && self->revealed_.contains(id); };
    actions.onReveal = [self](const std::string& id, bool open) {
        if (!self) return;
        if (open) self->revealed_.insert(id);
        else self->revealed_.erase(id);
    };
    modal_ = new DiskDeleteModal(plan_, std::move(actions));
    layout()->addWidget(modal_);
    // The new modal may want a different size, so the surrounding layout is told to ask again.
    updateGeometry();
}

}  // namespace vantry
