#include "apps/views/DesktopAppsView.h"
#include "base/ByteUnits.h"

#include "base/CountWording.h"
#include "apps/AppBrowse.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppIconImage.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallListView.h"
#include "model/services/AppServices.h"
#include "model/services/TrashServicing.h"
#include "model/services/TrashState.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/KitText.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolGlyph.h"

#include <QPainter>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

using namespace AppsPageParts;

namespace {

constexpr std::size_t kShownIcons = 8;

// The "+<n>" capsule after the eighth icon.
class OverflowChip : public KitText {
public:
    explicit OverflowChip(const QString& text)
        : KitText(text, styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted) {
        setAlignment(Qt::AlignCenter);
        setFixedHeight(24);
        setContentsMargins(8, 0, 8, 0);
    }
    QSize sizeHint() const override { return {KitText::sizeHint().width() + 16, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(ContinuousShape::capsule(QRectF(rect())),
                             qcolor(tokens::surfaceFill, KitEnvironment::of(this)));
        }
        KitText::paintEvent(event);
    }
};

}  // namespace

DesktopAppsView::DesktopAppsView(AppsState& apps, TrashState& trash,
                                 std::function<void(const std::string& appID)> openProfile, QWidget* parent)
    : QWidget(parent), apps_(apps), trash_(trash), openProfile_(std::move(openProfile)) {
    auto* page = column(this, 0);
    UninstallListView::Bindings bindings{
        Binding<std::set<QString>>{[this] { return selection_; },
                                   [this](std::set<QString> ids) { setSelection(std::move(ids)); }},
        Binding<bool>{[this] { return selecting_; }, [this](bool on) { setSelecting(on); }},
        [this](const std::set<std::string>& ids) { requestRemoval(ids); },
        [this](const std::string& id) {
            if (openProfile_) openProfile_(id);
        },
    };
    list_ = new UninstallListView(apps_, trash_, std::move(bindings), kLayoutKey, this);
    page->addWidget(list_, 1);
    connect(&apps_, &AppsState::installedChanged, this, &DesktopAppsView::refreshBars);
    connect(&trash_, &TrashState::trashChanged, this, &DesktopAppsView::refreshBars);
    refreshBars();
}

void DesktopAppsView::setSelection(std::set<QString> selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    // The cells draw their marks afresh, after the click that changed the selection.
    QMetaObject::invokeMethod(list_, &UninstallListView::refresh, Qt::QueuedConnection);
    refreshBars();
}

void DesktopAppsView::setSelecting(bool selecting) {
    if (selecting == selecting_) return;
    selecting_ = selecting;
    list_->refresh();
}

std::vector<InstalledApp> DesktopAppsView::pickedApps() const {
    std::set<std::string> ids;
    for (const QString& id : selection_) ids.insert(id.toStdString());
    return removableAppsWithIDs(apps_.installed(), ids);
}

double DesktopAppsView::pickedGB() const {
    double total = 0;
    for (const InstalledApp& app : pickedApps()) total += static_cast<double>(app.appBytes) / kBytesPerGB;
    return total;
}

QString DesktopAppsView::countText(std::size_t count, double gigabytes) {
    const QString size = QString::fromStdString(formatSizeGB(gigabytes));
    return QString::fromStdString(formatCountMessage(tr("{count, plural, one {# app} other {# apps}}").toStdString(),
                                                     static_cast<std::int64_t>(count))) +
           QStringLiteral(" \u00B7 ") + size;
}

QString DesktopAppsView::reviewText(std::size_t count) {
    return QString::fromStdString(
        formatCountMessage(tr("{count, plural, one {Review # app} other {Review # apps}}").toStdString(),
                           static_cast<std::int64_t>(count)));
}

void DesktopAppsView::beginReview(const std::vector<InstalledApp>& apps) {
    std::set<std::string> ids;
    for (const InstalledApp& app : apps) ids.insert(app.id);
    apps_.openReview(std::move(ids));
}

void DesktopAppsView::requestRemoval(const std::set<std::string>& ids) { beginReview(appsWithIDs(apps_.installed(), ids)); }

int DesktopAppsView::shownIconCount() const {
    return icons_ ? static_cast<int>(icons_->findChildren<AppIconImage*>().size()) : 0;
}

void DesktopAppsView::refreshBars() {
    const auto picked = pickedApps();
    const bool showSelection = !picked.empty();
    const bool showTrash = !showSelection && trash_.emptyTrashPromptGB().has_value();
    if (selectionBar_) {
        selectionBar_->deleteLater();
        selectionBar_->hide();
        selectionBar_ = nullptr;
        icons_ = nullptr;
        countLine_ = nullptr;
        overflow_ = nullptr;
        deselectButton_ = reviewButton_ = nullptr;
    }
    if (showSelection) buildSelectionBar();
    if (trashBar_ && !showTrash) {
        // The confirmation stands over the page, not the bar, so the bar may go under it.
        trashBar_->deleteLater();
        trashBar_->hide();
        trashBar_ = nullptr;
        trashMessage_ = nullptr;
        keepButton_ = emptyButton_ = nullptr;
    }
    if (showTrash) {
        if (!trashBar_) buildTrashBar();
        else {
            trashMessage_->setText(
                tr("Empty the Trash to actually free ~%1. It's recoverable in Files until you do.")
                    .arg(QString::fromStdString(formatSizeGB(*trash_.emptyTrashPromptGB()))));
            trashBar_->show();
        }
    }
    placeBars();
}

