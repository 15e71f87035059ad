// SPDX-License-Identifier: MIT
// What is drawn, read back pixel by pixel from the persistent images.
#include "fixture.h"

using namespace Value;

namespace {

constexpr int kEmptyTile = 0, kCircleTile = 22, kCrossTile = 44;
constexpr driver::Rgb kBoardBackground{255, 231, 228};

class DrawingTest : public GameTest {};

// The pictures decode to the colours that the art is made of, the right way up and
// with red and blue in their places.
TEST(PicturesTest, DecodeToTheColoursOfTheArt) {
  struct Sample {
    const char* picture;
    driver::Point at;
    driver::Rgb colour;
  };
  const Sample samples[] = {
      {":/art/background.png", {0, 0}, {255, 162, 165}},      // the band at the top
      {":/art/background.png", {194, 311}, {255, 162, 165}},  // the band at the bottom
      {":/art/background.png", {8, 18}, {255, 162, 148}},     // the square the board sits on
      {":/art/tiles.png", {5, 2}, {255, 255, 255}},           // the empty tile's field
      {":/art/marks.png", {0, 0}, {247, 255, 255}},           // the marks' ground
      {":/art/banner.png", {19, 26}, {247, 255, 255}},        // the blank square for the mark
      {":/art/about.png", {0, 0}, {254, 126, 130}},           // the about picture's ground
  };
  for (const Sample& s : samples) {
    const driver::Image image = driver::picture(s.picture);
    ASSERT_GT(image.width, s.at.x) << s.picture;
    ASSERT_GT(image.height, s.at.y) << s.picture;
    EXPECT_TRUE(sameRegion(image, s.at, driver::Image{1, 1, {s.colour}}, {0, 0}, {1, 1})) << s.picture;
  }
  EXPECT_EQ(driver::picture(":/art/background.png").width, 195);
  EXPECT_EQ(driver::picture(":/art/background.png").height, 312);
}

TEST_F(DrawingTest, SourceStripsHoldTheirPictures) {
  EXPECT_TRUE(
      sameRegion(driver::image(window().PB_TileData->hDC()), {0, 0}, tilesPicture(), {0, 0}, {110, 22}));
  EXPECT_TRUE(sameRegion(driver::image(window().PB_RESIMG->hDC()), {0, 0}, marksPicture(), {0, 0}, {32, 16}));
}

// An empty board: 64 white tiles whose frame runs from 6 to 167 in both directions;
// the surface's own colour shows around them.
TEST_F(DrawingTest, EmptyBoardAndItsExtent) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const driver::Size visible{column == 7 ? 22 : 20, row == 7 ? 22 : 20};
      EXPECT_TRUE(
          sameRegion(boardImage(), {6 + 20 * column, 6 + 20 * row}, tilesPicture(), {kEmptyTile, 0}, visible))
          << column << ", " << row;
    }
  }
  const driver::Image board = boardImage();
  for (int i = 0; i < 174; ++i) {
    for (int edge : {5, 168}) {
      EXPECT_TRUE(board.at(edge, i) == kBoardBackground) << edge << ", " << i;
      EXPECT_TRUE(board.at(i, edge) == kBoardBackground) << i << ", " << edge;
    }
  }
}

struct TileCase {
  Stone stone;
  driver::Point corner;  // top-left corner in the board surface
  driver::Size visible;  // what later tiles leave of it
};

TEST_F(DrawingTest, TilesStandAtTheirCornersAndOverlapTheirNeighbours) {
  const TileCase cases[] = {
      {{3, 7, kFirstPlayer}, {66, 146}, {20, 22}},
      {{3, 6, kSecondPlayer}, {66, 126}, {20, 20}},
      {{7, 7, kSecondPlayer}, {146, 146}, {22, 22}},
      {{7, 6, kFirstPlayer}, {146, 126}, {22, 20}},
  };
  chooseMode(1);
  for (const TileCase& c : cases) place({c.stone});
  pressCell(0, 0);  // refused: the board is drawn again
  for (const TileCase& c : cases) {
    const int tile = c.stone.code == kFirstPlayer ? kCircleTile : kCrossTile;
    EXPECT_TRUE(sameRegion(boardImage(), c.corner, tilesPicture(), {tile, 0}, c.visible))
        << c.stone.column << ", " << c.stone.row;
  }
  // The empty cell at (0, 0) shows the top-left 20 x 20 of the white tile, and its
  // neighbour's frame covers the rest.
  EXPECT_TRUE(sameRegion(boardImage(), {6, 6}, tilesPicture(), {kEmptyTile, 0}, {20, 20}));
  EXPECT_TRUE(sameRegion(boardImage(), {26, 6}, tilesPicture(), {kEmptyTile, 0}, {2, 22}));
  // The circle's right-hand frame columns lie under the tile of (4, 7).
  EXPECT_TRUE(sameRegion(boardImage(), {86, 146}, tilesPicture(), {kEmptyTile, 0}, {2, 22}));
}

// A cell with a code of neither side draws nothing: it keeps what it showed.
TEST_F(DrawingTest, CellWithAnotherCodeKeepsItsPicture) {
  chooseMode(1);
  ASSERT_EQ(Engine::setStone(7, 2, 7), 1);
  paintIntoBoard({46, 146, 22, 22}, kMagenta);
  pressCell(5, 5);  // refused: the board is drawn again
  // The tiles of (2, 6) above and (1, 7) on the left reach 2 pixels into it, that of
  // (3, 7), drawn after it, covers its right 2 columns; the rest is untouched.
  const driver::Image board = boardImage();
  for (int y = 148; y < 168; ++y)
    for (int x = 48; x < 66; ++x) ASSERT_TRUE(board.at(x, y) == kMagenta) << x << ", " << y;
  EXPECT_TRUE(sameRegion(board, {46, 146}, tilesPicture(), {kEmptyTile + 20, 0}, {2, 22}));
  EXPECT_TRUE(sameRegion(board, {66, 146}, tilesPicture(), {kEmptyTile, 0}, {20, 22}));
}

// A win puts the winner's mark into the banner's blank square; the next win covers
// it whole.
TEST_F(DrawingTest, BannerShowsTheWinnersMark) {
  chooseMode(1);
  placeThreeCrossesUnderTwoCircles();
  pressCell(6, 7);  // 100 plays elsewhere, then 200 completes four
  pressCell(3, 7);
  ASSERT_EQ(GameState, kFinished);
  ASSERT_EQ(CurrentPlayer, kSecondPlayer);
  EXPECT_TRUE(sameRegion(bannerImage(), {19, 26}, marksPicture(), {16, 0}, {16, 16}));

  choose(window().M_NewGame);
  place({{0, 7, kFirstPlayer},
         {1, 7, kFirstPlayer},
         {2, 7, kFirstPlayer},
         {0, 6, kSecondPlayer},
         {1, 6, kSecondPlayer}});
  pressCell(3, 7);
  ASSERT_EQ(GameState, kFinished);
  ASSERT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_TRUE(sameRegion(bannerImage(), {19, 26}, marksPicture(), {0, 0}, {16, 16}));
  // Around the square the banner is its picture.
  driver::Image expected = bannerPicture();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      expected.pixels[static_cast<std::size_t>(26 + y) * expected.width + 19 + x] = marksPicture().at(x, y);
  EXPECT_TRUE(sameRegion(bannerImage(), {0, 0}, expected, {0, 0}, {159, 66}));
  // Shown, the banner presents its image.
  driver::settle();
  EXPECT_TRUE(sameRegion(driver::presented(*window().Img_Res), {0, 0}, expected, {0, 0}, {159, 66}));
}

}  // namespace
