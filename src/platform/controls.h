#pragma once
// Controls with the old window library's semantics over Qt Widgets:
// setting a text from code runs no handler, OnChange runs on every user keystroke and pick,
// OnExit when focus moves to another control of the window, SetChecked runs OnClick only on
// a change, the page control's OnChange only on a user page change, gauges clamp Progress.
// User-side entry points (UserType, UserPick, Click, Leave) run through Dispatch, as an
// event from the window would; code-side setters call handlers directly.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextBrowser>
#include <functional>

#include "platform/colors.h"

using TNotifyEvent = std::function<void()>;

// Geometry and visibility shared by every control; Visible is the control's own flag,
// not whether its parents are shown.
template <class Base>
class TControl : public Base {
public:
  explicit TControl(QWidget* parent) : Base(parent) {}
  void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
  int Left() const { return this->x(); }
  int Top() const { return this->y(); }
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool v) { this->setVisible(v); }
  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool e) { this->setEnabled(e); }
  QString Hint() const { return this->toolTip(); }
  void SetHint(const QString& h) { this->setToolTip(h); }
};

// Any control of the window, whatever its kind, as the old library's TControl pointer: for
// handlers that treat several kinds of control alike, e.g. to lock the window during a run.
class TAnyControl {
public:
  template <class Base>
  TAnyControl(TControl<Base>* control) : widget_(control) {}  // NOLINT: converts like a base pointer
  // Enabled as set on the control itself, not as inherited from a disabled parent.
  bool OwnEnabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }
  bool Visible() const { return !widget_->isHidden(); }
  void SetEnabled(bool e) const { widget_->setEnabled(e); }
  void SetVisible(bool v) const { widget_->setVisible(v); }

private:
  QWidget* widget_;
};

class TEdit : public TControl<QLineEdit> {
  Q_OBJECT
public:
  explicit TEdit(QWidget* parent, const QString& text = {});
  QString Text() const { return text(); }
  void SetText(const QString& t);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool r) { setReadOnly(r); }
  void SetColor(const QColor& c);
  TNotifyEvent OnChange;
  TNotifyEvent OnExit;
  // As a brewer would: replace the text by typing (one change per keystroke collapses to one).
  void UserType(const QString& t);
  // Focus leaves the field for another control of the window.
  void Leave();

protected:
  void focusOutEvent(QFocusEvent* e) override;
};

class TComboBox : public TControl<QComboBox> {
  Q_OBJECT
public:
  explicit TComboBox(QWidget* parent, const QStringList& items = {}, const QString& text = {});
  QString Text() const { return currentText(); }
  void SetText(const QString& t);
  QStringList Items() const;
  void SetItems(const QStringList& items);
  int ItemIndex() const;
  TNotifyEvent OnChange;
  TNotifyEvent OnExit;
  // For a box whose every change reaches a device (a port, a device index, a data line): a
  // typed text takes effect only once it is complete, when focus leaves the box or Enter is
  // pressed; a pick takes effect at once. Until then the keystrokes run nothing.
  void SetApplyWhenComplete(bool on) { applyWhenComplete_ = on; }
  // The text in effect: the one shown, or for a box of the kind above the one last applied.
  QString AppliedText() const { return applyWhenComplete_ ? applied_ : Text(); }
  void UserType(const QString& t);
  void UserPick(const QString& item);
  void Leave();       // focus leaves the box for another control of the window
  void PressEnter();  // Enter in the box's text

protected:
  void focusOutEvent(QFocusEvent* e) override;

private:
  void Apply();
  bool applyWhenComplete_ = false;
  bool typed_ = false;  // typed since the text last took effect
  QString applied_;
};

class TCheckBox : public TControl<QCheckBox> {
  Q_OBJECT
public:
  TCheckBox(QWidget* parent, const QString& caption = {}, bool checked = false);
  bool Checked() const { return isChecked(); }
  // Runs OnClick when the state changes; errors reach the caller.
  void SetChecked(bool c);
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  void SetFontColor(const QColor& c);
  QColor FontColor() const;
  // Background colour, clBtnFace until set.
  void SetColor(const QColor& c);
  QColor Color() const { return color_; }
  TNotifyEvent OnClick;
  void Click();  // as a brewer's click: toggles, then OnClick through the dispatcher

private:
  QColor color_ = clBtnFace;
};

