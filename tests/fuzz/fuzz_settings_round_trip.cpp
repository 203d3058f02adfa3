// A recipe or start-up settings file as a brewer, an editor or a broken copy may leave it:
// read, written, read and written again, the second write is the first byte for byte. The
// first write may normalise (an empty lead time is written as "10").
#include "fuzz_support.h"
#include "kettle.h"
#include "platform/errors.h"

namespace {

// "Settings speichern" over a file that exists reports the overwrite; the scripted dialog
// answers OK.
QByteArray SaveSettings(Kettle& k, const QString& path) {
  k.form->Button17Click();
  return FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApplication();
  static Kettle& k = *new Kettle(Kettle::FormOnly);  // one window for the whole run
  const QString path = k.path(QStringLiteral("Setup/settings.txt"));
  WriteFileBytes(path, Bytes(data, size));
  try {
    k.form->LoadStartupSettings();
  } catch (const Exception&) {
    return 0;  // the program's own error: start-up reports it and goes on
  }
  const QByteArray first = SaveSettings(k, path);
  k.form->LoadStartupSettings();  // must read what it wrote
  CheckSame(SaveSettings(k, path), first, "settings read and written again are written the same");
  // The recipe buttons write the same 100 lines the settings file starts with.
  k.fileDialogs.Answer(k.path(QStringLiteral("Rezepte/fuzz.rzt")), 0ms);
  k.form->BitBtn9Click();
  const QByteArray recipe = FileBytes(k.path(QStringLiteral("Rezepte/fuzz.rzt")));
  Check(first.startsWith(recipe), "the recipe is the settings file's first 100 lines");
  k.fileDialogs.Answer(k.path(QStringLiteral("Rezepte/fuzz.rzt")), 0ms);
  k.form->BitBtn8Click();
  k.fileDialogs.Answer(k.path(QStringLiteral("Rezepte/fuzz.rzt")), 0ms);
  k.form->BitBtn9Click();
  CheckSame(FileBytes(k.path(QStringLiteral("Rezepte/fuzz.rzt"))), recipe, "a recipe read and written again is written the same");
  return 0;
}
