#pragma once

#include <QString>

// The quantity a clause tests; only name is read.
class SensorVo {
 public:
  // Fields in list order.
  SensorVo(double defaultValue = 0, double maxiValue = 0, double minValue = 0, QString name = {},
           double refreshRate = 0, int id = 0)
      : defaultValue(defaultValue),
        maxiValue(maxiValue),
        minValue(minValue),
        name(std::move(name)),
        refreshRate(refreshRate),
        id(id) {}

  double defaultValue = 0;
  double maxiValue = 0;
  double minValue = 0;
  // A SensorEnum value.
  QString name;
  double refreshRate = 0;
  int id = 0;
};
