#pragma once
// Shared by the recipe and the start-up settings handlers.
#include <QString>
#include <functional>

#include "settings/recipe_rules.h"

class TForm1;

// The 100 recipe lines through the shared text file, left open; no control changes.
TRecipe ReadRecipe(TForm1& f, const QString& path);
void ApplyRecipe(TForm1& f, const TRecipe& recipe);

// Runs a job on the shared text file; when it fails, the file is closed and a file being
// saved is dropped, so that the one at its path stays as it was.
void RunWorkTextJob(TForm1& f, const std::function<void()>& job);
// Saves through the shared text file as RunWorkTextJob does; once the new file is in place,
// says so when it replaced one. A save that fails leaves the old file and no such message.
void SaveTellingOverwrite(TForm1& f, const QString& path, const QString& message, const std::function<void()>& save);
