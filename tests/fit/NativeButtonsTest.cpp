// Every button a screen shows is one of the kit's: none asks the platform's
// style for a button's bevel, label or menu arrow, nor for a combo box's
// frame, arrow or label. Native grey buttons ("Run Checkup", "Look Again",
// "Close", "Save This Search") once stood among the kit's, a native menu
// button drew its arrow over its count ("Everything 0⌄"), and the All Files
// rail's value menus were the platform's combo boxes.
#include "gallery/ScreenCatalog.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitToolButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace vantry {
namespace nativeButtonsTest {
namespace {

// The platform's style, noting every button that has it draw a part of a button.
class ButtonPartsNoted : public QProxyStyle {
public:
    explicit ButtonPartsNoted(std::set<const QWidget*>& noted)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), noted_(noted) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonCommand || element == PE_PanelButtonTool || element == PE_PanelButtonBevel ||
            element == PE_IndicatorArrowDown || element == PE_IndicatorButtonDropDown ||
            element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
            note(widget);
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_PushButton || element == CE_PushButtonBevel || element == CE_PushButtonLabel ||
            element == CE_ToolButtonLabel || element == CE_CheckBox || element == CE_RadioButton ||
            element == CE_ComboBoxLabel) {
            note(widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control == CC_ToolButton || control == CC_ComboBox) note(widget);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    void note(const QWidget* widget) const {
        if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget))
            noted_.insert(widget);
    }
    std::set<const QWidget*>& noted_;
};

QString described(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    QString name = button && !button->text().isEmpty() ? button->text()
                   : combo && !combo->currentText().isEmpty() ? combo->currentText()
                                                               : widget->accessibleName();
    if (name.isEmpty()) name = widget->toolTip();
    return QString::fromLatin1(widget->metaObject()->className()) + " \"" + name + "\"";
}

TEST(NativeButtons, NoScreenShowsAButtonThePlatformDraws) {
    test::ensureApp();
    std::set<const QWidget*> noted;
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new ButtonPartsNoted(noted));
    QStringList faults;
    for (const Screen& screen : ScreenCatalog::screens()) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, ColorScheme::light));
        page->show();
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        noted.clear();
        page->grab();
        QStringList here;
        for (const QWidget* widget : noted) here << described(widget);
        here.sort();
        here.removeDuplicates();
        for (const QString& button : here) faults << screen.name + ": " + button;
        // A menu button's chevron stands beside its text, inside the button.
        for (const KitToolButton* button : page->findChildren<KitToolButton*>()) {
            if (!button->isVisibleTo(page.get())) continue;
            const KitToolButton::Parts parts = button->parts();
            const QRectF inside = QRectF(button->rect());
            for (const QRectF& part : {parts.icon, parts.text, parts.chevron}) {
                if (!part.isEmpty() && !inside.contains(part))
                    faults << screen.name + ": " + described(button) + " draws past its edge";
            }
            if (!parts.chevron.isEmpty() && parts.chevron.intersects(parts.text))
                faults << screen.name + ": " + described(button) + " draws its chevron over its text";
            // A label the button never draws (a menu button left icon-only
            // showed a bare chevron where "Group by: Kind" belonged).
            if (parts.icon.isEmpty() && parts.text.isEmpty())
                faults << screen.name + ": " + described(button) + " draws neither its icon nor its text";
        }
    }
    QApplication::setStyle(QStyleFactory::create(before));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " native buttons:\n" << faults.join('\n').toStdString();
}

// A button that draws itself, as the kit's do.
class PaintedOnly : public QAbstractButton {
public:
    explicit PaintedOnly(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Painted"));
        resize(80, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawText(rect(), text()); }
};

// The check itself sees a native button and a native combo box, and passes
// the kit's own drawing.
TEST(NativeButtons, TheCheckTellsAPlatformButtonFromAPaintedOne) {
    test::ensureApp();
    std::set<const QWidget*> noted;
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new ButtonPartsNoted(noted));
    QWidget window;
    auto* native = new QPushButton(QStringLiteral("Native"), &window);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("500 MB"), QStringLiteral("1 GB")});
    combo->move(100, 0);
    auto* painted = new PaintedOnly(&window);
    painted->move(0, 40);
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    noted.clear();
    window.grab();
    QApplication::setStyle(QStyleFactory::create(before));
    EXPECT_TRUE(noted.contains(native));
    EXPECT_TRUE(noted.contains(combo));
    EXPECT_FALSE(noted.contains(painted));
}

}  // namespace
}  // namespace nativeButtonsTest
}  // namespace vantry
