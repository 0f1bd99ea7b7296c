#pragma once
// A program-wide number format and Qt locale for the length of a test: Turkish (comma
// decimal separator) or English (point).
#include "platform/rtl/SysUtils.h"

#include <QLocale>

class TTestLocale {
public:
  explicit TTestLocale(bool ATurkish = true) : FSaved(FormatSettings), FLocale(QLocale()) {
    FormatSettings.DecimalSeparator = ATurkish ? QLatin1Char(',') : QLatin1Char('.');
    FormatSettings.ThousandSeparator = ATurkish ? QLatin1Char('.') : QLatin1Char(',');
    QLocale::setDefault(ATurkish ? QLocale(QLocale::Turkish, QLocale::Turkey) : QLocale(QLocale::English));
  }
  ~TTestLocale() {
    FormatSettings = FSaved;
    QLocale::setDefault(FLocale);
  }
  TTestLocale(const TTestLocale &) = delete;
  TTestLocale &operator=(const TTestLocale &) = delete;

private:
  TFormatSettings FSaved;
  QLocale FLocale;
};
