/*
 * Shows a message box built from a request and returns the answer as a result code. Show fixes the
 * box's size, places it and blocks in exec. Buttons, keys and the close box each store their
 * answer in result_ before the dialog ends, and Show reads it afterwards.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {
// Keeps its own copy of the request, because Escape, Enter and the close box look up their answers
// while the box is open.
class MessageDialog : public QDialog {
public:
  explicit MessageDialog(const DialogRequest& r) : request_(r) {
    setWindowTitle(r.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto* top = new QHBoxLayout;
    // SP_CustomBase stands for "no icon" here; the label is then left out.
    QStyle::StandardPixmap sp = QStyle::SP_CustomBase;
    switch (r.icon) {
      case DialogIcon::Warning:
        sp = QStyle::SP_MessageBoxWarning;
        break;
      case DialogIcon::Error:
        sp = QStyle::SP_MessageBoxCritical;
        break;
      case DialogIcon::Information:
        sp = QStyle::SP_MessageBoxInformation;
        break;
      case DialogIcon::Question:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
      case DialogIcon::None:
        break;
    }
    if (sp != QStyle::SP_CustomBase) {
      auto* icon = new QLabel;
      icon->setPixmap(style()->standardIcon(sp).pixmap(32, 32));
      icon->setAlignment(Qt::AlignTop);
      top->addWidget(icon);
    }
    QString text = r.text;
    // The pairs go first; otherwise each "\r\n" would become two line breaks. "a\r\nb\rc" ends up
    // as three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    auto* label = new QLabel(text);
    // Keeps markup characters in a message visible as typed.
    label->setTextFormat(Qt::PlainText);
    top->addWidget(label, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    std::vector<QPushButton*> buttons;
    int width = 75;
    for (const DialogRequest::Button& b : r.buttons) {
      auto* button = new QPushButton(b.caption);
      // Qt makes buttons in a dialog auto-default, which would let the focused one take over the
      // default role.
      button->setAutoDefault(false);
      button->setDefault(b.result == r.enterResult);
      const int result = b.result;
      connect(button, &QPushButton::clicked, this, [this, result] { Finish(result); });
      row->addWidget(button);
      buttons.push_back(button);
      width = std::max(width, button->sizeHint().width());
    }
    // One width for all, as the library sizes them; a caller's longer caption widens them all
    // rather than being cut off.
    for (QPushButton* b : buttons) {
      // Needs a second pass, since the widest caption is known only after the first.
      b->setMinimumWidth(width);
      if (b->isDefault()) b->setFocus();  // Enter answers with the default button
    }
    row->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(row);
  }
  int result_ = mrCancel;

protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Handled here because QDialog would turn Escape into reject, which gives the close box's
    // answer instead.
    if (e->key() == Qt::Key_Escape) return Finish(request_.escResult);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && request_.enterResult != mrNone) {
      // Enter presses the focused button, or the default one.
      if (auto* b = qobject_cast<QPushButton*>(focusWidget())) return b->click();
      return Finish(request_.enterResult);
    }
    QDialog::keyPressEvent(e);
  }
  void reject() override {  // the close box
    result_ = request_.closeResult;
    QDialog::reject();
  }

private:
  void Finish(int result) {
    // Kept apart from QDialog's own result code, since reject sets that to its fixed value
    // whatever closeResult says.
    result_ = result;
    done(result);
  }
  DialogRequest request_;
};
}  // namespace

// The error box stands centred on the main window, or on the screen while there is none.
static QPoint CentredPosition(const QSize& size) {
  QRect area;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() == Qt::Window) {
      // Takes the first visible plain window, title bar included; dialogs have another window type
      // and are passed over.
      area = w->frameGeometry();
      break;
    }
  if (area.isNull())
    if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  // A box of 300 by 100 over an 800 by 600 window at (100, 50), whose centre is (499, 349), goes
  // to (349, 299).
  return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

int QtDialogService::Show(const DialogRequest& request) {
  MessageDialog dialog(request);
  // The size must be settled first, because both fixing it and centring the box use it.
  dialog.adjustSize();
  dialog.setFixedSize(dialog.size());  // a message box is neither resized nor maximised
  dialog.move(request.isErrorBox ? CentredPosition(dialog.size()) : QPoint(request.x, request.y));
  dialog.exec();
  return dialog.result_;
}
