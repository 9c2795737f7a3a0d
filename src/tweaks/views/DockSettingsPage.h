#pragma once

#include "tweaks/DockSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/views/SystemGroupPage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>


namespace vantry {

class KitChoiceButton;

class KitText;
class ToggleSwitch;

// The dock keys as two sections: "Reveal timing" (a picker of the three
// reveal speeds, matched by "Reveal speed" and "autohide-delay") and
// "Behaviour" ("Show only running apps", off when unset). Only the keys in
// `available` show, and only those matching `query`; a section with none is
// left out. Every control is disabled while `busy`.
class DockGroupView : public QWidget {
    Q_OBJECT
public:
    using OnSet = std::function<void(const DockKey&, std::optional<PreferenceValue>)>;
    using OnSetRevealSpeed = std::function<void(DockRevealSpeed)>;
    DockGroupView(DockConfiguration configuration, std::vector<std::string> available, bool busy, QString query,
                  OnSet onSet, OnSetRevealSpeed onSetRevealSpeed, QWidget* parent = nullptr);

    KitChoiceButton* revealPicker() const { return picker_; }
    KitText* revealCaption() const { return revealCaption_; }
    ToggleSwitch* staticOnlySwitch() const { return staticOnly_; }
    std::vector<KitText*> sectionHeaders() const { return headers_; }

private:
    KitChoiceButton* picker_ = nullptr;
    KitText* revealCaption_ = nullptr;
    ToggleSwitch* staticOnly_ = nullptr;
    std::vector<KitText*> headers_;
};

// The dock or panel page. The desktop applies a change live: nothing is restarted.
class DockSettingsPage : public SystemGroupPage {
    Q_OBJECT
public:
    explicit DockSettingsPage(SystemToast showToast, QWidget* parent = nullptr);

    const DockConfiguration& configuration() const { return configuration_; }
    DockGroupView* group() const { return group_; }
    void perform(const DockKey& key, std::optional<PreferenceValue> value);
    void performRevealSpeed(DockRevealSpeed speed);

protected:
    bool hasService() const override;
    QCoro::Task<std::function<void(SystemGroupPage&)>> read() override;
    void rebuild() override;

private:
    DockConfiguration configuration_;
    // Until the first read, the page shows every key it knows.
    std::vector<std::string> available_;
    DockGroupView* group_ = nullptr;
};

}  // namespace vantry
