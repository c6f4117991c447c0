#include "model/valence.h"

TShell ShellOf(int32_t element) {
  // The element's row: its shell, and what it may do besides filling it.
  const TElement* e = FindElement(element);
  if (!e) return kOctet;
  TShell shell = e->Shell == TShellKind::Duet ? kDuet : kOctet;
  shell.MayExpand = e->ExpandsOctet;
  shell.MayStayBelow = e->BelowOctet;
  return shell;
}
