// The real message box, driven by Esc and by its close box as a user would:
// a box with Cancel answers Cancel, a box with OK alone answers OK, and a
// Yes/No box (no Cancel) ignores both and waits for Yes or No.
#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace
