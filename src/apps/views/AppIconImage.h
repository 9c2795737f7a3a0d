#pragma once

#include <QIcon>
#include <QWidget>

#include <string>

namespace vantry {

// One file's icon (an app bundle's, a desktop entry's, a folder's...) drawn
// `size` square: the desktop's picture for the path from the shared icon
// cache, the folder icon when the path gives none.
class AppIconImage : public QWidget {
    Q_OBJECT
public:
    AppIconImage(std::string path, double size, QWidget* parent = nullptr);

    const std::string& path() const { return path_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string path_;
    double size_;
    QIcon icon_;
};

}  // namespace vantry
