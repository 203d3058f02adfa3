#pragma once
// What every fuzz target shares: the application the window needs, and checks that end the
// run with a report libFuzzer keeps as a crash.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The application on the offscreen platform, made once.
void EnsureApplication();

// Ends the run when `holds` is false, printing what was expected.
void Check(bool holds, const char* what);
void CheckSame(const QByteArray& got, const QByteArray& expected, const char* what);

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
