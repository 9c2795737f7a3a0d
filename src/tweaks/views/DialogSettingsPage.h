#pragma once

#include "tweaks/DialogSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/views/SystemGroupPage.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

class KitText;
class ToggleSwitch;

// The window keys as the section "Windows": "Animate windows opening and
// closing" (on when unset). Only the keys in `available` show, and only
// those matching `query` by title or key name; a section with none is left
// out. Every control is disabled while `busy`; each flip calls `onSet` once.
class DialogGroupView : public QWidget {
    Q_OBJECT
public:
    using OnSet = std::function<void(const DialogKey&, std::optional<PreferenceValue>)>;
    DialogGroupView(DialogConfiguration configuration, std::vector<DialogKey> available, bool busy, QString query,
                    OnSet onSet, QWidget* parent = nullptr);

    ToggleSwitch* animationsSwitch() const { return animations_; }
    std::vector<KitText*> sectionHeaders() const { return headers_; }

private:
    ToggleSwitch* animations_ = nullptr;
    std::vector<KitText*> headers_;
};

// The windows and dialogs page.
class DialogSettingsPage : public SystemGroupPage {
    Q_OBJECT
public:
    explicit DialogSettingsPage(SystemToast showToast, QWidget* parent = nullptr);

    const DialogConfiguration& configuration() const { return configuration_; }
    DialogGroupView* group() const { return group_; }
    void perform(const DialogKey& key, std::optional<PreferenceValue> value);

protected:
    bool hasService() const override;
    QCoro::Task<std::function<void(SystemGroupPage&)>> read() override;
    void rebuild() override;

private:
    DialogConfiguration configuration_;
    // Until the first read, the page shows every key it knows.
    std::vector<DialogKey> available_;
    DialogGroupView* group_ = nullptr;
};

}  // namespace vantry
