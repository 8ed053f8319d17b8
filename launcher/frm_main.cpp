/*
 * Builds the launcher window from pictures placed in twips and wires each picture's pointer and
 * click callbacks to the form's handlers. Each tile has a normal and a highlighted image at the
 * same index of two arrays. A move onto a normal image swaps in the highlighted one and plays a
 * sound, but only while RolloverArmed is 1, and any move over the background re-arms it and
 * restores every normal image. Clicks play a click sound and then toggle the help text, quit, or
 * start the tile's program below AppFolder, which Form_Load sets as the last step of construction.
 */
#include "frm_main.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "launcher/help_text.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/picture_preloader.h"
#include "platform/shell.h"
#include "platform/snd_play_sound.h"

namespace {

// Twips per pixel. Twip positions are divided by it with integer division, so any remainder is
// dropped.
constexpr int kTw = platform::kTwipsPerPixel;

// Loads a picture from the launcher's resources; for example, "icon" reads :/launcher/icon.png.
QImage picture(const std::string& name) {
    return platform::readPicture(QStringLiteral(":/launcher/") + QString::fromStdString(name) +
                                 QStringLiteral(".png"));
}

// An image control exactly as large as its picture, at a place in twips.
platform::ImageControl* imageAt(QWidget* parent, const std::string& name, int leftTwips,
                                int topTwips) {
    const QImage pic = picture(name);
    auto* img = new platform::ImageControl(parent, leftTwips / kTw, topTwips / kTw, pic.width(),
                                           pic.height());
    img->setObjectName(QString::fromStdString(name));
    img->setPicture(pic);
    // Every image takes the pointer moves over it, handled or not, so a move
    // over a highlighted picture never reaches the background beneath.
    img->setMouseTracking(true);
    img->setAttribute(Qt::WA_NoMousePropagation);
    return img;
}

}  // namespace

// Controls are created in a fixed order: the help and exit buttons, then each tile's two images,
// then the text box. Form_Load runs last, so AppFolder is empty until construction ends.
frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("Brimvale"));
    setWindowIcon(QIcon(QPixmap::fromImage(picture("icon"))));
    setBackColor(Qt::black);
    background_ = picture("background");
    setClientTwips(45, 330, 9525, 6825);
    setMouseTracking(true);

    // The hot spot lies 6 pixels from the picture's left edge, on its top row.
    const QCursor pointer = platform::makePointer(picture("pointer"), 6, 0);

    imgHelp = imageAt(this, "imgHelp", 105, 105);
    imgHelp->setCursor(pointer);
    imgHelp->onMouseMove = [this](int, int, int, int) { imgHelp_MouseMove(); };
    imgHelp->onClick = [this] { imgHelp_Click(); };

    imgExit = imageAt(this, "imgExit", 8565, 105);
    imgExit->setCursor(pointer);
    imgExit->onMouseMove = [this](int, int, int, int) { imgExit_MouseMove(); };
    imgExit->onClick = [this] { imgExit_Click(); };

    // Only the normal image has a move handler, so highlighting always starts from it. The
    // highlighted image starts hidden and alone shows the pointer cursor. A click on either image
    // starts the same tile.
    for (int i = 0; i < launcher::kTileCount; ++i) {
        const launcher::TileRow& row = launcher::kTiles[static_cast<size_t>(i)];
        auto* normal =
            imageAt(this, launcher::imageName(row, false), row.normal.left, row.normal.top);
        normal->onMouseMove = [this, i](int, int, int, int) { imgTile1_MouseMove(i); };
        normal->onClick = [this, i] { imgTile_Click(i); };
        auto* high = imageAt(this, launcher::imageName(row, true), row.highlighted.left,
                             row.highlighted.top);
        high->setCursor(pointer);
        high->onClick = [this, i] { imgTile_Click(i); };
        high->setShown(false);
        normalImages[static_cast<size_t>(i)] = normal;
        highlightedImages[static_cast<size_t>(i)] = high;
    }

    buildTextBox();
    Form_Load();
}

void frmMain::buildTextBox() {
    // The text box is a window of its own in the old toolkit, so it lies above
    // every image.
    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setGeometry(195 / kTw, 1470 / kTw, 9195 / kTw, 5370 / kTw);
    txtHelp->setReadOnly(true);
    txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = txtHelp->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    // The selection stays visible when the text loses the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    txtHelp->setPalette(pal);
    // The built-in text is read as Latin-1 and passed through displayText before it is shown.
    txtHelp->setPlainText(platform::displayText(QString::fromLatin1(launcher::helpText())));
    // Pointer moves over the text reach no handler of the window.
    for (QWidget* w : {static_cast<QWidget*>(txtHelp), txtHelp->viewport(),
                       static_cast<QWidget*>(txtHelp->verticalScrollBar())})
        w->setAttribute(Qt::WA_NoMousePropagation);
    // Starts hidden; the help button's click toggles it.
    txtHelp->hide();
    txtHelp->raise();
}

