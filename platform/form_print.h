#pragma once
// Printing on a form, as the old forms' Print method did: text goes at the
// current position (CurrentX, CurrentY in pixels) and moves it on; ending a
// line (an empty Print) goes to the left edge of the next text line; Tab(n)
// moves to print column n, a column being the average character width of the
// form's font, column 1 at the left edge. What is printed stays on the form,
// which repaints it by itself, until Cls clears it back to the picture.
//
// Text is drawn without anti-aliasing, in the fore colour alone, on what lies
// beneath, as the old bitmap fonts were.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "platform/form.h"

namespace platform {

// The stand-in for the old "MS Sans Serif": DejaVu Sans, the face the font
// matcher gives for that name, named outright so every machine draws the same.
// At 8.25 points bold its lines are 13 pixels high and its average character
// 6 pixels wide, as the old face's were, so printed columns fit where they
// did. Sized in pixels at 96 dots an inch and never anti-aliased.
QFont sansSerifFont(double points, bool bold);

class PrintForm : public Form {
    Q_OBJECT
public:
    explicit PrintForm(QWidget* parent = nullptr);

    // The form's picture, drawn at the client's top-left corner; the back
    // colour shows where it does not reach.
    void setPicture(const QImage& picture);
    void setFormBackColor(const QColor& c);
    void setForeColor(const QColor& c) { fore_ = c; }
    QColor foreColor() const { return fore_; }
    void setFontUnderline(bool on);
    // The font that Print and Tab use.
    void setPrintFont(const QFont& f);

    int currentX() const { return x_; }
    int currentY() const { return y_; }
    void setCurrentX(int x) { x_ = x; }
    void setCurrentY(int y) { y_ = y; }

    // Clears what was printed (the picture stays); the position returns to
    // the top-left corner.
    void Cls();
    // Prints text at the current position and stays on the line after it.
    void Print(const QString& text);
    // Ends the line: the left edge of the next text line.
    void PrintLine();
    // Moves to print column `column` (from 1). A position already past it
    // goes to that column of the next line.
    void Tab(int column);

    // The height of a text line and the width of a print column, in pixels.
    int textHeight() const;
    int columnWidth() const;

    // The client's pixels: picture, back colour and everything printed.
    const QImage& printed() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ensureCanvas();

    QImage picture_;
    QImage canvas_;
    QColor back_ = Qt::black;
    QColor fore_ = Qt::black;
    QFont font_;
    int x_ = 0, y_ = 0;
};

}  // namespace platform