// A BMP, JPEG or PNG picture file, read as data files are read: a pipe, a device or a folder in its
// place is refused, never waited on. One that cannot be read raises the window's error for it.
QImage ReadPicture(const QString& realPath);

class TButton : public TControl<QPushButton> {
  Q_OBJECT
public:
  TButton(QWidget* parent, const QString& caption = {});
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  // The picture on the button, shown at its own size; errors as ReadPicture.
  void LoadGlyphFromFile(const QString& realPath);
  TNotifyEvent OnClick;
  void Click();  // as a brewer's click: nothing when disabled or hidden
};
using TBitBtn = TButton;

class TLabel : public TControl<QLabel> {
  Q_OBJECT
public:
  TLabel(QWidget* parent, const QString& caption = {});
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
};

class TPanel : public TControl<QFrame> {
  Q_OBJECT
public:
  TPanel(QWidget* parent, const QString& caption = {});
  QString Caption() const;
  void SetCaption(const QString& c);
  QLabel* CaptionLabel() { return caption_; }
  void SetColor(const QColor& c);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  QLabel* caption_;
};

class TGroupBox : public TControl<QGroupBox> {
  Q_OBJECT
public:
  TGroupBox(QWidget* parent, const QString& caption = {});
  QString Caption() const { return title(); }
};

class TImage : public TControl<QLabel> {
  Q_OBJECT
public:
  explicit TImage(QWidget* parent, bool stretch = true);
  // Loads a BMP or JPEG; a missing or unreadable file is an error of the caller.
  void LoadFromFile(const QString& realPath);
  void Clear();  // no picture, no file name
  const QString& FileName() const { return file_; }
  TNotifyEvent OnDblClick;
  void DblClick();  // as a brewer's double-click: nothing when disabled or hidden

protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
  bool stretch_;
  QString file_;
  QDateTime modified_;  // of the file when it was decoded
  qint64 size_ = -1;
};

// A vertical track bar: Position runs from Min at the top end to Max at the bottom end and
// is clamped to that range.
class TTrackBar : public TControl<QSlider> {
  Q_OBJECT
public:
  TTrackBar(QWidget* parent, int min, int max, int frequency, int position);
  int Position() const { return value(); }
  void SetPosition(int p) { setValue(p); }
};

// TGauge and TProgressBar: Progress is clamped to Min..Max on write and reads back clamped.
class TGauge : public TControl<QProgressBar> {
  Q_OBJECT
public:
  explicit TGauge(QWidget* parent);
  int Progress() const { return value(); }
  void SetProgress(int p);
  // The colour of the unfilled part, clWhite until set.
  void SetBackColor(const QColor& c);
  QColor BackColor() const { return backColor_; }

private:
  QColor backColor_ = clWhite;
};
using TProgressBar = TGauge;

// The embedded browser: shows a local HTML page.
class TWebBrowser : public TControl<QTextBrowser> {
  Q_OBJECT
public:
  explicit TWebBrowser(QWidget* parent);
  // Loads the page anew, also when it is the one shown; a file that cannot be read is an
  // error of the caller.
  void Navigate(const QString& realPath);
  QString LocationURL() const { return source().toString(); }
};

class TPageControl;

class TTabSheet : public TControl<QWidget> {
  Q_OBJECT
public:
  TTabSheet(QWidget* parent, const QString& caption) : TControl(parent), caption_(caption) {}
  const QString& Caption() const { return caption_; }
  // Whether the page's tab is offered; hiding the active page's tab runs no handler.
  bool TabVisible() const;
  void SetTabVisible(bool v);

private:
  friend class TPageControl;
  QString caption_;
  TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TControl<QTabWidget> {
  Q_OBJECT
  friend class TTabSheet;

public:
  explicit TPageControl(QWidget* parent);
  void AddPage(TTabSheet* page);
  TTabSheet* ActivePage() const;
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePage(TTabSheet* page);  // runs no handler
  TNotifyEvent OnChange;
  void UserSelect(TTabSheet* page);  // as a brewer's click on the tab

private:
  int shown_ = -1;  // the page last shown, where a step onto a hidden one goes back to
};
