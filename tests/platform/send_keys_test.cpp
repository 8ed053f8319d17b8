/*
 * SendKeys is driven against a form that holds a line edit, a button and a KeyPreviewFilter
 * logging each key's first code. Keys are queued by the call and delivered only when events are
 * next processed, reaching the preview before the focused control. A malformed text is refused
 * whole, so nothing of it is delivered. A handler set with setSendKeysHandler receives the text
 * instead of the form, and TearDown clears it so that later tests deliver keys again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/keys.h"
#include "platform/send_keys.h"

using platform::Form;
using platform::SendKeys;

namespace {

class SendKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new Form();
        form_->setTwips(0, 0, 3000, 2000);
        edit_ = new QLineEdit(form_);
        ok_ = new QPushButton("OK", form_);
        ok_->move(0, 40);
        QObject::connect(ok_, &QPushButton::clicked, [this] { log_.push_back("clicked"); });
        // Only the first code is logged; the second argument is ignored.
        new platform::KeyPreviewFilter(
            form_, [this](int16_t vk, int16_t) { log_.push_back(std::to_string(vk)); });
        form_->setKeyPreview(true);
        form_->show();
        form_->activateWindow();
        QApplication::processEvents();
        edit_->setFocus();
        ASSERT_EQ(QGuiApplication::focusWindow(), form_->windowHandle());
    }
    void TearDown() override {
        platform::setSendKeysHandler({});
        delete form_;
    }

    Form* form_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(SendKeysTest, KeysArriveAfterTheCallerReturnsThroughTheKeyPreview) {
    ASSERT_TRUE(SendKeys("{tab}{enter}"));
    EXPECT_TRUE(log_.empty());  // queued, not delivered inside the call
    QApplication::processEvents();
    // 9 is Tab and 13 is Enter, in the order they were written.
    EXPECT_EQ(log_, (std::vector<std::string>{"9", "13"}));
}

TEST_F(SendKeysTest, TabMovesTheFocusAndSpacePressesTheFocusedButton) {
    ASSERT_TRUE(SendKeys("{tab}"));
    QApplication::processEvents();
    ASSERT_EQ(form_->focusWidget(), ok_);
    ASSERT_TRUE(SendKeys("{ }"));
    QApplication::processEvents();
    // Space (32) is logged by the preview before the button's click, so the preview runs ahead of
    // the focused control.
    EXPECT_EQ(log_, (std::vector<std::string>{"9", "32", "clicked"}));
}

TEST_F(SendKeysTest, PlainCharactersAreTypedIntoTheFocusedControl) {
    ASSERT_TRUE(SendKeys("ab1"));
    QApplication::processEvents();
    EXPECT_EQ(edit_->text(), "ab1");
    // The typed lower-case letters are logged as 65 and 66, the same codes as 'A' and 'B', and the
    // digit '1' as 49, while the edit still gets "ab1".
    EXPECT_EQ(log_, (std::vector<std::string>{"65", "66", "49"}));
}

struct BadKeys {
    const char* name;
    const char* text;
};

class SendKeysRefused : public SendKeysTest, public ::testing::WithParamInterface<BadKeys> {};

// Even the valid 'a' in front of a bad brace never arrives, so the whole text is checked before
// any key is queued.
TEST_P(SendKeysRefused, SendsNothing) {
    EXPECT_FALSE(SendKeys(GetParam().text));
    QApplication::processEvents();
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(edit_->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, SendKeysRefused,
                         ::testing::Values(BadKeys{"UnknownName", "a{nope}"},
                                           BadKeys{"Unclosed", "a{tab"},
                                           BadKeys{"EmptyBraces", "{}"},
                                           BadKeys{"LoneClose", "a}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendKeysTest, NamesAreCaseInsensitiveAndTheHandlerSeesTheText) {
    std::vector<QString> sent;
    platform::setSendKeysHandler([&](const QString& k) { sent.push_back(k); });
    EXPECT_TRUE(SendKeys("{TAB}{Enter}"));
    QApplication::processEvents();
    // The handler gets the text exactly as passed, in one call, and nothing reaches the form's
    // preview.
    EXPECT_EQ(sent, (std::vector<QString>{"{TAB}{Enter}"}));
    EXPECT_TRUE(log_.empty());
}
