#include "platform/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/errors.h"

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // Parts are taken in pairs, and an unpaired last one is dropped: "A|*.a;*.b|B" gives just "A
  // (*.a *.b)". An empty filter gives an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' '));
  return out;
}

namespace {
// Size, type and date of the file list in German, like the rest of the dialog. The program's
// own locale stays C: only these display texts are German.
class GermanFileColumns : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Names, and roles such as icons and alignment, pass through unchanged.
    if (role != Qt::DisplayRole || !files || index.column() == 0) return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale german(QLocale::German, QLocale::Germany);
    switch (index.column()) {
      case 1:
        // Units step by 1024, with one decimal: 1536 bytes read "1,5 kB".
        return info.isDir() ? QString() : german.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
      case 2:
        if (info.isDir()) return QStringLiteral("Ordner");
        return info.suffix().isEmpty() ? QStringLiteral("Datei") : info.suffix().toUpper() + QStringLiteral("-Datei");
      case 3:
        return german.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }
};

// The list view: every column as wide as its content, the names taking the rest.
void FitColumns(QFileDialog& dialog) {
  // The dialog is the proxy's parent and deletes it.
  dialog.setProxyModel(new GermanFileColumns(&dialog));
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 440));
  // Found by the object name Qt gives its detail view; without a match the column widths stay as
  // Qt sets them.
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

// Reports its first showing, the moment the old library's show event fires.
template <class Dialog>
class Shown : public Dialog {
public:
  template <class... Args>
  explicit Shown(std::function<void()> onShow, Args&&... args)
      : Dialog(std::forward<Args>(args)...), onShow_(std::move(onShow)) {}

protected:
  void showEvent(QShowEvent* e) override {
    Dialog::showEvent(e);
    // The callback is emptied before it runs, so neither a later showing nor one caused by the
    // callback itself fires it again.
    if (onShow_) std::exchange(onShow_, nullptr)();
  }

private:
  std::function<void()> onShow_;
};
}  // namespace

std::optional<QString> QtFileDialogs::Execute(const Request& r, const std::function<void()>& onShow) {
  // Nobody to choose: cancelled.
  if (Application().Terminated || Application().Unattended) return std::nullopt;
  QWidget* owner = QApplication::activeWindow();
  if (r.kind == Print) {
    // Declared before the dialog, so that it is destroyed after the dialog that points to it.
    std::unique_ptr<QPrinter> fallback;
    if (!r.printer) fallback = std::make_unique<QPrinter>();
    Shown<QPrintDialog> dialog(onShow, r.printer ? r.printer : fallback.get(), owner);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // The QPointer clears itself when the dialog is destroyed on return, so no path has to reset
    // the slot.
    open_[Print] = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    return ok ? std::optional<QString>(QString()) : std::nullopt;
  }
  Shown<QFileDialog> dialog(onShow, owner);
  // Set before FitColumns, which needs the widgets of Qt's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An existing file is returned like a new one; asking before overwriting is left to the caller.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(r.kind == Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist may be typed
  dialog.setWindowTitle(r.kind == Save ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen"));
  dialog.setNameFilters(QtNameFilters(r.filter));
  FitColumns(dialog);
  dialog.setDefaultSuffix(r.defaultExt);
  if (!r.initialDir.isEmpty()) dialog.setDirectory(r.initialDir);
  // Comes after the folder is set, so that a bare name is looked up there.
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  open_[r.kind] = &dialog;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void QtFileDialogs::Move(Kind kind, int x, int y) {
  QDialog* d = open_[kind];
  if (!d || !d->isVisible()) return;
  d->move(x, y);
  d->raise();
  d->activateWindow();
}

void TCommonDialog::MoveTo(int x, int y) {
  if (service_) service_->Move(kind_, x, y);
}

std::optional<QString> TCommonDialog::Run(const FileDialogs::Request& request) {
  if (!service_) return std::nullopt;
  const bool endedBefore = Application().Terminated;
  std::optional<QString> chosen = service_->Execute(request, [this] {
    if (OnShow) Dispatch(OnShow);
  });
  // The end came while the dialog was open: nothing chosen in it is saved or loaded.
  if (Application().Terminated && !endedBefore) throw EAbort();
  return chosen;
}

bool TOpenDialog::Execute() {
  // FileName is both the offer and the result: a cancelled dialog leaves it alone, and a chosen
  // path is offered next time.
  const std::optional<QString> chosen = Run({kind_, Filter, InitialDir, FileName, DefaultExt});
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

bool TPrintDialog::Execute() {
  FileDialogs::Request r;
  r.kind = FileDialogs::Print;
  r.printer = Printer;
  return Run(r).has_value();
}
