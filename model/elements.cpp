#include "model/elements.h"

#include <cctype>

std::string ElementNoun(int32_t element) {
  const TElement* e = FindElement(element);
  if (!e) return std::string();
  return e->Noun;
}
