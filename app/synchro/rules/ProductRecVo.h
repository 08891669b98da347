#pragma once

#include <QString>

// The payload of a product recommendation.
class ProductRecVo {
 public:
  // Fields in list order.
  ProductRecVo(int id = 0, int media = 0, int headerFile = 0, QString info = {}, QString link = {},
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

  // Key of GlobalVars::PRODUCT_VO_DICT.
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
