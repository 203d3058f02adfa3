#include "platform/controls.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QValidator>
#include <limits>
#include <fcntl.h>
#include <unistd.h>

#include "platform/dispatch.h"
#include "platform/errors.h"
#include "platform/textfile.h"

namespace {
void Run(const TNotifyEvent& h) {
  if (h) Dispatch(h);
}

// What a field holds goes into Windows-1252 files: a character they cannot hold is not taken,
// so that what the field shows is what is saved.
class Cp1252Validator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return FitsCp1252(input) ? Acceptable : Invalid; }
};

// Every text field of the window takes any length (Qt's default cuts at 32,767) and only what
// the files can hold.
void PrepareTextField(QLineEdit* field) {
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setValidator(new Cp1252Validator(field));
}
// Focus that leaves for another control of the same window; not a switch to another
// window, nor a popup (a combo box list, a menu).
bool LeavesForControl(QFocusEvent* e) {
  return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}
}  // namespace

// ---- TEdit
TEdit::TEdit(QWidget* parent, const QString& text) : TControl(parent) {
  PrepareTextField(this);
  SetText(text);
  connect(this, &QLineEdit::textEdited, this, [this] { Run(OnChange); });
}

// A text set from code shows from its start, as a long path does in the old edit control.
void TEdit::SetText(const QString& t) {
  QSignalBlocker block(this);
  setText(t);
  setCursorPosition(0);
}

void TEdit::SetColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  setPalette(p);
}

void TEdit::UserType(const QString& t) {
  setText(t);
  // setText() emits no textEdited, so OnChange has to be run by hand, once for the whole text.
  Run(OnChange);
}

void TEdit::Leave() { Run(OnExit); }

void TEdit::focusOutEvent(QFocusEvent* e) {
  // Qt finishes its own focus handling before OnExit runs, since the handler may open a dialog or
  // change this field.
  QLineEdit::focusOutEvent(e);
  if (LeavesForControl(e)) Run(OnExit);
}

// ---- TComboBox
TComboBox::TComboBox(QWidget* parent, const QStringList& items, const QString& text) : TControl(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // No inline completion: the box must show the very text the handlers compared.
  setCompleter(nullptr);
  PrepareTextField(lineEdit());
  addItems(items);
  SetText(text);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (applyWhenComplete_)
      typed_ = true;
    else
      Run(OnChange);
  });
  connect(this, &QComboBox::activated, this, [this] { Apply(); });
  // After the box's own handling, which picks a matching item and so has applied it already.
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { PressEnter(); });
}

void TComboBox::SetText(const QString& t) {
  QSignalBlocker block(this);
  QSignalBlocker blockEdit(lineEdit());
  const int i = findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) setCurrentIndex(i);
  setEditText(t);
  applied_ = t;
  typed_ = false;
}

void TComboBox::Apply() {
  applied_ = Text();
  typed_ = false;
  Run(OnChange);
}

QStringList TComboBox::Items() const {
  QStringList out;
  for (int i = 0; i < count(); ++i) out << itemText(i);
  return out;
}

void TComboBox::SetItems(const QStringList& items) {
  // Kept because clearing and refilling change the edit text; SetText restores it even when the
  // new list lacks it.
  const QString t = Text();
  QSignalBlocker block(this);
  clear();
  addItems(items);
  SetText(t);
}

// Searched by text, since currentIndex() can still point to an earlier item after SetText or
// typing. Gives -1 for a text outside the list and the first match among duplicates.
int TComboBox::ItemIndex() const { return findText(Text(), Qt::MatchExactly | Qt::MatchCaseSensitive); }

void TComboBox::UserType(const QString& t) {
  const QString applied = applied_;
  SetText(t);
  if (applyWhenComplete_) {
    applied_ = applied;
    typed_ = true;
    return;
  }
  Run(OnChange);
}

void TComboBox::UserPick(const QString& item) {
  SetText(item);
  Run(OnChange);
}

void TComboBox::PressEnter() {
  if (typed_) Apply();
}

void TComboBox::Leave() {
  if (typed_) Apply();
  Run(OnExit);
}

void TComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (LeavesForControl(e)) Leave();
}

// ---- TCheckBox
TCheckBox::TCheckBox(QWidget* parent, const QString& caption, bool checked) : TControl(parent) {
  setText(caption);
  setChecked(checked);
  connect(this, &QCheckBox::clicked, this, [this] { Run(OnClick); });
}

void TCheckBox::SetChecked(bool c) {
  if (c == isChecked()) return;
  {
    // Holds back toggled; clicked is not emitted by setChecked() anyway. The block ends before
    // OnClick, so the handler runs with this box's signals working and sees the new state.
    QSignalBlocker block(this);
    setChecked(c);
  }
  if (OnClick) OnClick();
}

void TCheckBox::SetFontColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, c);
  setPalette(p);
}

QColor TCheckBox::FontColor() const { return palette().color(QPalette::WindowText); }

void TCheckBox::SetColor(const QColor& c) {
  color_ = c;
  QPalette p = palette();
  p.setColor(backgroundRole(), c);  // a button's background role is Button, not Window
  setPalette(p);
  setAutoFillBackground(true);
}

void TCheckBox::Click() {
  if (!isEnabled()) return;
  {
    // The state changes before OnClick, as with a real click, and the handler is started once by
    // Run below.
    QSignalBlocker block(this);
    setChecked(!isChecked());
  }
  Run(OnClick);
}

// ---- TButton
TButton::TButton(QWidget* parent, const QString& caption) : TControl(parent) {
  setText(caption);
  // Taking focus on a click as well makes an edited field run its OnExit before this button's
  // OnClick.
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] { Run(OnClick); });
}

