#include "model/records.h"

namespace {

constexpr auto kElementInfo = ElementValues([](const TElement& e) {
  return TElementInfo{e.Symbol, e.ValenceElectrons, ElectronsMissing(e), e.Picture, e.Cursor};
});

const TElementInfo kNoElement = {"", 0, 8, nullptr, nullptr};

template <class T>
TIArray<T> DeepCopy(const TIArray<T>& from) {
  TIArray<T> to;
  to.reserve(from.size());
  for (const auto& r : from) to.push_back(std::make_unique<T>(*r));
  return to;
}

}  // namespace

const TElementInfo& ElementInfo(int32_t element) {
  return IsElement(element) ? kElementInfo[element] : kNoElement;
}

TAtom::TAtom(int32_t x, int32_t y, int32_t element)
    : X(x),
      Y(y),
      FreeElectrons(ElementInfo(element).FreeElectrons),
      ElectronsNeeded(ElementInfo(element).ElectronsNeeded),
      Element(element) {}

TBondLine::TBondLine(int32_t x1, int32_t x2, int32_t y1, int32_t y2, TBondKind kind)
    : X1(x1), X2(x2), Y1(y1), Y2(y2), Kind(kind) {}

const char* BondKindName(TBondKind kind) {
  switch (kind) {
    case TBondKind::Double:
      return "double";
    case TBondKind::Triple:
      return "triple";
    case TBondKind::Single:
      break;
  }
  return "single";
}

std::optional<TBondKind> BondKindFromName(std::string_view name) {
  for (TBondKind k : {TBondKind::Single, TBondKind::Double, TBondKind::Triple})
    if (name == BondKindName(k)) return k;
  return std::nullopt;
}

TIArray<TAtom> CopyList(const TIArray<TAtom>& from) { return DeepCopy(from); }
TIArray<TBondLine> CopyList(const TIArray<TBondLine>& from) { return DeepCopy(from); }
TIArray<TBrackett> CopyList(const TIArray<TBrackett>& from) { return DeepCopy(from); }
