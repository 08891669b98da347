#pragma once

#include <memory>

#include "recommendationTemplates/RecoTemplate.h"

class ProductRecVo;

// The recommendation screen of a product record (GlobalVars::CURRENT_PRODUCT_VO): its header picture and
// picture, and a get button to its website or, without one, a call to its number.
class ProductTemplate : public RecoTemplate {
 public:
  ProductTemplate();
  // Opens the website, or calls the number.
  void getHandler() override;

  const std::shared_ptr<ProductRecVo> record;
};
