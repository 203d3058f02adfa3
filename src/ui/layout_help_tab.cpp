#include <QVBoxLayout>

#include "form1.h"

// The help page fills the tab; it is loaded at every page change.
void TForm1::LayoutHelpTab() {
  WebBrowser1 = new TWebBrowser(TabSheet3);
  auto* layout = new QVBoxLayout(TabSheet3);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(WebBrowser1);
}
