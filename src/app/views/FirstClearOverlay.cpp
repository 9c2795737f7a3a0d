#include "app/views/FirstClearOverlay.h"

#include "app/services/VantryModel.h"
#include "disk/services/DiskState.h"
#include "ui/AnimationSpec.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/CardSurface.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/WrappedText.h"
#include "ui/views/MorphActionButton.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr ShadowToken kCardShadow{tokens::black.at(0.28), 24, 12};

// The card is one element for assistive technology, holding its children.
class FirstClearCard : public CardSurface, public AccessibleControl {
public:
    FirstClearCard() : CardSurface(FirstClearOverlay::kCornerRadius) { AccessibleControl::installFactory(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    bool exposesChildren() const override { return true; }
};

QAbstractButton* textButton(const QString& title, const FontSpec& font, const Color& ink) {
    auto* button = new VantryButton;
    auto* label = new KitText(title, font, ink);
    label->setContentsMargins(8, 4, 8, 4);
    button->setContent(label);
    button->setText(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

FirstClearOverlay::FirstClearOverlay(VantryModel& model, QWidget* parent)
    : QWidget(parent), model_(model), card_(new FirstClearCard) {
    setAttribute(Qt::WA_NoSystemBackground);
    auto* frame = new QVBoxLayout(this);
    const int reach = shadowReach();
    frame->setContentsMargins(reach, reach, reach, reach);
    frame->addWidget(card_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(12);
    card_->contentLayout()->addLayout(row);
    row->addWidget(new IconTile("sparkles", tokens::teal, tokens::teal.at(0.12), 30), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    headline_ = new KitText(QString(), styleFont(TextStyle::body, FontWeight::bold), tokens::inkLabel);
    // "on this computer" can run longer than the card's one line: it takes a
    // second line rather than losing its end.
    headline_->setWraps(true);
    // The detail takes the lines it needs: cut short it would hide that
    // nothing the user made is touched.
    detail_ = wrappedText(detailText(), styleFont(TextStyle::callout), tokens::inkMuted);
    texts->addWidget(headline_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    notNow_ = textButton(tr("Not now"), styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkMuted);
    row->addWidget(notNow_, 0, Qt::AlignVCenter);
    QPointer<VantryModel> guarded(&model);
    showMe_ = new MorphActionButton(tr("Show me"), std::nullopt, "arrow.right", tokens::brand2, true, [guarded] {
        if (!guarded) return;
        guarded->navigate(DesktopSection::disk);
        guarded->dismissFirstClearCard();
    });
    row->addWidget(showMe_, 0, Qt::AlignVCenter);

    connect(notNow_, &QAbstractButton::clicked, this, [guarded] {
        if (guarded) guarded->dismissFirstClearCard();
    });

    connect(&model, &VantryModel::onboardingChanged, this, &FirstClearOverlay::refresh);
    connect(&model.disk(), &DiskState::categoriesChanged, this, &FirstClearOverlay::refresh);
    hide();
    refresh();
}

bool FirstClearOverlay::isShown(bool raised, bool needsOnboarding, double cleanableGB) {
    return raised && !needsOnboarding && cleanableGB >= 1.0;
}

QString FirstClearOverlay::headline(double cleanableGB) {
    return tr("There's %1 on this computer you can clear").arg(QString::fromStdString(formatSizeGB(cleanableGB)));
}

QString FirstClearOverlay::detailText() {
    return tr("Scratch copies and old installer files your apps and the system left behind. Nothing you made or "
              "downloaded is touched.");
}

bool FirstClearOverlay::wanted(const VantryModel& model) {
    return isShown(model.showFirstClearCard(), model.needsOnboarding(), model.disk().cleanableGB());
}

int FirstClearOverlay::shadowReach() const {
    return static_cast<int>(std::ceil(ShadowPainter::reach(Shadow::of(kCardShadow, KitEnvironment::of(this)))));
}

void FirstClearOverlay::refresh() {
    headline_->setText(headline(model_.disk().cleanableGB()));
    const bool show = shouldShow();
    if (show == showing_) return;
    showing_ = show;
    // A card there from the first drawing of the window just is there.
    if (!window()->isVisible()) {
        emit visibilityChanged();
        setVisible(show);
        return;
    }
    const Transition transition = Transition::move(Qt::BottomEdge).combined(Transition::fade());
    const AnimationSpec spring = AnimationSpec::spring(0.3, 1.0);
    if (show) {
        emit visibilityChanged();
        MotionTransition::insert(this, transition, spring);
    } else {
        MotionTransition::remove(this, transition, spring);
    }
}

void FirstClearOverlay::place(const QRect& host) {
    const int reach = shadowReach();
    const int width = std::min(host.width() - 2 * kBottomInset, kMaximumWidth) + 2 * reach;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    // The card's foot sits 20 above the host's; its shadow reaches below.
    setGeometry(host.left() + (host.width() - width) / 2, host.bottom() + 1 - kBottomInset - height + reach, width,
                height);
}

void FirstClearOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShadowPainter::paint(painter, QRectF(card_->geometry()), kCornerRadius,
                         Shadow::of(kCardShadow, KitEnvironment::of(this)));
}

}  // namespace vantry
