#include "model/valence.h"

TShell ShellOf(int32_t element) {
  const TElementInfo& e = ElementInfo(element);
  const int32_t electrons = e.FreeElectrons + e.ElectronsNeeded;
  for (const TShell& s : kShellRows)
    if (s.Electrons == electrons) return s;
  return kOctet;
}
