// The image control's mouse events for the real sequences the window system
// delivers (through QWindowSystemInterface, as a mouse would): a
// double-click's second press raises DblClick and no MouseDown or Click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/controls.h"

namespace {

// Each test gets a fresh shown window with one image control whose handlers append to a shared
// log.
class ImageControlMouse : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        image_ = new platform::ImageControl(window_.get(), 10, 10, 50, 30);
        // Handlers log only the button number; the left button is expected as 1.
        image_->onMouseDown = [this](int b, int, int, int) {
            log_ += "down" + std::to_string(b) + " ";
        };
        image_->onMouseUp = [this](int b, int, int, int) {
            log_ += "up" + std::to_string(b) + " ";
        };
        image_->onClick = [this] { log_ += "click "; };
        window_->show();
        // Events are sent only once the window is exposed, so they reach a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Events are sent to the QWindow so they pass through the window system path as a mouse's
    // would.
    QWindow* handle() { return window_->windowHandle(); }
    // A window point that the tests use to land on the control.
    QPoint inside() const { return QPoint(30, 20); }

    std::unique_ptr<QWidget> window_;
    platform::ImageControl* image_ = nullptr;
    std::string log_;
};

TEST_F(ImageControlMouse, ASingleClickRaisesDownUpClick) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(log_, "down1 up1 click ");
}

TEST_F(ImageControlMouse, ADoubleClickActsOnceWithoutADblClickHandler) {
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inside());
    // With no double-click handler, the second press raises nothing and only its release is
    // logged.
    EXPECT_EQ(log_, "down1 up1 click up1 ");
}

TEST_F(ImageControlMouse, TheSecondPressRaisesDblClick) {
    image_->onDblClick = [this] { log_ += "dblclick "; };
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inside());
    // DblClick fires on the second press, before its release, replacing that press's MouseDown and
    // Click.
    EXPECT_EQ(log_, "down1 up1 click dblclick up1 ");
}

TEST_F(ImageControlMouse, TwoClicksFarApartInTimeAreTwoClicks) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inside());
    // Two separate clicks each give the full down, up and click sequence, with no double-click.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(log_, "down1 up1 click down1 up1 click ");
}

}  // namespace
