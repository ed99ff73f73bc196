/*
 * Provides the bundled icon font as a name table, as a QFont for text and as glyph outlines for
 * painting. Family, glyph and outline lookups share the one IconFont that iconFont() loads on
 * first use, and keloIconPath() adds each outline to its cache when it is first asked for. If the
 * font cannot be read, these lookups still work but report no glyphs.
 */
#include "widgets/common/kelo_icon.h"

#include "widgets/common/kelo_icon_glyph.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QRawFont>

#include <array>

Q_LOGGING_CATEGORY(lcIcon, "kelo.widgets.icon")

namespace kelo {

namespace {

constexpr auto kFontResource = ":/assets/fonts/kelopad.ttf";
// Outlines are read at the font's own em size (the glyphs fill it).
constexpr qreal kEm = 512;

constexpr std::array kTable = {
#define KELO_ICON_ENTRY(name, codePoint) KeloIconEntry{#name, _iconGet(codePoint)},
    KELO_ICON_LIST(KELO_ICON_ENTRY)
#undef KELO_ICON_ENTRY
};
// Changing the number of icons in KELO_ICON_LIST stops the build until this count is updated.
static_assert(kTable.size() == 130);

struct IconFont {
    QString family;
    QRawFont raw;
    QHash<KeloGlyph, QPainterPath> paths;  // in the unit square, y down
};

IconFont& iconFont() {
    // Runs once, on the first call. A failed read is not retried: the family stays empty and raw
    // stays invalid.
    static IconFont font = [] {
        IconFont f;
        QFile file(QString::fromLatin1(kFontResource));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcIcon) << "icon font missing:" << kFontResource;
            return f;
        }
        const QByteArray data = file.readAll();
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        f.family = families.isEmpty() ? KeloIconData::fontFamily() : families.first();
        // Built from the file's bytes, not through the font database, so outlines do not depend on
        // the registration above.
        f.raw = QRawFont(data, kEm);
        return f;
    }();
    return font;
}

}  // namespace

QString KeloIconData::text() const {
    const char32_t cp = codePoint;
    return QString::fromUcs4(&cp, 1);
}

std::span<const KeloIconEntry> keloIconTable() {
    // The macro can only yield "delete_", so a copy of the table is corrected once. It is static
    // because the returned span points into it.
    static const auto table = [] {
        auto t = kTable;
        for (auto& e : t)
            if (QByteArrayView(e.name) == "delete_") e.name = "delete";
        return t;
    }();
    return table;
}

QString keloIconFontFamily() {
    const QString& family = iconFont().family;
    return family.isEmpty() ? KeloIconData::fontFamily() : family;
}

QFont keloIconFont(qreal pixelSize) {
    QFont font(keloIconFontFamily());
    // Qt needs a pixel size above zero: 0.3 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    // Keeps Qt from taking a missing glyph from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool keloIconFontHasGlyph(KeloGlyph glyph) {
    IconFont& f = iconFont();
    return f.raw.isValid() && f.raw.supportsCharacter(uint(glyph));
}

namespace detail {

const QPainterPath* keloIconPath(KeloGlyph glyph) {
    IconFont& f = iconFont();
    auto it = f.paths.constFind(glyph);
    // An empty path in the cache records a glyph without an outline, so it is not looked up again.
    // The pointer leads into the hash, and a later insert may move it: use it before asking for
    // another glyph.
    if (it != f.paths.cend()) return it->isEmpty() ? nullptr : &*it;
    QPainterPath unit;
    if (keloIconFontHasGlyph(glyph)) {
        const char32_t cp = glyph;
        const QList<quint32> indexes = f.raw.glyphIndexesForString(QString::fromUcs4(&cp, 1));
        // Glyph index 0 is the font's "missing glyph" shape, not an icon.
        if (!indexes.isEmpty() && indexes.first() != 0) {
            // The em square sits on the baseline (ascent = em, descent = 0).
            QTransform toUnit;
            // The translation applies to the points first: the em's top at y -512 becomes 0 and
            // the baseline at 0 becomes 512, then scaling gives 0 and 1.
            toUnit.scale(1 / kEm, 1 / kEm);
            toUnit.translate(0, kEm);
            unit = toUnit.map(f.raw.pathForGlyph(indexes.first()));
        }
    }
    it = f.paths.insert(glyph, unit);
    return it->isEmpty() ? nullptr : &*it;
}

}  // namespace detail

}  // namespace kelo
