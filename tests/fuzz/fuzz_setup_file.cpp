// The setup file as an editor, a full disk or a broken copy may leave it. Its lines and
// fields split without losing a line, and a file that loads leaves settings that save, and
// what is saved loads again; after that one normalisation a save changes nothing more.
#include "fuzz_support.h"
#include "kettle.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "settings/setup_lines.h"

#include <utility>
#include <vector>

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

// The window as the form built it, put back before every input: a load reads what the
// controls hold (a fallback keeps a usable text), ticks boxes and moves the base directory,
// and no input may find what the one before it left. A new window for every input would
// leave the fuzzer at a few inputs a second.
class FormAsBuilt {
public:
  explicit FormAsBuilt(TForm1& f)
      : f_(f), appDir_(f.AppDir), setup_(f.Setup), relay4Role_(f.Relay4Role), restStartMode_(f.RestStartMode) {
    for (TComboBox* c : f.findChildren<TComboBox*>()) combos_.emplace_back(c, c->Text());
    for (TEdit* e : f.findChildren<TEdit*>()) edits_.emplace_back(e, e->Text());
    for (TCheckBox* b : f.findChildren<TCheckBox*>()) boxes_.emplace_back(b, b->Checked());
  }
  void Restore() const {
    f_.AppDir = appDir_;
    f_.Setup = setup_;
    f_.Relay4Role = relay4Role_;
    f_.RestStartMode = restStartMode_;
    for (const auto& [c, text] : combos_) c->SetText(text);
    for (const auto& [e, text] : edits_) e->SetText(text);
    for (const auto& [b, checked] : boxes_) b->setChecked(checked);  // as built: no click handler
  }

private:
  TForm1& f_;
  QString appDir_;
  TSetupParameters setup_;
  QString relay4Role_;
  int restStartMode_;
  std::vector<std::pair<TComboBox*, QString>> combos_;
  std::vector<std::pair<TEdit*, QString>> edits_;
  std::vector<std::pair<TCheckBox*, bool>> boxes_;
};

QByteArray SaveAndRead(TForm1& form, const QString& path) {
  form.SaveSetupFile(path);  // must not fail after a load that succeeded
  return FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApplication();
  static Kettle& k = *new Kettle(Kettle::FormOnly);  // one window for the whole run
  static const FormAsBuilt asBuilt(*k.form);
  asBuilt.Restore();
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
