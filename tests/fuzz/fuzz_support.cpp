/*
 * Lets a fuzz run use Qt windows without a display and turns a broken expectation into an abort,
 * after writing the reason to stderr.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to `argc` and `argv`, so they are static to outlive this call.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

void CheckSame(const QByteArray& got, const QByteArray& expected, const char* what) {
  if (got == expected) return;
  // Percent-encoding keeps a NUL from cutting the `%s` output short; byte 0xE4, for example,
  // prints as `%E4`.
  std::fprintf(stderr, "check failed: %s\n--- expected (%lld bytes)\n%s\n--- got (%lld bytes)\n%s\n", what,
               static_cast<long long>(expected.size()), expected.toPercentEncoding(" ;\r\n").constData(),
               static_cast<long long>(got.size()), got.toPercentEncoding(" ;\r\n").constData());
  std::abort();
}
