// The setup file as an editor, a full disk or a broken copy may leave it. Its lines and
// fields split without losing a line, and a file that loads leaves settings that save, and
// what is saved loads again; after that one normalisation a save changes nothing more.
#include "fuzz_support.h"
#include "kettle.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "settings/setup_lines.h"

namespace {

void CheckLines(const QByteArray& bytes) {
  const QStringList lines = SplitSetupLines(FromCp1252(bytes));
  QString written;
  for (const QString& line : lines) {
    Check(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(0)), "no line end inside a line");
    written += line + QStringLiteral("\r\n");
    const QStringList fields = SplitSetupFields(line);
    const std::optional<QString> value = SetupValue(line);
    Check(value.has_value() != fields.isEmpty(), "a value exactly when the line has a field");
    if (value) Check(*value == fields.last(), "the value is the last field");
  }
  Check(SplitSetupLines(written) == lines, "lines written with CR LF split back into themselves");
}

QByteArray SaveAndRead(TForm1& form, const QString& path) {
  form.SaveSetupFile(path);  // must not fail after a load that succeeded
  return FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApplication();
  static Kettle& k = *new Kettle(Kettle::NoWindow);  // one program folder for the whole run
  // A window of its own for every input, as the form builds it: a load moves the base
  // directory and leaves its values in the controls, which the next input must not inherit.
  k.owned.reset();
  k.Create(Kettle::FormOnly);
  const QByteArray bytes = Bytes(data, size);
  CheckLines(bytes);

  const QString input = k.path(QStringLiteral("Setup/fuzz.txt")), saved = k.path(QStringLiteral("Setup/saved.txt"));
  WriteFileBytes(input, bytes);
  try {
    k.form->LoadSetupFile(input);
  } catch (const Exception&) {
    return 0;  // the program's own error: the start-up reports it
  }
  const QByteArray first = SaveAndRead(*k.form, saved);
  Check(SplitSetupLines(FromCp1252(first)).size() == 47, "47 lines saved");
  k.form->LoadSetupFile(saved);
  const QByteArray second = SaveAndRead(*k.form, saved);
  k.form->LoadSetupFile(saved);
  CheckSame(SaveAndRead(*k.form, saved), second, "a saved setup file loads and saves unchanged");
  return 0;
}
