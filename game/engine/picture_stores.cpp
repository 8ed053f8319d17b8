#include "picture_stores.h"

#include <QImage>
#include <QString>
#include <iterator>

#include "assets/art/art_names.h"
#include "platform/picture_preloader.h"

namespace vindrel {

namespace {

// Puts a built-in picture into a store; a missing picture leaves the store
// black at its size. Taken from the start-up's preloaded pictures when they
// hold it.
bool loadInto(platform::Surface& store, std::string_view name) {
    const QImage img = platform::loadPicture(art::resourcePath(name), QImage::Format_RGB32);
    if (img.isNull()) return false;
    store.setPicture(img);
    return true;
}

}  // namespace

bool SpriteForm::load() {
    // The stores in the order of kPictureNames.
    platform::Surface* const stores[] = {
        &radar_screen, &hero_sprites,     &enemy_sprites[0], &rad_enemy[0],     &enemy_sprites[1],
        &rad_enemy[1], &enemy_sprites[2], &rad_enemy[2],     &enemy_sprites[3], &rad_enemy[3],
        &explosion,    &bckpic,           &greytile,         &radtile,          &rad_hero,
        &rad_flag,     &FUELBAR,          &FUELDEC,          &intro_picture,    &Pause_Button,
        &Resume_Button};
    static_assert(std::size(stores) == kPictureNames.size());
    bool ok = true;
    for (size_t i = 0; i < kPictureNames.size(); ++i) ok &= loadInto(*stores[i], kPictureNames[i]);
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
