#pragma once
#include <QString>

#include "platform/runtime.h"

// Date-time values are whole days plus the fraction of the day.
TDateTime DatePart(TDateTime value);
TDateTime TimePart(TDateTime value);
// value with its date replaced by the date of dateFrom; the time of day stays.
TDateTime WithDateOf(TDateTime value, TDateTime dateFrom);
// value with its time of day replaced by that of timeFrom; the date stays.
TDateTime WithTimeOf(TDateTime value, TDateTime timeFrom);
// Whole seconds 0..99 as the lead-time field accepts them.
bool LeadTimeValid(const QString& text);
// The lead time used at the start moment; a text that never passed the field check counts
// as the form value 10.
int LeadTimeSeconds(const QString& text);
// Due once the start moment has passed and today's time of day has reached the start time,
// or the start time of day lay between the previous look and now (a start time just before
// midnight whose tick falls after it).
bool TimedStartDue(TDateTime now, TDateTime startMoment, TDateTime todayAtStartTime, TDateTime previousTick);
