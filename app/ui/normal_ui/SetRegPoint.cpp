/*
 * Moves the container by the missing offset and its children by the opposite one: from offset 0 to
 * x 50, the container gains 50 and each child loses 50.
 */
#include "ui/normal_ui/SetRegPoint.h"

void SetRegPoint::setPoint(vesto::DisplayObjectContainer* container, double x, double y) {
  if (!container || !container->parent()) return;
  const QRectF bounds = container->getBounds(container->parent());
  const double ox = container->x() - bounds.left();
  const double oy = container->y() - bounds.top();
  const double dx = x - ox;
  const double dy = y - oy;
  container->setPosition(container->x() + dx, container->y() + dy);
  for (const auto& child : container->children()) child->setPosition(child->x() - dx, child->y() - dy);
}
