// Windows shown modally wait until they are hidden or gone, and the border a
// form chooses decides where its client area lies inside its twips.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/form.h"
#include "platform/modal.h"

namespace {

// The timer has the form as context, so it runs inside showModal's wait, while the form is shown
// and application-modal.
TEST(ShowModal, WaitsUntilTheFormIsHidden) {
    platform::Form f;
    bool hiddenWhileWaiting = false;
    QTimer::singleShot(0, &f, [&] {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.windowModality(), Qt::ApplicationModal);
        f.hide();
        hiddenWhileWaiting = true;
    });
    platform::showModal(f);
    EXPECT_TRUE(hiddenWhileWaiting) << "returned before the form was hidden";
    EXPECT_FALSE(f.isVisible());
}

// Counts the Hide events that the window system raises, as when a window
// manager minimises the window.
class SpontaneousHides : public QObject {
public:
    explicit SpontaneousHides(QWidget& w) { w.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && e->spontaneous()) ++count;
        return false;
    }
};

// Each nested zero-delay timer runs on a later pass of showModal's wait: minimise, then check
// modality and restore, then hide. Only that last, program-made hide may end the wait.
TEST(ShowModal, WaitsOnThroughAMinimiseAndRestoreUntilTheProgramHidesIt) {
    platform::Form f;
    SpontaneousHides hides(f);
    bool restored = false, hiddenByProgram = false;
    QTimer::singleShot(0, &f, [&] {
        f.showMinimized();
        QTimer::singleShot(0, &f, [&] {
            EXPECT_EQ(f.windowModality(), Qt::ApplicationModal);
            f.showNormal();
            restored = true;
            QTimer::singleShot(0, &f, [&] {
                EXPECT_TRUE(f.isVisible());
                f.hide();
                hiddenByProgram = true;
            });
        });
    });
    platform::showModal(f);
    // One spontaneous Hide proves the minimise really produced a window-system hide, the case
    // showModal must wait through.
    EXPECT_EQ(hides.count, 1) << "the minimise raised no window-system Hide";
    EXPECT_TRUE(restored) << "returned at the minimise";
    EXPECT_TRUE(hiddenByProgram) << "returned before the program hid the window";
    EXPECT_FALSE(f.isVisible());
}

TEST(ShowModal, EndsWhenTheFormIsDestroyedMeanwhile) {
    // The QPointer turns null when the form is deleted, so the check after showModal reads no
    // freed object.
    QPointer<platform::Form> f = new platform::Form;
    // The context is qApp, not the form, so the call is not tied to the object it deletes.
    QTimer::singleShot(0, qApp, [&] { delete f.data(); });
    platform::showModal(*f);
    EXPECT_TRUE(f.isNull());
}

struct BorderCase {
    const char* name;
    platform::Form::Border border;
    // The expected rectangle is in pixels, and the border-less case shows the scale: 1500/15 =
    // 100, 1200/15 = 80, 9720/15 = 648 and 7320/15 = 488. FixedSingle loses 6 × 25 pixels to its
    // frame and caption, and DialogNoCaption loses 6 × 6.
    QRect client;  // for a window of 9720 x 7320 twips at 1500, 1200 twips
    bool frameless;
};

// Gives gtest the case's name when it prints a parameter.
void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

class FormBorder : public ::testing::TestWithParam<BorderCase> {};

TEST_P(FormBorder, PlacesTheClientAreaInsideTheTwips) {
    platform::Form f;
    f.setBorder(GetParam().border);
    f.setTwips(1500, 1200, 9720, 7320);
    EXPECT_EQ(QRect(f.pos(), QSize(f.clientWidth(), f.clientHeight())), GetParam().client);
    EXPECT_EQ(f.windowFlags().testFlag(Qt::FramelessWindowHint), GetParam().frameless);
    // Whatever the border, the twips read back as they were set.
    EXPECT_EQ(f.widthTwips(), 9720);
    EXPECT_EQ(f.leftTwips(), 1500);
}

INSTANTIATE_TEST_SUITE_P(
    All, FormBorder,
    ::testing::Values(
        BorderCase{"FixedSingle", platform::Form::Border::FixedSingle, {100, 80, 642, 463}, false},
        BorderCase{
            "DialogNoCaption", platform::Form::Border::DialogNoCaption, {100, 80, 642, 482}, true},
        BorderCase{"None", platform::Form::Border::None, {100, 80, 648, 488}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching the taskbar setting changes only the window type, between Qt::Tool and Qt::Window; the
// frameless flag set by the border stays.
TEST(FormTaskbar, OffTheTaskbarIsAToolWindowAndKeepsItsOtherFlags) {
    platform::Form f;
    f.setBorder(platform::Form::Border::None);
    f.setShowInTaskbar(false);
    EXPECT_EQ(f.windowType(), Qt::Tool);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    f.setShowInTaskbar(true);
    EXPECT_EQ(f.windowType(), Qt::Window);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace
