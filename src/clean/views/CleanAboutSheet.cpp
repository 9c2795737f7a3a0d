/*
 * Builds a sheet that explains one review section and lets the user stop its findings from being
 * offered. The constructor lays out header, lede, scrolling answers and a bottom bar once; after
 * that just the bar changes. confirmation_ is the state behind it: askNever sets it, cancelNever
 * and confirmNever clear it, and refreshBar rebuilds the bar from it. A confirmed question hands
 * the section's findings to the service and then dismisses the sheet.
 */
#include "clean/views/CleanAboutSheet.h"

#include "base/CountWording.h"

#include "clean/CleanReceiptWording.h"
#include "clean/CleanReviewLayout.h"
#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanSheetFrame.h"
#include "clean/views/CleanTargetArtwork.h"
#include "clean/views/CleanViewSupport.h"
#include "platform/Places.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/VantryButton.h"

#include "platform/qt/WorkspaceURL.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>

namespace vantry {

namespace {

// The plural form follows the count, so 1 gives "1 item · " and 3 gives "3 items · ", each
// followed by the worded size.
std::string itemsAndSize(int count, std::int64_t bytes) {
    const std::string size = CleanReviewWording::size(bytes);
    return formatCountMessage("{count, plural, one {# item} other {# items}}", count) + " · " + size;
}

}  // namespace

// stat follows symbolic links, so a link to a folder counts as the Trash. A path that is missing,
// unreadable or not a folder gives nullopt, and the sheet then shows no link.
std::optional<std::string> CleanAboutSheet::trashFolder() {
    const std::string folder = Places::current().readingBase(BaseFolder::data) + "/Trash/files";
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return folder;
}

// The review store is held by reference and the service as a plain pointer, so both must outlive
// the sheet. The service may be null: confirmNever then just puts the bar back.
CleanAboutSheet::CleanAboutSheet(CleanReviewSection section, CleanSelectionStore& review, CleanServicing* service,
                                 std::function<void()> dismiss, std::function<void(const std::string&)> openFolder,
                                 QWidget* parent)
    : QWidget(parent),
      section_(std::move(section)),
      review_(review),
      service_(service),
      dismiss_(std::move(dismiss)),
      openFolder_(std::move(openFolder)),
      answers_(new QWidget),
      bar_(new QWidget) {
    // An empty callback is replaced here, so the Trash link can call openFolder_ without testing
    // it.
    if (!openFolder_) {
        openFolder_ = [](const std::string& folder) {
            openWorkspaceURL(QUrl::fromLocalFile(QString::fromStdString(folder)));
        };
    }
    const QString title = qs(section_.title);
    auto* column = CleanSheetFrame::column(this, title, kWidth, kMaximumHeight);
    const CleanDisposal lane = disposal(section_.target);
    const std::int64_t total = review_.card(section_).summary.totalBytes;

    // Header.
    auto* header = new CleanAccessibleGroup(QAccessible::StaticText);
    auto* headerRow = CleanSheetFrame::headerRow(header);
    headerRow->addWidget(CleanArtworkIcon::forSection(section_.target, section_.kind, 44));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* titleText = new KitText(title, tokens::headline15, tokens::inkLabel);
    titleText->setWraps(true);
    titles->addWidget(titleText);
    subtitle_ = new KitText(qs(itemsAndSize(section_.itemCount, total)), tokens::mono11, tokens::inkMuted);
    titles->addWidget(subtitle_);
    headerRow->addLayout(titles, 1);
    headerRow->addSpacing(12);
    header->setLabel(title + QStringLiteral(", ") + subtitle_->text());
    column->addWidget(header);

    // Lede and answers.
    lede_ = new KitText(qs(CleanReviewLayout::disposalSentence(total, lane)), FontSpec{20, FontWeight::semibold},
                        tokens::inkLabel);
    lede_->setWraps(true);
    lede_->setTracking(-0.2);
    lede_->setContentsMargins(0, 16, 0, 16);
    column->addWidget(lede_);

    auto* answerColumn = new QVBoxLayout(answers_);
    answerColumn->setContentsMargins(0, 0, 0, 0);
    answerColumn->setSpacing(0);
    // The link needs both a section whose lane is the Trash and a folder that exists; otherwise
    // trashLink_ stays null and the fact below gets no link.
    const auto folder = lane == CleanDisposal::trash ? trashFolder() : std::nullopt;
    if (folder) {
        trashLink_ = new ChevronLink(tr("Open the Trash"), 13, FontWeight::semibold,
                                     [this, path = *folder] { openFolder_(path); });
    }
    const std::pair<QString, QString> rows[] = {
        {tr("What it is"), qs(section_.whatItIs)},
        {tr("If you remove it"), qs(plainConsequence(section_.target))},
        {tr("Getting one back"), qs(putBackNote(lane))},
        {tr("Does it come back"), qs(comebackSentence(section_.target))},
    };
    for (const auto& [label, text] : rows) {
        // The row is found by comparing translated text with the same translation, so the link
        // lands on the right answer in any language.
        auto* fact = new DetailSheetFact(label, text, label == tr("Getting one back") ? trashLink_ : nullptr);
        fact->setObjectName(label);
        // answers() reads this property back, so the label and text joined here are what it
        // returns.
        fact->setProperty("answer", label + QStringLiteral(": ") + text);
        answerColumn->addWidget(fact);
    }
    auto* scroll = new ClearScrollArea;
    scroll->setWidget(answers_);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The answers show whole as far as the sheet's height allows.
    scroll->setMinimumHeight(std::min(answerColumn->totalHeightForWidth(kWidth - 48), 380));
    column->addWidget(scroll, 1);

    column->addSpacing(16);
    auto* barColumn = new QVBoxLayout(bar_);
    barColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar_);

