#pragma once

#include <QPoint>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "vesto/DisplayObjectContainer.h"

class QDomDocument;

// The menu grid: one column per category and one row per page of a category, read from the
// navigation tree "nav". Only the current page and its four neighbours (left and right: row 0 of
// the neighbouring categories; up and down: the neighbouring rows of the current category) exist;
// cells outside the grid hold blank pages. Sends NavEvent_MOVE_ON_X / NavEvent_MOVE_ON_Y on the 2D
// stage whenever the current column or row is set, and NavEvent_READY from initEvent().
class NavigationManager : public vesto::Sprite {
 public:
  NavigationManager();
  ~NavigationManager() override;

  // The grid a navigation tree describes: the page class names by column and row, and the colour
  // of each column (0xFFFFFF unless the tree gives one). A category or branch whose order lies
  // outside its list is left out (its cells stay empty).
  struct Tree {
    std::vector<std::vector<QString>> pages;
    std::vector<unsigned> colours;
  };
  static Tree parseTree(const QDomDocument& doc);

  // Sends NavEvent_READY with the current position and colour.
  void initEvent();
  // Re-reads the page size, puts both containers home and renews the five live cells: blank
  // pages are resized, category pages replaced by new instances.
  void onResize();
  // Moves the current page into container (containerX or containerY) at its cell there.
  void addChildMiddlePicture(vesto::Sprite* container);
  // The neighbour rule: the grid position one step (dx, dy) from from, or from itself when the
  // step would leave the grid. A vertical step sets maxY to from's column's page count.
  QPoint pageThresholdManager(int dx, int dy, QPoint from);
  // Reads pictureWidth and pictureHeight from the 2D stage.
  void setWidthAndHeight();

  // Scrolls one page (+1: previous, -1: next) over DEFAULT_TWEEN_SPEED frames.
  void forceScrollX(int step);
  void forceScrollY(int step);
  // Slides the row (column) from its position to the nearest page over frames.
  void setMoveOnX(double position, double frames);
  void setMoveOnY(double position, double frames);
  // The scroll primitive: target index = current index - step, clamped to the grid; slides the
  // container there and, when the index changes, sets it and renews the live cells.
  void makeScroll(int step, const QString& axis, double frames);

  // The page class name of a cell, empty outside the grid.
  QString pageName(int column, int row) const;
  // Number of pages of a column (0 outside the grid).
  int branchCount(int column) const;
  // The live object of a cell, or nullptr when the cell is empty.
  vesto::DisplayObjectPtr cell(int column, int row) const;
  // Every live cell, by (column, row).
  std::map<std::pair<int, int>, vesto::DisplayObjectPtr> liveCells() const;
  // The current page.
  vesto::DisplayObjectPtr currentPage() const { return cell(currentIndexNavX, currentIndexNavY); }

  // Page class names by column and row.
  std::vector<std::vector<QString>> navMediaArray;
  int currentIndexNavX = 0;
  int currentIndexNavY = 0;
  int minX = 0;
  int maxX = 0;
  int maxY = 1;
  double pictureWidth = 0;
  double pictureHeight = 0;
  // The row container (side pages, and the current page unless dragged vertically) and the
  // column container (pages above and below), drawn below it.
  std::shared_ptr<vesto::Sprite> containerX;
  std::shared_ptr<vesto::Sprite> containerY;

 private:
  void onAddedToStage();
  void prepareData(const QDomDocument& doc);
  void setCurrentIndexNavX(int column);
  void setCurrentIndexNavY(int row);
  void initContainers();
  // Fills the cell at from + step with its page, or a blank page when the neighbour rule keeps
  // from; a cell already filled is left alone.
  void initCreation(int dx, int dy, QPoint from);
  void createNavPageClass(int column, int row);
  void createBlankPage(int column, int row);
  void destroyNavPage(int column, int row);
  void placeCell(int column, int row, vesto::Sprite* container);
  // Leaves exactly the five cells of the current position live, each in its container and cell.
  void keepLiveCells();
  void moveOnX(int oldColumn);
  void moveOnY();
  void noDrivingWarning(int step);
  void dispatchNav(const std::string& type);
  unsigned colorOf(int column) const;
  bool isBlank(const vesto::DisplayObjectPtr& o) const;

  std::map<int, std::map<int, vesto::DisplayObjectPtr>> navPageArray;
  bool built_ = false;
};
