/*
 * Shows the result of a screenshot survey as one of three faces: the list, the progress of a
 * running survey, or a message that nothing was found. A state change runs refresh, which picks
 * the face and calls compose; that turns the captures into sections and counts, then emits
 * chromeChanged. The toolbar is built by applyChrome from those same counts. Actions go to the
 * scan state or the disk service, and their effects come back as state signals. Selection changes
 * take a shorter path that only updates the browser and fades the "Review" button.
 */
#include "disk/views/DiskScreenshotsView.h"

#include "disk/views/DiskSelectionBinding.h"
#include "disk/ScreenshotSections.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/SurveyWhileShown.h"
#include "platform/SystemRoot.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WorkingScreen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

namespace vantry {

namespace {

QString countText(int count) { return QString::fromStdString(formatNumber(count, 0)); }

}  // namespace

DiskScreenshotsView::DiskScreenshotsView(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent)
    : QWidget(parent), scan_(scan), service_(std::move(service)), faces_(new QStackedLayout(this)) {
    // Nothing else in the constructor starts a survey; the two callbacks ask for one, without the
    // flag that lookAgain sets, and cancel it.
    new SurveyWhileShown(
        this,
        [this] {
            if (DiskServicing* service = disk()) service->surveyScreenshots(false);
        },
        [this] {
            if (DiskServicing* service = disk()) service->cancelScreenshotSurvey();
        });
    // Starts blank; refresh fills in the content whenever the working face is chosen.
    working_ = new WorkingScreen(nullptr, WorkingScreenContent{});
    auto* again = new PrimaryPillButton(tr("Look Again"), PrimaryPillStyle::Size::bar, Color(tokens::brand2),
                                        Color(tokens::white), std::nullopt, false, [this] { lookAgain(); });
    none_ = new ContentUnavailableView(
        "camera.viewfinder", tr("No screenshots found"),
        tr("Vantry looks where the system saves them, and only at files named the way the desktop names its "
           "captures."),
        again);
    auto* noneScroll = new QScrollArea;
    noneScroll->setWidgetResizable(true);
    noneScroll->setFrameShape(QFrame::NoFrame);
    noneScroll->viewport()->setAutoFillBackground(false);
    noneScroll->setWidget(none_);

    DiskFileListActions actions;
    actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
        // With no paths the present quick look stays as it is.
        if (paths.empty()) return;
        scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, focus), DiskCategoryID::screenshots});
    };
    actions.reveal = [this](const std::string& path) {
        if (DiskServicing* service = disk()) service->revealInFinder({path});
    };
    // The paths handed over are ignored, since the review works on the selection kept by the scan
    // state.
    actions.review = [this](const std::set<std::string>&) { review(); };
    // Sections start empty and arrive from compose. The sort order is bound to this view's own
    // field, which the toolbar controls also use, so both sides work on one value.
    browser_ = new DiskFileBrowser(
        {}, selectionBinding(scan_),
        scan_.browseView(), Binding<DiskFileSortOrder>::to(sort_), {},
        0, true, std::nullopt, std::move(actions));
    list_ = new QWidget;
    listOverlay_ = new QStackedLayout(list_);
    // StackAll keeps the list visible under whatever is laid over it, which refreshEmptyFace uses
    // for its message.
    listOverlay_->setStackingMode(QStackedLayout::StackAll);
    listOverlay_->addWidget(browser_);

    // The order of these three calls sets the indexes refresh relies on: 0 list, 1 working, 2
    // nothing found.
    faces_->addWidget(list_);
    faces_->addWidget(working_);
    faces_->addWidget(noneScroll);

    connect(&scan_, &DiskScanState::screenshotsChanged, this, &DiskScreenshotsView::refresh);
    connect(&scan_, &DiskScanState::resultsChanged, this, &DiskScreenshotsView::refresh);
    // Ticking a file does not go through refresh, so the sections and the toolbar are not built
    // again for each click.
    connect(&scan_, &DiskScanState::selectionChanged, this, [this] {
        browser_->selectionChanged();
        countSelected();
    });
    connect(&scan_, &DiskScanState::browseViewChanged, this, [this] { browser_->setView(scan_.browseView()); });
    refresh();
    // No "Review" button exists yet, so this only stores the count that placeReview reads when it
    // makes one.
    countSelected();
}

DiskScreenshotsView::~DiskScreenshotsView() = default;

QString DiskScreenshotsView::title(const DiskScanState& scan) {
    if (!scan.screenshots()) return tr("Screenshots");
    return QString::fromStdString(ScreenCaptureSurvey::title(scan.screenshots()->captures));
}

