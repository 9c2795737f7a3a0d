#pragma once

#include "tweaks/KeyboardSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/views/SystemFormParts.h"
#include "tweaks/views/SystemGroupPage.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

namespace vantry {

class KitText;
class ToggleSwitch;

// The keyboard keys as two sections: "Holding a key" (the inverted switch
// "Repeat a held key") and "Key repeat" (steppers for the delay and the
// interval in milliseconds as the desktop keeps them, 10 ms a step within
// the range the desktop declares, each saying whether the desktop's own
// slider reaches the value).
// Only the keys in `available` show, and only those matching `query` by
// title or key name; a section with none is left out. Every control is
// disabled while `busy`; each flip or step calls `onSet` once.
class KeyboardGroupView : public QWidget {
    Q_OBJECT
public:
    using OnSet = std::function<void(const KeyboardKey&, std::optional<PreferenceValue>)>;
    KeyboardGroupView(KeyboardConfiguration configuration, std::vector<KeyboardKey> available, bool busy, QString query,
                      OnSet onSet, QWidget* parent = nullptr);

    static bool matches(const QString& title, const std::string& key, const QString& query);

    ToggleSwitch* repeatSwitch() const { return switch_; }
    // The stepper of "InitialKeyRepeat" or "KeyRepeat": its − and + buttons and its two lines.
    struct Stepper {
        QAbstractButton* decrease = nullptr;
        QAbstractButton* increase = nullptr;
        KitText* title = nullptr;
        KitText* caption = nullptr;
    };
    std::optional<Stepper> stepper(const std::string& key) const;
    std::vector<KitText*> sectionHeaders() const { return headers_; }

private:
    ToggleSwitch* switch_ = nullptr;
    std::vector<std::pair<std::string, Stepper>> steppers_;
    std::vector<KitText*> headers_;
};

// The keyboard page: reads the keys when shown and each time the app becomes
// active, writes one key per change through the keyboard service (controls
// disabled until the write and a fresh read are done) and says in a toast
// when the desktop did not take a change. No service: the table's values,
// nothing written.
class KeyboardSettingsPage : public SystemGroupPage {
    Q_OBJECT
public:
    explicit KeyboardSettingsPage(SystemToast showToast, QWidget* parent = nullptr);

    const KeyboardConfiguration& configuration() const { return configuration_; }
    KeyboardGroupView* group() const { return group_; }
    void perform(const KeyboardKey& key, std::optional<PreferenceValue> value);

protected:
    bool hasService() const override;
    QCoro::Task<std::function<void(SystemGroupPage&)>> read() override;
    void rebuild() override;

private:
    KeyboardConfiguration configuration_;
    // Until the first read, the page shows every key it knows.
    std::vector<KeyboardKey> available_;
    KeyboardGroupView* group_ = nullptr;
};

}  // namespace vantry
