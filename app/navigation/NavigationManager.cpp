/*
 * Builds the menu grid from the "nav" XML and keeps a cross of five cells around the current page:
 * the page itself, the first pages of the columns beside it and the rows above and below. Side
 * pages hang in containerX, rows in containerY, and places outside the grid get blank pages.
 * makeScroll starts a slide, changes the index, which is announced on the stage, and then has
 * keepLiveCells renew the cross. maxY must hold the new column's row count before the column index
 * changes, because that announcement carries it.
 */
#include "navigation/NavigationManager.h"

#include <QDomDocument>
#include <algorithm>
#include <cmath>

#include "BasicView.h"
#include "InterfaceManager.h"
#include "core/Xml.h"
#include "events/NavEvents.h"
#include "globalvars/GlobalFcts.h"
#include "globalvars/GlobalVars.h"
#include "locale/LocaleManager.h"
#include "navigation/BlankPage.h"
#include "navigation/NavPageRegistry.h"
#include "navigation/pages/CategoryPage.h"
#include "tween/Tween.h"
#include "vesto/Stage.h"

namespace {

// A missing element or a text that is no whole number gives -1, which parseTree's range checks
// drop.
int intOf(const QDomElement& parent, const QString& name) {
  bool ok = false;
  const int v = core::xml::firstChild(parent, name).text().trimmed().toInt(&ok);
  return ok ? v : -1;
}

// Keeps the low 24 bits, so "0xFF102030" gives 0x102030. Text that does not parse, such as
// "#102030", gives white.
unsigned colourOf(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t = t.mid(2);
  bool ok = false;
  const unsigned v = t.toUInt(&ok, 16);
  return ok ? (v & 0xFFFFFFu) : 0xFFFFFFu;
}

}  // namespace

NavigationManager::NavigationManager() {
  addEventListener(ADDED_TO_STAGE, this, "build", [this](core::Event&) { onAddedToStage(); });
}

NavigationManager::~NavigationManager() = default;

void NavigationManager::onAddedToStage() {
  // Coming back to the stage must not build a second set of containers and pages.
  if (built_) return;
  built_ = true;
  QDomDocument doc;
  if (GlobalVars::ASSETS_MANAGER_NAVIGATION) doc = GlobalVars::ASSETS_MANAGER_NAVIGATION->getXml("nav");
  prepareData(doc);

  maxY = branchCount(0);
  setCurrentIndexNavX(0);
  setCurrentIndexNavY(0);

  setWidthAndHeight();
  containerY = std::make_shared<vesto::Sprite>();
  containerX = std::make_shared<vesto::Sprite>();
  addChild(containerY);
  addChild(containerX);
  initContainers();

  const QPoint here(currentIndexNavX, currentIndexNavY);
  initCreation(-1, 0, here);
  initCreation(0, -1, here);
  initCreation(0, 0, here);
  initCreation(1, 0, here);
  initCreation(0, 1, here);
  for (int dc : {-1, 0, 1}) placeCell(currentIndexNavX + dc, 0, containerX.get());
  placeCell(0, -1, containerY.get());
  placeCell(0, 1, containerY.get());

  onResize();
}

// Places come from the order elements, not from the sequence in the XML. With three categories
// ordered 0, 1 and 5 the third is left out, and column 2 stays white and without rows. Of two
// categories with the same order the later one wins.
NavigationManager::Tree NavigationManager::parseTree(const QDomDocument& doc) {
  Tree tree;
  const QList<QDomElement> categories = core::xml::children(doc.documentElement(), QStringLiteral("headCategory"));
  const int n = static_cast<int>(categories.size());
  tree.pages.assign(n, {});
  tree.colours.assign(n, 0xFFFFFF);
  for (const QDomElement& category : categories) {
    // Orders outside 0..N-1 are an unsupported tree; such entries are left out.
    const int column = intOf(category, QStringLiteral("order"));
    if (column < 0 || column >= n) continue;
    tree.colours[column] = colourOf(core::xml::firstChild(category, QStringLiteral("colorCategory")).text());
    const QList<QDomElement> branches =
        core::xml::children(core::xml::firstChild(category, QStringLiteral("branches")), QStringLiteral("branch"));
    auto& rows = tree.pages[column];
    // A gap in the orders keeps its empty name and still counts as a row.
    rows.assign(branches.size(), QString());
    for (const QDomElement& branch : branches) {
      const int row = intOf(branch, QStringLiteral("order"));
      if (row < 0 || row >= static_cast<int>(rows.size())) continue;
      rows[row] = core::xml::firstChild(branch, QStringLiteral("name")).text().trimmed();
    }
  }
  return tree;
}

