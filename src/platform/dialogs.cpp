#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/errors.h"

#include <cstdio>

QStringList DialogRequest::Captions() const {
  QStringList out;
  for (const Button& b : buttons) out << b.caption;
  return out;
}

namespace {
struct StdButton {
  TMsgDlgBtn id;
  const char* caption;
  int result;
};
// The order of rows is the order of buttons in the dialog, and caption lists are matched against
// it, so keep it in step with TMsgDlgBtn. An ampersand marks the shortcut letter; captions are
// UTF-8.
const StdButton kButtons[] = {
    {mbYes, "&Ja", mrYes},
    {mbNo, "&Nein", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Abbrechen", mrCancel},
    {mbAbort, "&Abbrechen", mrAbort},
    {mbRetry, "&Wiederholen", mrRetry},
    {mbIgnore, "&Ignorieren", mrIgnore},
    {mbAll, "&Alle", mrAll},
    {mbNoToAll, "N&ein für alle", mrNoToAll},
    {mbYesToAll, "Ja für &alle", mrYesToAll},
    {mbHelp, "&Hilfe", mrNone},
};
}  // namespace

DialogRequest BuildMessageDlg(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int x, int y) {
  DialogRequest r;
  r.text = msg;
  r.x = x;
  r.y = y;
  switch (type) {
    case mtWarning:
      r.title = QStringLiteral("Warnung");
      r.icon = DialogIcon::Warning;
      break;
    case mtError:
      r.title = QStringLiteral("Fehler");
      r.icon = DialogIcon::Error;
      break;
    case mtInformation:
      r.title = QStringLiteral("Informationen");
      r.icon = DialogIcon::Information;
      break;
    case mtConfirmation:
      r.title = QStringLiteral("Bestätigen");
      r.icon = DialogIcon::Question;
      break;
    case mtCustom:
      r.title = Application().Title;
      break;
  }
  for (const StdButton& b : kButtons)
    if (buttons.Has(b.id)) r.buttons.push_back({QString::fromUtf8(b.caption), b.result});
  // OK is the default when present, else Yes, else Retry; Cancel is the cancel button,
  // else No, else OK.
  if (buttons.Has(mbOK))
    r.enterResult = mrOk;
  else if (buttons.Has(mbYes))
    r.enterResult = mrYes;
  else if (buttons.Has(mbRetry))
    r.enterResult = mrRetry;
  if (buttons.Has(mbCancel))
    r.escResult = mrCancel;
  else if (buttons.Has(mbNo))
    r.escResult = mrNo;
  else if (buttons.Has(mbOK))
    r.escResult = mrOk;
  // Independent of the buttons: a Yes/No box gives mrYes on Enter, mrNo on Esc and mrCancel when
  // closed, so callers can receive a result that no button carries.
  r.closeResult = mrCancel;
  return r;
}

// After the end has been decided, or with nobody there, no one is asked any more: the text
// goes to standard error and the dialog answers as its close box.
static int Show(const DialogRequest& r) {
  const TApplication& a = Application();
  if (!a.Terminated && !a.Unattended) {
    const int result = a.Dialogs->Show(r);
    if (a.Terminated) throw EAbort();  // the end came while the box was open
    return result;
  }
  QString text = r.text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  std::fprintf(stderr, "%s: %s\n", r.title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
  std::fflush(stderr);
  return r.closeResult;
}

int MessageDlgPos(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int x, int y) {
  return Show(BuildMessageDlg(msg, type, buttons, x, y));
}

int MessageDlgPosButtons(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons,
                         const QStringList& captions, int x, int y) {
  DialogRequest r = BuildMessageDlg(msg, type, buttons, x, y);
  // Stops at the shorter list: one caption for Yes and No renames Yes and leaves No as it was, and
  // surplus captions are ignored.
  for (qsizetype k = 0; k < captions.size() && k < static_cast<qsizetype>(r.buttons.size()); ++k)
    r.buttons[k].caption = captions[k];
  return Show(r);
}

void ShowMessagePos(const QString& msg, int x, int y) { Show(BuildMessageDlg(msg, mtCustom, {mbOK}, x, y)); }

QString ErrorBoxText(const QString& errorText) {
  // Compares character codes, so a text ending in a full stop or an exclamation mark stays, while
  // "Fehler 5" becomes "Fehler 5."
  if (!errorText.isEmpty() && errorText.back().unicode() <= u'.') return errorText;
  return errorText + u'.';
}

void ShowErrorBox(const QString& errorText) {
  DialogRequest r = BuildMessageDlg(ErrorBoxText(errorText), mtCustom, {mbOK}, 0, 0);
  // mtCustom supplies the application title but no icon, so the error icon is set afterwards.
  r.icon = DialogIcon::Error;
  r.isErrorBox = true;
  Show(r);
}
