#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

// The reset run as a program of its own, for the test that kills it (test_killed_at_every_call.cpp).
int ResetSettingsIn(const QString& folder);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--reset-settings-in") == 0)
    return ResetSettingsIn(QString::fromLocal8Bit(argv[2]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
