// Recipe files: the writer and reader over the shared text file, and the save and load
// buttons. A save goes to a hidden file beside its target, which replaces the target only
// once it is complete and on the disk, so a failed save never leaves a file cut short.

#include "form1.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "settings/recipe_file.h"
#include "settings/recipe_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace {
TRecipe RecipeFromControls(const TForm1& f) {
  TRecipe recipe;
  for (int i = 1; i <= 10; ++i) {
    TRest& r = recipe[i - 1];
    r.Temperature = f.RestTemperature[i]->Text();
    r.Duration = f.RestDuration[i]->Text();
    r.StirrerOnTime = f.RestStirrerOn[i]->Text();
    r.StirrerOffTime = f.RestStirrerOff[i]->Text();
    r.Enabled = f.RestEnabled[i]->Checked();
    r.BrewerCall = f.RestBrewerCall[i]->Checked();
    r.StirrerEnabled = f.RestStirrer[i]->Checked();
    r.BrewerCallText = f.RestCallText[i]->Text();
    r.Name = f.RestName[i]->Text();
    r.StartMode = f.RestModeBox[i]->Text();
  }
  return recipe;
}

}  // namespace

void ApplyRecipe(TForm1& f, const TRecipe& recipe) {
  for (int i = 1; i <= 10; ++i) {
    const TRest& r = recipe[i - 1];
    f.RestTemperature[i]->SetText(r.Temperature);
    f.RestDuration[i]->SetText(r.Duration);
    f.RestStirrerOn[i]->SetText(r.StirrerOnTime);
    f.RestStirrerOff[i]->SetText(r.StirrerOffTime);
    f.RestEnabled[i]->SetChecked(r.Enabled);
    f.RestBrewerCall[i]->SetChecked(r.BrewerCall);
    f.RestStirrer[i]->SetChecked(r.StirrerEnabled);
    f.RestCallText[i]->SetText(r.BrewerCallText);
    f.RestName[i]->SetText(r.Name);
    f.RestEnabled[i]->SetCaption(r.Name);
    f.RestModeBox[i]->SetText(r.StartMode);
  }
}

void TForm1::SaveRecipe(const QString& path) {
  WorkTextFile.AssignFile(path);
  WorkTextFile.RewriteReplacing();
  for (const QString& line : RecipeLines(RecipeFromControls(*this))) WorkTextFile.WriteLn(line);
}

TRecipe ReadRecipe(TForm1& f, const QString& path) {
  f.WorkTextFile.AssignFile(path);
  f.WorkTextFile.Reset();
  std::vector<std::optional<QString>> lines;
  for (int n = 1; n <= kRecipeLineCount; ++n) {
    if (n <= kRecipeLinesWithoutFallback) {
      f.LineBuffer = f.WorkTextFile.ReadLn();
      lines.emplace_back(f.LineBuffer);
      continue;
    }
    try {
      f.LineBuffer = f.WorkTextFile.ReadLn();
      lines.emplace_back(f.LineBuffer);
    } catch (const EInOutError&) {
      lines.emplace_back(std::nullopt);
    }
  }
  return ParseRecipe(lines);
}

// The whole recipe is read before any control changes: a file that fails half-way leaves
// the rest table as the brewer had it.
void TForm1::LoadRecipe(const QString& path) { ApplyRecipe(*this, ReadRecipe(*this, path)); }

void TForm1::CloseWorkTextFile() { WorkTextFile.CloseFile(); }

void RunWorkTextJob(TForm1& f, const std::function<void()>& job) {
  try {
    job();
  } catch (...) {
    f.WorkTextFile.AssignFile(QString());  // closes it; a save not finished is dropped
    throw;
  }
}

void SaveTellingOverwrite(TForm1& f, const QString& path, const QString& message, const std::function<void()>& save) {
  const bool replaces = FileExists(path);
  RunWorkTextJob(f, save);
  if (replaces) MessageDlgPos(message, mtInformation, {mbOK}, f.Left() + 350, f.Top() + 250);
}

void TForm1::BitBtn9Click() {
  if (!SaveDialog1->Execute()) return;
  const QString path = SaveDialog1->FileName;
  SaveTellingOverwrite(*this, path, u"Rezept wurde überschrieben !"_s, [&] {
    SaveRecipe(path);
    CloseWorkTextFile();
  });
  RecipeName = RecipeNameOf(path);
  SetCaption(RecipeCaption(RecipeName));
}

void TForm1::BitBtn8Click() {
  OpenDialog1->FileName.clear();
  if (!OpenDialog1->Execute()) return;
  const QString path = OpenDialog1->FileName;
  RunWorkTextJob(*this, [&] {
    LoadRecipe(path);
    CloseWorkTextFile();
  });
  RecipeName = RecipeNameOf(path);
  SetCaption(RecipeCaption(RecipeName));
}
