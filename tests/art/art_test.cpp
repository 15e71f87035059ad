// SPDX-License-Identifier: MIT
// The pictures as the program sees them: loaded from the embedded resources, with
// the sizes and the regions that the drawing copies from or draws onto. A picture
// that is regenerated with a shifted square or a slightly different ground breaks
// here rather than on screen.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QRgb kNearWhite = qRgb(247, 255, 255);
constexpr QRgb kBandPink = qRgb(255, 162, 165);
constexpr QRgb kBoardSalmon = qRgb(255, 162, 148);
constexpr QRgb kAboutGround = qRgb(254, 126, 130);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kKeyCursor = qRgb(36, 88, 200);

constexpr int kTile = 22;

QImage picture(const std::string& name) {
  return QImage(QString::fromStdString(":/art/" + name + ".png")).convertToFormat(QImage::Format_RGB32);
}

// The first pixel of rect that is not colour, or an empty string if all are.
std::string firstMismatch(const QImage& image, const QRect& rect, QRgb colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb seen = image.pixel(x, y);
      if (seen != colour) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               QColor(seen).name().toStdString() + ", not " + QColor(colour).name().toStdString();
      }
    }
  }
  return {};
}

struct Size {
  const char* picture;
  int width;
  int height;
};

void PrintTo(const Size& size, std::ostream* os) { *os << size.picture; }

class PictureSize : public testing::TestWithParam<Size> {};

TEST_P(PictureSize, IsEmbeddedAtItsSize) {
  const Size& size = GetParam();
  const QImage image(QString(":/art/%1.png").arg(size.picture));
  ASSERT_FALSE(image.isNull()) << size.picture << " is not in the resources";
  EXPECT_EQ(image.width(), size.width) << size.picture;
  EXPECT_EQ(image.height(), size.height) << size.picture;
}

INSTANTIATE_TEST_SUITE_P(Art, PictureSize,
                         testing::Values(Size{"background", 195, 312}, Size{"tiles", 110, 22},
                                         Size{"marks", 32, 16}, Size{"banner", 159, 66},
                                         Size{"about", 173, 153}, Size{"cursor", 22, 162},
                                         Size{"icon-16", 16, 16}, Size{"icon-32", 32, 32},
                                         Size{"icon-48", 48, 48}, Size{"icon-64", 64, 64},
                                         Size{"icon-128", 128, 128}, Size{"icon-256", 256, 256}),
                         [](const auto& info) {
                           std::string name = info.param.picture;
                           std::erase(name, '-');
                           return name;
                         });

struct Region {
  const char* picture;
  QRect rect;
  QRgb colour;
  const char* what;
};

void PrintTo(const Region& region, std::ostream* os) {
  *os << region.picture << " (" << region.rect.x() << ", " << region.rect.y() << ") " << region.rect.width()
      << "x" << region.rect.height();
}

class ExactRegion : public testing::TestWithParam<Region> {};

TEST_P(ExactRegion, HasExactlyItsColour) {
  const Region& region = GetParam();
  const QImage image = picture(region.picture);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(firstMismatch(image, region.rect, region.colour), "") << region.picture << ": " << region.what;
}

