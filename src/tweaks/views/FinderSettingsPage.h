#pragma once

#include "tweaks/FinderSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/views/SystemGroupPage.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

class KitText;
class ToggleSwitch;

// The file manager keys as the section "Windows": "Show the full path as
// text" (off when unset). Only the keys in `available` show, and only those
// matching `query` by title or key name; a section with none is left out.
// Every control is disabled while `busy`; each flip calls `onSet` once with
// a Boolean.
class FinderGroupView : public QWidget {
    Q_OBJECT
public:
    using OnSet = std::function<void(const FinderKey&, std::optional<PreferenceValue>)>;
    FinderGroupView(FinderConfiguration configuration, std::vector<FinderKey> available, bool busy, QString query,
                    OnSet onSet, QWidget* parent = nullptr);

    ToggleSwitch* fullPathSwitch() const { return fullPath_; }
    std::vector<KitText*> sectionHeaders() const { return headers_; }

private:
    ToggleSwitch* fullPath_ = nullptr;
    std::vector<KitText*> headers_;
};

// The files page. The file manager reads its settings live, so there is
// nothing to restart.
class FinderSettingsPage : public SystemGroupPage {
    Q_OBJECT
public:
    explicit FinderSettingsPage(SystemToast showToast, QWidget* parent = nullptr);

    const FinderConfiguration& configuration() const { return configuration_; }
    FinderGroupView* group() const { return group_; }
    void perform(const FinderKey& key, std::optional<PreferenceValue> value);

protected:
    bool hasService() const override;
    QCoro::Task<std::function<void(SystemGroupPage&)>> read() override;
    void rebuild() override;

private:
    FinderConfiguration configuration_;
    // Until the first read, the page shows every key it knows.
    std::vector<FinderKey> available_;
    FinderGroupView* group_ = nullptr;
};

}  // namespace vantry
