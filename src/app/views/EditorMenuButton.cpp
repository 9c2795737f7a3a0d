#include "app/views/EditorMenuButton.h"

#include "developer/services/ToolsState.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QFutureWatcher>
#include <QMenu>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace vantry {

namespace {

constexpr int kChevron = 10;
constexpr int kSpacing = 4;

}  // namespace

EditorMenuButton::EditorMenuButton(ToolsState& tools, Choices choices, std::function<void(const std::string&)> choose,
                                   QWidget* parent)
    : QAbstractButton(parent), tools_(&tools), choose_(std::move(choose)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Open files in"));
    connect(&tools, &ToolsState::preferredEditorChanged, this, [this] {
        updateGeometry();
        update();
    });
    if (choices) {
        auto* watcher = new QFutureWatcher<std::vector<std::string>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            choices_ = watcher->result();
            read_ = true;
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(std::move(choices)));
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu();
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
}

QString EditorMenuButton::label() const {
    const std::string name = tools_ ? tools_->preferredEditor() : std::string();
    return name.empty() ? tr("System default") : QString::fromStdString(name);
}

QMenu* EditorMenuButton::buildMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [this, menu](const QString& title, const std::string& value) {
        QString shown = title;
        QAction* action = menu->addAction(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this, [this, value] {
            if (choose_) choose_(value);
        });
    };
    add(tr("System default"), {});
    for (const auto& name : choices_) add(QString::fromStdString(name), name);
    return menu;
}

QSize EditorMenuButton::sizeHint() const {
    const QFont font = KitText::fontFor(styleFont(TextStyle::headline), KitEnvironment::of(this));
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(label()) + kSpacing + kChevron, std::max(metrics.height(), kChevron) + 4};
}

void EditorMenuButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = KitText::fontFor(styleFont(TextStyle::headline), environment);
    painter.setFont(font);
    painter.setPen(toQColor(environment.color(tokens::teal)));
    const int textWidth = width() - kSpacing - kChevron;
    painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(label(), font, textWidth, TextCut::none, this));
    SymbolImage::paint(painter, QRectF(width() - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron),
                       "chevron.up.chevron.down", toQColor(environment.color(tokens::inkMuted)));
}

}  // namespace vantry