// The board surface covers (10, 22) to (184, 195) of the background; around it a
// margin of 4 pixels of the salmon square must show, all but its softened corners.
INSTANTIATE_TEST_SUITE_P(
    Art, ExactRegion,
    testing::Values(
        Region{"banner", QRect(19, 26, 16, 16), kNearWhite, "the blank square that receives the mark"},
        Region{"banner", QRect(17, 24, 20, 20), kNearWhite,
               "the bubble around the square, so the mark blends in"},
        Region{"marks", QRect(0, 0, 32, 2), kNearWhite, "ground above the marks"},
        Region{"marks", QRect(0, 14, 32, 2), kNearWhite, "ground below the marks"},
        Region{"marks", QRect(0, 0, 2, 16), kNearWhite, "ground left of the ring"},
        Region{"marks", QRect(14, 0, 4, 16), kNearWhite, "ground between ring and cross"},
        Region{"marks", QRect(30, 0, 2, 16), kNearWhite, "ground right of the cross"},
        Region{"marks", QRect(7, 7, 2, 2), kNearWhite, "the hole of the ring"},
        Region{"background", QRect(0, 0, 195, 13), kBandPink, "top band"},
        Region{"background", QRect(0, 299, 195, 13), kBandPink, "bottom band"},
        Region{"background", QRect(8, 18, 179, 4), kBoardSalmon, "margin above the board surface"},
        Region{"background", QRect(8, 196, 179, 4), kBoardSalmon, "margin below the board surface"},
        Region{"background", QRect(6, 20, 4, 178), kBoardSalmon, "margin left of the board surface"},
        Region{"background", QRect(185, 20, 4, 178), kBoardSalmon, "margin right of the board surface"},
        Region{"about", QRect(0, 0, 173, 11), kAboutGround, "ground above the title frame"},
        Region{"about", QRect(0, 0, 11, 153), kAboutGround, "ground at the left"},
        Region{"about", QRect(162, 0, 11, 153), kAboutGround, "ground at the right"},
        Region{"about", QRect(0, 68, 173, 12), kAboutGround, "ground between the frame and the rules"},
        Region{"about", QRect(0, 140, 173, 13), kAboutGround, "ground below the rules"},
        Region{"tiles", QRect(5, 2, 12, 18), kWhite, "the empty tile's field"},
        Region{"tiles", QRect(2, 5, 18, 12), kWhite, "the empty tile's field"},
        // Copied side by side over a column's grid lines.
        Region{"cursor", QRect(0, 0, 2, 162), kKeyCursor, "the outline's left side"},
        Region{"cursor", QRect(20, 0, 2, 162), kKeyCursor, "the outline's right side"},
        Region{"cursor", QRect(0, 0, 22, 2), kKeyCursor, "the outline's top"},
        Region{"cursor", QRect(0, 160, 22, 2), kKeyCursor, "the outline's bottom"}));

TEST(ArtBackground, SalmonSquareEndsWhereTheLayoutSaysItDoes) {
  const QImage image = picture("background");
  for (const QPoint& outside : {QPoint(5, 100), QPoint(189, 100), QPoint(100, 17), QPoint(100, 200)}) {
    EXPECT_NE(image.pixel(outside), kBoardSalmon) << outside.x() << ", " << outside.y();
  }
}

TEST(ArtMarks, RingIsTheLeftHalfAndCrossTheRight) {
  const QImage image = picture("marks");
  // The ring is hollow, the cross's strokes meet in the middle.
  EXPECT_EQ(image.pixel(7, 7), kNearWhite);
  EXPECT_NE(image.pixel(23, 7), kNearWhite);
  EXPECT_NE(firstMismatch(image, QRect(2, 2, 12, 12), kNearWhite), "") << "no ring in x 0..15";
}

// Tiles stand at a pitch of 20, so each shows its columns and rows 0..19 and the
// next tile's frame covers 20 and 21: the grid looks even only if every tile has
// the same frame, two pixels wide on all four sides.
TEST(ArtTiles, EveryTileHasTheSamePinkFrame) {
  const QImage image = picture("tiles");
  const QRgb frame = image.pixel(0, 0);
  EXPECT_EQ(qRed(frame), 255);
  EXPECT_GT(qRed(frame) - qGreen(frame), 60) << "the frame is pink";
  for (int k = 0; k < 5; ++k) {
    for (const QRect& band :
         {QRect(0, 0, kTile, 2), QRect(0, 20, kTile, 2), QRect(0, 0, 2, kTile), QRect(20, 0, 2, kTile)}) {
      EXPECT_EQ(firstMismatch(image, band.translated(kTile * k, 0), frame), "") << "tile " << k;
    }
  }
}

enum class Hue { White, LightGreen, Yellow, Grey, Salmon, Other };

