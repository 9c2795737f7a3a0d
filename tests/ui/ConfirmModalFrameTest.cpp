#include "KitTesting.h"

#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace confirmModalFrameTest {
namespace {

QList<QWidget*> bands(int count, int height) {
    QList<QWidget*> made;
    for (int index = 0; index < count; ++index) {
        auto* band = new QWidget;
        band->setFixedHeight(height);
        made << band;
    }
    return made;
}

struct Dialog {
    QDialog dialog;
    ConfirmModalFrame* frame;
    Dialog(QList<QWidget*> content, bool emphasise = false) {
        frame = new ConfirmModalFrame(QStringLiteral("Delete 3 files?"),
                                      QStringLiteral("They go to the Trash, where you can get them back."),
                                      QStringLiteral("Frees 2.4 GB"), emphasise, 460, 240, content);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    }
    void show() {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

TEST(ConfirmModalFrame, BodyIsAsTallAsItsBandsUpToTheLimitAndThenScrolls) {
    test::ensureApp();
    Dialog shortOne(bands(2, 30));
    shortOne.show();
    EXPECT_EQ(shortOne.frame->width(), 460);
    EXPECT_EQ(shortOne.frame->body()->height(), 2 * 30 + 12);
    EXPECT_EQ(shortOne.frame->body()->verticalScrollBar()->maximum(), 0);

    Dialog tall(bands(10, 40));
    tall.show();
    EXPECT_EQ(tall.frame->body()->height(), 240);
    EXPECT_GT(tall.frame->body()->verticalScrollBar()->maximum(), 0);
    // The cost stays below the body, inside the frame.
    EXPECT_GT(tall.frame->costText()->y(), tall.frame->body()->geometry().bottom());
    EXPECT_LE(tall.frame->costText()->geometry().bottom(), tall.frame->height() - 24);
}

TEST(ConfirmModalFrame, LongTextsWrapInsideTheWidthAndEmphasisChangesOnlyTheCostColour) {
    test::ensureApp();
    auto* frame = new ConfirmModalFrame(
        QStringLiteral("Delete every one of the four thousand files you picked in the Downloads folder?"),
        QStringLiteral("They go to the Trash."), QStringLiteral("Frees 2.4 GB"), true, 360, 200, bands(1, 20));
    std::unique_ptr<QWidget> owner(frame);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_LE(frame->titleText()->geometry().right(), 360 - 24);
    EXPECT_GT(frame->titleText()->height(), 2 * 22);  // more than one line
    ConfirmModalFrame plain(QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("Frees 2.4 GB"), false, 360, 200,
                            {});
    EXPECT_EQ(plain.costText()->drawnFont(), frame->costText()->drawnFont());
}

TEST(ConfirmModalFrame, EscapeCancelsReturnConfirmsAndADestructiveActionIsNeverTheDefault) {
    test::ensureApp();
    int cancelled = 0;
    int confirmed = 0;
    int deleted = 0;
    {
        Dialog dialog(bands(1, 20));
        dialog.frame->addAction(ConfirmModalFrame::cancelButton(QStringLiteral("Cancel"), [&] { ++cancelled; }),
                                ConfirmModalFrame::ActionKind::cancel);
        // Asked to be the default, the destructive action refuses.
        auto* destroy = ConfirmModalFrame::destructiveButton(QStringLiteral("Delete"), false, [&] { ++deleted; });
        dialog.frame->addAction(destroy, ConfirmModalFrame::ActionKind::destructive, true);
        dialog.show();
        EXPECT_FALSE(dialog.frame->defaultAction());
        destroy->setFocus();
        QTest::keyClick(&dialog.dialog, Qt::Key_Return);
        QTest::keyClick(destroy, Qt::Key_Return);
        EXPECT_EQ(deleted, 0);
        QTest::keyClick(&dialog.dialog, Qt::Key_Escape);
        EXPECT_EQ(cancelled, 1);
        QTest::mouseClick(destroy, Qt::LeftButton);
        EXPECT_EQ(deleted, 1);
    }
    {
        Dialog dialog(bands(1, 20));
        auto* confirm = ConfirmModalFrame::confirmButton(QStringLiteral("Move to Trash"), [&] { ++confirmed; });
        dialog.frame->addAction(confirm, ConfirmModalFrame::ActionKind::confirm, true);
        dialog.show();
        EXPECT_EQ(dialog.frame->defaultAction(), confirm);
        QTest::keyClick(&dialog.dialog, Qt::Key_Return);
        EXPECT_EQ(confirmed, 1);
    }
    {
        Dialog dialog(bands(1, 20));
        QWidget* held = ConfirmModalFrame::destructiveButton(QStringLiteral("Delete"), true, [&] { ++deleted; });
        dialog.frame->addAction(held, ConfirmModalFrame::ActionKind::destructive);
        dialog.show();
        auto* pill = qobject_cast<HoldToConfirmButton*>(held);
        ASSERT_TRUE(pill);
        EXPECT_EQ(pill->displayedLabel(), QStringLiteral("Hold to Delete"));
        QTest::mouseClick(pill, Qt::LeftButton);
        QTest::keyClick(pill, Qt::Key_Return);
        QTest::keyClick(pill, Qt::Key_Space);
        EXPECT_EQ(deleted, 1);
    }
}

// Shown inside a host that dismisses on Escape itself (the sheet host, a
// page's detail sheet), the frame's Escape cancels the frame alone.
TEST(ConfirmModalFrame, EscapeInsideAHostThatAlsoTakesEscapeCancelsTheFrameOnly) {
    test::ensureApp();
    int cancelled = 0;
    int dismissed = 0;
    Dialog dialog(bands(1, 20));
    QShortcut* hostEscape = EscapeShortcut::make(&dialog.dialog, Qt::WidgetWithChildrenShortcut);
    QObject::connect(hostEscape, &QShortcut::activated, [&] { ++dismissed; });
    QAbstractButton* cancel = ConfirmModalFrame::cancelButton(QStringLiteral("Cancel"), [&] { ++cancelled; });
    dialog.frame->addAction(cancel, ConfirmModalFrame::ActionKind::cancel);
    dialog.show();
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(dismissed, 0);
    // With the frame gone, Escape is the host's again.
    dialog.frame->hide();
    dialog.dialog.setFocus();
    QTest::keyClick(&dialog.dialog, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace confirmModalFrameTest
}  // namespace vantry
