#include "shell/frame.h"

#include "resources/commands.h"
#include "resources/tables.h"

const char* const kStandingHint =
    "Click on atoms, move to center to bond. Use right mouse button for multiple bonds";
const char* const kShapeHint = "Use arrow keys or animate to rotate, shift+arrow to move.";

TFrame::TFrame(TApplication* app, const std::string& title) : TFrameWindow(app) {
  (void)title;  // the caption is the document's name from the first set-up on
  AssignMenuNamed("500");
  const TRect screen = WS().ScreenRect();
  const int32_t w = screen.Width(), h = screen.Height();
  SetGeometry({w / 9, h / 9, w / 9 + 7 * (w / 9), h / 9 + 7 * (h / 9)});

  Builder = std::make_unique<TBondWindow>(this);
  Shape = std::make_unique<TShapeWindow>(this);
  Lab = std::make_unique<TPracticeWindow>(this);
  Organic = std::make_unique<TOrganicWindow>(this);
  BondWin = Builder.get();
  ShapeWin = Shape.get();
  PracticeWin = Lab.get();
  OrganicWin = Organic.get();

  for (int32_t c = CM_TOOL_C; c <= CM_TOOL_CYCLOBUTANE; ++c)
    SetHandler(c, [this, c] { ToolCommand(c); });
  SetHandler(CM_FILENEW, [this] { FileNew(); });
  SetHandler(CM_FILEOPEN, [this] {
    if (!BuilderMode()) return;
    BondWin->OpenMolecule();
    AssignMenuNamed(BondWin->Atoms.empty() ? "500" : "100");
  });
  SetHandler(CM_FILESAVE, [this] {
    if (BuilderMode()) BondWin->SaveMolecule();
  });
  SetHandler(CM_UNDO, [this] {
    if (!BuilderMode()) return;
    BondWin->UndoStep();
    AssignMenuNamed(BondWin->Atoms.empty() ? "500" : "100");
  });
  SetHandler(CM_COPYMOLECULE, [this] {
    if (BondWin->Atoms.empty()) return;
    BondWin->CopyStructure();
    WS().MessageBox(this,
                    "You can now start another Windows application and Paste the molecule by "
                    "choosing Edit|Paste from the application''s menu.",
                    "Information", TMessageKind::Exclamation);
  });
  SetHandler(CM_STARTLAB, [this] { StartPractice(false); });
  SetHandler(CM_ORGANIC, [this] { StartPractice(true); });
  SetHandler(CM_QUITPRACTICE, [this] { QuitPractice(); });
  SetHandler(CM_VIEW3D, [this] { View3D(); });
  SetHandler(CM_RETURN, [this] { Return(); });
  SetHandler(CM_ANIMATE, [this] {
    AssignMenuNamed("650");
    ShapeWin->StartAnimation();
  });
  SetHandler(CM_STOPANIMATE, [this] {
    AssignMenuNamed("MENU_2");
    ShapeWin->StopAnimation();
  });
  SetHandler(CM_SIZEUP, [this] { Resize(true); });
  SetHandler(CM_SIZEDOWN, [this] { Resize(false); });
  SetHandler(CM_HELPINDEX, [this] {
    WS().Help(*this, "tarvik.hlp", THelpRequest::Index);
    HelpIndexOpen = 1;
  });
  SetHandler(CM_HELPUSING, [this] {
    WS().Help(*this, "WINHELP.HLP", THelpRequest::Index);
    HelpUsingOpen = 1;
  });
}

TFrame::~TFrame() = default;

void TFrame::AssignMenuNamed(const char* name) { AssignMenu(MenuByName(name)); }

TBondWindow* TFrame::ModeWindow() const {
  if (OrganicMode) return OrganicWin;
  if (PracticeMode) return PracticeWin;
  return BondWin;
}

void TFrame::SetupWindow() {
  // The children were created in order before this; the builder set the caption.
  PracticeWin->Show(false);
  OrganicWin->Show(false);
  ShapeWin->Show(false);
  SetClientWindow(BondWin);
  SetHintText(kStandingHint);
}

bool TFrame::CanClose() {
  // The help files are released once; a refused close does not ask again.
  if (HelpIndexOpen) {
    WS().Help(*this, "tarvik.hlp", THelpRequest::Quit);
    HelpIndexOpen = 0;
  }
  if (HelpUsingOpen) {
    WS().Help(*this, "WINHELP.HLP", THelpRequest::Quit);
    HelpUsingOpen = 0;
  }
  for (TWindow* child : {static_cast<TWindow*>(BondWin), static_cast<TWindow*>(ShapeWin),
                         static_cast<TWindow*>(PracticeWin), static_cast<TWindow*>(OrganicWin)})
    if (!child->CanClose()) return false;
  return true;
}