Hue hueOf(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  if (r == g && g == b) return r == 255 ? Hue::White : Hue::Grey;
  if (g > r && g > b && b >= 150) return Hue::LightGreen;
  if (r >= 240 && g >= 230 && b < 200) return Hue::Yellow;
  if (r >= 230 && g < 150 && b < 150) return Hue::Salmon;
  return Hue::Other;
}

enum class Mark { None, Ring, Cross };

struct TileField {
  int k;
  Hue field;
  Mark mark;
  Hue markHue;
};

void PrintTo(const TileField& tile, std::ostream* os) { *os << "tile " << tile.k; }

class TileFields : public testing::TestWithParam<TileField> {};

TEST_P(TileFields, FieldAndMarkHaveTheirColours) {
  const TileField& tile = GetParam();
  const QImage image = picture("tiles");
  const int x = kTile * tile.k;
  const QRgb field = image.pixel(x + 3, 3);
  EXPECT_EQ(hueOf(field), tile.field) << "tile " << tile.k << ": " << QColor(field).name().toStdString();
  // The field keeps its colour right into its rounded corners.
  for (const QPoint& corner : {QPoint(3, 3), QPoint(17, 3), QPoint(3, 17), QPoint(17, 17)}) {
    EXPECT_EQ(firstMismatch(image, QRect(corner + QPoint(x, 0), QSize(2, 2)), field), "")
        << "tile " << tile.k;
  }
  // The ring leaves the middle free and passes 5 pixels left of it; the cross's
  // strokes meet in the middle.
  const QRgb middle = image.pixel(x + 10, 10);
  const QRgb left = image.pixel(x + 5, 10);
  switch (tile.mark) {
    case Mark::None:
      EXPECT_EQ(middle, field);
      EXPECT_EQ(left, field);
      break;
    case Mark::Ring:
      EXPECT_EQ(middle, field) << "tile " << tile.k;
      EXPECT_EQ(hueOf(left), tile.markHue) << "tile " << tile.k << ": " << QColor(left).name().toStdString();
      break;
    case Mark::Cross:
      EXPECT_EQ(hueOf(middle), tile.markHue)
          << "tile " << tile.k << ": " << QColor(middle).name().toStdString();
      EXPECT_EQ(left, field) << "tile " << tile.k;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Art, TileFields,
                         testing::Values(TileField{0, Hue::White, Mark::None, Hue::White},
                                         TileField{1, Hue::LightGreen, Mark::Ring, Hue::Salmon},
                                         TileField{2, Hue::Yellow, Mark::Cross, Hue::Salmon},
                                         TileField{3, Hue::Grey, Mark::Ring, Hue::Grey},
                                         TileField{4, Hue::Grey, Mark::Cross, Hue::Grey}));

}  // namespace

// The Windows program holds each picture as the BMP that the generator writes beside
// the PNG: both have to show the same pixels, and the BMP its 24-bit rows.
class BitmapTwin : public testing::TestWithParam<std::string> {};

TEST_P(BitmapTwin, HoldsThePngsPixels) {
  const QString file = QString::fromUtf8(TESSELIN_ART_DIR "/") + QString::fromStdString(GetParam()) + ".bmp";
  const QImage bitmap(file, "BMP");
  ASSERT_FALSE(bitmap.isNull()) << file.toStdString();
  // The bit count of the BITMAPINFOHEADER, after the 14-byte file header.
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray header = raw.read(30);
  ASSERT_EQ(header.size(), 30);
  EXPECT_EQ(static_cast<unsigned char>(header[28]) | (static_cast<unsigned char>(header[29]) << 8), 24);
  const QImage png = picture(GetParam());
  ASSERT_EQ(bitmap.size(), png.size());
  const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x)
      ASSERT_EQ(pixels.pixel(x, y), png.pixel(x, y)) << GetParam() << " at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Art, BitmapTwin,
                         testing::Values("background", "tiles", "marks", "banner", "about", "cursor"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
