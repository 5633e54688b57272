// The drawn pictures: every built-in key has a drawing of its own, and keys without one fall back
// to their family's drawing or to the neutral placeholder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "contrast.h"
#include "ui/qt/pictures.h"

namespace sonvela::ui {
namespace {

const QSize kSize(48, 40);

QImage Render(const std::string& key, QSize size = kSize) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  PaintPicture(p, QRectF(QPointF(0, 0), size), key);
  p.end();
  return img;
}

TEST(Pictures, EveryBuiltInKeyHasADrawingOfItsOwn) {
  const std::vector<std::string> keys = BuiltInPictureKeys();
  const QImage placeholder = Render("no such picture");
  QImage blank(kSize, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  std::vector<QImage> drawn;
  for (const std::string& key : keys) {
    EXPECT_TRUE(HasPicture(key)) << key;
    drawn.push_back(Render(key));
    EXPECT_NE(drawn.back(), blank) << key;
    EXPECT_NE(drawn.back(), placeholder) << key;
  }
  // No key borrows another's drawing (on/off and focus pairs included).
  for (size_t a = 0; a < keys.size(); ++a) {
    for (size_t b = a + 1; b < keys.size(); ++b) EXPECT_NE(drawn[a], drawn[b]) << keys[a] << " " << keys[b];
  }
}

TEST(Pictures, KeysWithoutADrawingFallBackToTheirFamilyOrThePlaceholder) {
  const struct {
    const char* key;
    const char* drawnAs;  // nullptr: the placeholder
  } cases[] = {
      {"led_blue", "led_green"},  {"knob_big", "knob"}, {"fader_wide", "fader"},
      {"button_big", "button"},   {"tab_other", nullptr}, {"cover", nullptr},
  };
  const QImage placeholder = Render("no such picture");
  for (const auto& c : cases) {
    EXPECT_EQ(HasPicture(c.key), c.drawnAs != nullptr) << c.key;
    EXPECT_EQ(Render(c.key), c.drawnAs != nullptr ? Render(c.drawnAs) : placeholder) << c.key;
  }
}

// A face that carries a caption: every pixel inside its rim reads at 4.5:1 with each caption
// colour shown on it (grey 0xC0C0C0, orange 0xFF8000 of a selected or bypassed caption, white of
// the dialogs' buttons), at a button's size and stretched as the editors show them.
TEST(Pictures, CaptionFacesLetTheirCaptionsRead) {
  const QRgb grey = qRgb(0xC0, 0xC0, 0xC0), orange = qRgb(0xFF, 0x80, 0x00), white = qRgb(0xFF, 0xFF, 0xFF);
  const struct {
    const char* key;
    std::vector<QRgb> captions;
  } cases[] = {
      {"button", {grey, orange, white}},
      {"button_down", {grey, orange, white}},
      {"button_block", {grey, orange}},
      {"tab_on", {orange}},
      {"tab_off", {grey}},
  };
  for (const QSize size : {QSize(80, 28), QSize(40, 16), QSize(52, 22), QSize(32, 24)}) {
    for (const auto& c : cases) {
      QImage img(size, QImage::Format_RGB32);
      img.fill(Qt::black);  // any ground: the inside of the face is opaque
      QPainter p(&img);
      PaintPicture(p, QRectF(QPointF(0, 0), size), c.key);
      p.end();
      double worst = 100;
      for (int y = 3; y < size.height() - 3; ++y) {
        for (int x = 3; x < size.width() - 3; ++x) {
          for (QRgb caption : c.captions) worst = std::min(worst, testing::Contrast(img.pixel(x, y), caption));
        }
      }
      EXPECT_GE(worst, 4.5) << c.key << " at " << size.width() << "x" << size.height();
    }
  }
}

TEST(Pictures, DegenerateTargetsDrawNothing) {
  QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  const QImage before = img;
  QPainter p(&img);
  for (const std::string& key : BuiltInPictureKeys()) {
    PaintPicture(p, QRectF(2, 2, 0, 4), key);
    PaintPicture(p, QRectF(2, 2, 4, -1), key);
  }
  PaintPicture(p, QRectF(0, 0, 8, 8), "");
  p.end();
  EXPECT_EQ(img, before);
}

}  // namespace
}  // namespace sonvela::ui
