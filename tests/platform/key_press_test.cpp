// The form's KeyPress preview and a form shown modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "platform/form.h"
#include "platform/key_press.h"
#include "platform/modal.h"
#include "platform/send_keys.h"

namespace {

class KeyPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new platform::Form();
        form_->setTwips(0, 0, 3000, 2000);
        edit_ = new QLineEdit(form_);
        ok_ = new QPushButton("OK", form_);
        ok_->move(0, 40);
        ok_->setAutoDefault(true);
        QObject::connect(ok_, &QPushButton::clicked, [this] { ++clicks_; });
        new platform::KeyPressFilter(form_, [this](int16_t& k) {
            seen_.push_back(k);
            if (k == discard_) k = 0;
        });
        form_->setKeyPreview(true);
        form_->show();
        form_->activateWindow();
        QApplication::processEvents();
        edit_->setFocus();
        ASSERT_EQ(QGuiApplication::focusWindow(), form_->windowHandle());
    }
    void TearDown() override { delete form_; }
    void type(const char* keys) {
        ASSERT_TRUE(platform::SendKeys(keys));
        QApplication::processEvents();
    }

    platform::Form* form_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::vector<int16_t> seen_;
    int16_t discard_ = -1;
    int clicks_ = 0;
};

// Trace: 'a', 'Z' and '5' are typed, {bs} (code 8) deletes the '5' and {enter} (code 13) adds
// nothing to a one-line edit, so the filter sees five codes and the text ends as "aZ".
TEST_F(KeyPressTest, CharactersReachTheFormFirstAndThenTheControl) {
    type("aZ5{bs}{enter}");
    EXPECT_EQ(seen_, (std::vector<int16_t>{'a', 'Z', '5', 8, 13}));
    EXPECT_EQ(edit_->text(), "aZ");
}

TEST_F(KeyPressTest, AKeySetToZeroNeverReachesTheControl) {
    // The filter zeroes only this code, so 'a' and 'c' still reach the edit.
    discard_ = 'b';
    type("abc");
    EXPECT_EQ(edit_->text(), "ac");
}

// Tab moves the focus from the edit to the button, and Enter then clicks it because the button is
// auto-default.
TEST_F(KeyPressTest, TabAndEnterOnAFocusedButtonAreNotCharactersOfTheForm) {
    type("{tab}");
    ASSERT_EQ(form_->focusWidget(), ok_);
    type("{enter}");
    // The filter saw neither key, though both went through the form.
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(clicks_, 1);  // the button took its Enter
}

TEST_F(KeyPressTest, NothingWhileKeyPreviewIsOff) {
    form_->setKeyPreview(false);
    type("ab");
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(edit_->text(), "ab");
}

TEST(ShowModal, IsModalUntilTheFormIsHidden) {
    platform::Form form;
    form.setTwips(0, 0, 3000, 2000);
    bool wasModal = false;
    // A zero-delay timer runs once showModal is processing events, so it sees the form while it is
    // modal, and hiding the form is what lets showModal return.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == &form;
        form.hide();
    });
    platform::showModal(form);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ShowModal, ReturnsWhenTheFormIsDestroyed) {
    auto* form = new platform::Form();
    form->setTwips(0, 0, 3000, 2000);
    // The test passes only if showModal returns after the form is deleted inside its wait.
    QTimer::singleShot(0, [form] { delete form; });
    platform::showModal(*form);
    SUCCEED();
}

}  // namespace