void frmMain::Form_Load() {
    // Armed at start, so the first move onto a tile or button can sound.
    RolloverArmed = 1;
    AppFolder = platform::appPath();
    // A drive's root ("/" here, "C:\" once) already ends in a separator.
    if (AppFolder.empty() || (AppFolder.back() != '\\' && AppFolder.back() != '/'))
        AppFolder += '\\';
}

// The name is appended to AppFolder, so the file is looked up in the launcher's folder. SND_ASYNC
// returns without waiting for the sound to end.
void frmMain::playMouseOverSnd(const std::string& pmWaveFile) {
    platform::sndPlaySoundA((AppFolder + pmWaveFile).c_str(), platform::SND_ASYNC);
}

// Runs on every background move. setShown skips images already in the wanted state, so the repeats
// change nothing.
void frmMain::initialiseGame() {
    for (int i = 0; i < launcher::kTileCount; ++i) {
        normalImages[static_cast<size_t>(i)]->setShown(true);
        highlightedImages[static_cast<size_t>(i)]->setShown(false);
    }
}

void frmMain::Form_MouseMove(int, int, int, int) {
    // Runs on every move over the background, not only on entering it.
    RolloverArmed = 1;
    initialiseGame();
}

// Does nothing while disarmed, so a tile sounds and highlights once per visit from the background.
// Once it is highlighted, the pointer is over the highlighted image, which has no move handler.
void frmMain::imgTile1_MouseMove(int tile) {
    if (RolloverArmed == 0) return;
    playMouseOverSnd("ROLLOVER.WAV");
    highlightedImages[static_cast<size_t>(tile)]->setShown(true);
    normalImages[static_cast<size_t>(tile)]->setShown(false);
    RolloverArmed = 0;
}

// Sounds like a tile but highlights nothing. It disarms too, so a tile reached from here without
// crossing the background neither sounds nor highlights.
void frmMain::imgHelp_MouseMove() {
    if (RolloverArmed == 0) return;
    playMouseOverSnd("ROLLOVER.WAV");
    RolloverArmed = 0;
}

void frmMain::imgExit_MouseMove() {
    if (RolloverArmed == 0) return;
    playMouseOverSnd("ROLLOVER.WAV");
    RolloverArmed = 0;
}

void frmMain::imgHelp_Click() {
    playMouseOverSnd("BUTCLICK.WAV");
    // isVisibleTo(this) reads the box's own shown state, so the toggle works whatever the window's
    // visibility.
    txtHelp->setVisible(!txtHelp->isVisibleTo(this));
}

void frmMain::imgExit_Click() {
    playMouseOverSnd("BUTCLICK.WAV");
    // Closing the window alone is not relied on: the event loop is also told to end.
    close();
    QCoreApplication::quit();
}

void frmMain::imgTile_Click(int tile) {
    const launcher::TileRow& row = launcher::kTiles[static_cast<size_t>(tile)];
    playMouseOverSnd("BUTCLICK.WAV");
    const std::string file = AppFolder + row.path;
    // By ShellExecuteA's convention, a result of 32 or less means failure, which shows the tile's
    // message, for example "Vindrel game not opened".
    const intptr_t result =
        platform::ShellExecuteA(reinterpret_cast<void*>(winId()), "OPEN", file.c_str(), nullptr,
                                nullptr, platform::SW_SHOWNORMAL);
    if (result <= 32)
        platform::MsgBox(QString::fromStdString(launcher::failureMessage(row)),
                         platform::vbOKOnly | platform::vbExclamation,
                         QStringLiteral("Program Execution Failed"));
}

void frmMain::paintEvent(QPaintEvent*) {
    // The picture is drawn unscaled from the top-left corner; the black of
    // the window shows where it ends.
    QPainter p(this);
    p.drawImage(0, 0, background_);
}

// Converts the pixel position to twips for the handler; for example, x = 10 gives 10 * kTw. The
// button and shift arguments are always 0.
void frmMain::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    Form_MouseMove(0, 0, pos.x() * kTw, pos.y() * kTw);
}
