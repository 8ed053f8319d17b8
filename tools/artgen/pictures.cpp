/*
 * Collects every picture and lays them out for inspection. allPictures pairs each resource name
 * with the function that draws it, runs each once and checks the result against art::kPictures by
 * position; contactSheet packs the finished pictures into rows on one image, scaled up, each under
 * a label with its name and size.
 */
#include "pictures.h"

#include <QFontMetrics>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "assets/art/art_names.h"
#include "kit.h"

namespace artgen {

std::vector<NamedPicture> allPictures() {
    // Entries that need arguments are wrapped in lambdas so every drawing is called the same way,
    // with none; the order must match art::kPictures exactly, since the check below compares by
    // index.
    const std::vector<std::pair<QString, std::function<QImage()>>> drawings{
        {"hero_sprites", [] { return carSheet(heroLook()); }},
        {"enemy_sprites0", [] { return carSheet(enemyLook(0)); }},
        {"enemy_sprites1", [] { return carSheet(enemyLook(1)); }},
        {"enemy_sprites2", [] { return carSheet(enemyLook(2)); }},
        {"enemy_sprites3", [] { return carSheet(enemyLook(3)); }},
        {"explosion", explosionSheet},
        {"bckpic", tileSet},
        {"greytile", greyTile},
        {"radtile", radarTile},
        {"rad_hero", [] { return radarDot(palette::ramp(heroLook().body, 11)); }},
        {"rad_flag", [] { return radarDot(palette::ramp(Hue::Yellow, 10)); }},
        {"rad_enemy0", [] { return radarDot(radarEnemyColour(0)); }},
        {"rad_enemy1", [] { return radarDot(radarEnemyColour(1)); }},
        {"rad_enemy2", [] { return radarDot(radarEnemyColour(2)); }},
        {"rad_enemy3", [] { return radarDot(radarEnemyColour(3)); }},
        {"radar_screen", radarScreen},
        {"FUELBAR", fuelBar},
        {"FUELDEC", fuelColumn},
        {"intro_picture", introPicture},
        {"status_strip", statusStrip},
        {"panel", panel},
        {"btn_start", [] { return buttonFace("Start", "Game", Hue::Green); }},
        {"btn_options", [] { return buttonFace("OPTIONS", "", Hue::Blue); }},
        {"btn_highscores", [] { return buttonFace("HIGH", "SCORES", Hue::Blue); }},
        {"btn_credits", [] { return buttonFace("CREDITS", "", Hue::Blue); }},
        {"btn_pause", [] { return buttonFace("PAUSE", "", Hue::Orange); }},
        {"btn_resume", [] { return buttonFace("RESUME", "", Hue::Green); }},
        {"btn_help", [] { return buttonFace("HELP", "", Hue::Blue); }},
        {"btn_quit", [] { return buttonFace("QUIT", "", Hue::Red); }},
        {"button_pointer", buttonPointer},
        {"hiscore_back", highScorePicture},
        {"title_picture", titlePicture},
        {"about_picture", aboutPicture},
        {"winner_picture", winnerPicture},
        {"menu_pointer", menuPointer},
        {"vindrel_icon", gameIcon},
    };
    if (drawings.size() != art::kPictures.size())
        throw std::logic_error("the drawing list and the picture list differ");
    std::vector<NamedPicture> out;
    for (size_t i = 0; i < drawings.size(); ++i) {
        const art::PictureSize& want = art::kPictures[i];
        const QString name = drawings[i].first;
        QImage image = drawings[i].second();
        // A wrong name, width or height throws, so no file is written in a size the picture table
        // does not list.
        if (name.toStdString() != want.name || image.width() != want.width ||
            image.height() != want.height)
            throw std::logic_error("picture " + name.toStdString() + " has the wrong name or size");
        out.push_back({name, image});
    }
    return out;
}

QImage contactSheet(const std::vector<NamedPicture>& pictures, int scale) {
    constexpr int kMaxWidth = 1500, kGap = 12, kLabel = 16;
    // Lay the pictures out in rows, left to right.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    for (const NamedPicture& pic : pictures) {
        // Each slot is at least 90 pixels wide however narrow the picture: the 1 x 4 fuel column
        // at scale 2 gets 90, not 2.
        const int w = std::max(pic.image.width() * scale, 90), h = pic.image.height() * scale;
        // Wrap once the slot and its gap would pass 1500 pixels, e.g. x 1400 and w 90 gives 1502;
        // the x > kGap test puts a picture wider than the limit alone on its row and never leaves
        // a row empty.
        if (x + w + kGap > kMaxWidth && x > kGap) {
            x = kGap;
            // The next row starts below this row's tallest picture plus its label strip and gap.
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + kGap;
        // x already includes the trailing gap, so width ends up as the sheet's right edge.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // The last row's height has not been added to y yet, so it is added here.
    QImage sheet = canvas(width, y + rowHeight + kLabel + kGap, QColor(60, 60, 70));
    QPainter p(&sheet);
    p.setFont(font(Face::Sans, 12));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& img = pictures[i].image;
        // Each place is the label's top; the picture sits kLabel pixels lower, drawn at scale
        // times its size.
        const QRect target(places[i].x, places[i].y + kLabel, img.width() * scale,
                           img.height() * scale);
        // A checkerboard shows through transparent pixels.
        for (int cy = target.top(); cy <= target.bottom(); cy += 8)
            for (int cx = target.left(); cx <= target.right(); cx += 8)
                p.fillRect(QRect(cx, cy, 8, 8).intersected(target),
                           ((cx + cy) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
        p.drawImage(target, img);
        p.setPen(Qt::white);
        // A baseline at 12 keeps the label inside the 16-pixel strip above the picture.
        p.drawText(places[i].x, places[i].y + 12,
                   QString("%1 %2x%3").arg(pictures[i].name).arg(img.width()).arg(img.height()));
    }
    p.end();
    return sheet;
}

}  // namespace artgen
