/*
 * An event filter on the application object catches tooltip requests before the widgets see them.
 * Each request for a widget with a tooltip goes through OnShowHint, if set, and then either to the
 * replaceable ShowHintWindow or to hiding the current tip. Other events pass through unchanged.
 */
#include "platform/application_events.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "platform/dispatch.h"

namespace {
void ShowToolTip(const QString& text, const THintInfo& info) {
  QString shown = text;
  // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QToolTip::showText(info.HintPos, shown, info.HintControl, {}, info.HideTimeout);
}
}  // namespace

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent), ShowHintWindow(ShowToolTip) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TApplicationEvents::~TApplicationEvents() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool TApplicationEvents::HintRequested(QWidget* widget, const QPoint& globalPos) {
  // A control without a hint leaves the request to its parent, as Qt passes it on.
  if (widget->toolTip().isEmpty()) return false;
  // A copy, so the handler's edits last for this one showing and the widget's own tooltip stays as
  // set.
  QString hint = widget->toolTip();
  bool canShow = true;
  THintInfo info;
  info.HintControl = widget;
  info.HintPos = globalPos;
  if (OnShowHint) Dispatch([&] { OnShowHint(hint, canShow, info); });
  if (canShow && !hint.isEmpty())
    ShowHintWindow(hint, info);
  else
    QToolTip::hideText();
  // Also true for a suppressed hint, so no parent's hint appears in its place.
  return true;
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    if (HintRequested(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event)->globalPos())) {
      event->accept();  // else Qt offers it to the parents as well
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
