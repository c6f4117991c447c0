// Command identifiers: menus, accelerators, tool buttons, hint strings and
// response tables all use these numbers.
#pragma once

#include <cstdint>

#include "model/elements.h"

constexpr int32_t CM_FILENEW = 101;
constexpr int32_t CM_FILEOPEN = 102;
constexpr int32_t CM_FILESAVE = 103;
constexpr int32_t CM_FILESAVEAS = 104;
constexpr int32_t CM_EXPORT = 105;
constexpr int32_t CM_PRINT = 106;
constexpr int32_t CM_UNDO = 201;
constexpr int32_t CM_ADDELECTRON = 202;
constexpr int32_t CM_SUBELECTRON = 203;
constexpr int32_t CM_ABBREVIATE = 205;
constexpr int32_t CM_COPYMOLECULE = 206;
constexpr int32_t CM_FORMALCHARGES = 207;
constexpr int32_t CM_REDO = 208;
// The element buttons' commands are their rows' in the element table; these
// names are for the code that means one of them. The ring buttons' numbers
// follow and stay as they are when an element is added.
constexpr int32_t CM_TOOL_C = kElements[ELEMENT_C].ToolCommand;
constexpr int32_t CM_TOOL_H = kElements[ELEMENT_H].ToolCommand;
constexpr int32_t CM_TOOL_O = kElements[ELEMENT_O].ToolCommand;
constexpr int32_t CM_TOOL_N = kElements[ELEMENT_N].ToolCommand;
constexpr int32_t CM_TOOL_S = kElements[ELEMENT_S].ToolCommand;
constexpr int32_t CM_TOOL_CL = kElements[ELEMENT_CL].ToolCommand;
constexpr int32_t CM_TOOL_P = kElements[ELEMENT_P].ToolCommand;
constexpr int32_t CM_TOOL_BR = kElements[ELEMENT_BR].ToolCommand;
constexpr int32_t CM_TOOL_F = kElements[ELEMENT_F].ToolCommand;
constexpr int32_t CM_TOOL_BENZENE = 259;
constexpr int32_t CM_TOOL_CYCLOHEXANE = 260;
constexpr int32_t CM_TOOL_CYCLOPENTANE = 261;
constexpr int32_t CM_TOOL_CYCLOBUTANE = 262;
constexpr int32_t CM_VIEW3D = 301;
constexpr int32_t CM_STARTLAB = 450;
constexpr int32_t CM_QUITPRACTICE = 451;
constexpr int32_t CM_ORGANIC = 455;
constexpr int32_t CM_PREVIOUS = 456;
constexpr int32_t CM_NEXT = 457;
constexpr int32_t CM_STARTAGAIN = 458;
constexpr int32_t CM_RETURN = 501;
constexpr int32_t CM_COPY3D = 625;
constexpr int32_t CM_EXPORT3D = 626;
constexpr int32_t CM_REALGEOMETRY = 632;
constexpr int32_t CM_SIZEUP = 651;
constexpr int32_t CM_SIZEDOWN = 652;
constexpr int32_t CM_ROTATELEFT = 701;
constexpr int32_t CM_ROTATERIGHT = 702;
constexpr int32_t CM_ROTATEUP = 703;
constexpr int32_t CM_ROTATEDOWN = 704;
constexpr int32_t CM_MOVELEFT = 705;
constexpr int32_t CM_MOVERIGHT = 706;
constexpr int32_t CM_MOVEUP = 707;
constexpr int32_t CM_MOVEDOWN = 708;
constexpr int32_t CM_ANIMATE = 709;
constexpr int32_t CM_STOPANIMATE = 710;
constexpr int32_t CM_ZOOMIN = 711;
constexpr int32_t CM_ZOOMOUT = 712;
// The 3-D view's Show popup (Real Geometry, CM_REALGEOMETRY, is there too).
constexpr int32_t CM_SHOWLONEPAIRS = 714;
constexpr int32_t CM_SHOWANGLES = 715;
// Show|Style: how the atoms and bonds are drawn, one of three.
constexpr int32_t CM_STYLEBALLSTICK = 716;
constexpr int32_t CM_STYLEDISCS = 717;
constexpr int32_t CM_STYLESPACEFILL = 718;
constexpr int32_t CM_HELPINDEX = 901;
constexpr int32_t CM_HELPUSING = 902;
constexpr int32_t CM_EXIT = 24340;