void NavigationManager::prepareData(const QDomDocument& doc) {
  Tree tree = parseTree(doc);
  navMediaArray = std::move(tree.pages);
  navPageArray.clear();
  GlobalVars::NAV_COLOR_ARRAY = std::move(tree.colours);
  const int n = static_cast<int>(navMediaArray.size());
  // The columns just outside the grid get row maps too: three categories make columns -1 to 4.
  for (int c = -1; c <= n + 1; ++c) navPageArray[c];
  minX = 0;
  maxX = n;
}

QString NavigationManager::pageName(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(navMediaArray.size())) return {};
  const auto& rows = navMediaArray[column];
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  return rows[row];
}

int NavigationManager::branchCount(int column) const {
  if (column < 0 || column >= static_cast<int>(navMediaArray.size())) return 0;
  return static_cast<int>(navMediaArray[column].size());
}

unsigned NavigationManager::colorOf(int column) const {
  const auto& colours = GlobalVars::NAV_COLOR_ARRAY;
  if (column < 0 || column >= static_cast<int>(colours.size())) return 0xFFFFFF;
  return colours[column];
}

vesto::DisplayObjectPtr NavigationManager::cell(int column, int row) const {
  auto c = navPageArray.find(column);
  if (c == navPageArray.end()) return nullptr;
  auto r = c->second.find(row);
  return r == c->second.end() ? nullptr : r->second;
}

// Returns a copy, so callers can destroy cells while walking through it.
std::map<std::pair<int, int>, vesto::DisplayObjectPtr> NavigationManager::liveCells() const {
  std::map<std::pair<int, int>, vesto::DisplayObjectPtr> out;
  for (const auto& [c, rows] : navPageArray)
    for (const auto& [r, o] : rows)
      if (o) out[{c, r}] = o;
  return out;
}

bool NavigationManager::isBlank(const vesto::DisplayObjectPtr& o) const {
  return dynamic_cast<BlankPage*>(o.get()) != nullptr;
}

// Sends the indices as they stand, so they must be written first. Without a stage the event is
// dropped.
void NavigationManager::dispatchNav(const std::string& type) {
  vesto::Stage* st = stage();
  if (!st) return;
  NavEvents e(type);
  e.currentPageX = currentIndexNavX;
  e.currentPageY = currentIndexNavY;
  e.colorPage = colorOf(currentIndexNavX);
  if (type == NavEvents::NavEvent_MOVE_ON_X) e.currentMaxY = maxY;
  st->dispatchEvent(e);
}

void NavigationManager::setCurrentIndexNavX(int column) {
  currentIndexNavX = column;
  dispatchNav(NavEvents::NavEvent_MOVE_ON_X);
}

void NavigationManager::setCurrentIndexNavY(int row) {
  currentIndexNavY = row;
  dispatchNav(NavEvents::NavEvent_MOVE_ON_Y);
}

void NavigationManager::initEvent() { dispatchNav(NavEvents::NavEvent_READY); }

void NavigationManager::setWidthAndHeight() {
  if (vesto::Stage* st = stage()) {
    pictureWidth = st->stageWidth();
    pictureHeight = st->stageHeight();
  }
}

// Brings the current cell to (pictureWidth, pictureHeight) in both containers. With a width of 400
// and column 2, containerX stands at -800 and the page at 1200 inside it, together 400.
void NavigationManager::initContainers() {
  containerX->setPosition(-pictureWidth * currentIndexNavX, pictureHeight);
  containerY->setPosition(pictureWidth, -pictureHeight * currentIndexNavY);
}

// Returns the neighbouring cell, or from itself when the threshold check leaves the index
// unchanged. A side step leads to row 0 of the next column. A vertical step also rewrites maxY for
// from's column.
QPoint NavigationManager::pageThresholdManager(int dx, int dy, QPoint from) {
  if (dx != 0) {
    const int v = static_cast<int>(GlobalFcts::executeThresholdConditions(0, maxX - 1, from.x(), dx));
    return v != from.x() ? QPoint(from.x() + dx, 0) : from;
  }
  if (dy != 0) {
    maxY = branchCount(from.x());
    const int v = static_cast<int>(GlobalFcts::executeThresholdConditions(0, maxY - 1, from.y(), dy));
    return v != from.y() ? QPoint(from.x(), from.y() + dy) : from;
  }
  return from;
}

// Leaves an occupied cell alone. A refused step returns from, which differs from the candidate, so
// the cell becomes blank; a step of (0, 0) matches and creates the page itself.
void NavigationManager::initCreation(int dx, int dy, QPoint from) {
  const QPoint candidate = from + QPoint(dx, dy);
  if (cell(candidate.x(), candidate.y())) return;
  if (pageThresholdManager(dx, dy, from) == candidate)
    createNavPageClass(candidate.x(), candidate.y());
  else
    createBlankPage(candidate.x(), candidate.y());
}

