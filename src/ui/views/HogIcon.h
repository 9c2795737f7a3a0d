#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class MonoTile;

// The icon of the application a process runs from, 24 points square: for
// an executable inside an app bundle the bundle's icon, else the icon of
// the file at the path; with no path, or nothing there, the terminal tile.
class HogIcon : public QWidget {
    Q_OBJECT
public:
    explicit HogIcon(std::optional<std::string> path = std::nullopt, QWidget* parent = nullptr);

    void setPath(std::optional<std::string> path);

    // What is shown: the path whose icon it is, or nothing for the tile.
    const std::optional<std::string>& shownPath() const { return shownPath_; }

    // "/A/Some.app/Contents/MacOS/Some" -> "/A/Some.app"; other paths unchanged.
    static std::string enclosingBundle(const std::string& path);

    static constexpr int kEdge = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> shownPath_;
    QIcon icon_;
    MonoTile* tile_;
};

}  // namespace vantry
