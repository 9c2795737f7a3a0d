#include "app/views/LearnedPreferencesView.h"

#include "app/services/VantryModel.h"
#include "model/SettingsPersistence.h"
#include "app/SettingsLines.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitText.h"
#include "ui/views/RowCollapse.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitColor.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr const char* kEntryProperty = "learnedEntry";

QString keptKey(const QString& command) { return QStringLiteral("kept:") + command; }
QString neverKey(const QString& entry) { return QStringLiteral("never:") + entry; }

QStringList toList(const std::vector<std::string>& entries) {
    QStringList list;
    for (const auto& entry : entries) list << QString::fromStdString(entry);
    return list;
}

// The row's remove control: "xmark.circle.fill" in "ink-muted", no plate.
class ForgetButton final : public VantryButton {
public:
    ForgetButton() {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(20, 20);
        setToolTip(LearnedPreferencesView::tr("Remove \u2014 stop protecting this from Autopilot"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = pixelSize(TextStyle::body) + 2;
        SymbolImage::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), "xmark.circle.fill",
                           toQColor(KitEnvironment::of(this).color(underMouse() ? tokens::inkBody : tokens::inkMuted)));
    }
};

}  // namespace

LearnedPreferencesView::LearnedPreferencesView(VantryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(new KitText(tr("Protected from Autopilot"), styleFont(TextStyle::headline), tokens::inkLabel));
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    column->addWidget(list_);
    rebuild();
}

void LearnedPreferencesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

void LearnedPreferencesView::load() {
    kept_ = toList(SettingsPersistence::keptCommands());
    never_ = toList(SettingsPersistence::neverSuggest());
    rebuild();
}

QList<QAbstractButton*> LearnedPreferencesView::removeButtons() const {
    QList<QAbstractButton*> buttons;
    for (int index = 0; index < listLayout_->count(); ++index) {
        QWidget* row = listLayout_->itemAt(index)->widget();
        if (row && row->objectName() != QLatin1String(RowCollapse::kLeavingName)) {
            if (auto* button = row->findChild<QAbstractButton*>()) buttons << button;
        }
    }
    return buttons;
}

int LearnedPreferencesView::separatorCount() const {
    int count = 0;
    for (int index = 0; index < listLayout_->count(); ++index) {
        if (qobject_cast<Hairline*>(listLayout_->itemAt(index)->widget())) ++count;
    }
    return count;
}

void LearnedPreferencesView::rebuild() {
    ChildSwap::clear(listLayout_);
    empty_ = nullptr;
    if (kept_.isEmpty() && never_.isEmpty()) {
        empty_ = wrappedText(tr("Nothing protected yet \u2014 use \u201cKeep running\u201d on a process, or \u201cNever "
                                "suggest\u201d on an app, and it\u2019ll appear here to manage."),
                             styleFont(TextStyle::callout), tokens::inkMuted);
        listLayout_->addWidget(empty_);
        return;
    }
    bool first = true;
    auto addRow = [&](const char* symbol, const QString& key, const QString& name, const QString& label,
                      std::function<void()> forget) {
        if (!first) listLayout_->addWidget(new Hairline);
        first = false;
        auto* row = new QWidget;
        row->setProperty(kEntryProperty, key);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        auto* glyph = new SymbolGlyph(symbol, pixelSize(TextStyle::callout), tokens::inkMuted);
        glyph->setBoxWidth(16);
        line->addWidget(glyph);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new KitText(name, styleFont(TextStyle::body, FontWeight::medium), tokens::inkLabel));
        texts->addWidget(new KitText(label, styleFont(TextStyle::subheadline), tokens::inkMuted));
        line->addLayout(texts, 1);
        line->addSpacing(8);
        auto* button = new ForgetButton;
        button->setAccessibleName(tr("Stop protecting %1").arg(name));
        connect(button, &QAbstractButton::clicked, this, [forget = std::move(forget)] { forget(); });
        line->addWidget(button);
        listLayout_->addWidget(row);
    };
    for (const QString& command : kept_) {
        addRow("pin.fill", keptKey(command), command, tr("Kept running"), [this, command] { forgetKept(command); });
    }
    for (const QString& entry : never_) {
        const QString name = QString::fromStdString(SettingsLines::neverSuggestDisplayName(entry.toStdString()));
        addRow("nosign", neverKey(entry), name, tr("Won\u2019t suggest quitting"), [this, entry] { forgetNever(entry); });
    }
}

void LearnedPreferencesView::forgetKept(const QString& command) {
    model_.forgetKeptCommand(command.toStdString());
    kept_.removeAll(command);
    rebuildWithout(keptKey(command));
}

void LearnedPreferencesView::forgetNever(const QString& entry) {
    model_.forgetNeverSuggest(entry.toStdString());
    never_.removeAll(entry);
    rebuildWithout(neverKey(entry));
}

// The row that went closes over with the spring while the rest redraws (at
// once under Reduce Motion); its rule goes with it, and when it was the first
// row the next one's rule simply is not drawn any more.
void LearnedPreferencesView::rebuildWithout(const QString& key) {
    std::vector<QWidget*> parts;
    int index = 0;
    for (int at = 0; at < listLayout_->count(); ++at) {
        QWidget* row = listLayout_->itemAt(at)->widget();
        if (!row || row->property(kEntryProperty).toString() != key) continue;
        if (at > 0) parts.push_back(listLayout_->itemAt(at - 1)->widget());
        parts.push_back(row);
        index = std::max(0, at - 1);
        break;
    }
    for (QWidget* part : parts) listLayout_->removeWidget(part);
    rebuild();
    if (parts.empty()) return;
    const bool still = KitEnvironment::of(this).reduceMotion;
    RowCollapse::close(*listLayout_, index, std::move(parts),
                       still ? std::nullopt : std::optional(tokens::settleSpring));
}

}  // namespace vantry
