#pragma once

#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/views/SystemFormParts.h"
#include "ui/views/ConfirmationDialog.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace vantry {

class KitText;

// The ledger as a list: per entry the domain and key (mono, selectable),
// the value before → the value written, when, and "Revert" (disabled while
// `busy`). With no entries, one sentence saying nothing was changed.
class SystemLedgerView : public QWidget {
    Q_OBJECT
public:
    SystemLedgerView(std::vector<PreferenceLedgerEntry> entries, bool busy,
                     std::function<void(const PreferenceLedgerEntry&)> onRevert, QWidget* parent = nullptr);

    const std::vector<QAbstractButton*>& revertButtons() const { return reverts_; }
    KitText* emptyText() const { return empty_; }

private:
    std::vector<QAbstractButton*> reverts_;
    KitText* empty_ = nullptr;
};

// "Changed by Vantry": the tweak service's ledger, each entry put back on
// its own or all at once after a confirmation. Reads the service from the
// view environment (none: an empty ledger, actions do nothing); reads the
// entries again whenever an operation starts or ends; tells failures and
// the restore-all outcome in toasts.
class SystemLedgerPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemLedgerPage(SystemToast showToast, QWidget* parent = nullptr);

    int inFlight() const { return inFlight_; }
    SystemLedgerView* list() const { return list_; }
    QAbstractButton* restoreAllButton() const { return restoreAll_.data(); }
    ConfirmationDialog* confirmation() const { return confirmation_; }

    void revert(const PreferenceLedgerEntry& entry);
    void askToRestoreAll();
    void restoreAll();
    // Draws the page again from the service's entries.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> runRevert(QPointer<SystemLedgerPage> self, PreferenceLedgerEntry entry);
    static QCoro::Task<> runRestoreAll(QPointer<SystemLedgerPage> self);
    std::vector<PreferenceLedgerEntry> entries() const;

    SystemToast showToast_;
    int inFlight_ = 0;
    bool following_ = false;
    QVBoxLayout* column_;
    SystemLedgerView* list_ = nullptr;
    QPointer<QAbstractButton> restoreAll_;
    QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace vantry
