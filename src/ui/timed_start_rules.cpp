/*
 * Day and fraction arithmetic that decides when a timed start is due, and the reading of its lead
 * time.
 */
#include "timed_start_rules.h"

#include <cmath>

TDateTime DatePart(TDateTime value) { return std::floor(value); }
TDateTime TimePart(TDateTime value) { return value - std::floor(value); }
TDateTime WithDateOf(TDateTime value, TDateTime dateFrom) { return DatePart(dateFrom) + TimePart(value); }
TDateTime WithTimeOf(TDateTime value, TDateTime timeFrom) { return DatePart(value) + TimePart(timeFrom); }

bool LeadTimeValid(const QString& text) {
  const std::optional<int> value = TryStrToInt(text);
  return value && *value >= 0 && *value <= 99;
}

int LeadTimeSeconds(const QString& text) { return LeadTimeValid(text) ? StrToInt(text) : 10; }

bool TimedStartDue(TDateTime now, TDateTime startMoment, TDateTime todayAtStartTime, TDateTime previousTick) {
  if (now < startMoment) return false;
  if (now >= todayAtStartTime) return true;
  // Just after midnight today's start time lies almost a day ahead. With start time 0.999 and
  // ticks at 10.998 and 11.001, onPreviousDay is 10.999, between the two, so the start is due.
  const TDateTime onPreviousDay = WithDateOf(todayAtStartTime, previousTick);
  return previousTick < onPreviousDay && onPreviousDay <= now;
}
