#pragma once

#include <QImage>

#include "../navigation/MenuFixture.h"
#include "SME_Manager.h"
#include "SensorManager.h"
#include "button/KorvelCustomButton2.h"
#include "button/PictureButton.h"
#include "controls/LayoutGroup.h"
#include "controls/ScrollContainer.h"
#include "device/Fakes.h"
#include "locale/CatalogueText.h"
#include "products/ProductsList.h"
#include "recommendationTemplates/AppTemplate.h"
#include "recommendationTemplates/BasicViewReco.h"
#include "recommendationTemplates/ColorHeaderReco.h"
#include "recommendationTemplates/ProductTemplate.h"
#include "recommendationTemplates/ServiceTemplate.h"
#include "recommendationTemplates/TemplateGenerator.h"
#include "synchro/rules/MediaVo.h"
#include "synchro/rules/RuleVo.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Shape.h"
#include "vesto/TextField.h"

// The app booted to its menu on a chosen system and stage, a recording URL opener, and a
// catalogue built in code: media pictures written into the private folder (icon 60x60, header
// 400x200, picture 300x240), records and rules.
class RecoTest : public MenuTest {
 protected:
  // Media ids of the pictures written by boot(): icon, header, picture; kMissing has a record
  // but no file.
  static constexpr int kIcon = 1, kHeader = 2, kPicture = 3, kMissing = 4;

  void SetUp() override {
    MenuTest::SetUp();
    opener = std::make_shared<device::fake::FakeUrlOpener>();
    device::Services::install<device::UrlOpener>(opener);
  }

  // Boots on "ANDROID", "IOS" or another system, with the pictures in the private folder.
  void start(const QString& os = "ANDROID", double w = 640, double h = 1136, const QString& language = "en_US") {
    if (os == "IOS")
      caps->versionText = "IOS 17,0,0";
    else if (os != "ANDROID")
      caps->versionText = "LNX 6,1";
    bootMenu(language, w, h);
    ASSERT_FALSE(DataStorage::filePrivate().isEmpty());
    QDir().mkpath(DataStorage::filePrivate());
    writePicture(kIcon, "icon", 60, 60);
    writePicture(kHeader, "header", 400, 200);
    writePicture(kPicture, "picture", 300, 240);
    GlobalVars::MEDIAS_DICT[kMissing] = std::make_shared<MediaVo>("png", "gone", "", 1, kMissing, "Picture");
    GlobalVars::RULES = std::make_shared<RuleList>();
  }

  void writePicture(int id, const QString& fileId, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0xFF3366AA);
    ASSERT_TRUE(img.save(QDir(DataStorage::filePrivate()).filePath(fileId + ".png")));
    GlobalVars::MEDIAS_DICT[id] = std::make_shared<MediaVo>("png", fileId, "", 1, id, "Picture");
  }

  std::shared_ptr<ProductRecVo> product(int id, const QString& title, const QString& website = "",
                                        const QString& phone = "", int header = kHeader, int picture = kPicture) {
    auto r = std::make_shared<ProductRecVo>(id, picture, header, "", "", "Description of " + title, title,
                                            "sub " + title, phone, website);
    GlobalVars::PRODUCT_VO_DICT[id] = r;
    return r;
  }
  std::shared_ptr<AppRecVo> app(int id, const QString& title, const QString& android, const QString& apple) {
    auto r = std::make_shared<AppRecVo>(android, apple, "About " + title, kIcon, kPicture, title, id, "sub " + title);
    GlobalVars::APP_VO_DICT[id] = r;
    return r;
  }
  std::shared_ptr<ServiceRecVo> service(int id, const QString& title, const QString& website = "",
                                        const QString& phone = "") {
    auto r =
        std::make_shared<ServiceRecVo>(id, kPicture, kHeader, "", "", "Help: " + title, title, "sub", phone, website);
    GlobalVars::SERVICE_VO_DICT[id] = r;
    return r;
  }
  // A rule naming a record; lang (optional) adds a language clause.
  std::shared_ptr<RuleVo> rule(const QString& type, int recordId, const QString& label, const QString& lang = {}) {
    auto r = std::make_shared<RuleVo>();
    r->type = type;
    r->label = label;
    if (type == "APP_REC") r->appRec = std::make_shared<AppRecVo>("", "", "", 0, 0, "", recordId);
    if (type == "PRODUCT_REC") r->productRec = std::make_shared<ProductRecVo>(recordId);
    if (type == "SERVICE_REC") r->serviceRec = std::make_shared<ServiceRecVo>(recordId);
    if (!lang.isEmpty())
      r->clauses = std::make_shared<ClauseList>(
          ClauseList{std::make_shared<ClauseVo>("Equal", 0, lang, 0, std::make_shared<SensorVo>(0, 0, 0, "Lang"))});
    GlobalVars::RULES->push_back(r);
    return r;
  }

  // Opens the products list from the menu: its page, then a tap.
  std::shared_ptr<ProductsList> openList() {
    goTo(5, 0);
    tap({W / 2, H / 2});
    pump();
    return screen<ProductsList>("ProductsList");
  }

  // Opens a record's screen as the launcher does, and lets its pictures load.
  template <class T>
  std::shared_ptr<T> open(const QString& launchType, const QString& type, int id) {
    EXPECT_TRUE(TemplateGenerator::launchTemplate(launchType, type, id));
    pump();
    return screen<T>(TemplateGenerator::screenClassOf(type));
  }

  template <class T>
  std::shared_ptr<T> screen(const QString& name) {
    return std::dynamic_pointer_cast<T>(manager().getObjClass(name));
  }

  void tapOn(vesto::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->stage(), nullptr);
    tap(obj->getBounds(nullptr).center());
    core::Loop::runPending();
  }

  // An object's bounds on the stage.
  static QRectF box(const vesto::DisplayObject* obj) { return obj->getBounds(nullptr); }
  // True when obj and every parent up to the stage is visible.
  static bool shown(const vesto::DisplayObject* obj) {
    for (; obj; obj = obj->parent())
      if (!obj->visible()) return false;
    return true;
  }

  std::shared_ptr<device::fake::FakeUrlOpener> opener;
};
