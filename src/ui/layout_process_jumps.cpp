// The rest-jump and minute buttons on Panel6, and the brewer-call poll.
#include "form1.h"

void TForm1::LayoutProcessJumps() {
  BitBtn4->OnClick = [this] { BitBtn4Click(); };
  BitBtn5->OnClick = [this] { BitBtn5Click(); };
  BitBtn6->OnClick = [this] { BitBtn6Click(); };
  BitBtn7->OnClick = [this] { BitBtn7Click(); };
  MessageTimer->OnTimer = [this] { MessageTimerTimer(); };
}
