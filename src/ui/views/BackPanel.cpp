/*
 * Adds content, a way to close and an animated entrance and exit to a floating panel. appear and
 * disappear share one transition, so a change to it alters both directions alike.
 */
#include "ui/views/BackPanel.h"

#include "ui/views/EscapeShortcut.h"
#include "ui/views/GlassFloatSurface.h"
#include "ui/views/MotionTransition.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace vantry {

namespace {

Transition panelTransition() {
    return Transition::scaled(BackPanel::kHiddenScale).combined(Transition::fade());
}

}  // namespace

BackPanel::BackPanel(double cornerRadius, std::function<void()> dismiss, QWidget* parent)
    : FloatingPanelSurface(cornerRadius, parent), dismiss_(std::move(dismiss)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    auto* escape = EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Runs a copy because the callback may destroy this panel, and dismiss_ with it, while it
        // is still running. An empty callback does nothing.
        const std::function<void()> run = dismiss_;
        if (run) run();
    });
}

void BackPanel::setContent(QWidget* content) {
    contentLayout()->addWidget(content, 0, Qt::AlignTop | Qt::AlignLeft);
    // The stretch takes the spare height below the content and so holds it at the top.
    contentLayout()->addStretch();
}

void BackPanel::appear() {
    MotionTransition::insert(this, panelTransition());
}

void BackPanel::disappear() {
    MotionTransition::remove(this, panelTransition());
}

}  // namespace vantry
