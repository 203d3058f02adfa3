
#include "form1.h"
#include "platform/errors.h"
#include "platform/file_utils.h"
#include "platform/runtime.h"
#include "sensor/sensor_file.h"

// One temperature tick: the last value of the sensor file becomes the actual temperature.
void TForm1::Timer1Timer() {
  const QString file = DataPath(QStringLiteral("Temperatur\\") + Setup.TemperatureFileName);
  // A folder of that name is no sensor file: creating the file over it fails and is reported.
  if (!FileExists(file)) RewriteSensorFile(file, QString::fromLatin1(kSensorPlaceholderLine));

  // The sensor software may hold the file just now: then this tick is skipped, quietly. A file
  // the program may not read is reported as one it cannot create: the regulator would
  // otherwise run on a temperature nobody measures.
  try {
    const SensorFileTail tail = ReadSensorFileTail(file);
    if (tail.lastLine) LastTemperatureLine = *tail.lastLine;
    if (tail.lines > kSensorFileMaxLines) ShortenSensorFile(file, LastTemperatureLine);
  } catch (const EInOutError& e) {
    if (e.ErrorCode == 5) throw;
    return;
  } catch (...) {
    return;
  }

  ActualTemperature = SensorTemperature(LastTemperatureLine);
  ActualTemperatureText = FormatTemperature1(ActualTemperature);
  Panel1->SetCaption(ActualTemperatureText);
  UpdateTemperatureHistory();
  WriteDisplayFile(AppDir + QStringLiteral("Display\\display.txt"));

  // The picture comes last: one that cannot be loaded must not hold back the history and
  // the status file, which the regulator and other programs read.
  const QString picture = QStringLiteral("Graphics\\Thermo%1.jpg").arg(ThermometerPictureNumber(ActualTemperature));
  ImagePath = AppDir + picture;
  Image1->LoadFromFile(DataPath(picture));
}

void TForm1::UpdateTemperatureHistory() {
  std::copy(TemperatureHistory + 1, TemperatureHistory + 60, TemperatureHistory);
  TemperatureHistory[59] = ActualTemperature;
  TemperatureGradient = TemperatureHistory[59] - TemperatureHistory[0];
}
