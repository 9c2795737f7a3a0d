#include "clean/views/CleanPreviewSheet.h"

#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "clean/CleanReviewLayout.h"
#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanFindingIcon.h"
#include "clean/views/CleanSheetFrame.h"
#include "clean/views/CleanViewSupport.h"
#include "files/views/CleanInsideList.h"
#include "files/views/FinderPathBar.h"
#include "platform/Places.h"
#include "files/views/QuickLookPanel.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/RevealOffer.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vantry {

namespace {

// The rounded "surface-well" plate behind the verdict.
class WellCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(plate, toQColor(KitEnvironment::of(this).color(tokens::surfaceWell)));
    }
};

}  // namespace

CleanPreviewSheet::CleanPreviewSheet(CleanFinding finding, CleanSelectionStore& review, CleanServicing* service,
                                     std::function<void()> dismiss, CleanInsideLoading::Tools tools, QWidget* parent)
    : QWidget(parent),
      finding_(std::move(finding)),
      review_(review),
      service_(service),
      dismiss_(std::move(dismiss)),
      tools_(std::move(tools)),
      selectable_(review_.row(finding_).isSelectable) {
    const QString name = qs(CleanReviewLayout::rowName(finding_));
    setToolTip(qs(finding_.path));
    auto* column = CleanSheetFrame::column(this, name, kWidth, kMaximumHeight);

    // Header.
    auto* header = new CleanAccessibleGroup(QAccessible::StaticText);
    auto* headerRow = CleanSheetFrame::headerRow(header);
    headerRow->addWidget(new CleanFindingIcon(finding_, 52), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 2, 0, 0);
    titles->setSpacing(4);
    auto* title = new KitText(name, tokens::headline15, tokens::inkLabel);
    title->setElideMode(Qt::ElideMiddle);
    titles->addWidget(title);
    where_ = new KitText(qs(CleanInsideLoading::whereLine(finding_, Places::current().home())), tokens::mono11,
                         tokens::inkMuted);
    where_->setWraps(true);
    titles->addWidget(where_);
    headerRow->addLayout(titles, 1);
    auto* size = new KitText(qs(CleanReviewWording::size(finding_.bytes)),
                             FontSpec{22, FontWeight::bold}.monospacedDigits(), tokens::inkLabel);
    size->setTracking(-0.33);
    size->setMinimumWidth(size->sizeHint().width());
    headerRow->addWidget(size, 0, Qt::AlignTop);
    header->setLabel(QStringLiteral("%1, %2, %3").arg(name, where_->text(), size->text()));
    column->addWidget(header);
    column->addSpacing(16);

    // Verdict card.
    auto* card = new WellCard;
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 12, 14, 12);
    cardRow->setSpacing(12);
    if (selectable_) {
        checkbox_ = new Checkbox(CheckState::off, [this] { toggle(); });
        checkbox_->setColors(tokens::brand2, tokens::inkMuted);
        checkbox_->setLabel(QStringLiteral("%1, %2").arg(name, size->text()));
        checkbox_->setFixedWidth(Checkbox::kWidth);
        cardRow->addWidget(checkbox_, 0, Qt::AlignVCenter);
    } else {
        auto* eye = new SymbolGlyph("eye", 12, tokens::inkMuted);
        eye->setBoxWidth(18);
        cardRow->addWidget(eye, 0, Qt::AlignVCenter);
    }
    auto* verdictTexts = new QVBoxLayout;
    verdictTexts->setSpacing(1);
    verdictHeadline_ = new KitText(QString(), FontSpec{14, FontWeight::medium}, tokens::inkLabel);
    verdictTexts->addWidget(verdictHeadline_);
    effect_ = new KitText(qs(explanation(disposal(finding_.target))), FontSpec{12}, tokens::inkMuted);
    effect_->setWraps(true);
    verdictTexts->addWidget(effect_);
    cardRow->addLayout(verdictTexts, 1);
    column->addWidget(card);

    // What is inside.
    auto* inside = new QWidget;
    insideColumn_ = new QVBoxLayout(inside);
    insideColumn_->setContentsMargins(0, 0, 0, 0);
    insideColumn_->setSpacing(0);
    spinner_ = new Spinner(Spinner::Size::small);
    auto* spinnerArea = new QWidget;
    spinnerArea->setMinimumHeight(120);
    auto* spinnerRow = new QHBoxLayout(spinnerArea);
    spinnerRow->addWidget(spinner_, 0, Qt::AlignCenter);
    insideColumn_->addSpacing(22);
    insideColumn_->addWidget(spinnerArea);
    column->addWidget(inside, 1);

    // Where it is.
    column->addSpacing(16);
    column->addWidget(new FinderPathBar(finding_.path));

    // Actions.
    column->addSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* look = new ControlPillButton(tr("Preview"), [this] { QuickLookPanel::show(finding_.path, this); });
    look->setToolTip(tr("Open this in the preview window. Changes nothing."));
    quickLook_ = look;
    actions->addWidget(look);
    auto* reveal = new ControlPillButton(tr("Show in Files"), [this] {
        if (service_) service_->reveal(finding_);
    });
    reveal->setToolTip(tr("Show this in Files, where you can see it in place."));
    offerReveal(*reveal);
    // Where nothing can show it, the pill keeps its short name (the row has
    // no room for the reason) and a line under the actions says why.
    std::optional<QString> cannotReveal;
    if (!reveal->isEnabled()) {
        cannotReveal = reveal->toolTip();
        reveal->setText(tr("Show in Files"));
    }
    reveal_ = reveal;
    actions->addWidget(reveal);
    if (selectable_) {
        auto* never = CleanSheetFrame::neverLink(tr("Never Clean This"), 6);
        never->setToolTip(tr("Take this off the list for good. It won't be offered again."));
        connect(never, &QAbstractButton::clicked, this, &CleanPreviewSheet::neverClean);
        never_ = never;
        actions->addWidget(never);
    }
    actions->addStretch(1);
    actions->addSpacing(12);
    auto* close = CleanSheetFrame::closeButton([this] {
        if (dismiss_) dismiss_();
    });
    close_ = close;
    actions->addWidget(close);
    column->addLayout(actions);
    if (cannotReveal) {
        revealNote_ = new KitText(*cannotReveal, FontSpec{12, FontWeight::regular}, tokens::inkMuted);
        revealNote_->setWraps(true);
        column->addSpacing(8);
        column->addWidget(revealNote_);
    }

    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        if (dismiss_) dismiss_();
    });
    connect(&review_, &CleanSelectionStore::rowChanged, this, [this](const QString& id) {
        if (id.toStdString() == finding_.id()) refreshVerdict();
    });
    connect(&review_, &CleanSelectionStore::ticksChanged, this, &CleanPreviewSheet::refreshVerdict);
    refreshVerdict();
}

