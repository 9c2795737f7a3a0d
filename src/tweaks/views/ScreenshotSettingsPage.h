#pragma once

#include "tweaks/ScreenshotPipeline.h"
#include "tweaks/views/ScreenshotVerdictView.h"
#include "tweaks/views/SystemFormParts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class KitChoiceButton;

class KitText;

// The capture settings this desktop keeps: the folder (with its last write
// time, "Choose…" and "Reset to system default" where a folder key exists)
// and the format picker (only with a format key), each titled over the key
// it edits. Only the rows whose title or key holds `query` show; with none,
// nothing does. Reports each change.
class ScreenshotGroupView : public QWidget {
public:
    struct Callbacks {
        std::function<void()> onChoose;
        std::function<void()> onReset;
        std::function<void(std::optional<std::string>)> onSetFormat;
    };
    ScreenshotGroupView(const ScreenshotConfiguration& configuration, const ScreenshotSettingKeys& keys,
                        const std::optional<ScreenshotDestination>& destination, const std::optional<ProbeOutcome>& probe,
                        const std::string& defaultFolder, bool busy, Callbacks callbacks, const QString& query = {},
                        QWidget* parent = nullptr);

    KitChoiceButton* formatPicker() const { return picker_; }
    // The "Saving" section (none when no row matches) and the key line under each shown row's title.
    SystemFormSection* section() const { return section_; }
    const std::vector<KitText*>& keyLines() const { return keyLines_; }
    const QString& folderText() const { return folder_; }
    QString measurementText() const;

private:
    KitChoiceButton* picker_ = nullptr;
    SystemFormSection* section_ = nullptr;
    std::vector<KitText*> keyLines_;
    QString folder_;
    KitText* measurement_ = nullptr;
};

// The screenshots page: the verdict over the settings. Reads the settings
// and the folder when shown and each time the app becomes active (the newest
// read wins; a read clears the measurement), measures on request, runs the
// fix with a re-measurement when there was one before. No service: nothing.
class ScreenshotSettingsPage : public QWidget {
public:
    explicit ScreenshotSettingsPage(QWidget* parent = nullptr);

    void refresh();
    void startCheck();
    void startFix();
    void setLocation(std::optional<std::string> folder);
    void setFormat(std::optional<std::string> format);
    // The search text of the page's chrome.
    const QString& query() const { return query_; }
    void setQuery(const QString& query);

    const ScreenshotConfiguration& configuration() const { return configuration_; }
    const std::optional<ScreenshotDestination>& destination() const { return destination_; }
    const std::optional<ProbeOutcome>& probe() const { return probe_; }
    const std::vector<PipelineStep>& steps() const { return steps_; }
    const std::optional<ScreenshotVerification>& verification() const { return verification_; }
    std::vector<ScreenshotFinding> findings() const;
    ScreenshotVerdictView* verdict() const { return verdict_; }
    ScreenshotGroupView* group() const { return group_; }
    // Called each time a read is shown.
    std::function<void()> onRefreshed;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> runRefresh(QPointer<ScreenshotSettingsPage> self);
    static QCoro::Task<> runCheck(QPointer<ScreenshotSettingsPage> self);
    static QCoro::Task<> runFix(QPointer<ScreenshotSettingsPage> self);
    static QCoro::Task<> runWrite(QPointer<ScreenshotSettingsPage> self, bool location, std::optional<std::string> value);
    void rebuild();

    ScreenshotConfiguration configuration_;
    ScreenshotSettingKeys keys_;
    std::optional<ScreenshotDestination> destination_;
    std::optional<ProbeOutcome> probe_;
    bool measuring_ = false;
    bool fixing_ = false;
    int inFlight_ = 0;
    int refreshes_ = 0;
    std::vector<PipelineStep> steps_;
    std::optional<ScreenshotVerification> verification_;
    QString query_;
    QVBoxLayout* column_;
    ScreenshotVerdictView* verdict_ = nullptr;
    ScreenshotGroupView* group_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace vantry
