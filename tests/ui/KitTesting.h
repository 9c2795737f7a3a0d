#pragma once

#include "support/TestEnvironment.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace vantry::test {

// The app's overrides of the desktop for one test; the previous ones return
// afterwards, so tests never leak Reduce Motion or a scheme into each other.
class ScopedAppOverrides {
public:
    explicit ScopedAppOverrides(const EnvironmentOverrides& overrides)
        : saved_(KitEnvironment::shared().appOverrides()) {
        KitEnvironment::shared().setAppOverrides(overrides);
    }
    ~ScopedAppOverrides() { KitEnvironment::shared().setAppOverrides(saved_); }

private:
    EnvironmentOverrides saved_;
};

// A gallery page's section headings are there and shown, and none of the
// page's own children reaches past its right edge (or its left one).
inline void expectHeadingsShownAndNothingCutOff(QWidget* page, const QStringList& titles) {
    for (const QString& title : titles) {
        auto* heading = page->findChild<QLabel*>(title);
        EXPECT_TRUE(heading && heading->isVisible()) << title.toStdString();
    }
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->parentWidget() != page) continue;
        EXPECT_GE(child->geometry().left(), 0) << child->metaObject()->className();
        EXPECT_LE(child->geometry().right(), page->width()) << child->metaObject()->className();
    }
}

// What the widget renders; also written to $VANTRY_SNAPSHOT_DIR/<name>.png
// when that is set, for people to look at.
inline QImage snapshot(QWidget* widget, const QString& name) {
    const QImage image = widget->grab().toImage();
    const QByteArray folder = qgetenv("VANTRY_SNAPSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
    }
    return image;
}

// The snapshot in each colour scheme, "<name>-light" and "<name>-dark": the
// widget takes `overrides` with the scheme, and lays out again, before each.
inline void snapshotInBothSchemes(QWidget* widget, const QString& name, EnvironmentOverrides overrides) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        overrides.colorScheme = scheme;
        KitEnvironment::setOverrides(widget, overrides);
        for (int round = 0; round < 6; ++round) QApplication::processEvents();
        snapshot(widget, name + (scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }
}

// The text a tooltip shows for `widget`, read as the tooltip reads it (as
// HTML when it looks like HTML).
inline QString shownToolTip(QWidget* widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(widget, &help);
    QLabel* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible()) tip = qobject_cast<QLabel*>(top);
    }
    if (!tip) return {};
    const QString text = tip->text();
    QToolTip::hideText();
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

}  // namespace vantry::test
