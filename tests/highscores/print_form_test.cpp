// Printing on a form: the print position moves with the text, Tab goes to a
// column of average character widths from column 1 at the left edge (on the
// next line when the position is past it), and Cls clears back to the picture.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/form_print.h"

namespace {

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.setTwips(0, 0, 400 * platform::kTwipsPerPixel, 200 * platform::kTwipsPerPixel);
        form.setPrintFont(platform::sansSerifFont(8.25, true));
        QImage pic(100, 50, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        form.setPicture(pic);
        form.setFormBackColor(Qt::darkGreen);
        form.setForeColor(Qt::white);
    }
    platform::PrintForm form;
};

TEST_F(PrintFormTest, StandInFontHasTheOldFacesMeasures) {
    EXPECT_EQ(form.textHeight(), 13);
    EXPECT_EQ(form.columnWidth(), 6);
}

TEST_F(PrintFormTest, PrintMovesAlongAndAnEndedLineGoesToTheLeftEdge) {
    form.setCurrentX(25);
    form.Print(QStringLiteral("Ab"));
    EXPECT_EQ(form.currentX(), 25 + QFontMetrics(form.font()).horizontalAdvance("Ab"));
    EXPECT_EQ(form.currentY(), 0);
    form.PrintLine();
    EXPECT_EQ(form.currentX(), 0);
    EXPECT_EQ(form.currentY(), form.textHeight());
}

TEST_F(PrintFormTest, TabGoesToItsColumnOrToItOnTheNextLine) {
    form.Tab(1);
    EXPECT_EQ(form.currentX(), 0);
    form.Tab(10);
    EXPECT_EQ(form.currentX(), 9 * form.columnWidth());
    EXPECT_EQ(form.currentY(), 0);
    form.Tab(10);  // already there: stays on the line
    EXPECT_EQ(form.currentY(), 0);
    form.Print(QStringLiteral("x"));
    form.Tab(5);
    EXPECT_EQ(form.currentX(), 4 * form.columnWidth());
    EXPECT_EQ(form.currentY(), form.textHeight());
}

TEST_F(PrintFormTest, ClsClearsThePrintingAndKeepsThePicture) {
    const QImage before = form.printed();
    EXPECT_EQ(before.pixel(10, 10), QColor(Qt::blue).rgb());
    EXPECT_EQ(before.pixel(150, 10), QColor(Qt::darkGreen).rgb());
    form.setCurrentY(5);
    form.Print(QStringLiteral("WWWW"));
    EXPECT_NE(form.printed(), before);
    form.Cls();
    EXPECT_EQ(form.printed(), before);
    EXPECT_EQ(form.currentX(), 0);
    EXPECT_EQ(form.currentY(), 0);
}

TEST_F(PrintFormTest, TextIsOneColourWithoutAntiAliasing) {
    form.Print(QStringLiteral("Stage"));
    const QImage img = form.printed();
    for (int y = 0; y < form.textHeight(); ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb px = img.pixel(x, y);
            EXPECT_TRUE(px == QColor(Qt::white).rgb() || px == QColor(Qt::blue).rgb())
                << x << "," << y;
        }
}

}  // namespace
