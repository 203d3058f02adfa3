// The output dispatcher: every switch of an actuator ends here, and the complete state of
// all four channels goes to the selected interface.
#include "form1.h"
#include "platform/port_output.h"
#include "relay/output_rules.h"

void TForm1::WriteOutputs() {
  Outputs.OutputByte = SumOutputs(Outputs.StirrerOut, Outputs.HeatingOut, Outputs.AlarmOut, Outputs.Relay4Out);
  switch (SelectOutputWriter(Setup.HardwareInterface, Setup.UsbCardType)) {
    case TOutputWriter::owLpt:
      // The port reports nothing, so the boxes show what was meant to be written; written
      // on every call, changed or not, as the port is the only record of the state.
      Edit52->SetText(QString::number(Outputs.OutputByte));
      Edit51->SetText(QString::number(Setup.LptPort));
      if (IsLptPortAddress(Setup.LptPort)) platform.port->Out32(Setup.LptPort, LptDataByte(Outputs.OutputByte));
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
