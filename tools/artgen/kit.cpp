/*
 * Shared drawing helpers: canvas and layer make the opaque or transparent image a picture starts
 * from, font registers the font files once and returns sized fonts, and bevel, insetBox and
 * outlinedText paint frames and centred outlined text while saving and restoring the caller's
 * painter state.
 */
#include "kit.h"

#include <QFontDatabase>
#include <QPainterPath>
#include <array>

namespace artgen {

QImage canvas(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage layer(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QFont font(Face face, int pixelSize) {
    struct Source {
        const char* file;
        const char* family;
        QFont::Weight weight;
    };
    static const std::array<Source, 5> sources{{
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "Liberation Sans",
         QFont::Normal},
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", "Liberation Sans",
         QFont::Bold},
        {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf",
         "Liberation Sans Narrow", QFont::Bold},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans", QFont::Bold},
        // The heavy face the title menu's caption uses too.
        {"/usr/share/fonts/opentype/inter/Inter-Black.otf", "Inter", QFont::Black},
    }};
    // Runs once, on the first call, so the font files are registered before any family is looked
    // up.
    static const bool loaded = [] {
        for (const Source& s : sources) QFontDatabase::addApplicationFont(QString(s.file));
        return true;
    }();
    (void)loaded;
    const Source& s = sources[static_cast<int>(face)];
    QFont f(QString(s.family));
    f.setPixelSize(pixelSize);
    f.setWeight(s.weight);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark, int width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // Ring i is r inset by i pixels, light on the top and left edges and dark on the bottom and
    // right, so width 2 on a 100 x 50 rect paints rings of 100 x 50 and 98 x 48.
    for (int i = 0; i < width; ++i) {
        const QRect e = r.adjusted(i, i, -i, -i);
        p.setBrush(light);
        p.drawRect(e.left(), e.top(), e.width() - 1, 1);
        p.drawRect(e.left(), e.top(), 1, e.height() - 1);
        p.setBrush(dark);
        p.drawRect(e.left() + 1, e.bottom(), e.width() - 1, 1);
        p.drawRect(e.right(), e.top() + 1, 1, e.height() - 1);
    }
    p.restore();
}

void insetBox(QPainter& p, const QRect& r, const QColor& fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, fill);
    // Dark top-left over light bottom-right reads as pressed in; the inner ring, one pixel in,
    // repeats it in darker greys.
    bevel(p, r, palette::grey(3), palette::grey(17), 1);
    bevel(p, r.adjusted(1, 1, -1, -1), palette::grey(1), palette::grey(9), 1);
    p.restore();
}

void outlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                  const QBrush& fill, const QColor& outline, double outlineWidth, QPointF shadow,
                  const QColor& shadowColour) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    // addText puts the baseline at y 0, so the ink lies mostly above it; e.g. r centred at (50,
    // 20) and ink centred at (30, -10) gives a shift of (20, 30).
    const QRectF box = path.boundingRect();
    // Centre the ink (not the font's line box) in r, on whole pixels.
    const QPointF shift(std::round(r.center().x() - box.center().x()),
                        std::round(r.center().y() - box.center().y()));
    path.translate(shift);
    p.save();
    // The shadow is drawn first, with the same doubled pen as the outline, so it has the outlined
    // text's silhouette.
    if (shadow != QPointF()) {
        p.setPen(outlineWidth > 0 ? QPen(shadowColour, outlineWidth * 2, Qt::SolidLine,
                                         Qt::RoundCap, Qt::RoundJoin)
                                  : Qt::NoPen);
        p.setBrush(shadowColour);
        p.drawPath(path.translated(shadow));
    }
    if (outlineWidth > 0) {
        // The pen straddles the glyph edges, so outlineWidth pixels stick out; the fill drawn last
        // hides the inner half.
        p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

}  // namespace artgen
