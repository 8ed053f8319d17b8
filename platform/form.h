#pragma once
// Top-level windows placed and sized in twips, as the old forms were: 15 twips
// a pixel, and a window's width and height are its outer size, frame and
// caption included. The frame is that of a fixed single border unless the
// window chooses another (setBorder). A window's left and top place its outer
// edge: the window manager's frame where there is one, the window itself
// where there is none.

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace platform {

constexpr int kTwipsPerPixel = 15;
// The non-client area of a window with a fixed single border and a caption.
constexpr int kFramePx = 3;
constexpr int kCaptionPx = 19;

// Screen size in twips.
int screenWidthTwips();
int screenHeightTwips();

// The window-placement rule: (screen - size) \ 2, in whole twips.
int centredTwips(int screenTwips, int sizeTwips);

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // The window's border as the old forms set it, which decides where the
    // client area lies inside the outer size.
    //  - FixedSingle: a frame and a title bar (the default).
    //  - DialogNoCaption: a fixed dialog frame and no title bar (no caption
    //    text and no control box). Window managers here cannot draw a frame
    //    without a title bar, so the window shows its client area alone,
    //    which is then its outer edge.
    //  - None: no frame at all; the client area is the whole window.
    enum class Border { FixedSingle, DialogNoCaption, None };
    void setBorder(Border border);
    Border border() const { return border_; }

    // Kept off the taskbar: the window manager sees a tool window.
    void setShowInTaskbar(bool on);

    // Outer geometry in twips: the client area takes the size that the
    // border leaves, and the outer edge stands at left, top.
    void setTwips(int left, int top, int width, int height);
    void resizeTwips(int width, int height) { setTwips(leftTwips(), topTwips(), width, height); }
    // Sizes the window so that its client area is width x height twips, the
    // frame and caption of its border added around it.
    void resizeClientTwips(int width, int height);
    void moveTwips(int left, int top) { setTwips(left, top, widthTwips(), heightTwips()); }
    int leftTwips() const { return left_; }
    int topTwips() const { return top_; }
    int widthTwips() const { return width_; }
    int heightTwips() const { return height_; }
    // Centres the window on the screen by the placement rule, on its outer
    // size as it shows: the client area with the frame the window manager
    // draws (none without one). That frame is known only once the window is
    // mapped; a window centred before then is centred again once it is,
    // unless it was placed elsewhere meanwhile.
    void centre();

    // A window without a caption bar (no title, control box, minimise or
    // maximise button): its frame alone surrounds the client area. Call
    // before placing the window.
    void setNoCaption();

    // For a window with a sizable frame: places and sizes the client area
    // itself (top-left corner on the screen, width, height, in twips); the
    // user may resize the window afterwards.
    void setClientTwips(int left, int top, int width, int height);

    // The drawable (client) area in pixels.
    int clientWidth() const;
    int clientHeight() const;

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setBackColor(const QColor& c);

    // Key preview: the form sees each key before its controls.
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }

    // Focus navigation by Tab and the arrow keys among the form's controls; on
    // by default. A form whose own key handler wants those keys switches it off.
    void setFocusNavigation(bool on) { focusNavigation_ = on; }
    bool focusNavigation() const { return focusNavigation_; }

    // The window's Cancel button: Esc presses it. A window without one takes
    // no button press from Esc.
    void setCancelButton(QAbstractButton* button);

    // The form shown last whose activation has not arrived yet (the window
    // system activates a window some time after it is shown), or null. A
    // message box opened meanwhile belongs to it.
    static Form* awaitingActivation();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The non-client area of the window's border, in pixels.
    int framePx() const;
    int captionPx() const;

    // Moves the outer edge to left_, top_.
    void placeOuter();
    // The frame around the client area as now known (none before mapping).
    QMargins frameMargins() const;

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool centred_ = false;   // placed by centre() and not moved since
    QMargins centredFrame_;  // the frame that centring counted with
    Border border_ = Border::FixedSingle;
    bool keyPreview_ = false;
    bool captionBar_ = true;
    bool focusNavigation_ = true;
    QPointer<QAbstractButton> cancelButton_;
};

}  // namespace platform
