// A recipe or start-up settings file as a brewer, an editor or a broken copy may leave it:
// read, written, read and written again, the second write is the first byte for byte. The
// first write may normalise (an empty lead time is written as "10"), but the timed start's
// script and lead time it read are what it writes.
#include "fuzz_support.h"
#include "kettle.h"
#include "platform/errors.h"
#include "platform/textfile.h"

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
  const int sensor = k.form->TimedStartSensor;
  const QString leadTime = k.form->TimedStartLeadTime;
  const QByteArray first = SaveSettings(k, path);
  const QList<QByteArray> lines = first.split('\n');
  Check(lines.size() == 112, "111 lines written");
  for (int script = 1; script <= 3; ++script)
    CheckSame(lines[106 + script], script == sensor ? "TRUE\r" : "FALSE\r", "the timed start's script as read");
  CheckSame(lines[110], ToCp1252(leadTime.isEmpty() ? QStringLiteral("10") : leadTime) + "\r", "the lead time as read");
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
  CheckSame(FileBytes(k.path(QStringLiteral("Rezepte/fuzz.rzt"))), recipe,
            "a recipe read and written again is written the same");
  return 0;
}
