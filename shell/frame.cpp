#include "shell/frame.h"

#include <vector>

#include "model/describe.h"
#include "platform/backend.h"
#include "resources/commands.h"
#include "resources/tables.h"
#include "resources/toolbox.h"
#include "resources/translate.h"
#include "shell/export.h"

const char* const kStandingHint =
    N_("Click on atoms, move to center to bond. Use right mouse button for multiple bonds");
const char* const kTouchStandingHint =
    N_("Tap atoms, move to center to bond. Press and hold for multiple bonds");
const char* const kShapeHint =
    N_("Drag or arrow keys to turn, wheel to zoom, double-click to reset, shift+arrow to move.");
const char* const kTouchShapeHint = N_("Drag to turn, pinch to zoom, double-tap to reset.");

TFrame::TFrame(TApplication* app, const std::string& title) : TFrameWindow(app) {
  (void)title;  // the caption is the document's name from the first set-up on
  AssignMenuNamed("500");
  const TRect screen = WS().ScreenRect();
  const int32_t w = screen.Width(), h = screen.Height();
  SetGeometry({w / 9, h / 9, w / 9 + 7 * (w / 9), h / 9 + 7 * (h / 9)});

  Builder = std::make_unique<TBondWindow>(this);
  Shape = std::make_unique<TShapeWindow>(this);
  Lab = MakeLabWindow(this);
  Organic = MakeOrganicWindow(this);

  for (const TTool& tool : ToolBox())
    SetHandler(tool.Command, [this, c = tool.Command] { ToolCommand(c); });
  SetHandler(CM_FILENEW, [this] { FileNew(); });
  SetHandler(CM_FILEOPEN, [this] {
    if (!BuilderMode()) return;
    Builder->OpenMolecule();
    ShowBuilderMenu();
  });
  SetHandler(CM_FILESAVE, [this] {
    if (BuilderMode()) Builder->SaveMolecule();
  });
  SetHandler(CM_UNDO, [this] {
    if (!BuilderMode()) return;
    Builder->UndoStep();
    ShowBuilderMenu();
  });
  SetHandler(CM_REDO, [this] {
    if (!BuilderMode()) return;
    Builder->RedoStep();
    AssignMenuNamed(Builder->Structure.Atoms().empty() ? "500" : "100");
  });
  SetHandler(CM_COPYMOLECULE, [this] {
    if (Builder->Structure.Atoms().empty()) return;
    Builder->CopyStructure();
    OfferChemistryForms(*Builder);
    WS().MessageBox(this,
                    Tr("You can now start another application and Paste the molecule by "
                       "choosing Edit|Paste from the application's menu."),
                    Tr("Information"), TMessageKind::Exclamation);
  });
  SetHandler(CM_EXPORT, [this] {
    if (!ShapeMode()) ExportStructure(*ModeWindow());
  });
  SetHandler(CM_PRINT, [this] {
    if (!ShapeMode()) PrintStructure(*ModeWindow());
  });
  SetHandler(CM_EXPORT3D, [this] {
    if (ShapeMode()) ExportModel(*Shape, *ModeWindow());
  });
  SetHandler(CM_REALGEOMETRY, [this] {
    if (!ShapeMode() || Shape->Shape.Animating) return;
    ShowRealGeometry(*Shape, *ModeWindow(), Shape->Shape.RealGeometry == 0);
    SetChecked(CM_REALGEOMETRY, Shape->Shape.RealGeometry != 0);
    AnnounceShape();
  });
  SetHandler(CM_STARTLAB, [this] { StartPractice(false); });
  SetHandler(CM_ORGANIC, [this] { StartPractice(true); });
  SetHandler(CM_QUITPRACTICE, [this] { QuitPractice(); });
  SetHandler(CM_VIEW3D, [this] { View3D(); });
  SetHandler(CM_RETURN, [this] { Return(); });
  SetHandler(CM_ANIMATE, [this] {
    AssignMenuNamed("650");
    Shape->StartAnimation();
  });
  SetHandler(CM_STOPANIMATE, [this] {
    AssignMenuNamed("MENU_2");
    Shape->StopAnimation();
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

void TFrame::AssignMenuNamed(const char* name) { AssignMenu(Tr(MenuByName(name))); }

TBondWindow* TFrame::ModeWindow() const {
  if (OrganicMode()) return Organic.get();
  if (PracticeMode()) return Lab.get();
  return Builder.get();
}

void TFrame::SetupWindow() {
  // The children were created in order before this; the builder set the caption.
  Lab->Show(false);
  Organic->Show(false);
  Shape->Show(false);
  SetClientWindow(Builder.get());
  SetHintText(ModeHint());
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
  for (TWindow* child : {static_cast<TWindow*>(Builder.get()), static_cast<TWindow*>(Shape.get()),
                         static_cast<TWindow*>(Lab.get()), static_cast<TWindow*>(Organic.get())})
    if (!child->CanClose()) return false;
  return true;
}

void TFrame::EvSize() {
  Invalidate(true);
  if (TWindow* client = GetClientWindow()) client->Invalidate(true);
}

void TFrame::MenuSelect(int32_t command) { SetHintText(Tr(HintFor(command))); }

void TFrame::MenuClosed() { SetHintText(ModeHint()); }

std::string TFrame::ModeHint() const {
  const bool touch = WS().TouchScreen();
  if (ShapeMode()) return Tr(touch ? kTouchShapeHint : kShapeHint);
  return Tr(touch ? kTouchStandingHint : kStandingHint);
}

bool TFrame::RefusesCommand(int32_t command) const {
  return ShapeMode() && command >= CM_TOOL_C && command <= CM_TOOL_CYCLOBUTANE;
}

void TFrame::ToolCommand(int32_t command) {
  if (!BuilderMode()) {
    WS().MessageBox(this, Tr("You cannot use this button at this time."), Tr("Information"),
                    TMessageKind::Information);
    return;
  }
  const TTool* tool = ToolFor(command);
  if (!tool) return;
  if (Builder->Structure.Atoms().empty()) AssignMenuNamed("100");
  switch (tool->Ring) {
    case TToolRing::Benzene:
      Builder->StartAromaticRing();
      break;
    case TToolRing::Cyclohexane:
      Builder->StartCyclohexane();
      break;
    case TToolRing::Cyclopentane:
      Builder->StartCyclopentane();
      break;
    case TToolRing::Cyclobutane:
      Builder->StartCyclobutane();
      break;
    case TToolRing::None:
      Builder->AddAtom(tool->Element);
      break;
  }
}

void TFrame::ShowBuilderMenu() {
  AssignMenuNamed(Builder->Structure.Atoms().empty() ? "500" : "100");
}

// Only the builder opens files; a drop elsewhere goes unheard, as Open does.
void TFrame::OpenFile(const std::string& path) {
  if (!BuilderMode()) return;
  Builder->OpenMoleculeFile(path);
  ShowBuilderMenu();
}

void TFrame::EvDropFile(const std::string& path) { OpenFile(path); }

void TFrame::FileNew() {
  if (Builder->NewMolecule()) AssignMenuNamed("500");
}

void TFrame::StartPractice(bool organic) {
  if (Builder->Structure.Modified() && !Builder->Structure.Atoms().empty()) {
    switch (WS().MessageBox(this, Tr("Do you want to save?"), Tr("Molecule has changed"),
                            TMessageKind::Question)) {
      case TAnswer::Yes:
        Builder->SaveMolecule();
        break;
      case TAnswer::No:
        Builder->Structure.MarkSaved();
        break;
      default:
        return;
    }
  }
  Builder->CancelDrag();  // no hidden window keeps the mouse
  AssignMenuNamed("660");
  SetCaption(organic ? Tr("Organic Chemistry") : Tr("Practice"));
  TPracticeWindow* win = organic ? Organic.get() : Lab.get();
  SetClientWindow(win);
  win->StartSequence();
  CurrentMode = organic ? TMode::Organic : TMode::Lab;
  Builder->Show(false);
}

void TFrame::QuitPractice() {
  TBondWindow* lesson = ModeWindow();
  lesson->CancelDrag();
  if (PracticeMode() || OrganicMode()) {
    // Asked while the lesson molecule still shows, as New asks; once
    // answered, the lesson's changes are settled and Exit asks no more.
    if (!lesson->AskToSave()) return;
    lesson->Structure.MarkSaved();
  }
  if (PracticeMode()) Lab->Show(false);
  if (OrganicMode()) Organic->Show(false);
  FileNew();
  Builder->Show(true);
  SetClientWindow(Builder.get());
  SetCaption(Tr("Untitled"));
  CurrentMode = TMode::Builder;
}

void TFrame::View3D() {
  if (ShapeMode()) return;
  const TRect r = GetClientRect();
  TBondWindow* source = ModeWindow();
  if (!source->Structure.Completed()) {
    WS().MessageBox(this, Tr("The molecule must be completed before viewing!!!"), Tr("Warning"),
                    TMessageKind::Exclamation);
    return;
  }
  source->CancelDrag();
  AssignMenuNamed("MENU_2");
  Shape->BuildModel(source->Structure, r.Left, r.Top, r.Right, r.Bottom);
  CurrentMode = OrganicMode()    ? TMode::OrganicIn3D
                : PracticeMode() ? TMode::LabIn3D
                                 : TMode::BuilderIn3D;
  SetClientWindow(Shape.get());
  AnnounceShape();
  source->Show(false);
  SetHintText(ModeHint());
}

void TFrame::AnnounceShape() {
  // The angles of the model on screen: the ideal ones, or those Real
  // Geometry relaxed it to.
  std::vector<TShownAngle> angles;
  for (const TShapeModel::TBondAngle& a : Shape->Shape.Angles)
    angles.push_back({a.Centre, a.First, a.Second, a.Degrees});
  const TAngleSource source = !Shape->Shape.RealGeometry      ? TAngleSource::Ideal
                              : Shape->Shape.MeasuredGeometry ? TAngleSource::Measured
                                                              : TAngleSource::ForceField;
  const TTranslate tr = [](const std::string& english) { return Tr(english); };
  const TBondWindow& board = *ModeWindow();
  WS().SetAccessibleText(*Shape, Tr("3-D model"),
                         DescribeShape(board.Structure, tr, source, angles));
  // The shape named under the model, of the most central atom.
  Shape->SetShapeText(ShapeLine(board.Structure, Tr(board.MoleculeName()), tr, source, angles));
}

void TFrame::Return() {
  TBondWindow* source = ModeWindow();
  source->Show(true);
  SetClientWindow(source);
  AssignMenuNamed(PracticeMode() || OrganicMode() ? "660" : "100");
  if (Shape->Shape.Animating) Shape->StopAnimation();
  Shape->Shape.ResetView();
  Shape->Show(false);
  Shape->ShapeText.clear();  // named afresh when the view is entered again
  CurrentMode = OrganicMode() ? TMode::Organic : PracticeMode() ? TMode::Lab : TMode::Builder;
  SetHintText(ModeHint());
}

void TFrame::Resize(bool larger) {
  const TRect r = GetClientRect();
  if (!(larger ? Shape->IncreaseSize() : Shape->DecreaseSize())) return;
  const bool real = Shape->Shape.RealGeometry != 0;
  Shape->BuildModel(ModeWindow()->Structure, r.Left, r.Top, r.Right, r.Bottom);
  if (real) ShowRealGeometry(*Shape, *ModeWindow(), true);
  SetChecked(CM_REALGEOMETRY, Shape->Shape.RealGeometry != 0);
  AnnounceShape();
  Shape->Invalidate(true);
}
