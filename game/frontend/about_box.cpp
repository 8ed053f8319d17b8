// The about box and the winner window: two picture windows of the game.

#include "game/frontend/about_box.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "assets/art/art_names.h"
#include "game/engine/engine_hooks.h"
#include "platform/command_button.h"
#include "platform/modal.h"
#include "platform/picture_preloader.h"

namespace vindrel {

namespace {

// Never freed by the game: it lives as long as the process.
frm_AboutBox*& aboutHolder() {
    static frm_AboutBox* box = nullptr;
    return box;
}

QImage art(std::string_view name) {
    return platform::loadPicture(art::resourcePath(name));
}

}  // namespace

frm_AboutBox::frm_AboutBox(QWidget* parent) : platform::Form(parent) {
    setCaption(QStringLiteral("About Vindrel"));
    // A title bar without a control box or minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackColor(QColor(128, 128, 128));
    QFont f = platform::labelFont();
    f.setPixelSize(13);  // 9.75 points
    setFont(f);
    resizeTwips(6060, 5970);

    Picture = new platform::ImageControl(this, 0, 0, 400, 400);
    const QImage picture = art("about_picture");
    if (!picture.isNull()) Picture->setPicture(picture);

    btn_OK = new platform::CommandButton(QStringLiteral("OK"), this);
    btn_OK->setGeometry(2520 / platform::kTwipsPerPixel, 5040 / platform::kTwipsPerPixel,
                        1035 / platform::kTwipsPerPixel, 360 / platform::kTwipsPerPixel);
    btn_OK->setDefault(true);
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OK_Click(); });
}

void frm_AboutBox::Form_Load() {
    centre();
}

void frm_AboutBox::btn_OK_Click() {
    hide();
}

void frm_AboutBox::closeEvent(QCloseEvent* e) {
    // Closed by the window manager: hidden like OK does, never unloaded.
    e->ignore();
    hide();
}

frm_AboutBox* loadAboutBox() {
    if (!aboutHolder()) {
        aboutHolder() = new frm_AboutBox;
        aboutHolder()->Form_Load();
    }
    return aboutHolder();
}

frm_AboutBox* aboutBox() {
    return aboutHolder();
}

void showAboutBox() {
    platform::showModal(*loadAboutBox());
}

void unloadAboutBox() {
    delete aboutHolder();
    aboutHolder() = nullptr;
}

winner_form::winner_form(QWidget* parent) : platform::Form(parent) {
    setCaption(QStringLiteral("Winning Form"));
    setBorder(Border::None);
    setShowInTaskbar(false);
    setBackColor(Qt::black);
    Picture = new platform::ImageControl(this, 0, 0, 640, 480);
    const QImage picture = art("winner_picture");
    if (!picture.isNull()) Picture->setPicture(picture);
    // Clicks on the picture are clicks on the window.
    Picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void winner_form::Form_Load() {
    // Maximised without a border: the whole screen.
    setGeometry(0, 0, platform::screenWidthTwips() / platform::kTwipsPerPixel,
                platform::screenHeightTwips() / platform::kTwipsPerPixel);
    setWindowState(Qt::WindowMaximized);
}

void winner_form::Form_Click() {
    close();
}

void winner_form::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (rect().contains(e->position().toPoint())) Form_Click();
}

void winner_form::keyPressEvent(QKeyEvent* e) {
    // No key closes the window; only a click does.
    e->accept();
}

void showWinnerForm() {
    winner_form form;
    form.Form_Load();
    platform::showModal(form);
}

void installFrontDoorHooks() {
    hooks.showAboutBox = [] { showAboutBox(); };
    hooks.showWinnerForm = [] { showWinnerForm(); };
}

}  // namespace vindrel
