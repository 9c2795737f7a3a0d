#include "fit/ScreenFit.h"

#include "gallery/ScreenCatalog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace vantry::fit {

std::unique_ptr<QWidget> shownScreen(const Screen& screen, ColorScheme scheme, int width) {
    std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, scheme));
    width = std::clamp(width, page->minimumWidth(), page->maximumWidth());
    int height = std::max(page->height(), page->minimumSizeHint().height());
    if (page->hasHeightForWidth()) height = std::max(height, page->heightForWidth(width));
    if (QLayout* layout = page->layout(); layout && layout->hasHeightForWidth())
        height = std::max(height, layout->totalHeightForWidth(width));
    page->resize(width, height);
    page->show();
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    return page;
}

std::unique_ptr<QWidget> screenNamed(const QString& name) {
    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == name; });
    if (found == screens.end()) return nullptr;
    return shownScreen(*found, ColorScheme::light, 1240);
}

QStringList textsOf(QWidget* root) {
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisibleTo(root) && !textOf(widget).isEmpty()) texts << textOf(widget);
    return texts;
}

QStringList misfitsOfEveryScreen(ColorScheme scheme, int width, double textScale) {
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = textScale});
    QStringList faults;
    for (const Screen& screen : ScreenCatalog::screens()) {
        const std::unique_ptr<QWidget> page = shownScreen(screen, scheme, width);
        for (const QString& fault : misfitsOf(page.get())) faults << screen.name + ": " + fault;
    }
    KitEnvironment::shared().setAppOverrides(before);
    return faults;
}

QString textOf(const QWidget* widget) {
    if (const auto* text = qobject_cast<const KitText*>(widget)) return text->shownText();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

QStringList misfitsOf(QWidget* root) {
    TextFit::clearMisfits();
    root->grab();
    // The live lanes read the same faults through the app's probe.
    QStringList found;
    for (const TextMisfit& misfit : TextFit::faultsUnder(root, false)) found << misfit.sentence();
    found.removeDuplicates();
    return found;
}

}  // namespace vantry::fit
