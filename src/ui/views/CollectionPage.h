#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace vantry {

class CollectionBrowser;

// A page of items in the kit's collection browser that, while it has none to
// list, shows a message page in the browser's place. The message page is
// made anew only when its key (what it says, or the state it stands for)
// changes, so a page rebuilt with nothing new keeps its message as it is.
class CollectionPage : public QWidget {
    Q_OBJECT
public:
    CollectionBrowser* browser() const { return browser_; }
    // The message page shown now; none while the browser is shown.
    QWidget* message() const;

protected:
    explicit CollectionPage(QWidget* parent);

    void showBrowser();
    // Shows the message page of `key`, made by `make` unless the one shown last has that key.
    void showMessage(const QString& key, const std::function<QWidget*()>& make);
    // The key of the message shown now; empty while the browser is shown.
    const QString& messageKey() const { return messageKey_; }

private:
    QStackedLayout* stack_;
    CollectionBrowser* browser_;
    QPointer<QWidget> message_;
    QString messageKey_;
};

}  // namespace vantry
