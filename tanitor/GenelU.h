#pragma once
// Unit Genel of Tanitor: small text routines of the logs and the police road.
#include "platform/rtl/DateTime.h"

#include <QString>

namespace GenelU {

// A date for the text of a statement: "1.Dec.2026" (day without a leading zero, the
// English month abbreviation, the year); AVarsayilan when ATarih is not above 0.
QString TarihIngilizceAy(const QString &AVarsayilan, TDateTime ATarih);

// The part of AMetin from the first occurrence of ABas up to and including the first
// occurrence of ASon after it, both found ignoring case, trimmed; empty when either is
// missing.
QString IkiMetinArasi(const QString &AMetin, const QString &ABas, const QString &ASon);

} // namespace GenelU
