#pragma once

#include <QString>
#include <memory>

#include "synchro/rules/SensorVo.h"

// One condition of a rule.
class ClauseVo {
 public:
  // Fields in list order.
  ClauseVo(QString operation = {}, int rule = 0, QString value = {}, int id = 0,
           std::shared_ptr<SensorVo> sensor = nullptr)
      : operation(std::move(operation)), rule(rule), value(std::move(value)), id(id), sensor(std::move(sensor)) {}

  // An OperationEnum value.
  QString operation;
  // Carried, read by nothing.
  int rule = 0;
  // The operand of the test.
  QString value;
  int id = 0;
  // The tested quantity; may be shared with the clauses before it, or null.
  std::shared_ptr<SensorVo> sensor;
};
