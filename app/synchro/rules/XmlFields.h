#pragma once

#include <QString>

#include "core/XmlTree.h"

// Field readers shared by the rules and media parsers: a field is the text of the child
// element of that name.
namespace rulesxml {

// The child's text, or "" when it is missing.
QString text(const core::xml::Node& parent, const char* name);
// The child's text as a decimal number cut toward zero to 32 bits; missing, empty or
// non-numeric gives 0.
int integer(const core::xml::Node& parent, const char* name);
// The child's text as a 64-bit real; missing or empty gives 0, non-numeric NaN.
double real(const core::xml::Node& parent, const char* name);

}  // namespace rulesxml
