/*
 * Keeps an off-screen RGB32 canvas the size of the widget, built from the back colour, the picture
 * and all printed text, and paints the widget from it. Print draws text onto that canvas at the
 * current position in the print font and fore colour, then moves x past it. PrintLine and Tab move
 * the position by the font's line height and average character width. Cls drops the canvas so that
 * ensureCanvas rebuilds it from the back colour and picture alone. A resize rebuilds it at the new
 * size, copying the old pixels to the top-left.
 */
#include "form_print.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace platform {

QFont sansSerifFont(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Points become pixels at 96 per inch: 8.25 * 96 / 72 = 11 pixels.
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

PrintForm::PrintForm(QWidget* parent) : Form(parent), font_(sansSerifFont(8.25, false)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PrintForm::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    // The canvas has to be rebuilt to show the new picture, and rebuilding drops what was printed.
    Cls();
}

void PrintForm::setFormBackColor(const QColor& c) {
    back_ = c;
    setBackColor(c);
    Cls();
}

void PrintForm::setFontUnderline(bool on) {
    font_.setUnderline(on);
}

void PrintForm::setPrintFont(const QFont& f) {
    font_ = f;
    setFont(f);
}

void PrintForm::ensureCanvas() {
    // Never below 1x1, so a zero-sized widget still gets a non-null canvas.
    const QSize size(std::max(1, width()), std::max(1, height()));
    // An unchanged size keeps the canvas as it is, so painting does not keep rebuilding it.
    if (canvas_.size() == size) return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(back_);
    QPainter p(&fresh);
    p.drawImage(0, 0, picture_);
    // What was printed stays where it fits.
    if (!canvas_.isNull()) p.drawImage(0, 0, canvas_);
    p.end();
    canvas_ = fresh;
}

void PrintForm::Cls() {
    // A null canvas fails the size test, and the old pixels are not copied back.
    canvas_ = QImage();
    ensureCanvas();
    x_ = y_ = 0;
    update();
}

void PrintForm::Print(const QString& text) {
    ensureCanvas();
    const QFontMetrics fm(font_);
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font_);
    p.setPen(fore_);
    // drawText places the baseline, so adding the ascent puts the top of the text at y_.
    p.drawText(QPoint(x_, y_ + fm.ascent()), text);
    p.end();
    const int w = fm.horizontalAdvance(text);
    update(QRect(x_, y_, w + 1, textHeight()));
    x_ += w;
}

void PrintForm::PrintLine() {
    x_ = 0;
    y_ += textHeight();
}

void PrintForm::Tab(int column) {
    const int target = std::max(0, column - 1) * columnWidth();
    // Already past the column: the text line is ended first, so the tab lands on the next line.
    if (x_ > target) PrintLine();
    x_ = target;
}

int PrintForm::textHeight() const {
    return QFontMetrics(font_).height();
}

int PrintForm::columnWidth() const {
    return std::max(1, QFontMetrics(font_).averageCharWidth());
}

void PrintForm::paintEvent(QPaintEvent* e) {
    ensureCanvas();
    QPainter p(this);
    p.drawImage(e->rect(), canvas_, e->rect());
}

void PrintForm::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    ensureCanvas();
}

}  // namespace platform
