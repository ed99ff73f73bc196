#pragma once
// What a sale page's pay tiles show, and the check that an answer kept them:
// shared by the tests of every page that pays through MemberSalePayTiles.
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "support/cashier.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace kelo::test {

using HeldTiles = QMap<QString, QPointer<SettlementOperatorBtn>>;

inline QStringList tileCaptions(const MemberSalePayTiles& tiles) {
    QStringList out;
    for (SettlementOperatorBtn* b : tiles.tiles()) out << b->label();
    return out;
}

// The tiles by caption, as they are before an answer.
inline HeldTiles tilesByCaption(const MemberSalePayTiles& tiles) {
    HeldTiles out;
    for (SettlementOperatorBtn* b : tiles.tiles()) out.insert(b->label(), b);
    return out;
}

// Once an answer came: every tile of `before` whose caption stays is the same
// widget at its new place in `after`, and the tile of a way gone is gone.
inline void expectTilesKept(const MemberSalePayTiles& tiles, const HeldTiles& before, const QStringList& after) {
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const qsizetype at = after.indexOf(it.key());
        if (at < 0) {
            EXPECT_FALSE(it.value()) << "the tile of a way gone stays: " << it.key().toStdString();
            continue;
        }
        EXPECT_EQ(tiles.tiles().value(int(at)), it.value().data()) << "made anew: " << it.key().toStdString();
    }
}

struct HeldTile {
    Pressed pressed;
    QPointer<SettlementOperatorBtn> tile;  // the tile held
    bool stayed = false;                   // it stayed where the finger is
};

// Holds the tile captioned `held` while `answer` runs until the captions are
// `after`, then lets go; checks that the held tile and every tile that stays
// kept its widget and that the tile of a way gone went.
inline HeldTile holdTileAcross(const MemberSalePayTiles& tiles, const QString& held, const std::function<void()>& answer,
                               const QStringList& after) {
    HeldTile out;
    const HeldTiles before = tilesByCaption(tiles);
    out.tile = before.value(held);
    if (!out.tile) {
        ADD_FAILURE() << "no tile " << held.toStdString();
        return out;
    }
    settleInput();  // the tiles laid out where the finger will find them
    const QRect place = out.tile->geometry();
    out.pressed = pressAcross(out.tile.data(), answer, [&] { return tileCaptions(tiles) == after; });
    EXPECT_EQ(tileCaptions(tiles), after) << "the answer came while the tile was held";
    EXPECT_TRUE(out.pressed.kept) << "the held tile outlived the answer";
    flushDeletes();
    if (!out.tile) return out;
    EXPECT_EQ(tiles.tiles().value(int(after.indexOf(held))), out.tile.data()) << "the same widget";
    out.stayed = out.tile->geometry() == place;
    expectTilesKept(tiles, before, after);
    return out;
}

}  // namespace kelo::test