void NavigationManager::createNavPageClass(int column, int row) {
  auto page = NavPageRegistry::create(pageName(column, row), QString(), QString(), colorOf(column));
  if (!page) {
    // A name the registry does not know leaves the cell blank rather than empty.
    createBlankPage(column, row);
    return;
  }
  // The arrows that show over the page while it is the current one.
  if (auto* category = dynamic_cast<CategoryPage*>(page.get())) {
    // Worked out from this cell's own column and row, not from the current indices and maxY, since
    // a neighbour is made before it becomes current.
    category->arrows.left = column > 0;
    category->arrows.right = column < maxX - 1;
    category->arrows.up = row > 0;
    category->arrows.down = row < branchCount(column) - 1;
  }
  navPageArray[column][row] = page;
}

void NavigationManager::createBlankPage(int column, int row) {
  navPageArray[column][row] = std::make_shared<BlankPage>(pictureWidth, pictureHeight);
}

// The local pointer keeps the object alive once its parent lets go. The isDisposed test prevents a
// second dispose after removeFromParent(true), and erasing the entry lets initCreation fill the
// cell again.
void NavigationManager::destroyNavPage(int column, int row) {
  auto o = cell(column, row);
  if (!o) return;
  if (auto* view = dynamic_cast<BasicView*>(o.get())) view->removeEvents();
  o->removeFromParent(true);
  if (!o->isDisposed()) o->dispose();
  navPageArray[column].erase(row);
}

// containerX places by column alone and containerY by row alone; the + 1 puts index -1 at 0.
void NavigationManager::placeCell(int column, int row, vesto::Sprite* container) {
  auto o = cell(column, row);
  if (!o || !container) return;
  if (o->parent() != container) {
    o->removeFromParent();
    container->addChild(o);
  }
  if (container == containerX.get())
    o->setPosition(pictureWidth * (column + 1), 0);
  else
    o->setPosition(0, pictureHeight * (row + 1));
}

// While both containers are at rest they show the current cell at the same spot, so changing the
// container causes no jump.
void NavigationManager::addChildMiddlePicture(vesto::Sprite* container) {
  placeCell(currentIndexNavX, currentIndexNavY, container);
}

// At column 2, row 1 the cross is (1, 0), (2, 0), (2, 1), (3, 0) and (2, 2); other cells are
// destroyed before the gaps are filled.
void NavigationManager::keepLiveCells() {
  const int c = currentIndexNavX, r = currentIndexNavY;
  const std::vector<std::pair<int, int>> wanted = {{c - 1, 0}, {c, r - 1}, {c, r}, {c + 1, 0}, {c, r + 1}};
  for (const auto& [key, o] : liveCells())
    if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) destroyNavPage(key.first, key.second);

  // Side cells must be requested from row 0. From (2, 1) a step right would make the candidate (3,
  // 1) but the threshold answer (3, 0), and the cell would turn blank.
  const QPoint here(c, r), rowStart(c, 0);
  initCreation(-1, 0, rowStart);
  initCreation(0, -1, here);
  initCreation(0, 0, here);
  initCreation(1, 0, rowStart);
  initCreation(0, 1, here);

  placeCell(c - 1, 0, containerX.get());
  placeCell(c + 1, 0, containerX.get());
  placeCell(c, r - 1, containerY.get());
  placeCell(c, r + 1, containerY.get());
  // After a vertical move the new page already hangs in the sliding containerY; changing its
  // container would tear it out of the slide.
  auto current = cell(c, r);
  placeCell(c, r, current && current->parent() == containerY.get() ? containerY.get() : containerX.get());
}

void NavigationManager::moveOnX(int) {
  // A category is always entered at its first page; the column container goes home for it.
  tween::killTweensOf(containerY.get());
  containerY->setY(0);
  // The row must be 0 before keepLiveCells, which builds the cross from both indices.
  if (currentIndexNavY != 0) setCurrentIndexNavY(0);
  keepLiveCells();
}

void NavigationManager::moveOnY() { keepLiveCells(); }

