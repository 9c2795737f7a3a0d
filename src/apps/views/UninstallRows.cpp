#include "apps/views/UninstallRows.h"

#include "apps/FootprintSurfaceCategory.h"
#include "apps/RemovalPlanWording.h"
#include "apps/UninstallReviewWording.h"
#include "apps/views/AppIconArtwork.h"
#include "apps/views/AppIconStack.h"
#include "apps/views/AppsPageParts.h"
#include "files/views/FileTreeRow.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/CircularProgress.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TrailingMetrics.h"
#include "ui/views/ViewText.h"
#include "ui/views/RevealOffer.h"
#include "ui/views/LinkButton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

const FontSpec kCaption = styleFont(TextStyle::caption);
const FontSpec kCallout = styleFont(TextStyle::callout);

// A round outline for a waiting stage.
class WaitingCircle : public QWidget {
public:
    WaitingCircle() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The separator colour alone is too faint on a card to read as a circle.
        painter.setPen(QPen(qcolor(tokens::inkMuted.at(0.5), KitEnvironment::of(this)), 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

QWidget* uninstallAppIcon(const std::string& bundlePath, double size) {
    return new AppIconStack({AppIconArtwork::icon(bundlePath)}, size, 0, tokens::clear);
}

// MARK: - Card

UninstallCard::UninstallCard(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QLayout* UninstallCard::body() const { return layout(); }

void UninstallCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& environment = KitEnvironment::of(this);
    const QRectF frame = QRectF(rect());
    painter.fillPath(ContinuousShape::roundedRect(frame, 18), qcolor(tokens::surfaceCard, environment));
    painter.fillPath(ContinuousShape::insetRoundedRect(frame, 18, 0.5), qcolor(tokens::hairline, environment));
}

// MARK: - Left-behind chip

LeftBehindChip::LeftBehindChip(UninstallSelection::Kept held, bool departed, OwnerKeeps ownerKeeps,
                               std::function<void()> review, QWidget* parent)
    : QWidget(parent) {
    auto* layout = AppsPageParts::row(this, 8);
    text_ = new KitText(viewText(UninstallWording::leftBehindText(held.count, held.bytes, departed, ownerKeeps)),
                        held.count == 0 ? kCaption : kCaption.monospacedDigits(),
                        held.count == 0 ? tokens::inkMuted : tokens::inkBody);
    layout->addWidget(text_);
    if (held.count == 0) return;
    review_ = new CapsuleTextButton(tr("Review"), kCaption.weighted(FontWeight::semibold), QSize(8, 3), std::nullopt,
                                    tokens::brand2, std::move(review));
    review_->setAccessibleName(viewText(UninstallWording::leftBehindReviewLabel(held.count)));
    layout->addWidget(review_);
}

// MARK: - App row

UninstallAppRow::UninstallAppRow(Figures figures, std::function<void()> toggle, std::function<void()> expand,
                                 QWidget* parent)
    : QWidget(parent), figures_(std::move(figures)), toggle_(std::move(toggle)), expand_(std::move(expand)) {
    AccessibleControl::installFactory();
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(viewText(figures_.app.name));
    auto* layout = AppsPageParts::row(this, 12, QMargins(16, 0, 16, 0));
    checkbox_ = new Checkbox(figures_.state, [this] {
        if (toggle_) toggle_();
    });
    checkbox_->setLabel(viewText(figures_.app.name));
    checkbox_->setColors(tokens::brand2, tokens::inkMuted);
    layout->addWidget(checkbox_);
    layout->addWidget(uninstallAppIcon(figures_.app.id, 26));

    auto* names = new QWidget;
    auto* column = AppsPageParts::column(names, 1);
    auto* name = new KitText(viewText(figures_.app.name), kCallout.weighted(FontWeight::semibold), tokens::inkLabel);
    name->setElideMode(Qt::ElideRight);
    column->addWidget(name);
    if (figures_.scanning) {
        detail_ = new ShimmerText(tr("Looking for related files\u2026"), tokens::inkMuted, tokens::inkLabel, kCaption);
    } else {
        detail_ = new KitText(viewText(UninstallWording::appRowDetail(figures_.removing, figures_.found, figures_.detail)),
                              kCaption, tokens::inkMuted);
        detail_->setElideMode(Qt::ElideRight);
    }
    column->addWidget(detail_);
    layout->addWidget(names, 1);
    layout->addSpacing(12);

    if (figures_.scanning) {
        layout->addWidget(new CircularProgress(std::nullopt, 18, 2, tokens::brand2, tokens::hairline));
    } else {
        chip_ = new LeftBehindChip(figures_.held, figures_.app.isDeparted, figures_.app.ownerKeeps, [this] {
            if (expand_) expand_();
        });
        layout->addWidget(chip_);
    }
    // Something to open: related files, or the packages its removal takes.
    const bool chevron =
        !figures_.scanning && (figures_.found != 0 || !RemovalPlanWording::lines(figures_.app).empty());
    metrics_ = new TrailingMetrics(std::nullopt, figures_.scanning ? std::nullopt : std::optional(figures_.bytes),
                                   tokens::inkLabel, chevron ? RowChevron::disclosure(figures_.expanded) : RowChevron::none());
    layout->addWidget(metrics_);
}

void UninstallAppRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && expand_) expand_();
    QWidget::mouseReleaseEvent(event);
}

QString UninstallAppRow::accessibleLabel() const {
    QString label = viewText(figures_.app.name);
    if (!figures_.scanning) label += ", " + viewText(formatByteCount(figures_.bytes));
    return label;
}

QAccessible::State UninstallAppRow::accessibleState(QAccessible::State state) const {
    state.checkable = true;
    state.checked = figures_.state == CheckState::on;
    state.checkStateMixed = figures_.state == CheckState::mixed;
    state.expandable = !figures_.scanning;
    state.expanded = !figures_.scanning && figures_.expanded;
    state.collapsed = !figures_.scanning && !figures_.expanded;
    return state;
}

QString UninstallAppRow::accessibleValue() const {
    if (figures_.scanning) return tr("Scanning");
    return figures_.expanded ? tr("Expanded") : tr("Collapsed");
}

QStringList UninstallAppRow::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction(), tr("Select")}; }

