#include "ui/views/ActionButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/Shimmer.h"
#include "ui/views/Spinner.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

QFont captionFont(const QWidget* widget) {
    return KitText::fontFor(styleFont(TextStyle::callout, FontWeight::semibold), KitEnvironment::of(widget));
}

// The phase colours mixed by how far each phase's caption has faded in, so
// colours cross over with the captions.
QColor blended(const ActionButton& button, bool surface, const ViewEnvironment& environment) {
    const struct {
        ActionPhase phase;
        double weight;
    } shares[] = {{ActionPhase::idle, button.labelOpacity()},
                  {ActionPhase::succeeded, button.succeededOpacity()},
                  {ActionPhase::failed, button.failedOpacity()}};
    double red = 0, green = 0, blue = 0, alpha = 0, total = 0;
    for (const auto& share : shares) {
        if (share.weight <= 0) continue;
        const ActionButton::Look look = button.look(share.phase);
        const Rgba color = environment.resolve(surface ? look.surface : look.caption);
        red += color.red * share.weight;
        green += color.green * share.weight;
        blue += color.blue * share.weight;
        alpha += color.alpha * share.weight;
        total += share.weight;
    }
    if (total <= 0) return Qt::transparent;
    return toQColor({red / total, green / total, blue / total, alpha / total});
}

// A coroutine made by a lambda reads its captures from that lambda: the
// copy taken here lives as long as the coroutine, even when the button that
// held the action is gone before it ends.
QCoro::Task<ActionOutcome> runKeepingAction(ActionButton::Action action) {
    co_return co_await action();
}

}  // namespace

// The stack of captions over each other, each at its phase's opacity.
class ActionButtonCaptions : public QWidget {
public:
    explicit ActionButtonCaptions(ActionButton* button) : QWidget(button), button_(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(captionFont(this));
        const ActionButton::Captions& captions = button_->captions();
        qreal widest =
            std::max({metrics.horizontalAdvance(captions.label), metrics.horizontalAdvance(captions.succeededLabel),
                      metrics.horizontalAdvance(captions.failedLabel)});
        if (captions.workingLabel) widest = std::max(widest, metrics.horizontalAdvance(*captions.workingLabel));
        return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setFont(captionFont(this));
        painter.setPen(blended(*button_, false, environment));
        const ActionButton::Captions& captions = button_->captions();
        const struct {
            const QString& text;
            double opacity;
        } layers[] = {{captions.label, button_->labelOpacity()},
                      {captions.succeededLabel, button_->succeededOpacity()},
                      {captions.failedLabel, button_->failedOpacity()}};
        for (const auto& layer : layers) {
            if (layer.opacity <= 0) continue;
            painter.setOpacity(layer.opacity);
            painter.drawText(QRectF(rect()), Qt::AlignCenter, layer.text);
        }
    }

private:
    ActionButton* button_;
};

// The capsule (filled or outlined) behind the captions.
class ActionButtonFace : public QWidget {
public:
    explicit ActionButtonFace(ActionButton* button) : QWidget(button), button_(button) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape(rect());
        const QColor surface = blended(*button_, true, environment);
        if (button_->weight_ == PillButton::Weight::filled) {
            painter.fillPath(ContinuousShape::capsule(shape), surface);
            return;
        }
        QColor outline = surface;
        outline.setAlphaF(outline.alphaF() * 0.5f);
        painter.strokePath(ContinuousShape::insetRoundedRect(shape, shape.height() / 2, 1), QPen(outline, 1));
    }

    void resizeEvent(QResizeEvent*) override {
        // The spinner stands centred over the captions.
        for (Spinner* spinner : findChildren<Spinner*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QSize side = spinner->sizeHint();
            spinner->setGeometry(QRect(rect().center() - QPoint(side.width() / 2, side.height() / 2), side));
        }
    }

private:
    ActionButton* button_;
};

ActionButton::ActionButton(Captions captions, PillButton::Weight weight, const Color& accent, bool isDefault,
                           Action action, QWidget* parent)
    : VantryButton({999, true, true, 0}, parent),
      captions_(std::move(captions)),
      weight_(weight),
      accent_(accent),
      isDefault_(isDefault),
      action_(std::move(action)),
      labelOpacity_(new MotionScope(tokens::standardEase, 1, this)),
      succeededOpacity_(new MotionScope(tokens::standardEase, 0, this)),
      failedOpacity_(new MotionScope(tokens::standardEase, 0, this)) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* face = new ActionButtonFace(this);
    face_ = face;
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    captionsView_ = new ActionButtonCaptions(this);
    layout->addWidget(captionsView_);
    setContent(face);
    shimmer_ = new Shimmer(captionsView_, QColor());
    spinner_ = new Spinner(Spinner::Size::small, face);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->hide();
    returnKey_ = new DefaultActionShortcut(this, isDefault_);
    for (MotionScope* scope : {labelOpacity_, succeededOpacity_, failedOpacity_}) {
        connect(scope, &MotionScope::valueChanged, this, [this] {
            face_->update();
            captionsView_->update();
        });
    }
    connect(this, &QAbstractButton::clicked, this, &ActionButton::press);
    setPhase(ActionPhase::idle);
}

