#pragma once

#include "ui/Color.h"

#include <QIcon>
#include <QUuid>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One fact of a profile; identified by its label within the profile.
struct ProfileRow {
    std::string label;
    std::string value;
    bool mono = false;  // the value is set in the monospaced design
};

// One button of a profile; identified by its label within the profile.
struct ProfileAction {
    std::string label;
    bool destructive = false;
    std::function<void()> run;  // called on the main thread
};

// What a developer page shows of a tool, package, runtime or container: an
// icon (its own image, else a symbol on a tile), a title, facts and actions.
// Every text is shown as the page passes it.
struct ProfileData {
    QUuid id = QUuid::createUuid();
    std::optional<QIcon> icon;
    std::optional<std::string> symbol;  // absent: "shippingbox"
    Color symbolTint = Color(tokens::brand2);
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<ProfileRow> rows;
    std::vector<ProfileAction> actions;
};

}  // namespace vantry
