#pragma once

#include "KitTesting.h"

#include "ui/views/KitColor.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantry::test {

// Two colours alike within `tolerance` in each channel.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A view test's window: white, in the light scheme, its widgets in a row or
// a column without margins.
class KitWindowTest : public ::testing::Test {
protected:
    explicit KitWindowTest(QBoxLayout::Direction direction = QBoxLayout::TopToBottom) : direction_(direction) {}

    void SetUp() override {
        ensureApp();
        window = std::make_unique<QWidget>();
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.colorScheme = ColorScheme::light});
        window->setPalette(QPalette(Qt::white));
        window->setAutoFillBackground(true);
        box = new QBoxLayout(direction_, window.get());
        box->setContentsMargins(0, 0, 0, 0);
    }

    // Shows the window (at `size` when given) and lets widgets added to it
    // since show themselves.
    void show(QSize size = {}) {
        if (size.isValid()) window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    // A kit colour as it shows over the white window.
    QColor over(const Color& color) const {
        return toQColor(KitEnvironment::of(window.get()).resolve(color).over(Rgba::hex(0xFFFFFF)));
    }

    std::unique_ptr<QWidget> window;
    QBoxLayout* box = nullptr;

private:
    QBoxLayout::Direction direction_;
};

}  // namespace vantry::test
