// The two USB relay boards. Both get the complete state of all four channels at every
// update, open their device at its start and close it at its end, and report a failure
// by "Err" in the port box, never by a message: they run every 5 s.
#include <functional>

#include "form1.h"
#include "platform/ftdi.h"
#include "platform/serial.h"
#include "relay/usb_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kDenkoviBaudRate = 921600;
constexpr uint8_t kAllPinsOutput = 0xFF;
constexpr uint8_t kSynchronousBitBang = 4;
}  // namespace

void TForm1::WriteDenkoviOutputs() {
  DenkoviOutputSum = DenkoviOutputSumOf(
      {Setup.DenkoviStirrerBit, Setup.DenkoviHeatingBit, Setup.DenkoviAlarmBit, Setup.DenkoviPumpBit},
      {Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out});
  DenkoviOutputByte = DenkoviDataByte(DenkoviOutputSum);
  Ftdi* ft = platform.ftdi;
  if (!ft) {
    FtStatus = ftDeviceNotFound;
    Edit51->SetText(u"Err"_s);
    return;
  }
  // A device that a failed update left open; mostly there is none.
  ft->Close(FtHandle);
  const std::function<int()> steps[] = {
      [&] { return ft->Open(Setup.DenkoviDeviceIndex, FtHandle); },
      [&] { return ft->SetBaudRate(FtHandle, kDenkoviBaudRate); },
      [&] { return ft->SetBitMode(FtHandle, kAllPinsOutput, kSynchronousBitBang); },
      [&] {
        FtBytesWritten = 0;
        const int status = ft->Write(FtHandle, &DenkoviOutputByte, 1, FtBytesWritten);
        // A byte that did not go out leaves the relays as they were: a failure all the same.
        return status == ftOk && FtBytesWritten != 1 ? int{ftIoError} : status;
      },
      [&] { return ft->Close(FtHandle); },
  };
  const QString index = QString::number(Setup.DenkoviDeviceIndex);
  for (const std::function<int()>& step : steps) {
    FtStatus = step();
    if (FtStatus != ftOk) {
      Edit51->SetText(u"Err"_s);
      return;
    }
    Edit51->SetText(index);
  }
}

void TForm1::OpenKmtronicPort() {
  SerialPort& port = *platform.serial;
  port.Connect(Setup.KmtronicComPort);
  if (port.LastError() != 0) {
    Edit51->SetText(u"Err"_s);
    return;
  }
  Edit51->SetText(Setup.KmtronicComPort);
  port.Config(9600, 8, 'N', 0, false, false);
  Edit51->SetText(port.LastError() != 0 ? u"Err"_s : Setup.KmtronicComPort);
}

void TForm1::CloseKmtronicPort() { platform.serial->CloseSocket(); }

void TForm1::WriteKmtronicOutputs() {
  if (!platform.serial) {
    Edit51->SetText(u"Err"_s);
    return;
  }
  // Sent even when the port did not open or configure: the board may still take them.
  OpenKmtronicPort();
  const std::array<QByteArray, 4> commands = KmtronicCommands(
      {Setup.UsbStirrerRelay, Setup.UsbHeatingRelay, Setup.UsbAlarmRelay, Setup.UsbPumpRelay},
      {Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out});
  for (const QByteArray& command : commands) {
    platform.serial->SendString(command);
    // A command that did not go out is not to look like a board that switched.
    if (platform.serial->LastError() != 0) Edit51->SetText(u"Err"_s);
  }
  CloseKmtronicPort();
}
