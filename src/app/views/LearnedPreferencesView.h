#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class KitText;
class VantryModel;

// "Protected from Autopilot": the commands kept running, then the apps
// never to suggest quitting (by their bundle's name), each once and in
// ascending order, read from the stored lists each time the block comes on
// screen; each row's remove button stops protecting the entry (its stored
// list is rewritten without it) and the list closes over the row with a
// spring (at once under Reduce Motion). With both lists empty, a line says
// how entries get here.
class LearnedPreferencesView : public QWidget {
    Q_OBJECT
public:
    explicit LearnedPreferencesView(VantryModel& model, QWidget* parent = nullptr);

    // Reads both stored lists again.
    void load();
    const QStringList& kept() const { return kept_; }
    const QStringList& never() const { return never_; }
    // The remove buttons in the order shown.
    QList<QAbstractButton*> removeButtons() const;
    KitText* emptyLine() const { return empty_; }
    // Separators between the rows shown.
    int separatorCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void rebuildWithout(const QString& key);
    void forgetKept(const QString& command);
    void forgetNever(const QString& entry);

    VantryModel& model_;
    QStringList kept_;
    QStringList never_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    KitText* empty_ = nullptr;
};

}  // namespace vantry