void TFrame::EvSize() {
  Invalidate(true);
  if (TWindow* client = GetClientWindow()) client->Invalidate(true);
}

void TFrame::MenuSelect(int32_t command) { SetHintText(HintFor(command)); }

void TFrame::MenuClosed() { SetHintText(ShapeMode ? kShapeHint : kStandingHint); }

void TFrame::ToolCommand(int32_t command) {
  if (!BuilderMode()) {
    WS().MessageBox(this, "You cannot use this button at this time.", "Information",
                    TMessageKind::Information);
    return;
  }
  if (BondWin->Atoms.empty()) AssignMenuNamed("100");
  switch (command) {
    case CM_TOOL_BENZENE:
      BondWin->StartAromaticRing();
      break;
    case CM_TOOL_CYCLOHEXANE:
      BondWin->StartCyclohexane();
      break;
    case CM_TOOL_CYCLOPENTANE:
      BondWin->StartCyclopentane();
      break;
    case CM_TOOL_CYCLOBUTANE:
      BondWin->StartCyclobutane();
      break;
    default:
      if (BondWin->CanAddAtom()) BondWin->AddAtom(command - CM_TOOL_C);
      break;
  }
}

void TFrame::FileNew() {
  if (BondWin->NewMolecule()) AssignMenuNamed("500");
}

void TFrame::StartPractice(bool organic) {
  if (BondWin->Modified && !BondWin->Atoms.empty()) {
    switch (WS().MessageBox(this, "Do you want to save?", "Molecule has changed",
                            TMessageKind::Question)) {
      case TAnswer::Yes:
        BondWin->SaveMolecule();
        break;
      case TAnswer::No:
        BondWin->Modified = 0;
        break;
      default:
        return;
    }
  }
  BondWin->CancelDrag();  // no hidden window keeps the mouse
  AssignMenuNamed("660");
  SetCaption(organic ? "Organic Chemistry" : "Practice");
  TBondWindow* win = organic ? static_cast<TBondWindow*>(OrganicWin) : PracticeWin;
  SetClientWindow(win);
  if (organic)
    OrganicWin->StartSequence();
  else
    PracticeWin->StartSequence();
  (organic ? OrganicMode : PracticeMode) = 1;
  BondWin->Show(false);
}

void TFrame::QuitPractice() {
  ModeWindow()->CancelDrag();
  if (PracticeMode) PracticeWin->Show(false);
  if (OrganicMode) OrganicWin->Show(false);
  FileNew();
  BondWin->Show(true);
  SetClientWindow(BondWin);
  SetCaption("Untitled");
  PracticeMode = 0;
  OrganicMode = 0;
}

void TFrame::View3D() {
  if (ShapeMode) return;
  const TRect r = GetClientRect();
  TBondWindow* source = ModeWindow();
  if (!source->Completed) {
    WS().MessageBox(this, "The molecule must be completed before viewing!!!", "Warning",
                    TMessageKind::Exclamation);
    return;
  }
  source->CancelDrag();
  AssignMenuNamed("MENU_2");
  ShapeWin->BuildModel(source->Atoms, r.Left, r.Top, r.Right, r.Bottom);
  ShapeMode = 1;
  SetClientWindow(ShapeWin);
  source->Show(false);
  SetHintText(kShapeHint);
}

void TFrame::Return() {
  TBondWindow* source = ModeWindow();
  source->Show(true);
  SetClientWindow(source);
  AssignMenuNamed(PracticeMode || OrganicMode ? "660" : "100");
  if (ShapeWin->Animating) ShapeWin->StopAnimation();
  ShapeWin->ResetView();
  ShapeWin->Show(false);
  SetHintText(kStandingHint);
  ShapeMode = 0;
}

void TFrame::Resize(bool larger) {
  const TRect r = GetClientRect();
  if (!(larger ? ShapeWin->IncreaseSize() : ShapeWin->DecreaseSize())) return;
  ShapeWin->BuildModel(ModeWindow()->Atoms, r.Left, r.Top, r.Right, r.Bottom);
  ShapeWin->Invalidate(true);
}
