// What a Qt 6 Widgets program holds at rest when it does only the least the
// app's Overview does at rest: one top-level window of the Overview's default
// size with a few labels, one small widget repainted every second, and a
// status item. Linked to Qt alone, none of our layers, so scripts/bench-rest
// can read it from outside beside the app and show the floor this machine's
// Qt, fonts and display set.
//
//   vantry_bare_window_probe
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

// The one small widget that changes every second, as the Overview's clock-driven readouts do.
class Ticker : public QWidget {
public:
    Ticker() { setFixedSize(120, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.drawText(rect(), Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    // The size the app's main window opens at (MainWindow::kDefaultSize).
    window.resize(1080, 860);
    auto* grid = new QGridLayout(&window);
    const QStringList texts{QStringLiteral("Memory"), QStringLiteral("CPU"), QStringLiteral("Disk"),
                            QStringLiteral("Network"), QStringLiteral("Battery"), QStringLiteral("Heat")};
    for (int index = 0; index < texts.size(); ++index) {
        grid->addWidget(new QLabel(texts[index]), index / 3, index % 3);
    }
    auto* ticker = new Ticker;
    grid->addWidget(ticker, 2, 0);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, ticker, qOverload<>(&QWidget::update));
    tick.start(1000);
    // The app asks for its status item on X11 whether or not a tray shows yet.
    QPixmap mark(22, 22);
    mark.fill(Qt::darkGray);
    QSystemTrayIcon status{QIcon(mark)};
    status.show();
    window.show();
    return QApplication::exec();
}