void DiskScreenshotsView::refresh() {
    Face face = Face::none;
    // Results win over a running survey: when a new survey runs while captures are still held, the
    // list stays up. The working face appears only with no captures to show.
    if (scan_.screenshots()) {
        face = Face::list;
    } else if (scan_.screenshotSurveyRunning()) {
        face = Face::working;
        WorkingScreenContent content;
        content.title = "Looking for screenshots";
        content.detail = tr("%1 found").arg(countText(scan_.screenshotsFound())).toStdString();
        content.onStop = [this] {
            if (DiskServicing* service = disk()) service->cancelScreenshotSurvey();
        };
        content.isDetailRoot = true;
        working_->setContent(std::move(content));
    }
    // Set before compose, because applyChrome reads it to decide on the toolbar and compose
    // announces the new chrome.
    face_ = face;
    faces_->setCurrentIndex(face == Face::list ? 0 : face == Face::working ? 1 : 2);
    // Every change composes again: a new survey of as many captures may hold others.
    compose();
}

void DiskScreenshotsView::compose() {
    const auto& survey = scan_.screenshots();
    if (!survey) {
        sections_.clear();
        // Without a survey the counts fall to zero and hasGrouped_ goes false, which keeps "no
        // survey" apart from "a survey with nothing to show".
        shownCount_ = neverOpenedCount_ = allCount_ = 0;
        hasGrouped_ = false;
    } else {
        // Read once, so all captures are grouped against the same moment.
        const Date now = std::chrono::system_clock::now();
        const std::vector<ScreenCapture> never = ScreenCapture::neverOpened(survey->captures);
        std::set<std::string> neverPaths;
        for (const auto& capture : never) neverPaths.insert(capture.candidate.path);
        // Both choices are const vectors, so this refers to one of them and copies nothing. With
        // 10 captures, 3 of them never opened, the filter gives 3 shown and its absence 10, while
        // the other two counts stay 3 and 10 either way. The never-opened paths are passed on in
        // both cases.
        const std::vector<ScreenCapture>& shown = scan_.screenshotsNeverOpenedOnly() ? never : survey->captures;
        neverOpenedCount_ = static_cast<int>(never.size());
        allCount_ = static_cast<int>(survey->captures.size());
        shownCount_ = static_cast<int>(shown.size());
        sections_ = screenshotSections(shown, neverPaths, now, homeFolder());
        hasGrouped_ = true;
    }
    // The browser and the empty message are settled before the signal, so a toolbar built in
    // answer to it sees finished sections and counts.
    browser_->setSections(sections_);
    refreshEmptyFace();
    emit chromeChanged();
}

void DiskScreenshotsView::countSelected() {
    int selected = 0;
    if (const auto& survey = scan_.screenshots()) {
        const auto& paths = scan_.selection().paths;
        // Counts the captures that are selected, not the selection itself: five selected paths of
        // which two are captures give 2.
        for (const auto& capture : survey->captures) selected += paths.contains(capture.candidate.path) ? 1 : 0;
    }
    const bool shows = selected > 0;
    // Only crossing zero matters: going from 0 to 3 or from 3 to 0 starts a fade, going from 3 to
    // 5 does not. The count is stored before the early return, so a button made later still starts
    // in the right state.
    const bool changed = shows != (selectedCount_ > 0);
    selectedCount_ = selected;
    // The button fades where it stands; the toolbar is not built again for it.
    if (!changed || !review_) return;
    // With reduced motion there is no animation, and the same calls are made without one.
    const std::optional<AnimationSpec> animation =
        KitEnvironment::of(this).reduceMotion ? std::nullopt : std::optional(tokens::snapSpring);
    if (!shows) {
        MotionTransition::remove(review_, Transition::fade(), animation);
    } else if (review_->isHidden()) {
        MotionTransition::insert(review_, Transition::fade(), animation);
    } else if (MotionEffect* effect = MotionEffect::on(review_)) {
        // Still fading out: back from where it is.
        effect->animateTo({}, animation);
    }
}

// The "Review" button in the rebuilt toolbar group: the one already made,
// as shown or as far into its fade as it is, else a new one in the state of
// the selection.
QWidget* DiskScreenshotsView::placeReview(QWidget* group) {
    if (!review_) {
        // The button sits in the toolbar, outside this view, so the click goes through a guarded
        // pointer in case the view is gone.
        QPointer<DiskScreenshotsView> self(this);
        review_ = new QWidget(group);
        auto* frame = new QHBoxLayout(review_);
        frame->setContentsMargins(0, 0, 0, 0);
        // The fade goes on the frame around the pill, which holds the pill's shadow layer too.
        frame->addWidget(new PrimaryPillButton(tr("Review"), PrimaryPillStyle::Size::bar, Color(tokens::brand2),
                                               Color(tokens::white), std::nullopt, false, [self] {
                                                   if (self) self->review();
                                               }));
        review_->setVisible(selectedCount_ > 0);
        return review_;
    }
    // Read before the move because setParent hides a widget. isHidden tells whether the button
    // itself was hidden, whereas isVisible would also be false when just a parent is not on
    // screen.
    const bool shown = !review_->isHidden();
    review_->setParent(group);
    review_->setVisible(shown);
    return review_;
}

