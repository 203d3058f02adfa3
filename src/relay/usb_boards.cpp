// The two USB relay boards. Both get the complete state of all four channels at every
// update, open their device at its start and close it at its end, and report a failure
// by "Err" in the port box, never by a message: they run every 5 s.
#include <cerrno>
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
  SendDenkoviByte(Setup.DenkoviDeviceIndex, DenkoviOutputByte);
}

void TForm1::SendDenkoviByte(int deviceIndex, uint8_t byte) {
  Ftdi* ft = platform.ftdi;
  if (!ft) {
    FtStatus = ftDeviceNotFound;
    Edit51->SetText(u"Err"_s);
    return;
  }
  // A device that a failed update left open; mostly there is none.
  ft->Close(FtHandle);
  const std::function<int()> steps[] = {
      [&] { return ft->Open(deviceIndex, FtHandle); },
      [&] { return ft->SetBaudRate(FtHandle, kDenkoviBaudRate); },
      [&] { return ft->SetBitMode(FtHandle, kAllPinsOutput, kSynchronousBitBang); },
      [&] {
        FtBytesWritten = 0;
        const int status = ft->Write(FtHandle, &byte, 1, FtBytesWritten);
        // A byte that did not go out leaves the relays as they were: a failure all the same.
        return status == ftOk && FtBytesWritten != 1 ? int{ftIoError} : status;
      },
      [&] { return ft->Close(FtHandle); },
  };
  const QString index = QString::number(deviceIndex);
  for (const std::function<int()>& step : steps) {
    FtStatus = step();
    if (FtStatus != ftOk) {
      Edit51->SetText(u"Err"_s);
      return;
    }
    Edit51->SetText(index);
  }
}

namespace {
void OpenPort(TForm1& f, const QString& portName) {
  SerialPort& port = *f.platform.serial;
  port.Connect(portName);
  if (port.LastError() != 0) {
    f.Edit51->SetText(u"Err"_s);
    return;
  }
  f.Edit51->SetText(portName);
  port.Config(9600, 8, 'N', 0, false, false);
  f.Edit51->SetText(port.LastError() != 0 ? u"Err"_s : portName);
}
}  // namespace

void TForm1::OpenKmtronicPort() { OpenPort(*this, Setup.KmtronicComPort); }

void TForm1::CloseKmtronicPort() { platform.serial->CloseSocket(); }

void TForm1::WriteKmtronicOutputs() {
  SendKmtronicCommands(Setup.KmtronicComPort,
                       {Setup.UsbStirrerRelay, Setup.UsbHeatingRelay, Setup.UsbAlarmRelay, Setup.UsbPumpRelay},
                       {Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out});
}

void TForm1::SendKmtronicCommands(const QString& portName, const std::array<uint8_t, 4>& relays,
                                  const std::array<int, 4>& outputs) {
  // A port that took nothing for a whole update is not waited for again before the next
  // resend tries it: each write would hold the window, the temperature tick and a
  // termination signal for the port's time limit.
  if (!platform.serial || KmtronicTimedOutPort == portName) {
    Edit51->SetText(u"Err"_s);
    return;
  }
  // Sent even when the port did not open or configure: the board may still take them.
  OpenPort(*this, portName);
  for (const QByteArray& command : KmtronicCommands(relays, outputs)) {
    platform.serial->SendString(command);
    // A command that did not go out is not to look like a board that switched.
    if (platform.serial->LastError() != 0) Edit51->SetText(u"Err"_s);
  }
  CloseKmtronicPort();
  if (platform.serial->LastError() == ETIMEDOUT) {
    Edit51->SetText(u"Err"_s);
    KmtronicTimedOutPort = portName;
  }
}
