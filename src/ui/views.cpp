// The two views of the process tab, and the page change that shows the help page.
#include "form1.h"
#include "platform/errors.h"

void TForm1::BitBtn10Click() {
  Panel6->SetVisible(false);
  Panel8->SetVisible(false);
  Panel10->SetVisible(false);
  Panel12->SetVisible(true);
  Panel13->SetVisible(false);
  Panel15->SetVisible(false);
  BitBtn10->SetVisible(false);
  BitBtn11->SetVisible(true);
}

// Back to the rest table with the text editors closed; the names reach the captions only at
// the next Button30Click.
void TForm1::BitBtn11Click() {
  Panel6->SetVisible(true);
  Panel8->SetVisible(false);
  Panel10->SetVisible(false);
  Panel12->SetVisible(false);
  Panel13->SetVisible(true);
  Button29->SetVisible(true);
  Button30->SetVisible(false);
  BitBtn10->SetVisible(true);
  BitBtn11->SetVisible(false);
  // The per-rest start modes come back with the rest-start mode, but not into a running
  // process, which keeps them hidden until Stop.
  if (!ProcessRunning) ComboBox31Change();
}

// Every page change navigates the help browser; a help page that cannot be shown is no
// reason to bother the brewer. It ends in the interface view, which saves the settings
// and sends the outputs again.
