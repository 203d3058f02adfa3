#pragma once
#include "platform/dialogs.h"

class QWidget;

// Our own QDialog rather than QMessageBox, which reorders the buttons by platform style.
class QtDialogService : public DialogService {
public:
  int Show(const DialogRequest& request) override;
};
