// The output dispatcher: every switch of an actuator ends here, and the complete state of
// all four channels goes to the selected interface.
#include <utility>

#include "form1.h"
#include "platform/application.h"
#include "platform/port_output.h"
#include "relay/output_rules.h"

using namespace Qt::Literals::StringLiterals;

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

// Every caller writes the current outputs to the target right after. A selection that
// reaches nothing is a target too: the place left is switched off all the same.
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
        ForgetLeftOffFilesOf(target);
      }
    }
  }
  OutputTargetHoldsOn = AnyOn(Outputs);
  if (OutputTargetHoldsOn && target.Writer != TOutputWriter::owNone) LastOnTarget = target;
}

// A port or board is given everything off when it was last given anything on; the batch
// files go by what each channel's files last did.
void TForm1::SwitchOffAt(const TOutputTarget& left) {
  if (left.Writer == TOutputWriter::owBatch)
    RunBatchOffFiles(left);
  else if (OutputTargetHoldsOn)
    WriteAllOffTo(left);
}

void TForm1::WriteAllOffTo(const TOutputTarget& target) {
  switch (target.Writer) {
    case TOutputWriter::owLpt:
      platform.port->Out32(target.LptPort, 0);
      break;
    case TOutputWriter::owDenkovi:
      SendDenkoviByte(target.DenkoviDeviceIndex, 0);
      break;
    case TOutputWriter::owKmtronic:
      // A board being left is worth one more try within the port's time limit, timed out or not.
      KmtronicTimedOutPort.reset();
      SendKmtronicCommands(target.KmtronicComPort, target.UsbRelays, {0, 0, 0, 0});
      break;
    case TOutputWriter::owBatch:
      RunBatchOffFiles(target);
      break;
    case TOutputWriter::owNone:
      break;
  }
}

// The end of the program: where the selection now reaches nothing, or somewhere else, the
// place that was last given anything on is given everything off once more.
void TForm1::SwitchOffLastOnTarget() {
  if (LastOnTarget && LastOnTarget != OutputTarget && LastOnTarget->Writer != TOutputWriter::owBatch)
    WriteAllOffTo(*LastOnTarget);
  RetryLeftOffFiles();
}

void TForm1::WriteOutputs() {
  Outputs.OutputByte = SumOutputs(Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out);
  // The end has written everything off; a handler that goes on after it must not undo that.
  if (Application().Terminated) return;
  const TOutputTarget target = OutputTargetFor(SelectOutputWriter(Setup.HardwareInterface, Setup.UsbCardType));
  EnterOutputTarget(target);
  // Under a failure message of the target left the outputs may have changed.
  Outputs.OutputByte = SumOutputs(Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out);
  switch (target.Writer) {
    case TOutputWriter::owLpt:
      // Written on every call, changed or not, as the port is the only record of the state;
      // "Err" where no driver reaches the port, while the byte stays shown.
      Edit52->SetText(QString::number(Outputs.OutputByte));
      Edit51->SetText(QString::number(Setup.LptPort));
      if (!platform.port->Out32(Setup.LptPort, LptDataByte(Outputs.OutputByte))) Edit51->SetText(u"Err"_s);
      break;
    case TOutputWriter::owBatch:
      Edit52->SetText(u"off"_s);
      RunBatchOutputs();
      Edit51->SetText(QString());
      break;
    case TOutputWriter::owKmtronic:
      Edit52->SetText(u"USB"_s);
      Edit51->SetText(Setup.KmtronicComPort);
      WriteKmtronicOutputs();  // may leave "Err" in Edit51
      break;
    case TOutputWriter::owDenkovi:
      Edit52->SetText(u"USB"_s);
      Edit51->SetText(QString::number(Setup.DenkoviDeviceIndex));
      WriteDenkoviOutputs();  // may leave "Err" in Edit51
      break;
    case TOutputWriter::owNone:
      // Nothing is reached: the relays are out of the program's hands, and Edit52 keeps
      // what was last written.
      Edit51->SetText(u"Err"_s);
      break;
  }
  ShowBatchFilesBehind();
}
