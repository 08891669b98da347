/*
 * Tests for the device layer's URL parsing, its outbox versions of the URL opener and social kit,
 * and its Qt image codecs. The outbox cases pass a folder and a notice callback, call the kit,
 * then compare the files left in the folder with the notices collected. The codec cases encode
 * small generated pictures and read them back. Files go into a QTemporaryDir local to the test, so
 * no case depends on another's output.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/Files.h"
#include "core/Loop.h"
#include "device/ImageCodecs.h"
#include "device/SocialKit.h"
#include "device/UrlOpener.h"

namespace {

using Kind = device::UrlRequest::Kind;

TEST(UrlRequestTest, ReadsWebAddressesAndCalls) {
  struct Case {
    const char* url;
    Kind kind;
    const char* target;
  } cases[] = {
      {"https://example.com/app?id=1", Kind::Web, "https://example.com/app?id=1"},
      {"http://example.com", Kind::Web, "http://example.com"},
      {"tel:112", Kind::Call, "112"},
      {"tel://112", Kind::Call, "112"},
      {"tel://+49 89 1234", Kind::Call, "+49 89 1234"},
      {"TEL:0800%20123", Kind::Call, "0800 123"},
      {"tel://", Kind::Invalid, ""},
      {"http://", Kind::Invalid, ""},
      {"ftp://example.com", Kind::Invalid, ""},
      {"mailto:a@example.com", Kind::Invalid, ""},
      {"", Kind::Invalid, ""},
  };
  for (const Case& c : cases) {
    const device::UrlRequest r = device::parseUrlRequest(QString::fromUtf8(c.url));
    EXPECT_EQ(r.kind, c.kind) << c.url;
    // The target is compared for accepted addresses alone, so the empty strings beside
    // Kind::Invalid are fillers and a refused request's target stays unspecified.
    if (c.kind != Kind::Invalid) {
      EXPECT_EQ(r.target, QString::fromUtf8(c.target)) << c.url;
    }
  }
}

TEST(OutboxUrlOpenerTest, RecordsWhatItWouldOpenAndSaysSo) {
  QTemporaryDir dir;
  std::vector<QString> notices;
  // Nothing has created the outbox folder yet, so the first write has to. The callback holds
  // notices by reference, which is why the vector is declared before the opener and outlives it.
  device::OutboxUrlOpener opener(
      device::Outbox(dir.path() + "/outbox", [&](const QString& t) { notices.push_back(t); }));
  EXPECT_TRUE(opener.openUrl(QStringLiteral("tel://112")));
  EXPECT_TRUE(opener.openUrl(QStringLiteral("https://example.com/a")));
  EXPECT_FALSE(opener.openUrl(QStringLiteral("javascript:alert(1)")));
  // The refused javascript address leaves no line here but still gives a notice: two lines, three
  // notices.
  EXPECT_EQ(core::files::readAll(dir.path() + "/outbox/urls.txt").data,
            QByteArray("call 112\nopen https://example.com/a\n"));
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_TRUE(notices[0].contains(QLatin1String("112")));
}

QImage picture(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(c);
  return img;
}

TEST(OutboxSocialKitTest, EachShareLeavesTextAndFittedPicture) {
  QTemporaryDir dir;
  std::vector<QString> notices;
  device::OutboxSocialKit kit(device::Outbox(dir.path() + "/outbox", [&](const QString& t) { notices.push_back(t); }));
  kit.init(QStringLiteral("123"));
  EXPECT_EQ(kit.facebookAppId(), QStringLiteral("123"));
  // The limits are a box to fit into with proportions kept: min(800/1600, 800/1000) = 0.5 gives
  // 800x500. The 100x50 picture below already fits and must not be enlarged.
  kit.shareWithPicture(QStringLiteral("Mood"), QStringLiteral("Feeling fine"), false, picture(1600, 1000, Qt::red), 800,
                       800);
  kit.shareWithPicture(QStringLiteral("Photo"), QStringLiteral("Second"), false, picture(100, 50, Qt::blue), 800, 800);

  const QString first = dir.path() + "/outbox/share-0001";
  const QByteArray text = core::files::readAll(first + ".txt").data;
  EXPECT_TRUE(text.contains("subject: Mood\n"));
  EXPECT_TRUE(text.contains("Feeling fine"));
  EXPECT_EQ(QImage(first + ".png").size(), QSize(800, 500));
  EXPECT_EQ(QImage(dir.path() + "/outbox/share-0002.png").size(), QSize(100, 50));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].contains(QLatin1String("Mood")));
}

TEST(OutboxSocialKitTest, AFailedWriteIsToldNotHidden) {
  QTemporaryDir dir;
  const QString blocker = dir.path() + "/outbox";
  // A plain file at the folder's path makes the outbox unable to store anything there. One notice
  // is expected for the whole share, not one for the text and one for the picture.
  ASSERT_TRUE(core::files::writeAtomic(blocker, "a file where the folder should be"));
  std::vector<QString> notices;
  device::OutboxSocialKit kit(device::Outbox(blocker, [&](const QString& t) { notices.push_back(t); }));
  kit.shareWithPicture(QStringLiteral("S"), QStringLiteral("M"), false, picture(10, 10, Qt::red), 800, 800);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QLatin1String("could not")));
}

// Quality runs from 0 to 1 and maps to 0 to 100; values outside are clamped, so 7 gives 100 and -1
// gives 0.
TEST(QtImageCodecsTest, JpegQualityScale) {
  EXPECT_EQ(device::QtImageCodecs::jpegQuality(1), 100);
  EXPECT_EQ(device::QtImageCodecs::jpegQuality(0), 0);
  EXPECT_EQ(device::QtImageCodecs::jpegQuality(0.5), 50);
  EXPECT_EQ(device::QtImageCodecs::jpegQuality(7), 100);
  EXPECT_EQ(device::QtImageCodecs::jpegQuality(-1), 0);
}

TEST(QtImageCodecsTest, FilesReplaceOldOnesAndNullPicturesWriteNothing) {
  QTemporaryDir dir;
  device::QtImageCodecs codecs;
  // Folders a and b do not exist, so the encoder must create them.
  const QString path = dir.path() + "/a/b/share.jpg";
  ASSERT_TRUE(codecs.encodeJpegFile(picture(40, 30, Qt::green), path, 1));
  ASSERT_TRUE(codecs.encodeJpegFile(picture(20, 10, Qt::green), path, 1));
  EXPECT_EQ(QImage(path).size(), QSize(20, 10));
  EXPECT_FALSE(codecs.encodeJpegFile(QImage(), dir.path() + "/null.jpg", 1));
  // A refused picture must not leave an empty file behind either.
  EXPECT_FALSE(core::files::exists(dir.path() + "/null.jpg"));
  EXPECT_TRUE(codecs.encodeJpeg(QImage(), 1).isEmpty());
  // Better quality costs bytes.
  QImage noisy(64, 64, QImage::Format_RGB32);
  // Uneven pixels give the quality setting something to discard; (2, 3) becomes red 74, green 273
  // % 256 = 17, blue 6.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noisy.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
  EXPECT_GT(codecs.encodeJpeg(noisy, 1).size(), codecs.encodeJpeg(noisy, 0.1).size());
}

TEST(QtImageCodecsTest, PngKeepsAlphaAndDecodeArrivesLater) {
  device::QtImageCodecs codecs;
  QImage half = picture(8, 8, QColor(255, 0, 0, 128));
  const QByteArray png = codecs.encodePng(half);
  ASSERT_FALSE(png.isEmpty());

  core::Lifetime owner;
  std::vector<QImage> decoded;
  codecs.decodeAsync(png, &owner, [&](QImage img) { decoded.push_back(img); });
  codecs.decodeAsync("not a picture", &owner, [&](QImage img) { decoded.push_back(img); });
  // Callbacks must not run inside decodeAsync; they wait until the loop is run. Undecodable data
  // still calls back, with a null image, so a caller is not left waiting.
  EXPECT_TRUE(decoded.empty());
  core::Loop::runPending();
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_NEAR(qAlpha(decoded[0].pixel(3, 3)), 128, 1);
  EXPECT_TRUE(decoded[1].isNull());
}

}  // namespace
