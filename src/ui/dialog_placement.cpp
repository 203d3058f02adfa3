// The open, save and print dialogs appear beside the main window: their show event starts
// TimerDlgMove, whose tick, with the dialog already open, moves it there.
#include "form1.h"

void TForm1::CreateDialogComponents() {
  OpenDialog1 = std::make_unique<TOpenDialog>(platform.fileDialogs);
  SaveDialog1 = std::make_unique<TSaveDialog>(platform.fileDialogs);
  PrintDialog1 = std::make_unique<TPrintDialog>(platform.fileDialogs);
  for (TOpenDialog* d : {OpenDialog1.get(), static_cast<TOpenDialog*>(SaveDialog1.get())}) {
    d->DefaultExt = QStringLiteral("rzt");
    d->Filter = QStringLiteral("Rezept-Datei|*.rzt|Alle Dateien|*.*");
  }
  OpenDialog1->OnShow = [this] { OpenDialog1Show(); };
  SaveDialog1->OnShow = [this] { SaveDialog1Show(); };
  PrintDialog1->OnShow = [this] { PrintDialog1Show(); };
}

void TForm1::OpenDialog1Show() { TimerDlgMove->SetEnabled(true); }

void TForm1::SaveDialog1Show() { TimerDlgMove->SetEnabled(true); }

void TForm1::PrintDialog1Show() { TimerDlgMove->SetEnabled(true); }

// Moves whichever of the three is open; a dialog that is not open is left alone.
void TForm1::TimerDlgMoveTimer() {
  const int x = Left() + 200, y = Top() + 100;
  OpenDialog1->MoveTo(x, y);
  SaveDialog1->MoveTo(x, y);
  PrintDialog1->MoveTo(x, y);
  TimerDlgMove->SetEnabled(false);
}
