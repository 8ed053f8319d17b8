/*
 * Keeps at most one high-score window alive. instance() builds it hidden on first use and hands
 * back the same window afterwards. Its OK button hides it, clears the holder and schedules its
 * deletion, so the next instance() call builds a fresh one.
 */
#include "game/frontend/high_score_form.h"

#include <QPointer>

#include "assets/art/art_names.h"
#include "platform/command_button.h"
#include "platform/picture_preloader.h"

namespace vindrel {

namespace {
// A QPointer goes null by itself once the window is destroyed, so loaded() never hands out a
// dangling pointer.
QPointer<High_Score_Form>& current() {
    static QPointer<High_Score_Form> form;
    return form;
}
}  // namespace

High_Score_Form& High_Score_Form::instance() {
    // A new window starts hidden, so callers must show it themselves.
    if (!current()) current() = new High_Score_Form;
    return *current();
}

High_Score_Form* High_Score_Form::loaded() {
    return current().data();
}

High_Score_Form::High_Score_Form() {
    setObjectName(QStringLiteral("High_Score_Form"));
    setNoCaption();
    setTwips(1980, 1335, 6855, 4215);
    const QFont font = platform::sansSerifFont(8.25, true);
    setPrintFont(font);
    setForeColor(QColor(255, 255, 0));
    setFormBackColor(QColor(255, 255, 0));
    setPicture(platform::loadPicture(art::resourcePath("hiscore_back")));

    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command1->setFont(font);
    Command1->setGeometry(2880 / platform::kTwipsPerPixel, 3480 / platform::kTwipsPerPixel,
                          855 / platform::kTwipsPerPixel, 375 / platform::kTwipsPerPixel);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void High_Score_Form::Command1_Click() {
    // Unloaded: the next showing loads a fresh window. It is deleted once its
    // button's click has finished.
    if (current() == this) current() = nullptr;
    hide();
    deleteLater();
}

}  // namespace vindrel
