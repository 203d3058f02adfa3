/*
 * Checks integer entries against their bounds, and shows or hides two panels with a pair of
 * buttons that take each other's place.
 */
#include "settings/rest_table.h"

#include "form1.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"

bool IntEntryAccepted(const QString& text, int min, int max) {
  const std::optional<int> value = TryStrToInt(text);
  // A text that is no integer leaves value empty, and && then stops before it is dereferenced.
  return value && *value >= min && *value <= max;
}

// The field is reset, not put back to its previous text, and keeps no focus.
void TForm1::ValidateIntEdit(TEdit* edit, int min, int max, const QString& resetText) {
  if (IntEntryAccepted(edit->Text(), min, max)) return;
  edit->SetText(resetText);
  ShowMessagePos(QStringLiteral("Unerlaubte Eingabe!"), Left() + 350, Top() + 250);
}

void TForm1::Button29Click() {
  Button29->SetVisible(false);
  Button30->SetVisible(true);
  Panel8->SetVisible(true);
  Panel10->SetVisible(true);
}

void TForm1::Button30Click() {
  // Names edited in the table reach the captions of the rest check boxes here.
  for (int i = 1; i <= 10; ++i) RestEnabled[i]->SetCaption(RestName[i]->Text());
  Button29->SetVisible(true);
  Button30->SetVisible(false);
  Panel8->SetVisible(false);
  Panel10->SetVisible(false);
}