    // While the question is open the sheet's own Escape does nothing, so the key cannot close the
    // sheet over an unanswered question.
    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        if (!confirmation_ && dismiss_) dismiss_();
    });
    // Comes last because refreshBar casts bar_'s layout without a check and needs barColumn in
    // place.
    refreshBar();
}

QStringList CleanAboutSheet::answers() const {
    QStringList made;
    for (const auto* fact : answers_->findChildren<DetailSheetFact*>()) made << fact->property("answer").toString();
    return made;
}

// The store's full list for the card wins; the section's own findings serve when the store has
// none. The result is a copy, so it stays valid while the store changes.
std::vector<CleanFinding> CleanAboutSheet::sectionFindings() const {
    if (const auto* full = review_.cardFindings(section_.id)) return *full;
    return section_.findings;
}

// Rebuilds the bar from confirmation_, so each change of that pointer must come before the call.
// The button pointers are reset first, and neverButton() and closeButton() give null while the
// question takes up the whole bar.
void CleanAboutSheet::refreshBar() {
    auto* column = static_cast<QVBoxLayout*>(bar_->layout());
    ChildSwap::clear(column);
    never_ = nullptr;
    close_ = nullptr;
    if (confirmation_) {
        column->addWidget(confirmation_);
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // With no findings there is nothing to keep, so the link is left out and never_ stays null.
    if (!sectionFindings().empty()) {
        auto* never = CleanSheetFrame::neverLink(tr("Never offer these again"), 4);
        connect(never, &QAbstractButton::clicked, this, &CleanAboutSheet::askNever);
        never_ = never;
        row->addWidget(never);
    }
    row->addStretch(1);
    row->addSpacing(16);
    auto* close = CleanSheetFrame::closeButton([this] {
        if (dismiss_) dismiss_();
    });
    close_ = close;
    row->addWidget(close);
    column->addLayout(row);
}

void CleanAboutSheet::askNever() {
    // A second call while the question is open would replace the pointer and lose the first one.
    if (confirmation_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::expandSpring));
    confirmation_ = new InlineConfirm(
        tr("These stop being offered, in this look and every one after it. Nothing is removed, and you can put them "
           "back in Settings."),
        tr("Never Offer These"), [this] { cancelNever(); }, [this] { confirmNever(); });
    refreshBar();
    MotionTransition::insert(confirmation_, Transition::fade());
}

void CleanAboutSheet::cancelNever() {
    if (!confirmation_) return;
    MotionTransaction::Scope scope(actionMotion(this, tokens::quickEase));
    InlineConfirm* leaving = confirmation_;
    // Cleared before refreshBar, which would otherwise put the leaving question back into the bar.
    confirmation_ = nullptr;
    ChildSwap::retire(leaving);
    refreshBar();
}

void CleanAboutSheet::confirmNever() {
    if (!confirmation_) return;
    InlineConfirm* leaving = confirmation_;
    confirmation_ = nullptr;
    ChildSwap::retire(leaving);
    const std::vector<CleanFinding> findings = sectionFindings();
    // askNever can be called without the link, so an empty list can reach this point; the bar
    // returns and the sheet stays open.
    if (findings.empty() || !service_) {
        refreshBar();
        return;
    }
    {
        // The motion scope covers the service call and closes with this block, before the
        // dismissal.
        MotionTransaction::Scope scope(actionMotion(this, tokens::snapSpring));
        service_->keepAlways(findings);
    }
    // Dismissal is the last step, since the callback may take the sheet down and no member is read
    // after it.
    if (dismiss_) dismiss_();
}

}  // namespace vantry
