/*
 * Checks how font aliases resolve to real faces, how a text field sizes and aligns its text, and
 * when it rebuilds the picture it draws. The font tests ask Qt which face was really matched, so
 * the DejaVu files have to be installed at the path they name. The layout tests compare boxes with
 * measured text bounds, allowing a gutter of 2 pixels on each side. The cache test renders one
 * field repeatedly and follows its build counter.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include "vesto/Fonts.h"
#include "vesto/RenderContext.h"
#include "vesto/TextField.h"

namespace {

using vesto::AutoSize;
using vesto::HAlign;
using vesto::TextField;
using vesto::VAlign;

const QString kLong = QStringLiteral("The quick brown fox jumps over the lazy dog, twice and again");

TEST(Fonts, AliasesNameFontFilesAndUnknownOnesFallBackToSans) {
  const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
  EXPECT_FALSE(vesto::Fonts::registerAlias("missingFace", dir + "NoSuchFont.ttf"));
  ASSERT_TRUE(vesto::Fonts::registerAlias("monoFace", dir + "DejaVuSansMono.ttf", dir + "DejaVuSansMono-Bold.ttf"));
  // QFont keeps pixel sizes as whole numbers, so the 14.4 asked for is checked as 14 below.
  const QFont mono = vesto::Fonts::font("monoFace", 14.4, true);
  EXPECT_EQ(QFontInfo(mono).family(), "DejaVu Sans Mono");
  EXPECT_TRUE(QFontInfo(mono).bold());
  EXPECT_EQ(mono.pixelSize(), 14);
  const QFont unknown = vesto::Fonts::font("missingFace", 12);
  EXPECT_EQ(QFontInfo(unknown).family(), "DejaVu Sans");
  EXPECT_FALSE(QFontInfo(unknown).fixedPitch());
}

TEST(Fonts, AnAliasReadInTheBackgroundIsThereAtItsFirstUse) {
  const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
  vesto::Fonts::registerAliasInBackground("laterMono", dir + "DejaVuSansMono.ttf", dir + "DejaVuSansMono-Bold.ttf");
  vesto::Fonts::registerAliasInBackground("laterMissing", dir + "NoSuchFont.ttf");
  // Asked for at once: the first use waits for the reading.
  EXPECT_EQ(QFontInfo(vesto::Fonts::font("laterMono", 12)).family(), "DejaVu Sans Mono");
  EXPECT_TRUE(QFontInfo(vesto::Fonts::font("laterMono", 12, true)).bold());
  EXPECT_EQ(QFontInfo(vesto::Fonts::font("laterMissing", 12)).family(), "DejaVu Sans");
}

TEST(TextFieldSize, AutoSizeInBothDirectionsFollowsTheText) {
  TextField field(10, 10, "Hi", "sans", 20);
  field.setAutoSize(AutoSize::BothDirections);
  const double shortW = field.boxWidth(), oneLineH = field.boxHeight();
  EXPECT_GT(shortW, 10);
  EXPECT_DOUBLE_EQ(field.width(), shortW);
  EXPECT_DOUBLE_EQ(field.height(), oneLineH);

  field.setText(kLong);  // never wraps: the box grows instead
  EXPECT_GT(field.boxWidth(), 5 * shortW);
  EXPECT_DOUBLE_EQ(field.boxHeight(), oneLineH);
  field.setText("Hi\nthere\r\nyou");  // every kind of line end breaks
  // Taking the 4 pixels of gutter off leaves one line's height, so a 28 pixel box would grow to 3
  // * 24 + 4 = 76. Counting \r\n as two breaks would add a fourth line and fail.
  EXPECT_NEAR(field.boxHeight(), 3 * (oneLineH - 4) + 4, 2);

  // The box holds the measured text with the gutter; scaling goes on top.
  const QRectF text = field.textBounds();
  EXPECT_NEAR(text.left(), 2, 0.5);  // centred in whole pixels
  // The text width is rounded up before the gutter is added: 17.3 gives 18 + 4 = 22. Splitting the
  // spare 0.7 between both sides puts the left edge at 2.35, within the tolerance above.
  EXPECT_NEAR(field.boxWidth(), std::ceil(text.width()) + 4, 1e-9);
  field.setScale(2);
  EXPECT_DOUBLE_EQ(field.width(), 2 * field.boxWidth());
}

TEST(TextFieldSize, VerticalAutoSizeKeepsTheWidthAndWraps) {
  TextField field(120, 10, kLong, "sans", 16);
  field.setAutoSize(AutoSize::Vertical);
  EXPECT_DOUBLE_EQ(field.boxWidth(), 120);
  EXPECT_GT(field.boxHeight(), 60);  // several lines
  EXPECT_LE(field.textBounds().right(), 118 + 1e-9);
  const double wrapped = field.boxHeight();
  // The height of 0 has no effect, because vertical sizing takes the height from the lines, and
  // the wider box needs fewer of them.
  field.setBoxSize(400, 0);
  EXPECT_LT(field.boxHeight(), wrapped);
  field.setWordWrap(false);  // one line, cut off at the box
  // The value compared with is still the height at width 120, not at 400.
  EXPECT_LT(field.boxHeight(), wrapped / 2);
  EXPECT_DOUBLE_EQ(field.boxWidth(), 400);

  // A fixed box keeps its size whatever the text.
  TextField fixed(50, 30, kLong, "sans", 16);
  EXPECT_DOUBLE_EQ(fixed.width(), 50);
  EXPECT_DOUBLE_EQ(fixed.height(), 30);
  fixed.setBoxSize(-5, std::nan(""));  // nonsense sizes count as 0, no failure
  EXPECT_DOUBLE_EQ(fixed.width(), 0);
  EXPECT_TRUE(fixed.cachedImage().isNull());
}

TEST(TextFieldLayout, AlignmentPlacesTheTextInItsBox) {
  struct Case {
    HAlign h;
    VAlign v;
    double left, top;  // where the text's bounds start, relative to the free space: 0, 0.5, 1
  };
  for (const Case& c : {Case{HAlign::Left, VAlign::Top, 0, 0}, Case{HAlign::Center, VAlign::Center, 0.5, 0.5},
                        Case{HAlign::Right, VAlign::Bottom, 1, 1}}) {
    TextField field(300, 200, "Hello", "sans", 20);
    field.setHAlign(c.h);
    field.setVAlign(c.v);
    const QRectF r = field.textBounds();
    // 296 is 300 less both gutters. For text 50 wide the left edge comes to 2, 2 + 123 = 125 and 2
    // + 246 = 248, so the right-aligned text ends at 298.
    EXPECT_NEAR(r.left(), 2 + c.left * (296 - r.width()), 1e-6);
    EXPECT_NEAR(r.top(), 2 + c.top * (196 - r.height()), 1e-6);
  }
}

TEST(TextFieldCache, ThePictureIsRebuiltOnlyWhenTheTextOrItsFormatChanges) {
  TextField field(200, 50, "Hello", "sans", 20, 0x00FF00);
  QImage target(300, 100, QImage::Format_ARGB32_Premultiplied);
  // The painter lives inside the lambda, so painting on the target has ended before its pixels are
  // read.
  auto frame = [&] {
    target.fill(Qt::black);
    QPainter p(&target);
    vesto::RenderContext ctx;
    ctx.painter = &p;
    ctx.transform = field.transformationMatrix();
    field.render(ctx);
  };
  frame();
  frame();
  EXPECT_EQ(field.cacheBuilds(), 1);
  // The text is drawn in its colour, inside its bounds.
  const QImage& picture = field.cachedImage();
  ASSERT_FALSE(picture.isNull());
  bool green = false;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) green |= target.pixel(x, y) == qRgb(0, 255, 0);
  EXPECT_TRUE(green);

  // Setting the same text and colour again counts as no change, and position, alpha and scale
  // leave the picture as it is.
  field.setText("Hello");
  field.setColor(0x00FF00);
  field.setPosition(30, 10);
  field.setAlpha(0.5);
  field.setScale(1.5);
  frame();
  EXPECT_EQ(field.cacheBuilds(), 1);

  int builds = 1;
  // The changes pile up on one field, so each entry has to differ from the state the earlier ones
  // left, or no build would follow.
  const std::function<void()> changes[] = {[&] { field.setText("World"); },
                                           [&] { field.setColor(0xFF0000); },
                                           [&] { field.setBold(true); },
                                           [&] { field.setFontSize(30); },
                                           [&] { field.setHAlign(HAlign::Left); },
                                           [&] { field.setBoxSize(150, 50); },
                                           [&] { field.setAutoSize(AutoSize::BothDirections); }};
  for (const auto& change : changes) {
    change();
    frame();
    frame();
    EXPECT_EQ(field.cacheBuilds(), ++builds);
  }
}

}  // namespace
