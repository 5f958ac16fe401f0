// Calendar dates and times. Seconds are a float so that milliseconds survive;
// the instant is also available as seconds since 1970-01-01 00:00 (a double).
#pragma once

#include <cstdint>

#include <windows.h>

class DString;

class TTemps {
 public:
  // The empty date: every field 0.
  TTemps() = default;
  TTemps(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
         float seconds = 0.0f);

  bool IsNull() const;
  // Seconds since 1970 with the milliseconds; 0 for the empty date and for a
  // date the system refuses (a field out of range).
  double Segs1970() const;
  // The fields of the instant, to the millisecond. False, leaving the empty
  // date, when the system cannot represent the instant (before 1601).
  bool FromSegs1970(double seconds);
  SYSTEMTIME ToSystemTime() const;
  // This minus other in seconds. An empty date lies 268435455 s before
  // every other date; two empty dates are equal.
  double operator-(const TTemps& other) const;
  // Carries overflowing seconds, minutes, hours, days and months upwards.
  // Negative minutes and seconds are left alone.
  void Normalize();

  // The text becomes the parts asked for: "09:07:31.250".
  void TimeText(DString& text, bool hours, bool minutes, bool seconds, bool milliseconds) const;
  // The text becomes "2024-03-05 09:07", or "2024-03-05 09:07:31" with seconds.
  void DateText(DString& text, bool withSeconds) const;

  // Reads a time of day "h:mm", "h:mm:ss" or "h:mm:ss.fff" into the hour,
  // minute and seconds; false (fields unchanged) for anything else.
  bool Lee_Hora(const char* text);
  // Reads a date "dd/mm/yyyy" (any of "/", "-", "." between the numbers) into
  // the day, month and year; false (fields unchanged) for anything else.
  bool Lee_Fecha_dd_mm_aaaa(const char* text);

  // Days in the month; every fourth year is a leap year.
  static int32_t DaysInMonth(int32_t month, int32_t year);

  int32_t day = 0;     // 1..31
  int32_t month = 0;   // 1..12
  int32_t year = 0;    // four digits
  int32_t hour = 0;
  int32_t minute = 0;
  float seconds = 0;   // milliseconds as the fraction

 protected:
  void SetFromSystemTime(const SYSTEMTIME& st);
};

// A date read from the UTC clock.
class TTempsUTC : public TTemps {
 public:
  using TTemps::TTemps;
  virtual ~TTempsUTC() = default;
  virtual void SetNow();
};

// A date read from the local clock.
class TTempsLocal : public TTemps {
 public:
  using TTemps::TTemps;
  virtual ~TTempsLocal() = default;
  virtual void SetNow();

  // The local date of a UTC date: bias seconds are taken off. The empty date
  // stays empty.
  static TTempsLocal FromUTC(const TTemps& utc, double biasSeconds);
  void SetFromUTC(const TTemps& utc, double biasSeconds);
};

// How far the local clock runs ahead of UTC now, in seconds (a whole number
// of minutes; negative west of Greenwich). A UTC time plus this reads as the
// local clock shows it.
double LocalClockLead();

// The process-wide time-zone bias in seconds (UTC minus local time); 0
// unless set. The log's time stamps use it.
void SetTimeZoneBias(double seconds);
double GetTimeZoneBias();