void TButton::LoadGlyphFromFile(const QString& realPath) {
  const QPixmap glyph = QPixmap::fromImage(ReadPicture(realPath));
  setIcon(glyph);
  setIconSize(glyph.size());
}

void TButton::Click() {
  if (!isEnabled() || isHidden()) return;
  Run(OnClick);
}

// ---- TLabel
TLabel::TLabel(QWidget* parent, const QString& caption) : TControl(parent) { setText(caption); }

// ---- TPanel
TPanel::TPanel(QWidget* parent, const QString& caption) : TControl(parent), caption_(new QLabel(caption, this)) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  caption_->setAlignment(Qt::AlignCenter);
  // The label covers the whole panel, so mouse events must pass through it to the panel.
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption_->lower();
}

QString TPanel::Caption() const { return caption_->text(); }
void TPanel::SetCaption(const QString& c) { caption_->setText(c); }

void TPanel::SetColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

void TPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // No layout manages the label; without this it would keep its old size and the caption would no
  // longer be centred.
  caption_->setGeometry(rect());
}

// ---- TGroupBox
TGroupBox::TGroupBox(QWidget* parent, const QString& caption) : TControl(parent) { setTitle(caption); }

// ---- TImage
TImage::TImage(QWidget* parent, bool stretch) : TControl(parent), stretch_(stretch) {
  setScaledContents(stretch_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QImage ReadPicture(const QString& realPath) {
  QByteArray bytes;
  try {
    bytes = LoadFileBytes(realPath);  // never a pipe, which would hold the window
  } catch (const EInOutError&) {
  }
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  if (image.isNull()) throw Exception(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(realPath));
  return image;
}

void TImage::LoadFromFile(const QString& realPath) {
  // The same file unchanged since it was decoded is not decoded again; a file that went
  // missing still fails.
  const QFileInfo info(realPath);
  const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
  if (realPath == file_ && modified.isValid() && modified == modified_ && info.size() == size_) return;
  const QImage image = ReadPicture(realPath);
  file_ = realPath;
  modified_ = modified;
  size_ = info.size();
  setPixmap(QPixmap::fromImage(image));
}

void TImage::DblClick() {
  if (!isEnabled() || isHidden()) return;
  Run(OnDblClick);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton) Run(OnDblClick);
}

// ---- TTrackBar
TTrackBar::TTrackBar(QWidget* parent, int min, int max, int frequency, int position) : TControl(parent) {
  setOrientation(Qt::Vertical);
  setInvertedAppearance(true);  // Qt puts the minimum at the bottom
  // Makes the keys and wheel match the flipped display: up lowers the value and moves the handle
  // towards the top.
  setInvertedControls(true);
  // The range precedes the value, or a position of 150 would be cut to Qt's default maximum of 99.
  setRange(min, max);
  setTickInterval(frequency);
  setTickPosition(QSlider::TicksBothSides);
  setPageStep(frequency);
  setValue(position);
}

void TImage::Clear() {
  clear();
  // Without forgetting the name, loading the same unchanged file would return early and leave the
  // image empty.
  file_.clear();
  modified_ = QDateTime();
}

// ---- TWebBrowser
TWebBrowser::TWebBrowser(QWidget* parent) : TControl(parent) {
  setOpenLinks(true);
  // Links are followed inside this control and not handed to the desktop's browser.
  setOpenExternalLinks(false);
}

void TWebBrowser::Navigate(const QString& realPath) {
  ::close(OpenDataFile(realPath, O_RDONLY));  // a page that is no regular file is refused
  const QUrl url = QUrl::fromLocalFile(realPath);
  // setSource() does not read the file again when the address is the one shown, so that case needs
  // reload().
  if (source() == url)
    reload();
  else
    setSource(url);
}

// ---- TGauge
TGauge::TGauge(QWidget* parent) : TControl(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
  setFormat(QStringLiteral("%p%"));
  setAlignment(Qt::AlignCenter);
}

// QProgressBar ignores a value outside its range: without the clamp, 120 after 40 would stay at 40
// instead of showing 100.
void TGauge::SetProgress(int p) { setValue(std::clamp(p, minimum(), maximum())); }

void TGauge::SetBackColor(const QColor& c) {
  backColor_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

// ---- TTabSheet
bool TTabSheet::TabVisible() const { return !pageControl_ || pageControl_->isTabVisible(pageControl_->indexOf(this)); }

// A hidden page is also a disabled one, so that no key (Ctrl+Tab, Ctrl+PgDn, the arrows on the
// tab row) steps onto it.
void TTabSheet::SetTabVisible(bool v) {
  if (!pageControl_) return;
  QSignalBlocker block(pageControl_);
  const int index = pageControl_->indexOf(this);
  pageControl_->setTabEnabled(index, v);
  pageControl_->setTabVisible(index, v);
  pageControl_->shown_ = pageControl_->currentIndex();  // Qt leaves a page it hid for another
}

// ---- TPageControl
TPageControl::TPageControl(QWidget* parent) : TControl(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    // Whatever way Qt takes onto a hidden page, it is stepped back at once and counts as no change.
    if (index >= 0 && !isTabVisible(index)) {
      QSignalBlocker block(this);
      setCurrentIndex(shown_);
      return;
    }
    shown_ = index;
    Run(OnChange);
  });
}

void TPageControl::AddPage(TTabSheet* page) {
  QSignalBlocker block(this);
  page->pageControl_ = this;
  addTab(page, page->Caption());
  shown_ = currentIndex();
}

TTabSheet* TPageControl::ActivePage() const { return static_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page) {
  QSignalBlocker block(this);
  setCurrentWidget(page);
  shown_ = currentIndex();
}

void TPageControl::UserSelect(TTabSheet* page) {
  if (page == currentWidget()) return;
  setCurrentWidget(page);  // runs OnChange through the signal
}
