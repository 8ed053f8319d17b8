// The real message box, driven by Esc and by its close box as a user would:
// a box with Cancel answers Cancel, a box with OK alone answers OK, and a
// Yes/No box (no Cancel) ignores both and waits for Yes or No; Enter answers
// with the button that has the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/msgbox.h"

using namespace platform;

namespace {

enum class Action { Escape, CloseBox };

struct BoxCase {
    const char* name;
    int style;
    Action action;
    int expected;  // the answer, or 0: the box stays open
};

// Shows the box for real and acts on it once it is up. A box that stays open
// is then answered with its first button, so the call returns.
struct Outcome {
    int answer = 0;
    bool openAfterAction = false;
    bool closeBoxShown = true;
};

Outcome showAndAct(int style, Action action) {
    Outcome out;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        out.closeBoxShown = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        if (action == Action::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        QApplication::processEvents();
        out.openAfterAction = box->isVisible();
        if (out.openAfterAction) box->buttons().first()->click();
    });
    out.answer = MsgBox(QStringLiteral("Question?"), style, QStringLiteral("Title"));
    return out;
}

class RealBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RealBox, EscAndTheCloseBoxAnswerAsTheOldBoxes) {
    const BoxCase& c = GetParam();
    const Outcome out = showAndAct(c.style, c.action);
    if (c.expected == 0) {
        EXPECT_TRUE(out.openAfterAction) << "the box answered by itself";
        EXPECT_FALSE(out.closeBoxShown) << "a box without Cancel shows an active close box";
    } else {
        EXPECT_FALSE(out.openAfterAction);
        EXPECT_EQ(out.answer, c.expected);
        EXPECT_TRUE(out.closeBoxShown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealBox,
    ::testing::Values(BoxCase{"YesNoEsc", vbYesNo | vbQuestion, Action::Escape, 0},
                      BoxCase{"YesNoCloseBox", vbYesNo, Action::CloseBox, 0},
                      BoxCase{"YesNoCancelEsc", vbYesNoCancel, Action::Escape, vbCancel},
                      BoxCase{"YesNoCancelCloseBox", vbYesNoCancel, Action::CloseBox, vbCancel},
                      BoxCase{"OkCancelEsc", vbOKCancel, Action::Escape, vbCancel},
                      BoxCase{"OkCancelCloseBox", vbOKCancel, Action::CloseBox, vbCancel},
                      BoxCase{"OkEsc", vbOKOnly | vbExclamation, Action::Escape, vbOK},
                      BoxCase{"OkCloseBox", vbOKOnly, Action::CloseBox, vbOK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealBoxYesNo, TheButtonsStillAnswer) {
    for (auto [button, expected] : {std::pair{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}) {
        QTimer::singleShot(0, [button = button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(button)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNo, QStringLiteral("Save Game")), expected);
    }
}

struct EnterCase {
    const char* name;
    int style;
    QMessageBox::StandardButton focused;
    int expected;
};

// Enter (Return or the keypad's) answers with the button that has the focus,
// whichever it is, not only with the default one.
class RealBoxEnter : public ::testing::TestWithParam<std::tuple<EnterCase, Qt::Key>> {};

TEST_P(RealBoxEnter, AnswersWithTheFocusedButton) {
    const auto& [c, key] = GetParam();
    QTimer::singleShot(0, [&c, key = key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(c.focused), nullptr);
        box->button(c.focused)->setFocus(Qt::TabFocusReason);
        const auto mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(box->windowHandle(), key, mods);
        // A box still open is answered with its first button, so the call returns.
        if (box->isVisible()) box->buttons().first()->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Question?"), c.style, QStringLiteral("Title")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealBoxEnter,
    ::testing::Combine(
        ::testing::Values(EnterCase{"OkOnOk", vbOKOnly | vbExclamation, QMessageBox::Ok, vbOK},
                          EnterCase{"OkCancelOnOk", vbOKCancel, QMessageBox::Ok, vbOK},
                          EnterCase{"OkCancelOnCancel", vbOKCancel, QMessageBox::Cancel, vbCancel},
                          EnterCase{"YesNoOnYes", vbYesNo, QMessageBox::Yes, vbYes},
                          EnterCase{"YesNoOnNo", vbYesNo, QMessageBox::No, vbNo},
                          EnterCase{"YesNoCancelOnYes", vbYesNoCancel, QMessageBox::Yes, vbYes},
                          EnterCase{"YesNoCancelOnNo", vbYesNoCancel, QMessageBox::No, vbNo},
                          EnterCase{"YesNoCancelOnCancel", vbYesNoCancel, QMessageBox::Cancel,
                                    vbCancel}),
        ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Qt::Key_Return ? "Return" : "KeypadEnter");
    });

enum class InputFocus { Text, Ok, Cancel };

struct InputCase {
    const char* name;
    InputFocus focus;
    Qt::Key key;
    const char* expected;
};

class RealInputBox : public ::testing::TestWithParam<InputCase> {};

// The input box: Enter in the text answers OK, Enter on a button presses that
// button, and Esc answers Cancel (an empty text).
TEST_P(RealInputBox, EnterPressesTheFocusedButtonAndEscCancels) {
    const InputCase& c = GetParam();
    QTimer::singleShot(0, [&c] {
        auto* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* text = box->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        text->setText(QStringLiteral("ACE"));
        QWidget* target = text;
        for (auto* b : box->findChildren<QPushButton*>()) {
            const QString caption = b->text().remove(QLatin1Char('&'));
            if ((c.focus == InputFocus::Ok && caption == QLatin1String("OK")) ||
                (c.focus == InputFocus::Cancel && caption == QLatin1String("Cancel")))
                target = b;
        }
        ASSERT_TRUE(c.focus == InputFocus::Text || target != text) << "no such button";
        target->setFocus(Qt::TabFocusReason);
        const auto mods = c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(box->windowHandle(), c.key, mods);
        if (box->isVisible()) box->close();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Name?"), QStringLiteral("Title")).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealInputBox,
    ::testing::Values(InputCase{"ReturnInTheText", InputFocus::Text, Qt::Key_Return, "ACE"},
                      InputCase{"ReturnOnOk", InputFocus::Ok, Qt::Key_Return, "ACE"},
                      InputCase{"KeypadEnterOnOk", InputFocus::Ok, Qt::Key_Enter, "ACE"},
                      InputCase{"ReturnOnCancel", InputFocus::Cancel, Qt::Key_Return, ""},
                      InputCase{"KeypadEnterOnCancel", InputFocus::Cancel, Qt::Key_Enter, ""},
                      InputCase{"EscInTheText", InputFocus::Text, Qt::Key_Escape, ""},
                      InputCase{"EscOnOk", InputFocus::Ok, Qt::Key_Escape, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
