#include "tweaks/views/KeyboardSettingsPage.h"

#include "model/services/AppServices.h"
#include "tweaks/SystemFinding.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/TweakOutcome.h"
#include "tweaks/services/KeyboardSettingsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/ToggleSwitch.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace W = SystemTweakWording;

namespace {

KeyboardSettingsServicing* keyboardOf(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->keyboardSettings : nullptr;
}

// One stepper, in milliseconds as the desktop keeps them: its key, title,
// the value shown when nothing could be read (the desktop's default), and
// the ends of the desktop's own slider (GNOME Settings' Repeat Keys: the
// delay from 100 to 2000 ms, the interval up to 110 ms).
struct StepperRow {
    KeyboardKey key;
    const std::string& title;
    std::int64_t unset;
    IntegerRange slider;
    std::optional<std::int64_t> stored;
    std::optional<IntegerRange> range;
};

constexpr std::int64_t kStepMilliseconds = 10;
// GNOME's keys are unsigned 32-bit: the range when the desktop names none.
constexpr IntegerRange kUnsigned32{0, 4'294'967'295};

QWidget* textColumn(KitText* title, KitText* caption) {
    auto* holder = new QWidget;
    auto* texts = new QVBoxLayout(holder);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(caption);
    return holder;
}

QWidget* controlRow(QWidget* texts, QWidget* control) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(texts, 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

bool KeyboardGroupView::matches(const QString& title, const std::string& key, const QString& query) {
    if (query.isEmpty()) return true;
    const QString needle = query.toLower();
    return title.toLower().contains(needle) || QString::fromStdString(key).toLower().contains(needle);
}

KeyboardGroupView::KeyboardGroupView(KeyboardConfiguration configuration, std::vector<KeyboardKey> available,
                                     bool busy, QString query, OnSet onSet, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto shows = [&](const KeyboardKey& key, const std::string& title) {
        return std::ranges::any_of(available, [&](const KeyboardKey& known) { return known.name == key.name; }) &&
               matches(systemText(title), key.name, query);
    };
    auto captionFont = styleFont(TextStyle::caption);

    const KeyboardKey hold = KeyboardKey::pressAndHold();
    if (shows(hold, W::repeatHeldKey)) {
        auto* section = new SystemFormSection(systemText(W::holdingSection), systemText(W::holdingFooter));
        headers_.push_back(section->headerText());
        // The key says whether holding opens a picker; the switch whether the key repeats.
        const bool repeats = !configuration.pressAndHold.value_or(true);
        switch_ = new ToggleSwitch(Binding<bool>{[repeats] { return repeats; },
                                                 [onSet, hold](bool on) {
                                                     if (onSet) onSet(hold, PreferenceValue::boolean(!on));
                                                 }});
        switch_->setAccessibleName(systemText(W::repeatHeldKey));
        switch_->setEnabled(!busy);
        auto* title = new KitText(systemText(W::repeatHeldKey), styleFont(TextStyle::body), tokens::inkLabel);
        auto* caption = new KitText(systemText(W::pressAndHoldCaption()), captionFont, tokens::inkMuted);
        section->addRow(controlRow(textColumn(title, caption), switch_));
        column->addWidget(section);
    }

    const StepperRow rows[] = {
        {KeyboardKey::initialKeyRepeat(), W::delayUntilRepeat, 500, {100, 2000}, configuration.initialKeyRepeat,
         configuration.initialKeyRepeatRange},
        {KeyboardKey::keyRepeat(), W::repeatRate, 30, {1, 110}, configuration.keyRepeat, configuration.keyRepeatRange},
    };
    SystemFormSection* repeat = nullptr;
    for (const auto& row : rows) {
        if (!shows(row.key, row.title)) continue;
        if (!repeat) {
            repeat = new SystemFormSection(systemText(W::repeatSection), systemText(W::repeatFooter));
            headers_.push_back(repeat->headerText());
            column->addWidget(repeat);
        }
        const std::int64_t value = row.stored.value_or(row.unset);
        const IntegerRange range = row.range.value_or(kUnsigned32);
        const bool pastSlider = value < row.slider.lowest || value > row.slider.highest;
        Stepper stepper;
        stepper.title = new KitText(systemText(W::stepperTitle(row.title, value)), styleFont(TextStyle::body),
                                    tokens::inkLabel);
        stepper.caption = new KitText(systemText(W::stepperCaption(pastSlider)), captionFont, tokens::inkMuted);
        auto step = [onSet, key = row.key, range, value](std::int64_t by) {
            // A value held outside the range steps back into it; wide, so
            // a step from a stored extreme cannot overflow.
            const auto next = static_cast<std::int64_t>(
                std::clamp<__int128>(__int128{value} + by, range.lowest, range.highest));
            if (next != value && onSet) onSet(key, PreferenceValue::integer(next));
        };
        auto* buttons = new QWidget;
        auto* pair = new QHBoxLayout(buttons);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        stepper.decrease = new OutlineButton(QStringLiteral("\u2212"), tokens::inkLabel,
                                             [step] { step(-kStepMilliseconds); });
        stepper.increase = new OutlineButton(QStringLiteral("+"), tokens::inkLabel, [step] { step(kStepMilliseconds); });
        stepper.decrease->setAccessibleName(systemText(row.title) + QStringLiteral(" down"));
        stepper.increase->setAccessibleName(systemText(row.title) + QStringLiteral(" up"));
        stepper.decrease->setEnabled(!busy && value > range.lowest);
        stepper.increase->setEnabled(!busy && value < range.highest);
        pair->addWidget(stepper.decrease);
        pair->addWidget(stepper.increase);
        repeat->addRow(controlRow(textColumn(stepper.title, stepper.caption), buttons));
        steppers_.emplace_back(row.key.name, stepper);
    }
    column->addStretch(1);
}

std::optional<KeyboardGroupView::Stepper> KeyboardGroupView::stepper(const std::string& key) const {
    for (const auto& [name, stepper] : steppers_)
        if (name == key) return stepper;
    return std::nullopt;
}

KeyboardSettingsPage::KeyboardSettingsPage(SystemToast showToast, QWidget* parent)
    : SystemGroupPage(std::move(showToast), W::keyboardSubtitle, SystemGroup::keyboard, parent) {
    const auto all = KeyboardKey::all();
    available_.assign(all.begin(), all.end());
    rebuild();
}

bool KeyboardSettingsPage::hasService() const { return keyboardOf(this) != nullptr; }

QCoro::Task<std::function<void(SystemGroupPage&)>> KeyboardSettingsPage::read() {
    QPointer<SystemGroupPage> self(this);
    KeyboardSettingsServicing* keyboard = keyboardOf(this);
    auto keys = keyboard->availableKeys();
    auto available = co_await keys;
    // The page, or the services, may have gone while the desktop was asked.
    if (!self || !(keyboard = keyboardOf(self))) co_return {};
    auto reading = keyboard->load();
    auto configuration = co_await reading;
    co_return [available = std::move(available), configuration](SystemGroupPage& page) {
        auto& self = static_cast<KeyboardSettingsPage&>(page);
        self.available_ = available;
        self.configuration_ = configuration;
    };
}

void KeyboardSettingsPage::rebuild() {
    QPointer<KeyboardSettingsPage> self(this);
    auto* group = new KeyboardGroupView(configuration_, available_, inFlight() > 0, query(),
                                        [self](const KeyboardKey& key, std::optional<PreferenceValue> value) {
                                            if (self) self->perform(key, std::move(value));
                                        });
    replaceInColumn(column(), group_, group);
}

void KeyboardSettingsPage::perform(const KeyboardKey& key, std::optional<PreferenceValue> value) {
    KeyboardSettingsServicing* keyboard = keyboardOf(this);
    SystemGroupPage::perform([keyboard, key, value]() { return keyboard->set(key, value); }, KeyboardKey::kDomain,
                             key.name);
}

}  // namespace vantry