ActionButton::Look ActionButton::look(ActionPhase phase) const {
    const bool filled = weight_ == PillButton::Weight::filled;
    switch (phase) {
        case ActionPhase::idle:
        case ActionPhase::working: return {accent_, filled ? Color(tokens::white) : accent_};
        case ActionPhase::succeeded:
            return {tokens::greenSolid, filled ? Color(tokens::white) : Color(tokens::greenChipInk)};
        case ActionPhase::failed: return {tokens::redDeep, filled ? Color(tokens::white) : Color(tokens::redText)};
    }
    return {accent_, accent_};
}

double ActionButton::labelOpacity() const {
    return labelOpacity_->value();
}

double ActionButton::succeededOpacity() const {
    return succeededOpacity_->value();
}

double ActionButton::failedOpacity() const {
    return failedOpacity_->value();
}

bool ActionButton::isShimmering() const {
    return shimmer_->isSweeping();
}

bool ActionButton::showsSpinner() const {
    return spinner_->isVisible();
}

bool ActionButton::returnPresses() const {
    return returnKey_->isDefault();
}

void ActionButton::press() {
    if (phase_ != ActionPhase::idle) return;
    setPhase(ActionPhase::working);
    outcome_.reset();
    shortestPassed_ = false;
    // The shortest working time and the action run side by side.
    KitTimers::after(kShortestWorking, this, [this] {
        shortestPassed_ = true;
        settle();
    });
    // The continuation reaches this button only while it exists.
    QCoro::connect(runKeepingAction(action_), this, [this](ActionOutcome outcome) { actionFinished(outcome); });
}

void ActionButton::actionFinished(ActionOutcome outcome) {
    outcome_ = outcome;
    settle();
}

void ActionButton::settle() {
    if (phase_ != ActionPhase::working || !shortestPassed_ || !outcome_) return;
    setPhase(*outcome_ == ActionOutcome::succeeded ? ActionPhase::succeeded : ActionPhase::failed);
    KitTimers::after(kOutcomeShown, this, [this] { setPhase(ActionPhase::idle); });
}

void ActionButton::setPhase(ActionPhase phase) {
    phase_ = phase;
    const ViewEnvironment environment = KitEnvironment::of(this);
    // The workspace setting is read now; the environment's drops the animation too.
    const bool immediate = KitEnvironment::systemReduceMotion() || environment.reduceMotion;
    const std::optional<AnimationSpec> animation =
        immediate ? std::nullopt : std::optional<AnimationSpec>(tokens::standardEase);
    const bool atRest = phase == ActionPhase::idle || phase == ActionPhase::working;
    labelOpacity_->changeWith(atRest ? 1 : 0, animation);
    succeededOpacity_->changeWith(phase == ActionPhase::succeeded ? 1 : 0, animation);
    failedOpacity_->changeWith(phase == ActionPhase::failed ? 1 : 0, animation);

    const QColor highlight =
        toQColor(environment.color(weight_ == PillButton::Weight::filled ? tokens::brand1 : tokens::inkLabel));
    shimmer_->setHighlight(highlight);
    shimmer_->setActive(phase == ActionPhase::working);
    const bool spinner = phase == ActionPhase::working && environment.reduceMotion;
    if (spinner) {
        spinner_->setTint(look(phase).caption);
        spinner_->raise();
    }
    spinner_->setVisible(spinner);
    setEnabled(phase == ActionPhase::idle);
    returnKey_->setDefault(isDefault_ && phase == ActionPhase::idle);
    face_->update();
    captionsView_->update();
}

QString ActionButton::accessibleLabel() const {
    switch (phase_) {
        case ActionPhase::idle:
        case ActionPhase::working: return captions_.workingLabel.value_or(captions_.label);
        case ActionPhase::succeeded: return captions_.succeededLabel;
        case ActionPhase::failed: return captions_.failedLabel;
    }
    return captions_.label;
}

QString ActionButton::accessibleValue() const {
    return phase_ == ActionPhase::working ? tr("Working") : QString();
}

QStringList ActionButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void ActionButton::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) press();
}

}  // namespace vantry
