// The title picture: the game's name over a maze of its own tiles, with the
// player's car racing for a flag and two chasers behind it.

#include <QPainterPath>
#include <array>

#include "assets/art/art_names.h"
#include "kit.h"
#include "pictures.h"
#include "scene.h"

namespace artgen {
namespace {

// 10 x 8 cells of 50 x 50: K kerb, # wall, T trees, . road, F flag, S special flag,
// R rock, O skid patch.
constexpr std::array<const char*, 8> kMaze{{
    "KTKKKKKKKK",
    "KF.......K",
    "K.##T###.K",
    "K.#.F..#.K",
    "K...##..RK",
    "K.#....#.K",
    "TF..O#..SK",
    "KKKKTKKKKK",
}};

}  // namespace

QImage introPicture() {
    const QImage tiles = tileSet();
    QImage img = canvas(500, 400, palette::grey(0));
    QPainter p(&img);
    smooth(p);
    constexpr int kT = art::kTileSize;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            p.drawImage(c * kT, r * kT, tiles, art::kEpisode * kT, tileRow(kMaze[r][c]) * kT, kT,
                        kT);
    // Dim the maze so the name and the cars stand out.
    p.fillRect(img.rect(), QColor(0, 0, 20, 90));

    // The chase along the top corridor and the bottom one.
    car(p, heroLook(), QPointF(330, 75), 0, 1.3);
    car(p, enemyLook(3), QPointF(200, 75), 0, 1.3);
    car(p, enemyLook(1), QPointF(125, 75), 0, 1.3);
    car(p, enemyLook(2), QPointF(175, 325), 180, 1.3);

    // A band behind the name.
    nameBand(p, QRect(0, 125, 500, 140));

    QFont title = font(Face::DejaVuBold, 84);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    leaningText(p, QRectF(0, 140, 500, 110), "VINDREL", title, logoFill(140, 245), 3.5,
                QPointF(5, 5));
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace artgen
