#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// In the standard order of the dialog's push buttons.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

class TMsgDlgButtons {
public:
  TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ |= 1u << b;
  }
  bool Has(TMsgDlgBtn b) const { return bits_ & (1u << b); }

private:
  unsigned bits_ = 0;
};

constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
              mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum class DialogIcon { None, Warning, Error, Information, Question };

// Everything a message dialog shows and how its keys answer; built by the functions below,
// shown by a DialogService.
struct DialogRequest {
  struct Button {
    QString caption;
    int result;
  };
  QString title;
  QString text;  // a lone CR is a line break
  DialogIcon icon = DialogIcon::None;
  std::vector<Button> buttons;
  int enterResult = mrNone;  // the default button
  int escResult = mrCancel;  // the cancel button
  int closeResult = mrCancel;
  int x = 0, y = 0;
  bool isErrorBox = false;

  QStringList Captions() const;
};

class DialogService {
public:
  virtual ~DialogService() = default;
  // Modal; returns the result of the button pressed. Timers keep firing while it is open.
  virtual int Show(const DialogRequest& request) = 0;
};

DialogRequest BuildMessageDlg(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int x, int y);

int MessageDlgPos(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int x, int y);
// The buttons take the captions in their standard order; their results stay.
int MessageDlgPosButtons(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons,
                         const QStringList& captions, int x, int y);
// Plain message: application title, no icon, OK only.
void ShowMessagePos(const QString& msg, int x, int y);
// The error box of an error that leaves a handler.
void ShowErrorBox(const QString& errorText);
QString ErrorBoxText(const QString& errorText);
