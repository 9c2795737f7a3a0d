#pragma once

// The fixture the docket's view tests share: an app, a US English locale and
// a preferences domain of their own.
#include "DocketFixtures.h"
#include "support/TestEnvironment.h"

#include "docket/services/DocketState.h"
#include "platform/PreferenceDomain.h"

#include <QLocale>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantry {

class DocketViews : public testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        defaults_ = PreferenceDomain::named("com.dunmarrow.vantry.tests.docketviews");
        defaults_->removeAll();
    }
    std::unique_ptr<DocketState> freshState() { return std::make_unique<DocketState>(nullptr, defaults_); }

    // A task as the builders make one, with texts of its own.
    static DocketTask task(DocketTaskKind kind, std::string id, bool irreversible = false) {
        DocketTask made = test::bareTask(kind, std::move(id));
        made.lede = "Your disk is almost full";
        made.ledeEmphasis = {"almost full"};
        made.note = "Only a few gigabytes are left";
        made.claim = "The disk is almost full";
        made.cost = "New files may fail to save";
        made.verb = "Free up space";
        made.irreversible = irreversible;
        if (irreversible) made.holdingVerb = "Keep holding to quit Mail";
        made.running = "Quitting Mail…";
        made.muteLabel = "Stop telling me about space";
        made.about = "Vantry watches the free space.";
        made.glyph = "internaldrive";
        return made;
    }

    std::shared_ptr<PreferenceDomain> defaults_;
};

// Presses a verb down at its centre (and keeps it there).
inline void pressDown(QWidget* widget) {
    QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
}
inline void letGo(QWidget* widget) {
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace vantry