void CleanPreviewSheet::refreshVerdict() {
    const CleanRowSelection* row = review_.rowWithID(finding_.id());
    const bool ticked = row ? row->isSelected : review_.selection.isTicked(finding_);
    verdictHeadline_->setText(qs(CleanInsideLoading::verdict(selectable_, ticked)));
    if (checkbox_) checkbox_->setState(ticked ? CheckState::on : CheckState::off);
}

void CleanPreviewSheet::toggle() {
    MotionTransaction::Scope scope(actionMotion(this, tokens::standardEase));
    review_.toggle(finding_);
    refreshVerdict();
}

void CleanPreviewSheet::neverClean() {
    if (service_) {
        MotionTransaction::Scope scope(actionMotion(this, tokens::snapSpring));
        service_->keepAlways({finding_});
    }
    if (dismiss_) dismiss_();
}

void CleanPreviewSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

void CleanPreviewSheet::load() {
    if (loading_ || inside_) return;
    loading_ = true;
    QPointer<CleanPreviewSheet> self(this);
    QFuture<CleanInside> future = QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                                    [path = finding_.path, tools = tools_] {
                                                        return CleanInsideLoading::load(path, tools);
                                                    });
    whenFinished(future, this, [self](const CleanInside& inside) {
        if (self) self->showInside(inside);
    });
}

QWidget* CleanPreviewSheet::insideHeader(const std::optional<std::string>& summary) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    insideHeading_ = new KitText(tr("What's inside"), tokens::headline15, tokens::inkLabel);
    row->addWidget(insideHeading_, 0, Qt::AlignBottom);
    if (summary) {
        insideSummary_ = new KitText(qs(*summary), tokens::mono11, tokens::inkMuted);
        row->addWidget(insideSummary_, 0, Qt::AlignBottom);
    }
    row->addStretch(1);
    return header;
}

void CleanPreviewSheet::showInside(const CleanInside& inside) {
    inside_ = inside;
    loading_ = false;
    ChildSwap::clear(insideColumn_);
    spinner_ = nullptr;
    insideColumn_->addSpacing(22);
    auto binding = Binding<bool>{[this] { return showingAll_; }, [this](bool value) { showingAll_ = value; }};
    struct Visitor {
        CleanPreviewSheet& sheet;
        Binding<bool> binding;
        void operator()(const CleanInside::Folder& folder) const {
            sheet.insideColumn_->addWidget(sheet.insideHeader(
                CleanInsideLoading::summary(static_cast<std::int64_t>(folder.entries.size()), folder.total)));
            sheet.insideColumn_->addSpacing(8);
            sheet.insideList_ = new CleanInsideList(folder.entries, 0, binding);
            sheet.insideColumn_->addWidget(sheet.insideList_);
            // The rows start under the header; the sheet's spare height lies below them.
            sheet.insideColumn_->addStretch(1);
        }
        void operator()(const CleanInside::Archive& archive) const {
            sheet.insideColumn_->addWidget(
                sheet.insideHeader(CleanInsideLoading::summary(archive.count, archive.unpacked, " unpacked")));
            sheet.insideColumn_->addSpacing(8);
            sheet.insideList_ = new CleanInsideList(archive.entries, archive.leftOut, binding);
            sheet.insideColumn_->addWidget(sheet.insideList_);
            // The rows start under the header; the sheet's spare height lies below them.
            sheet.insideColumn_->addStretch(1);
        }
        void operator()(const CleanInside::Nothing& nothing) const {
            sheet.insideColumn_->addWidget(sheet.insideHeader(std::nullopt));
            sheet.insideMessage_ = new KitText(qs(nothing.message), styleFont(TextStyle::callout), tokens::inkMuted);
            sheet.insideMessage_->setWraps(true);
            sheet.insideMessage_->setContentsMargins(0, 12, 0, 12);
            sheet.insideColumn_->addWidget(sheet.insideMessage_);
        }
        void operator()(const CleanInside::SystemPreview&) const {
            auto* picture = new FileThumbnail(sheet.finding_.path, 220, FileThumbnail::ContentMode::fit,
                                              tokens::surfaceWell);
            picture->setMinimumHeight(220);
            sheet.systemPreview_ = picture;
            sheet.insideColumn_->addWidget(picture);
        }
    };
    std::visit(Visitor{*this, binding}, inside.value);
}

}  // namespace vantry