void DesktopAppsView::buildSelectionBar() {
    const auto picked = pickedApps();
    selectionBar_ = new FloatingActionBar(FloatingBarEmphasis::neutral, this);
    QHBoxLayout* content = selectionBar_->contentLayout();
    content->setSpacing(12);
    icons_ = new QWidget;
    auto* iconRow = row(icons_, 4);
    for (std::size_t index = 0; index < picked.size() && index < kShownIcons; ++index)
        iconRow->addWidget(new AppIconImage(picked[index].bundlePath, 24));
    if (picked.size() > kShownIcons) {
        overflow_ = new OverflowChip(QStringLiteral("+%1").arg(static_cast<qlonglong>(picked.size() - kShownIcons)));
        iconRow->addWidget(overflow_);
    }
    content->addWidget(icons_);
    auto* texts = new QWidget;
    auto* stack = column(texts, 2);
    countLine_ = new KitText(countText(picked.size(), pickedGB()), styleFont(TextStyle::headline).monospacedDigits(),
                             tokens::inkLabel);
    stack->addWidget(countLine_);
    stack->addWidget(new KitText(tr("Related files scanned next"), styleFont(TextStyle::caption), tokens::inkBody));
    content->addWidget(texts);
    deselectButton_ = new CapsuleTextButton(tr("Deselect all"), styleFont(TextStyle::callout, FontWeight::semibold),
                                            {6, 4}, std::nullopt, tokens::redText, [this] { setSelection({}); });
    content->addWidget(deselectButton_);
    content->addStretch(1);
    reviewButton_ = new CapsuleTextButton(reviewText(picked.size()) + QStringLiteral("  \u203A"),
                                          styleFont(TextStyle::body, FontWeight::bold), {20, 8}, Color(tokens::brand2),
                                          tokens::white, [this] { beginReview(pickedApps()); });
    reviewButton_->setAccessibleName(reviewText(picked.size()));
    content->addWidget(reviewButton_);
    selectionBar_->show();
}

void DesktopAppsView::buildTrashBar() {
    trashBar_ = new FloatingActionBar(FloatingBarEmphasis::neutral, this);
    QHBoxLayout* content = trashBar_->contentLayout();
    content->setSpacing(16);
    content->addWidget(new SymbolGlyph("trash", 15, tokens::amberText2));
    auto* texts = new QWidget;
    auto* stack = column(texts, 1);
    stack->addWidget(new KitText(tr("Moved to the Trash"), styleFont(TextStyle::headline), tokens::inkLabel));
    trashMessage_ = new KitText(tr("Empty the Trash to actually free ~%1. It's recoverable in Files until you do.")
                                    .arg(QString::fromStdString(formatSizeGB(*trash_.emptyTrashPromptGB()))),
                                styleFont(TextStyle::subheadline), tokens::inkMuted);
    stack->addWidget(trashMessage_);
    content->addWidget(texts, 1);
    keepButton_ = new CapsuleTextButton(tr("Keep in Trash"), styleFont(TextStyle::callout, FontWeight::semibold),
                                        {6, 4}, std::nullopt, tokens::inkMuted,
                                        [this] { trash_.setEmptyTrashPromptGB(std::nullopt); });
    content->addWidget(keepButton_);
    emptyButton_ = new CapsuleTextButton(tr("Empty Trash"), styleFont(TextStyle::body, FontWeight::bold), {16, 8},
                                         Color(tokens::redText), tokens::white, [this] { confirmEmptyTrash(); });
    content->addWidget(emptyButton_);
    trashBar_->show();
}

void DesktopAppsView::confirmEmptyTrash() {
    if (confirmation_) return;
    confirmation_ = new ConfirmationDialog(
        this, tr("Empty the Trash?"), tr("Items in the Trash will be permanently deleted. This can't be undone."),
        tr("Empty Trash"),
        [this] {
            if (AppServices* services = AppsPageParts::services(this); services && services->trash)
                services->trash->emptyTrash();
            QMetaObject::invokeMethod(this, &DesktopAppsView::refreshBars, Qt::QueuedConnection);
        },
        [this] { QMetaObject::invokeMethod(this, &DesktopAppsView::refreshBars, Qt::QueuedConnection); });
}

void DesktopAppsView::placeBars() {
    for (FloatingActionBar* bar : {selectionBar_, trashBar_}) {
        if (!bar || bar->isHidden()) continue;
        const int barWidth = std::min(width(), std::max(560, bar->sizeHint().width()));
        const int barHeight = bar->sizeHint().height();
        bar->setGeometry((width() - barWidth) / 2, height() - barHeight, barWidth, barHeight);
        bar->raise();
    }
}

void DesktopAppsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBars();
}

}  // namespace vantry
