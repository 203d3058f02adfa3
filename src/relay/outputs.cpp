// The output dispatcher: every switch of an actuator ends here, and the complete state of
// all four channels goes to the selected interface.
#include <utility>

#include "form1.h"
#include "platform/application.h"
#include "platform/port_output.h"
#include "relay/output_rules.h"

TOutputTarget TForm1::OutputTargetFor(TOutputWriter writer) const {
  TOutputSettings s;
  s.LptPort = Setup.LptPort;
  s.DenkoviDeviceIndex = Setup.DenkoviDeviceIndex;
  s.KmtronicComPort = Setup.KmtronicComPort;
  s.UsbRelays = {Setup.UsbStirrerRelay, Setup.UsbHeatingRelay, Setup.UsbAlarmRelay, Setup.UsbPumpRelay};
  s.BatchFiles = {Setup.BatchStirrerOnFile,  Setup.BatchStirrerOffFile, Setup.BatchHeatingOnFile,
                  Setup.BatchHeatingOffFile, Setup.BatchAlarmOnFile,    Setup.BatchAlarmOffFile,
                  Setup.BatchPumpOnFile,     Setup.BatchPumpOffFile};
  return OutputTargetOf(writer, s);
}

namespace {
bool AnyOn(const TActuatorOutputs& o) { return o.StirrerOut || o.HeatingOut || o.AlarmOut || o.Relay4Out; }
}  // namespace

// Every caller writes the current outputs to the target right after.
void TForm1::EnterOutputTarget(const TOutputTarget& target) {
  if (OutputTarget != target) {
    // Taken over first: a write under a failure message of the old target goes to the new one.
    const std::optional<TOutputTarget> left = std::exchange(OutputTarget, target);
    // Before the first write there is nothing to switch off, and start-up sets the batch state.
    if (left) {
      SwitchOffAt(*left);
      if (target.Writer == TOutputWriter::owBatch) {
        // New files get the whole state, as at start-up.
        BatchLastStirrer = BatchLastHeating = BatchLastAlarm = BatchLastPump = std::nullopt;
        BatchFailureShown = {};
      }
    }
  }
  OutputTargetHoldsOn = AnyOn(Outputs);
}

// A port or board is given everything off when it was last given anything on; the batch
// files go by what each channel's files last did.
void TForm1::SwitchOffAt(const TOutputTarget& left) {
  if (left.Writer == TOutputWriter::owBatch) {
    RunBatchOffFiles(left);
    return;
  }
  if (!OutputTargetHoldsOn) return;
  switch (left.Writer) {
    case TOutputWriter::owLpt:
      platform.port->Out32(left.LptPort, 0);
      break;
    case TOutputWriter::owDenkovi:
      SendDenkoviByte(left.DenkoviDeviceIndex, 0);
      break;
    case TOutputWriter::owKmtronic:
      SendKmtronicCommands(left.KmtronicComPort, left.UsbRelays, {0, 0, 0, 0});
      break;
    default:
      break;
  }
}

void TForm1::WriteOutputs() {
  Outputs.OutputByte = SumOutputs(Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out);
  // The end has written everything off; a handler that goes on after it must not undo that.
  if (Application().Terminated) return;
  const TOutputWriter writer = SelectOutputWriter(Setup.HardwareInterface, Setup.UsbCardType);
  if (writer == TOutputWriter::owNone) return;
  const bool writes = writer != TOutputWriter::owLpt || IsLptPortAddress(Setup.LptPort);
  if (writes) {
    EnterOutputTarget(OutputTargetFor(writer));
    // Under a failure message of the target left the outputs may have changed.
    Outputs.OutputByte = SumOutputs(Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out);
  }
  switch (writer) {
    case TOutputWriter::owLpt:
      // Written on every call, changed or not, as the port is the only record of the state;
      // "Err" where no driver reaches the port, while the byte stays shown.
      Edit52->SetText(QString::number(Outputs.OutputByte));
      Edit51->SetText(QString::number(Setup.LptPort));
      if (writes && !platform.port->Out32(Setup.LptPort, LptDataByte(Outputs.OutputByte)))
        Edit51->SetText(QStringLiteral("Err"));
      break;
    case TOutputWriter::owBatch:
      Edit52->SetText(QStringLiteral("off"));
      RunBatchOutputs();
      Edit51->SetText(QString());
      break;
    case TOutputWriter::owKmtronic:
      Edit52->SetText(QStringLiteral("USB"));
      Edit51->SetText(Setup.KmtronicComPort);
      WriteKmtronicOutputs();  // may leave "Err" in Edit51
      break;
    case TOutputWriter::owDenkovi:
      Edit52->SetText(QStringLiteral("USB"));
      Edit51->SetText(QString::number(Setup.DenkoviDeviceIndex));
      WriteDenkoviOutputs();  // may leave "Err" in Edit51
      break;
    case TOutputWriter::owNone:
      break;
  }
}
