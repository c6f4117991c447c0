#include "model/elements.h"

#include <cctype>

std::string ElementNoun(int32_t element) {
  const TElement* e = FindElement(element);
  if (!e) return std::string();
  std::string word = e->Name;
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}
