/*
 * Drives New, Open, Save, Save As and closing on a real builder document over the headless window
 * system. A test first queues the answers that the dialogs and the save question will get, then
 * runs the command, then looks at the structure, the document's name, the caption, the recorded
 * messages and the bytes in its own folder. Answers must be queued in the order they will be asked
 * for, so a save dialog comes before an open dialog. Structures are put in place directly or read
 * from a file written by the test, which is why the modified flag is sometimes set by hand.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <tuple>

#include "tests/files/document_fixture.h"

namespace {

TEST_F(DocumentTest, StartsUntitledWithTheMoleculeFilterAndShowsItsName) {
  EXPECT_EQ(Doc.Document.FileName, "Untitled");
  EXPECT_EQ(Doc.Document.Untitled, 1);
  EXPECT_EQ(Doc.FileData.Filter, "Molecule Files (*.bnd)|*.bnd|");
  EXPECT_EQ(Doc.FileData.DefaultExt, "bnd");
  // The document is called Untitled, but the dialogs start with no name proposed.
  EXPECT_EQ(Doc.FileData.FileName, "");
  EXPECT_EQ(System.Caption(), "Untitled");
  EXPECT_TRUE(BoardIsEmpty());
  EXPECT_EQ(Doc.Structure.Modified(), 0);
}

TEST_F(DocumentTest, SaveOfANewMoleculeAsksForANameEveryTime) {
  Show(Methane());
  const std::string path = Folder / "methane.bnd";
  System.QueueDialog(true, path);
  Doc.SaveMolecule();

  ASSERT_EQ(System.DialogLog.size(), 1u);
  // The log copies the data before the dialog answers, so this is what the document asked for and
  // not the queued path.
  const TFileDialogData& asked = System.DialogLog[0].Data;
  EXPECT_TRUE(System.DialogLog[0].Save);
  EXPECT_FALSE(asked.FileMustExist);  // a new name must be accepted
  EXPECT_TRUE(asked.ConfirmOverwrite);
  EXPECT_EQ(asked.Filter, "Molecule Files (*.bnd)|*.bnd|");
  EXPECT_EQ(asked.DefaultExt, "bnd");
  EXPECT_EQ(ReadBytes(path), Encode(Methane()));
  EXPECT_EQ(Doc.Structure.Modified(), 0);
  EXPECT_EQ(Doc.Document.FileName, path);
  EXPECT_EQ(System.Caption(), path);
  // Saving changes the name and the caption but not this flag, and the flag is what sends the next
  // Save to the dialog.
  EXPECT_EQ(Doc.Document.Untitled, 1);
  EXPECT_TRUE(System.Messages().empty());

  // Still untitled: the next Save asks again, with the name filled in.
  System.QueueDialog(false, "");
  Doc.SaveMolecule();
  ASSERT_EQ(System.DialogLog.size(), 2u);
  EXPECT_TRUE(System.DialogLog[1].Save);
  EXPECT_EQ(System.DialogLog[1].Data.FileName, path);
}

TEST_F(DocumentTest, CancelledSaveAsWritesNothing) {
  Show(Water());
  // False stands for a cancelled dialog; Modified must then keep the 1 that Show gave it.
  System.QueueDialog(false, "");
  Doc.SaveMoleculeAs();
  EXPECT_EQ(Doc.Structure.Modified(), 1);
  EXPECT_EQ(Doc.Document.FileName, "Untitled");
  EXPECT_TRUE(Folder.Names().empty());
  EXPECT_TRUE(System.Messages().empty());
}

TEST_F(DocumentTest, OpenReadsTheFileNamesTheBuilderAndLaterSavesGoStraightThere) {
  // The step also marks the structure as modified, but with no atoms on the board Open asks
  // nothing, so no answer is queued.
  Doc.Structure.RecordStep();  // something to be emptied
  const std::string path = OpenFile("methane.bnd", Methane());

  ASSERT_EQ(System.DialogLog.size(), 1u);
  EXPECT_FALSE(System.DialogLog[0].Save);
  EXPECT_TRUE(System.DialogLog[0].Data.FileMustExist);
  EXPECT_FALSE(System.DialogLog[0].Data.ConfirmOverwrite);
  EXPECT_TRUE(SameMolecule(Held(), Methane()));
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(Doc.Structure.Modified(), 0);
  EXPECT_EQ(Doc.Document.Untitled, 0);
  EXPECT_EQ(Doc.Document.FileName, path);
  EXPECT_EQ(System.Caption(), path);

  // These edits go round the builder's own commands, so Modified is set by hand. They make the
  // structure differ from the file, and the bytes compared below can then only come from the
  // second save.
  Atoms()[0]->Charge = 0;
  TStructurePeer::Modified(Doc.Structure) = 1;
  Atoms().push_back(std::make_unique<TAtom>(550, 10, ELEMENT_F));
  Doc.SaveMolecule();
  EXPECT_EQ(System.DialogLog.size(), 1u);  // no dialog
  EXPECT_EQ(ReadBytes(path), Encode(Held()));
  EXPECT_EQ(Doc.Structure.Modified(), 0);

  // The open dialog's "must exist" does not carry over to saving.
  System.QueueDialog(false, "");
  Doc.SaveMoleculeAs();
  ASSERT_EQ(System.DialogLog.size(), 2u);
  EXPECT_TRUE(System.DialogLog[1].Save);
  EXPECT_FALSE(System.DialogLog[1].Data.FileMustExist);
  EXPECT_TRUE(System.DialogLog[1].Data.ConfirmOverwrite);
  EXPECT_EQ(System.DialogLog[1].Data.FileName, path);
}

TEST_F(DocumentTest, ACompletedMoleculeReadBackRefusesNewAtoms) {
  OpenFile("methane.bnd", Methane());
  EXPECT_EQ(Doc.Structure.Completed(), 1);
  // The completed flag came from the file, and it alone blocks the builder here: AddAtom must warn
  // and leave the atom count as it was.
  EXPECT_EQ(Doc.Structure.AddRefusal(), TRefusal::StartNewMolecule);
  const size_t atoms = Atoms().size();
  Doc.AddAtom(ELEMENT_C);
  ExpectWarning("You must start a new molecule before using this command!!!");
  EXPECT_EQ(Atoms().size(), atoms);
}

TEST_F(DocumentTest, ARingLockIsNotReadBack) {
  const std::string path = OpenFile("benzene.bnd", Benzene());
  // The file does carry the lock, so the 0 below is the work of opening it and not of encoding it.
  // LastBonded, in contrast, is taken over from the file.
  ASSERT_EQ(ReadInt(ReadBytes(path), 14), 1);
  EXPECT_EQ(Doc.Structure.RingLock(), 0);
  EXPECT_EQ(Doc.Structure.LastBonded(), 11);
}

TEST_F(DocumentTest, SaveOfAnEmptyNamedBuilderWrites34Bytes) {
  const std::string path = OpenFile("empty.bnd", TMolecule{});
  // Emptied after opening, so that the 34 bytes can only have been written by the Save.
  WriteBytes(path, {});
  Doc.SaveMolecule();
  EXPECT_EQ(ReadBytes(path).size(), 34u);
  EXPECT_TRUE(System.Messages().empty());
}

// One document goes through all the bad seeds in turn, so each round has to end with an empty,
// unmodified builder for the next.
TEST_F(DocumentTest, RefusedFilesLeaveAnEmptyBuilderThatWorks) {
  for (const TSeedFile& seed : SeedFiles()) {
    if (seed.Name.rfind("bad-", 0) != 0) continue;
    SCOPED_TRACE(seed.Name);
    // A finished, ring-locked molecule from an earlier file.
    const std::string earlier = OpenFile("benzene.bnd", Benzene());
    // Opening does not restore the lock, so it is set by hand to show that a refused file clears
    // it.
    TStructurePeer::RingLock(Doc.Structure) = 1;
    System.ClearMessages();
    // Cleared so that entry 0 is the refused open and entry 1 the Save further down.
    System.DialogLog.clear();

    const std::string path = Folder / seed.Name;
    WriteBytes(path, seed.Bytes);
    System.QueueDialog(true, path);
    EXPECT_FALSE(Doc.OpenMolecule());
    ExpectWarning("Incorrect File Format!");
    EXPECT_TRUE(BoardIsEmpty());
    EXPECT_EQ(Doc.Structure.Completed(), 0);
    EXPECT_EQ(Doc.Structure.LastBonded(), 0);
    EXPECT_EQ(Doc.Structure.RingLock(), 0);
    // The refused path becomes the file name while the caption keeps the earlier one, so the two
    // differ here on purpose.
    EXPECT_EQ(Doc.Document.FileName, path);
    EXPECT_EQ(System.Caption(), earlier);

    System.ClearMessages();
    EXPECT_EQ(Doc.Structure.AddRefusal(), TRefusal::None);
    EXPECT_TRUE(System.Messages().empty());

    // A Save now asks for a name instead of writing over the refused file.
    Doc.AddAtom(ELEMENT_C);
    System.QueueDialog(false, "");
    Doc.SaveMolecule();
    ASSERT_EQ(System.DialogLog.size(), 2u);
    EXPECT_TRUE(System.DialogLog[1].Save);
    EXPECT_EQ(ReadBytes(path), seed.Bytes);

    // The added atom is still unsaved after the cancelled dialog, so New asks; No drops it.
    System.QueueAnswer(TAnswer::No);
    ASSERT_TRUE(Doc.NewMolecule());
  }
}

TEST_F(DocumentTest, AFileThatIsNotThereIsNotFound) {
  const std::string path = Folder / "nothing.bnd";
  // The queued path is handed over although no such file exists, so the document has to find that
  // out itself. Unlike a refused file, it leaves the document untitled.
  System.QueueDialog(true, path);
  EXPECT_FALSE(Doc.OpenMolecule());
  ExpectWarning("File cannot be found!");
  EXPECT_TRUE(BoardIsEmpty());
  EXPECT_EQ(Doc.Document.Untitled, 1);
  EXPECT_EQ(System.Caption(), "Untitled");
}

TEST_F(DocumentTest, CancelledOpenChangesNothing) {
  Show(Water(), false);
  // Show left Modified at 0; this step sets it, and both the step and the flag must outlive the
  // cancelled Open.
  Doc.Structure.RecordStep();
  System.QueueDialog(false, "");
  EXPECT_FALSE(Doc.OpenMolecule());
  EXPECT_TRUE(SameMolecule(Held(), Water()));
  EXPECT_EQ(History().size(), 1u);
  EXPECT_EQ(Doc.Structure.Modified(), 1);
}

TEST_F(DocumentTest, NewEmptiesTheBuilderAndNamesItUntitled) {
  OpenFile("benzene.bnd", Benzene());
  TStructurePeer::RingLock(Doc.Structure) = 1;
  Doc.Structure.RecordStep();
  // The recorded step counts as a change to the benzene, so New asks before it empties the board.
  System.QueueAnswer(TAnswer::No);
  ASSERT_TRUE(Doc.NewMolecule());
  EXPECT_TRUE(BoardIsEmpty());
  EXPECT_EQ(Doc.Structure.LastBonded(), 0);
  EXPECT_EQ(Doc.Structure.Completed(), 0);
  EXPECT_EQ(Doc.Structure.RingLock(), 0);
  EXPECT_EQ(Doc.Structure.Modified(), 0);
  EXPECT_EQ(Doc.Document.Untitled, 1);
  EXPECT_EQ(Doc.Document.FileName, "Untitled");
  EXPECT_EQ(System.Caption(), "Untitled");
}

// The question before a changed structure is dropped, for each command
// that drops it.
struct TAskCase {
  const char* Name;
  // The question comes only when this and Atoms are both true.
  bool Modified;
  bool Atoms;
  TAnswer Answer;  // Ok: no question expected
  // How the save dialog behaves after a Yes; None when it should not appear.
  enum { None, Cancel, Good, Failing } Dialog;
  // Whether the command carries on to drop the structure, which does not imply that it was saved.
  bool GoesOn;
  bool Saved;
};

// Two rows hold the command back: the answer Cancel and a save that failed. Cancelling the save
// dialog after a Yes does not; the structure is then dropped unsaved.
const TAskCase kAskCases[] = {
    {"unchanged", false, true, TAnswer::Ok, TAskCase::None, true, false},
    {"changed but empty", true, false, TAnswer::Ok, TAskCase::None, true, false},
    {"No", true, true, TAnswer::No, TAskCase::None, true, false},
    {"Cancel", true, true, TAnswer::Cancel, TAskCase::None, false, false},
    {"Yes, then the dialog cancelled", true, true, TAnswer::Yes, TAskCase::Cancel, true, false},
    {"Yes, saved", true, true, TAnswer::Yes, TAskCase::Good, true, true},
    {"Yes, but the save failed", true, true, TAnswer::Yes, TAskCase::Failing, false, false},
};

enum class TDrop { New, Open, Close };

void PrintTo(const TAskCase& c, std::ostream* os) { *os << c.Name; }
void PrintTo(TDrop d, std::ostream* os) {
  // Indexed by the enumerator's value, so a new TDrop needs its name here at the same position.
  // The test names use these words too.
  static const char* const kDrops[] = {"New", "Open", "Close"};
  *os << kDrops[static_cast<int>(d)];
}

class AskToSaveTest : public DocumentTest,
                      public ::testing::WithParamInterface<std::tuple<TAskCase, TDrop>> {};

TEST_P(AskToSaveTest, AsksOnlyForAChangedStructureAndGoesOnAsAnswered) {
  const auto& [c, drop] = GetParam();
  Show(c.Atoms ? Water() : TMolecule{}, c.Modified);
  if (c.Answer != TAnswer::Ok) System.QueueAnswer(c.Answer);
  const std::string good = Folder / "saved.bnd";
  switch (c.Dialog) {
    case TAskCase::None:
      break;
    case TAskCase::Cancel:
      System.QueueDialog(false, "");
      break;
    case TAskCase::Good:
      System.QueueDialog(true, good);
      break;
    case TAskCase::Failing:
      System.QueueDialog(true, Folder / "no/such/folder.bnd");
      break;
  }
  // A copy taken now, because New will have emptied the builder by the time the saved bytes are
  // compared.
  const TMolecule before = Held();

  bool wentOn = false;
  switch (drop) {
    case TDrop::New:
      wentOn = Doc.NewMolecule();
      break;
    case TDrop::Open:
      System.QueueDialog(false, "");  // the open dialog, cancelled
      Doc.OpenMolecule();
      // OpenMolecule returns false here even when it goes on, as its dialog is cancelled, so the
      // log decides: the last dialog must be an open one. After No the log holds just that; after
      // a failed save its last entry is the save dialog, and after Cancel it is empty.
      wentOn = !System.DialogLog.empty() && !System.DialogLog.back().Save;
      break;
    case TDrop::Close:
      wentOn = Doc.CanClose();
      break;
  }

  // The question is the first message; a failed save adds its warning after it, where
  // ExpectWarning looks.
  const bool asked =
      !System.Messages().empty() && System.Messages()[0].Kind == TMessageKind::Question;
  EXPECT_EQ(asked, c.Answer != TAnswer::Ok);
  if (asked) {
    EXPECT_EQ(System.Messages()[0].Text, "Do you want to save?");
    EXPECT_EQ(System.Messages()[0].Caption, "Molecule has changed");
  }
  EXPECT_EQ(wentOn, c.GoesOn);
  // A file that was never written reads as no bytes.
  EXPECT_EQ(ReadBytes(good), c.Saved ? Encode(before) : std::vector<uint8_t>{});
  if (c.Dialog == TAskCase::Failing) ExpectWarning("File cannot be found!");
  if (!c.GoesOn) {
    EXPECT_TRUE(SameMolecule(Held(), before));
    EXPECT_EQ(Doc.Structure.Modified(), 1);
  }
  // Only New empties the board here: the open dialog is cancelled, and CanClose merely asks.
  if (drop == TDrop::New) {
    EXPECT_EQ(Atoms().empty(), c.GoesOn || !c.Atoms);
  }
}

// Test names may hold only letters, digits and underscores, so "Yes, saved" with Open becomes
// Yes__saved_Open. Case names must stay distinct after this replacement.
std::string AskCaseName(const ::testing::TestParamInfo<std::tuple<TAskCase, TDrop>>& info) {
  std::string name = std::get<0>(info.param).Name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_" + ::testing::PrintToString(std::get<1>(info.param));
}

// Seven cases with three commands each make 21 tests.
INSTANTIATE_TEST_SUITE_P(Cases, AskToSaveTest,
                         ::testing::Combine(::testing::ValuesIn(kAskCases),
                                            ::testing::Values(TDrop::New, TDrop::Open,
                                                              TDrop::Close)),
                         AskCaseName);

TEST_F(DocumentTest, PathsLongerThanAnyFixedBufferWork) {
  std::string folder = Folder.Path();
  while (folder.size() < 600) folder += "/a-rather-long-folder-name-for-a-molecule";
  std::filesystem::create_directories(folder);
  // At least 805 characters in all: 600 or more for the folder, a slash, and 204 for the name. The
  // length is spread over many folders because file systems limit each single name, often to 255
  // bytes.
  const std::string path = folder + "/" + std::string(200, 'm') + ".bnd";

  Show(Hydronium());
  System.QueueDialog(true, path);
  Doc.SaveMoleculeAs();
  EXPECT_EQ(ReadBytes(path), Encode(Hydronium()));
  EXPECT_EQ(System.Caption(), path);

  System.QueueDialog(true, path);
  ASSERT_TRUE(Doc.OpenMolecule());
  EXPECT_EQ(Doc.Document.FileName, path);
  EXPECT_EQ(System.Caption(), path);
  EXPECT_TRUE(SameMolecule(Held(), Hydronium()));
}

TEST_F(DocumentTest, NewDuringADragEndsTheDrag) {
  Show(HalfEthane(), false);
  // The state in the middle of a drag, set by hand. The structure is unmodified, so New asks
  // nothing.
  Doc.Drag.Dragging = 1;
  // A plain pointer into the atom list, which owns the atom; once New has emptied the list it
  // would dangle, so it must be null afterwards.
  Doc.Drag.DraggedAtom = Atoms()[2].get();
  Doc.Drag.DragCursor = WS().LoadCursor("hydrocursor");
  Doc.Drag.PrevCursor = WS().SetCursor(Doc.Drag.DragCursor);
  WS().SetCapture(Doc);
  ASSERT_TRUE(Doc.NewMolecule());
  EXPECT_EQ(Doc.Drag.Dragging, 0);
  EXPECT_EQ(Doc.Drag.DraggedAtom, nullptr);
  EXPECT_EQ(Doc.Drag.DragCursor, 0);
  EXPECT_EQ(System.CaptureWindow(), nullptr);
}

}  // namespace
