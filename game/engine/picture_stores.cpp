#include "picture_stores.h"

#include <QImage>
#include <QString>

namespace vindrel {

namespace {

// Puts a built-in picture into a store; a missing picture leaves the store
// black at its size.
bool loadInto(platform::Surface& store, const char* name) {
    QImage img(QStringLiteral(":/art/%1.png").arg(QLatin1String(name)));
    if (img.isNull()) return false;
    store.setPicture(img.convertToFormat(QImage::Format_RGB32));
    return true;
}

}  // namespace

bool SpriteForm::load() {
    bool ok = true;
    ok &= loadInto(radar_screen, "radar_screen");
    ok &= loadInto(hero_sprites, "hero_sprites");
    for (int i = 0; i < 4; ++i) {
        const std::string sheet = "enemy_sprites" + std::to_string(i);
        const std::string dot = "rad_enemy" + std::to_string(i);
        ok &= loadInto(enemy_sprites[i], sheet.c_str());
        ok &= loadInto(rad_enemy[i], dot.c_str());
    }
    ok &= loadInto(explosion, "explosion");
    ok &= loadInto(bckpic, "bckpic");
    ok &= loadInto(greytile, "greytile");
    ok &= loadInto(radtile, "radtile");
    ok &= loadInto(rad_hero, "rad_hero");
    ok &= loadInto(rad_flag, "rad_flag");
    ok &= loadInto(FUELBAR, "FUELBAR");
    ok &= loadInto(FUELDEC, "FUELDEC");
    ok &= loadInto(intro_picture, "intro_picture");
    ok &= loadInto(Pause_Button, "btn_pause");
    ok &= loadInto(Resume_Button, "btn_resume");
    loaded = true;
    return ok;
}

SpriteForm& sprite_form() {
    static SpriteForm form;
    return form;
}

EntireTrack& Entire_Track() {
    static EntireTrack form;
    return form;
}

}  // namespace vindrel
