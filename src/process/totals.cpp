// The totals panel: the figures of the whole recipe, the view button and the estimated end.
#include "form1.h"
#include "platform/clock.h"
#include "process/sequencer_rules.h"
#include "process/totals_rules.h"

void TForm1::GesUpdateTimerTimer() {
  const int p = RestTimeFactor(ComboBox30->Text());
  // The sequencer's end test reads this total, so it is in place before anything else can fail.
  RemainingRestTotal = SumOfRemainingTimes();

  TTotalsInputs in{RemainingRestTotal, {}, StartTemperature, ActualTemperature, Setup.HeatingRatePerMinute};
  for (int i = 1; i <= 10; ++i)
    if (RestEnabled[i]->Checked())
      in.Rests.push_back(
          {StrToInt(RestDuration[i]->Text()), StrToInt(RestTemperature[i]->Text()), RestGauge[i]->Progress()});
  Totals = ComputeTotals(in);

  // Idle or paused, the panel keeps what it showed last.
  if (!ProcessRunning) return;
  const TTotalsDisplay shown =
      TotalsDisplayOf(Button31->Caption(), Totals, RemainingRestTotal, RestStartMode, p, Now());
  if (shown.Number) Edit53->SetText(*shown.Number);
  if (shown.Progress) Gauge11->SetProgress(*shown.Progress);
  if (shown.EndTime) Panel5->SetCaption(*shown.EndTime);
}

void TForm1::Button31Click() {
  Button31->SetCaption(NextTotalsViewCaption(Button31->Caption(), ComboBox30->Text()));
  UpdateEtaDisplay();
  GesUpdateTimerTimer();
}

void TForm1::UpdateEtaDisplay() {
  const bool eta = Button31->Caption() == TotalsViewCaption(TTotalsView::tvEta);
  Gauge11->SetVisible(!eta);
  Edit53->SetVisible(!eta);
  Label60->SetVisible(!eta);
  Panel5->SetVisible(eta);
}
