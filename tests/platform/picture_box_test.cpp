// A picture box painted through Qt (no direct path under the offscreen
// platform): a frame drawn on it repaints the part of it that shows, and
// neither a sibling over it nor its border.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include "platform/picture.h"

using namespace platform;

namespace {

// Counts its paints and the regions asked for.
class Counting : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct Screen {
    QWidget window;
    PictureBox* box;
    Counting* strip;
    Picture frame{40, 30};
    bool direct = true;
    Screen() {
        window.resize(100, 80);
        // A 2-pixel border, the store 40 x 30; the strip covers its last rows
        // and its bottom border, as the status strip covers the track.
        box = new PictureBox(&window, 0, 0, 40, 30, 2);
        strip = new Counting(&window);
        strip->setGeometry(0, 28, 100, 10);
        frame.cls();
        direct = box->presentDirectly();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
};

}  // namespace

TEST(PictureBoxOnQt, AFrameDoesNotRepaintTheSiblingOverIt) {
    Screen s;
    ASSERT_FALSE(s.direct);
    const int before = s.strip->paints;
    for (int i = 0; i < 3; ++i) {
        BitBlt(*s.box, 0, 0, 40, 30, s.frame, 0, 0, SRCCOPY);
        settle();
    }
    EXPECT_EQ(s.strip->paints, before);
}

TEST(PictureBoxOnQt, AFrameShowsWhereNothingCoversTheBoxAndTheBorderStays) {
    Screen s;
    const QImage first = s.window.grab().toImage();
    Picture red(40, 30);
    red.mutableImage().fill(QColor(255, 0, 0));
    BitBlt(*s.box, 0, 0, 40, 30, red, 0, 0, SRCCOPY);
    settle();
    const QImage after = s.window.grab().toImage();
    // Pixels of the store at its place inside the border, below the strip's top no more.
    EXPECT_EQ(after.pixel(2, 2), QColor(255, 0, 0).rgb());
    EXPECT_EQ(after.pixel(41, 27), QColor(255, 0, 0).rgb());
    // The border's corner pixels are those of the first paint.
    EXPECT_EQ(after.pixel(0, 0), first.pixel(0, 0));
    EXPECT_EQ(after.pixel(1, 1), first.pixel(1, 1));
    EXPECT_EQ(after.pixel(43, 0), first.pixel(43, 0));
}
