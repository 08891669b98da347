/*
 * Lists the moods and turns a tap into a shared picture. A row's event bubbles up to the picker,
 * where onMoodTap() fetches the built-in picture, encodes it, writes the file, and dispatches
 * first the share request and then the close request. The picker does not remove itself; whoever
 * listens for the close does.
 */
#include "drivemode/Mood.h"

#include <cmath>

#include "controls/ScrollContainer.h"
#include "core/Files.h"
#include "device/ImageCodecs.h"
#include "device/Services.h"
#include "drivemode/MoodItem.h"
#include "events/MoodEvents.h"
#include "events/ShareEvents.h"
#include "globalvars/GlobalVars.h"
#include "locale/CatalogueText.h"
#include "ui/EmbeddedPictures.h"
#include "vesto/Stage.h"

const QStringList& Mood::moods() {
  static const QStringList list = {"HAPPY", "SAD", "ANGRY", "EXCITED", "TIRED", "EXHAUSTED", "LOVESTRUCK"};
  return list;
}

QString Mood::pictureName(const QString& mood) { return QStringLiteral("mood_") + mood; }

QString Mood::shareMessage() {
  const double t = GlobalVars::TEMPERATURE;
  // Without both a city and a temperature, the message shrinks to its closing phrase.
  if (GlobalVars::CURRENT_CITY.isNull() || std::isnan(t)) return catalogueText("WITH_POKKO");
  // Rounds to whole degrees with halves upward: 21.5 becomes 22 and -1.5 becomes -1.
  double whole = std::floor(t + 0.5);
  if (whole == 0) whole = 0;  // no "-0"
  return catalogueText("HELLO_FROM") + " " + GlobalVars::CURRENT_CITY + ". " + catalogueText("TEMPERATUR_IS") + " " +
         QString::number(whole, 'f', 0) + QStringLiteral("°C. ") + catalogueText("WITH_POKKO");
}

Mood::Mood() : BasicView(catalogueText("MOOD_TITLE"), catalogueText("MOOD_SUBTITLE"), 0x58A4DE, false) {
  // The pictures are decoded meanwhile, so that a tap does not wait for one.
  for (const QString& mood : moods()) EmbeddedPictures::prefetch(pictureName(mood));
}

void Mood::initSpecificElement() {
  list = std::make_shared<controls::ScrollContainer>();
  for (int i = 0; i < moods().size(); ++i) {
    auto item = std::make_shared<MoodItem>(moods()[i], moods()[i]);
    item->setY(i * MoodItem::ROW_HEIGHT);
    list->addItem(item);
  }
}

void Mood::addSpecificElement() {
  addChild(list);
  // Listening on the picker itself is enough for all rows, because their tap events bubble.
  addEventListener(MoodEvents::MoodEvents_TAP, this, &Mood::onMoodTap);
}

void Mood::layout(double divider) {
  vesto::Stage* st = stage();
  if (!st || !list) return;
  const double H = st->stageHeight();
  const double top = H / divider + 30 * GlobalVars::layoutScaleY() + (logo ? logo->height() : 0);
  list->setX(40 * GlobalVars::layoutScaleX());
  list->setY(top + 50);
  // The view ends at the bottom of the stage: it starts at top + 50 and is H - top - 50 high.
  list->setViewSize(st->stageWidth(), H - top - 50);
}

void Mood::onMoodTap(MoodEvents& e) {
  const QString mood = e.mood;
  const QImage picture = EmbeddedPictures::texture(pictureName(mood))->toImage();
  // One encoding serves both the saved file and the bytes handed on: the same JPEG either way.
  const QByteArray jpeg = device::Services::codecs().encodeJpeg(picture, 1);
  // An empty encoding leaves an earlier file untouched, yet the share event below still goes out,
  // with empty bytes.
  if (!jpeg.isEmpty()) core::files::writeAtomic(GlobalVars::SHARE_FILE, jpeg);

  ShareEvents share(ShareEvents::shareEvents_SHARE);
  share.ba = jpeg;
  share.bitmapData = picture;
  share.title = catalogueText("MOOD_MAIL") + " " + catalogueText(mood);
  share.content = shareMessage();
  share.typeShare = QStringLiteral("mood");
  dispatchEvent(share);

  // The close must come last, since drive mode drops its picker while handling it.
  MoodEvents close(MoodEvents::MoodEvents_CLOSE);
  close.mood = mood;
  dispatchEvent(close);
}
