#pragma once

#include "tweaks/SystemGroup.h"
#include "tweaks/TweakOutcome.h"
#include "tweaks/views/SystemFormParts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QVBoxLayout;

namespace vantry {

class ToggleSwitch;

// A switch row of a system group: the title, and below it the caption.
struct SystemSwitchRow {
    QWidget* row = nullptr;
    ToggleSwitch* toggle = nullptr;
};
SystemSwitchRow systemSwitchRow(const std::string& title, const std::string& caption, bool on, bool enabled,
                                std::function<void(bool)> onToggle);

// Whether a row matches the search: an empty query, or the query in the
// title or the key, letter case ignored.
bool systemRowMatches(const QString& title, const std::string& key, const QString& query);

// What the group pages share: the chrome with its search, a read when shown
// and each time the app becomes active, and writes one at a time (every
// control disabled until the write and a fresh read are done), a write the
// desktop did not take said in an error toast. No service: nothing read or written.
class SystemGroupPage : public QWidget {
    Q_OBJECT
public:
    SystemGroupPage(SystemToast showToast, const std::string& subtitle, SystemGroup group, QWidget* parent = nullptr);

    int inFlight() const { return inFlight_; }
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    void reload();

signals:
    // A read finished and the page shows it.
    void reloaded();

protected:
    void showEvent(QShowEvent* event) override;
    virtual bool hasService() const = 0;
    // Reads everything the page shows; what it returns stores it in the page
    // (nothing: the page went meanwhile). Touches the page only through a
    // guard once it has waited.
    virtual QCoro::Task<std::function<void(SystemGroupPage&)>> read() = 0;
    virtual void rebuild() = 0;
    // One write of a page's `key` in `domain`; the toast that says it did
    // not take names the setting by the desktop's own key.
    void perform(std::function<QCoro::Task<TweakOutcome>()> write, std::string_view domain, std::string_view key);
    QVBoxLayout* column() const { return column_; }

private:
    static QCoro::Task<> runReload(QPointer<SystemGroupPage> self);
    static QCoro::Task<> runPerform(QPointer<SystemGroupPage> self, std::function<QCoro::Task<TweakOutcome>()> write,
                                    std::string key);

    SystemToast showToast_;
    int inFlight_ = 0;
    bool following_ = false;
    QString query_;
    QVBoxLayout* column_;
};

}  // namespace vantry
