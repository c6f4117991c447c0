// Command identifiers: menus, accelerators, tool buttons, hint strings and
// response tables all use these numbers.
#pragma once

#include <cstdint>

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
constexpr int32_t CM_TOOL_C = 250;
constexpr int32_t CM_TOOL_H = 251;
constexpr int32_t CM_TOOL_O = 252;
constexpr int32_t CM_TOOL_N = 253;
constexpr int32_t CM_TOOL_S = 254;
constexpr int32_t CM_TOOL_CL = 255;
constexpr int32_t CM_TOOL_P = 256;
constexpr int32_t CM_TOOL_BR = 257;
constexpr int32_t CM_TOOL_F = 258;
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
