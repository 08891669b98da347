#pragma once

#include <QString>

// The payload of a service recommendation.
class ServiceRecVo {
 public:
  // Fields in list order.
  ServiceRecVo(int id = 0, int media = 0, int headerFile = 0, QString info = {}, QString link = {},
               QString description = {}, QString title = {}, QString subtitle = {}, QString phone = {},
               QString website = {})
      : id(id),
        media(media),
        headerFile(headerFile),
        info(std::move(info)),
        link(std::move(link)),
        description(std::move(description)),
        title(std::move(title)),
        subtitle(std::move(subtitle)),
        phone(std::move(phone)),
        website(std::move(website)) {}

  // Key of GlobalVars::SERVICE_VO_DICT.
  int id = 0;
  // Media id of the picture.
  int media = 0;
  // Media id of the header picture.
  int headerFile = 0;
  // Carried, read by nothing.
  QString info;
  // Carried, read by nothing.
  QString link;
  QString description;
  QString title;
  QString subtitle;
  // A phone number.
  QString phone;
  // A web address without scheme.
  QString website;
};
