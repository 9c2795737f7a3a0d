#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace vantry {

class KitText;

// The warning that an app's footprint totals may be low: an "eye.slash"
// glyph in amber, the title "These totals may be low" and a sentence naming
// the first three places that could not be read, on an amber panel (radius
// 18, a hairline of amber). Full Disk Access has no counterpart on Linux
// (every place an account may read is read), so the banner never asks for
// it and carries no button.
class FootprintBlindSpotBanner : public QWidget {
    Q_OBJECT
public:
    explicit FootprintBlindSpotBanner(std::vector<std::string> places, QWidget* parent = nullptr);

    KitText* title() const { return title_; }
    KitText* message() const { return message_; }

    // "Vantry couldn't read <first three places>, so whatever is in there is
    // not counted here."
    static QString messageFor(const std::vector<std::string>& places);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitText* title_;
    KitText* message_;
};

}  // namespace vantry