// Blank cells are resized in place, while real pages are destroyed and created anew. Afterwards
// the current page hangs in containerX, whichever container held it before.
void NavigationManager::onResize() {
  if (!containerX) return;
  setWidthAndHeight();
  // A slide under way would end at the old page size; the containers go home at once.
  tween::killTweensOf(containerX.get());
  tween::killTweensOf(containerY.get());
  initContainers();

  const int c = currentIndexNavX, r = currentIndexNavY;
  const std::vector<std::pair<int, int>> order = {{c - 1, 0}, {c, r - 1}, {c, r}, {c + 1, 0}, {c, r + 1}};
  for (const auto& [key, o] : liveCells())
    if (std::find(order.begin(), order.end(), key) == order.end()) destroyNavPage(key.first, key.second);

  const QPoint here(c, r), rowStart(c, 0);
  for (const auto& [col, row] : order) {
    // Stays set even when the page is replaced below, so initCreation runs only for cells that
    // were empty at the start.
    auto old = cell(col, row);
    if (auto* blank = dynamic_cast<BlankPage*>(old.get())) {
      blank->resize(pictureWidth, pictureHeight);
    } else if (old) {
      vesto::Sprite* holder = old->parent() == containerY.get() ? containerY.get() : containerX.get();
      destroyNavPage(col, row);
      createNavPageClass(col, row);
      placeCell(col, row, holder);
    } else {
    }
    const bool side = col != c;
    const bool vertical = col == c && row != r;
    if (!old) initCreation(col - c, side ? 0 : row - r, side ? rowStart : here);
    placeCell(col, row, side ? containerX.get() : vertical ? containerY.get() : containerX.get());
  }
}

void NavigationManager::forceScrollX(int step) {
  makeScroll(step, QStringLiteral("x"), GlobalVars::DEFAULT_TWEEN_SPEED);
}

void NavigationManager::forceScrollY(int step) {
  makeScroll(step, QStringLiteral("y"), GlobalVars::DEFAULT_TWEEN_SPEED);
}

namespace {
// Whole pages to the nearest, halves toward plus infinity.
int nearestPage(double position, double size) {
  if (!(size > 0)) return 0;
  // The tiny addition makes up for a half that rounding left slightly short. At a size of 400,
  // -700 gives -2 and -600 gives -1.
  return static_cast<int>(std::floor(position / size + 0.5 + 1e-9));
}
}  // namespace

// The container rests at minus column times width, so the step is the nearest page plus the
// current column. On column 1, released at -700 with a width of 400, that is -2 + 1 = -1, one
// column forward. A width of 0 gives step 0.
void NavigationManager::setMoveOnX(double position, double frames) {
  const int k = pictureWidth > 0 ? nearestPage(position, pictureWidth) : -currentIndexNavX;
  makeScroll(k + currentIndexNavX, QStringLiteral("x"), frames);
}

void NavigationManager::setMoveOnY(double position, double frames) {
  const int k = pictureHeight > 0 ? nearestPage(position, pictureHeight) : -currentIndexNavY;
  makeScroll(k + currentIndexNavY, QStringLiteral("y"), frames);
}

// A step counts in the container's direction, so its sign is turned for the index: -1 asks for the
// next page, 1 for the previous one.
void NavigationManager::makeScroll(int step, const QString& axis, double frames) {
  if (!containerX || maxX <= 0) return;
  const auto options = tween::Options().ease(tween::Ease::SineOut);
  if (axis == QLatin1String("x")) {
    const int old = currentIndexNavX;
    const int target = static_cast<int>(GlobalFcts::executeThresholdConditions(0, maxX - 1, old, -step));
    // Runs even when the column stays the same, to bring a dragged container back to its place.
    tween::to(containerX.get(), tween::frames(frames), {{"x", -target * pictureWidth}}, options);
    if (target != old) {
      // Must precede setCurrentIndexNavX, whose event hands maxY to the arrows. moveOnX comes last
      // because it needs the new column.
      maxY = branchCount(target);
      setCurrentIndexNavX(target);
      moveOnX(old);
    }
  } else if (axis == QLatin1String("y")) {
    maxY = branchCount(currentIndexNavX);
    const int old = currentIndexNavY;
    // A column without rows has no valid upper limit, so the row stays as it is.
    const int target =
        maxY > 0 ? static_cast<int>(GlobalFcts::executeThresholdConditions(0, maxY - 1, old, -step)) : old;
    tween::to(containerY.get(), tween::frames(frames), {{"y", -target * pictureHeight}}, options);
    if (target != old) {
      setCurrentIndexNavY(target);
      moveOnY();
    }
    noDrivingWarning(step);
  }
}

// Tests the indices after the move: the popup appears for a step of -1 that ends at column 3, row
// 1, but not for a longer jump or the way back with step 1.
void NavigationManager::noDrivingWarning(int step) {
  if (currentIndexNavX != 3 || currentIndexNavY != 1 || step != -1 || GlobalVars::DEBUG_MODE) return;
  const QString text =
      GlobalVars::locales ? GlobalVars::locales->getString("bundleName", "NO_DRIVING") : QStringLiteral("NO_DRIVING");
  InterfaceManager::getInstance().showKorvelPopup(text);
}
