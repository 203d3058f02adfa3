#pragma once
// The application-wide hint event of the old window library: every hint the program is
// about to show passes OnShowHint, which may change its text, suppress it or set how long
// it stays.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

// The hint's display record; HideTimeout is the milliseconds after which it disappears.
struct THintInfo {
  QWidget* HintControl = nullptr;
  QPoint HintPos;          // screen position of the mouse
  int HideTimeout = 2500;  // the library's default
};

class TApplicationEvents : public QObject {
public:
  // Watches every widget of the application while it lives.
  explicit TApplicationEvents(QObject* parent);
  ~TApplicationEvents() override;
  std::function<void(QString& HintStr, bool& CanShow, THintInfo& HintInfo)> OnShowHint;
  // Shows the hint window; a lone CR and CR LF break lines. Replaceable, so that what is
  // shown can be checked without a screen.
  std::function<void(const QString& HintStr, const THintInfo& HintInfo)> ShowHintWindow;

  // What a hint request for this widget at this screen position does; true when handled.
  bool HintRequested(QWidget* widget, const QPoint& globalPos);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