void UninstallAppRow::doAccessibleAction(const QString& action) {
    if (action == tr("Select")) {
        if (toggle_) toggle_();
    } else if (action == QAccessibleActionInterface::pressAction() && expand_) {
        expand_();
    }
}

// MARK: - File row

FileTreeRow* makeReviewFileRow(const UninstallItem& item, bool selected, std::optional<QString> lockedHelp,
                               std::function<void()> toggle, QWidget* context) {
    const FootprintCategory category = classifyFootprintCategory(item.domain, item.requiresPrivilege);
    FileTreeRow::Item row;
    row.title = title(category);
    row.detail = std::string(label(item.evidence));
    row.path = item.path;
    row.symbol = symbolName(category);
    row.sizeBytes = item.sizeBytes;
    row.selected = selected;
    row.enabled = !lockedHelp.has_value();
    row.lockedHelp = std::move(lockedHelp);
    if (item.requiresPrivilege) row.badge = QObject::tr("admin");
    FileTreeRow::Actions actions;
    actions.toggle = std::move(toggle);
    actions.reveal = revealThroughDisk(context);
    actions.copyText = copyThroughDisk(context);
    return new FileTreeRow(std::move(row), std::move(actions));
}

// MARK: - Package row

PackagePlanRow::PackagePlanRow(std::string package, std::string why, std::optional<std::int64_t> bytes, QWidget* parent)
    : QWidget(parent), package_(std::move(package)), why_(std::move(why)), bytes_(bytes) {
    setFixedHeight(FileTreeRow::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = AppsPageParts::row(this, FileTreeRow::kSpacing, QMargins(FileTreeRow::kPaddingX, 0, FileTreeRow::kPaddingX, 0));
    auto* box = new Checkbox(CheckState::on, [] {});
    box->setLocked(true);
    box->setLockedHelp(tr("apt-get removes it with the app."));
    box->setLabel(viewText(package_));
    box->setColors(tokens::brand2, tokens::inkMuted);
    layout->addWidget(box, 0, Qt::AlignVCenter);
    auto* glyph = new SymbolGlyph("shippingbox", pixelSize(TextStyle::subheadline), tokens::inkMuted);
    glyph->setBoxWidth(16);
    layout->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    auto* column = AppsPageParts::column(texts, 2);
    auto* name = new KitText(viewText(package_), FontSpec{pixelSize(TextStyle::callout), FontWeight::medium, FontDesign::monospaced},
                             tokens::inkLabel);
    name->setElideMode(Qt::ElideMiddle);
    column->addWidget(name);
    auto* reason = new KitText(viewText(why_), kCaption, tokens::inkBody);
    reason->setElideMode(Qt::ElideRight);
    column->addWidget(reason);
    layout->addWidget(texts, 1);
    metrics_ = new TrailingMetrics(std::nullopt, bytes_, tokens::inkLabel, RowChevron::leaf());
    layout->addWidget(metrics_, 0, Qt::AlignVCenter);
}

QString PackagePlanRow::accessibleLabel() const {
    QString label = viewText(package_);
    if (bytes_) label += ", " + viewText(formatByteCount(*bytes_));
    return label;
}

QString PackagePlanRow::accessibleValue() const { return viewText(why_); }

// The services are read when the action runs, not when the row is made.
std::function<void(const std::string&)> revealThroughDisk(QWidget* context) {
    return [owner = QPointer<QWidget>(context)](const std::string& path) {
        AppServices* services = owner ? AppsPageParts::services(owner) : nullptr;
        if (services && services->fileActions) services->fileActions->revealInFinder({path});
    };
}

std::function<void(const std::string&)> copyThroughDisk(QWidget* context) {
    return [owner = QPointer<QWidget>(context)](const std::string& text) {
        AppServices* services = owner ? AppsPageParts::services(owner) : nullptr;
        if (services && services->fileActions) services->fileActions->copyToPasteboard(text);
    };
}

// MARK: - Stage row

UninstallStageRow::UninstallStageRow(UninstallApp app, UninstallStage stage, std::int64_t bytes,
                                     std::function<void()> retry, std::function<void()> reveal, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), stage_(std::move(stage)) {
    using Kind = UninstallStage::Kind;
    const bool failed = stage_.kind == Kind::failed;
    auto* layout = AppsPageParts::row(this, 12, QMargins(16, failed ? 8 : 0, 16, failed ? 8 : 0));
    setMinimumHeight(54 + (failed ? 16 : 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    Color tint = tokens::inkMuted;
    switch (stage_.kind) {
        case Kind::working:
            layout->addWidget(new CircularProgress(std::nullopt, 18, 2, tokens::brand2, tokens::hairline));
            tint = tokens::brand2;
            break;
        case Kind::done:
            layout->addWidget(new SymbolGlyph("checkmark.circle.fill", 18, tokens::greenChipInk));
            tint = tokens::greenChipInk;
            break;
        case Kind::failed:
            layout->addWidget(new SymbolGlyph("exclamationmark.circle.fill", 18, tokens::redText));
            tint = tokens::redText;
            break;
        case Kind::waiting: layout->addWidget(new WaitingCircle); break;
    }
    layout->addWidget(uninstallAppIcon(app_.id, 26));
    auto* name = new KitText(viewText(app_.name), kCallout.weighted(FontWeight::semibold),
                             stage_.kind == Kind::waiting ? Color(tokens::inkBody) : Color(tokens::inkLabel));
    name->setWraps(true);
    name->setFixedWidth(200);
    layout->addWidget(name);
    const QString line = viewText(UninstallWording::stageText(stage_));
    if (stage_.kind == Kind::working) {
        message_ = new ShimmerText(line, tokens::brand2.at(0.55), tokens::brand2, kCallout);
    } else {
        message_ = new KitText(line, kCallout, stage_.kind == Kind::waiting ? Color(tokens::inkMuted) : tint);
        message_->setWraps(true);
    }
    const bool printed = failed && stage_.outcome && !stage_.outcome->detail.empty();
    if (!printed) {
        layout->addWidget(message_, 1);
    } else {
        // What the tool printed stands under Details, never in the sentence.
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(message_);
        detailsButton_ = new LinkButton(tr("Details"), 11, FontWeight::regular);
        details_ = new KitText(viewText(stage_.outcome->detail), tokens::mono11,
                               tokens::inkMuted);
        details_->setWraps(true);
        details_->hide();
        connect(detailsButton_, &QAbstractButton::clicked, this, [this] {
            details_->setVisible(!details_->isVisible());
            updateGeometry();
        });
        column->addWidget(detailsButton_, 0, Qt::AlignLeft);
        column->addWidget(details_);
        layout->addLayout(column, 1);
    }
    layout->addSpacing(8);
    if (failed && reveal) {
        reveal_ = new CapsuleTextButton(tr("Show in Files"), kCallout.weighted(FontWeight::semibold), QSize(14, 6),
                                        std::nullopt, tokens::brand2, std::move(reveal));
        offerReveal(*reveal_);
        layout->addWidget(reveal_);
    }
    if (failed && retry) {
        retry_ = new CapsuleTextButton(tr("Try Again"), kCallout.weighted(FontWeight::semibold), QSize(14, 6),
                                       Color(tokens::brand2), tokens::white, std::move(retry));
        layout->addWidget(retry_);
    }
    auto* size = new KitText(viewText(formatByteCount(bytes)), kCallout.monospacedDigits(), tint);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setFixedWidth(96);
    layout->addWidget(size);
}

void UninstallStageRow::paintEvent(QPaintEvent*) {
    using Kind = UninstallStage::Kind;
    if (stage_.kind != Kind::working && stage_.kind != Kind::failed) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Color fill = stage_.kind == Kind::working ? tokens::brand2.at(0.05) : tokens::red.at(0.06);
    // Inside the card's corners.
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 18), qcolor(fill, KitEnvironment::of(this)));
}

QString UninstallStageRow::accessibleLabel() const {
    return viewText(app_.name) + ", " + viewText(UninstallWording::stageText(stage_));
}

QString UninstallStageRow::accessibleValue() const { return viewText(UninstallWording::stageText(stage_)); }

}  // namespace vantry
