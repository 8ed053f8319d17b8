// Where windows stand: a window the player asks for comes to the front with
// the focus, also when a message box comes up while it is being shown (the
// high-score table after the box that reports a damaged table file); the
// about box and the options dialog centre their outer edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <random>

#include "game/frontend/about_box.h"
#include "game/frontend/high_score_form.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/setup_form.h"
#include "gameflow/flow_fixture.h"

namespace vindrel::flowtest {
namespace {

class FrontWindow : public GameFlow {
protected:
    void TearDown() override {
        delete High_Score_Form::loaded();
        GameFlow::TearDown();
    }
};

TEST_F(FrontWindow, TheTableTakesTheFocusAfterTheDamagedTableBox) {
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    std::mt19937 random(28);
    std::vector<uint8_t> junk(100);
    for (uint8_t& b : junk) b = static_cast<uint8_t>(random());
    writeFile(highScorePath(), junk);

    // The real box, answered with Return on its OK as the player does.
    platform::setMsgBoxHandler({});
    QString boxText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    showHighScoreWindow();
    EXPECT_TRUE(boxText.contains(QLatin1String("damaged"))) << boxText.toStdString();

    High_Score_Form* table = High_Score_Form::loaded();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == table; }, 5000))
        << "the active window is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"));
    EXPECT_EQ(QApplication::focusWidget(), table->Command1);
}

// The box that comes up while a window is shown belongs to that window, not
// to the window that was active before it.
TEST_F(FrontWindow, TheDamagedTableBoxStandsOverTheTable) {
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    writeFile(highScorePath(), std::vector<uint8_t>(100, 0xEE));
    platform::setMsgBoxHandler({});
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    showHighScoreWindow();
    EXPECT_EQ(owner, High_Score_Form::loaded());
}

// The outer edge of a window (its frame, which the window system reports once
// the window is shown) stands at the centred place for the outer size, and
// at the window's left and top.
void expectCentredByTheOuterEdge(platform::Form& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect outer = w.frameGeometry();
    ASSERT_NE(outer, w.geometry()) << "the window system drew no frame";
    const int left = platform::centredTwips(platform::screenWidthTwips(),
                                            outer.width() * platform::kTwipsPerPixel);
    const int top = platform::centredTwips(platform::screenHeightTwips(),
                                           outer.height() * platform::kTwipsPerPixel);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.frameGeometry().topLeft() ==
                   QPoint(left / platform::kTwipsPerPixel, top / platform::kTwipsPerPixel);
        },
        5000))
        << "the outer edge stands at " << w.frameGeometry().x() << ", " << w.frameGeometry().y();
    EXPECT_EQ(w.leftTwips(), left);
    EXPECT_EQ(w.topTwips(), top);
}

TEST_F(FrontWindow, TheAboutBoxIsCentredByItsOuterEdge) {
    frm_AboutBox box;
    box.Form_Load();
    expectCentredByTheOuterEdge(box);
}

TEST_F(FrontWindow, TheOptionsDialogIsCentredByItsOuterEdge) {
    setup_form d;
    d.Form_Load();
    expectCentredByTheOuterEdge(d);
}

// A window placed at a left and top has its outer edge there, shown or not.
TEST_F(FrontWindow, LeftAndTopPlaceTheOuterEdge) {
    platform::Form f;
    f.setTwips(1500, 1200, 6000, 4500);
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(100, 80));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_NE(f.frameGeometry(), f.geometry()) << "the window system drew no frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.frameGeometry().topLeft() == QPoint(100, 80); }))
        << "the outer edge stands at " << f.frameGeometry().x() << ", " << f.frameGeometry().y();
    // Placed elsewhere once shown: no centring comes back.
    f.centre();
    f.moveTwips(300, 450);
    QApplication::processEvents();
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(20, 30));
}

}  // namespace
}  // namespace vindrel::flowtest
