#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantry {

// Progress and result of the one-shot free-up flow, written by its controller.
// Main thread only; every setter notifies only on a change.
class FreeingState : public QObject {
    Q_OBJECT
public:
    explicit FreeingState(QObject* parent = nullptr);

    double progress() const { return progress_; }  // 0...1
    void setProgress(double progress);
    const QString& sub() const { return sub_; }    // what is being done
    void setSub(QString sub);

    const QString& freedTitle() const { return freedTitle_; }
    void setFreedTitle(QString title);
    double freedMeasuredGB() const { return freedMeasuredGB_; }
    void setFreedMeasuredGB(double gb);
    const QString& freedFreeNow() const { return freedFreeNow_; }
    void setFreedFreeNow(QString text);
    const std::optional<QString>& freedHold() const { return freedHold_; }
    void setFreedHold(std::optional<QString> hold);
    int healthDelta() const { return healthDelta_; }
    void setHealthDelta(int points);
    // Each process the flow ended, "name · memory", in order (none: nothing ended).
    const QStringList& freedEnded() const { return freedEnded_; }
    void setFreedEnded(QStringList ended);

signals:
    void progressChanged();
    void resultChanged();

private:
    double progress_ = 0;
    QString sub_;
    QString freedTitle_;
    double freedMeasuredGB_ = 0;
    QString freedFreeNow_;
    std::optional<QString> freedHold_;
    int healthDelta_ = 0;
    QStringList freedEnded_;
};

}  // namespace vantry
