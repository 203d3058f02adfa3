#include "form1.h"
#include "ui/hint_rules.h"

void TForm1::CreateApplicationEvents() {
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->OnShowHint = [this](QString& HintStr, bool& CanShow, THintInfo& HintInfo) {
    ApplicationEvents1ShowHint(HintStr, CanShow, HintInfo);
  };
}

// A long hint stays long enough to be read to its end.
void TForm1::ApplicationEvents1ShowHint(QString& HintStr, bool& /*CanShow*/, THintInfo& HintInfo) {
  HintInfo.HideTimeout = HintHideTimeout(HintStr);
}
