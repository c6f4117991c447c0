// Pictures are decoded once and shared by every bitmap handed out: each
// load must still give the resource's own pixels, whatever was done with
// a bitmap loaded before.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/headless/headless_system.h"
#include "platform/paint/qt_dc.h"

namespace {

const char* const kNames[] = {"carbonatom", "hydrogenatom", "electron", "blank", "bitmap_2", "599"};

QImage Decoded(const char* name) {
  return QImage(QStringLiteral(":/pictures/") + QString::fromLatin1(name))
      .convertToFormat(QImage::Format_RGB32);
}

const QImage& ImageOf(const TBitmap& b) { return static_cast<const TQtBitmap&>(b).Image; }

TEST(PictureCache, EveryLoadGivesTheResourcePixelsEvenAfterABitmapWasDrawnOver) {
  THeadlessSystem system(nullptr);
  for (const char* name : kNames) {
    const QImage expected = Decoded(name);
    ASSERT_FALSE(expected.isNull()) << name;

    std::unique_ptr<TBitmap> first = system.LoadPicture(name);
    ASSERT_NE(first, nullptr) << name;
    EXPECT_EQ(ImageOf(*first), expected) << name;
    // Whoever holds a bitmap may paint on it.
    QImage& pixels = static_cast<TQtBitmap&>(*first).Image;
    {
      QPainter p(&pixels);
      p.fillRect(pixels.rect(), Qt::red);
    }

    std::unique_ptr<TBitmap> second = system.LoadPicture(name);
    ASSERT_NE(second, nullptr) << name;
    EXPECT_EQ(ImageOf(*second), expected) << name;
    EXPECT_EQ(second->Width(), expected.width()) << name;
    EXPECT_EQ(second->Height(), expected.height()) << name;
  }
}

TEST(PictureCache, AMissingPictureStaysMissing) {
  THeadlessSystem system(nullptr);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(system.LoadPicture("no-such-picture"), nullptr) << i;
}

}  // namespace