void DiskScreenshotsView::refreshEmptyFace() {
    // The old message goes first in every case, so the early return below leaves the list
    // uncovered.
    ChildSwap::retire(empty_);
    if (!hasGrouped_ || shownCount_ > 0) return;
    // With the filter on and 10 captures all opened, nothing is shown although captures exist, so
    // the text points to "All". The other message is for a survey that holds no captures.
    empty_ = scan_.screenshotsNeverOpenedOnly()
                 ? new ContentUnavailableView("eye", tr("Every screenshot here has been opened"),
                                              tr("Nothing in this list was left unopened since it was taken. Switch to "
                                                 "All to see every capture Vantry found."))
                 : new ContentUnavailableView("camera.viewfinder", tr("Nothing here"),
                                              tr("Vantry found no captures to list."));
    // The list stays visible underneath, so the message needs a filled background to cover it.
    empty_->setAutoFillBackground(true);
    listOverlay_->addWidget(empty_);
    // In StackAll mode the current widget is the one raised to the top.
    listOverlay_->setCurrentWidget(empty_);
}

void DiskScreenshotsView::applyChrome(QWidget* host) {
    // The closures below may run after this call returns. They hold a guarded pointer, test it
    // first, and read the counts at the time they run.
    QPointer<DiskScreenshotsView> self(this);
    PageChromeSlots toolbar;
    std::optional<std::string> subtitle;
    if (scan_.screenshots()) subtitle = screenshotsSubtitle(scan_.screenshots()->roots);
    // The other two faces get no strip and no actions, but the search field is passed on for them
    // too.
    if (face_ == Face::list) {
        toolbar.subtabs = [self]() -> QWidget* {
            if (!self) return nullptr;
            return new ModeStrip(tr("Show"),
                                 {tr("Never opened %1").arg(countText(self->neverOpenedCount_)),
                                  tr("All %1").arg(countText(self->allCount_))},
                                 self->scan_.screenshotsNeverOpenedOnly() ? 0 : 1, false, [self](int index) {
                                     if (self) self->setNeverOpenedOnly(index == 0);
                                 });
        };
        toolbar.actions = [self]() -> QWidget* {
            if (!self) return nullptr;
            auto* group = new QWidget;
            auto* row = DiskBrowseControls::actionRow(group);
            row->addWidget(DiskBrowseControls::forScan(self->scan_, self, self->sort_, self->browser_));
            // The number and the action cover the never-opened captures even while the list shows
            // all of them; with none, the button is left out.
            if (self->neverOpenedCount_ > 0) {
                auto* all = new PillButton(tr("Select All %1").arg(countText(self->neverOpenedCount_)),
                                           PillButton::Weight::outlined, Color(tokens::brand2), false, [self] {
                                               if (self) self->selectAllNeverOpened();
                                           });
                row->addWidget(all);
            }
            // Moves the existing button into the new group where there is one, so rebuilding the
            // toolbar does not cut off a fade.
            row->addWidget(self->placeReview(group));
            return group;
        };
    }
    pageChrome(host, subtitle,
               Binding<QString>{[self] { return self ? self->query_ : QString(); },
                                [self](QString text) {
                                    if (!self) return;
                                    self->query_ = text;
                                    self->browser_->setQuery(text.toStdString());
                                }},
               "Search screenshots", std::move(toolbar));
}

// Only the state is written; compose reads the flag back the next time it runs.
void DiskScreenshotsView::setNeverOpenedOnly(bool only) { scan_.setScreenshotsNeverOpenedOnly(only); }

void DiskScreenshotsView::selectAllNeverOpened() {
    if (DiskServicing* service = disk()) service->selectNeverOpenedScreenshots();
}

// The toolbar button and the list's own review action both end here; without a service neither
// does anything.
void DiskScreenshotsView::review() {
    if (DiskServicing* service = disk()) service->deselectPathsWithoutVerdict(DiskCategoryID::screenshots);
}

void DiskScreenshotsView::lookAgain() {
    // The true is what sets this request apart from the one the constructor's callback makes.
    if (DiskServicing* service = disk()) service->surveyScreenshots(true);
}

}  // namespace vantry
