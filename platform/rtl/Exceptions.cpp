/*
 * Builds the base exception, and words and recognises the errors of failed conversions.
 * ConvertErrorText and IsConvertErrorText each hold the same sentence around the words of
 * ConvertKindName, so a change to the sentence must be made in both.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/StackTrace.h"

// The stack is captured while the object is built, so the derived classes, which inherit this
// constructor, record theirs too.
Exception::Exception(const QString &AMessage) : Message(AMessage), FStackAddresses(CaptureStackAddresses()) {}

const char *Exception::what() const noexcept {
  // The bytes live in the object so that the returned pointer outlasts the call. They are made
  // anew each time because Message can be changed; don't keep an earlier pointer across another
  // call.
  FWhat = Message.toUtf8();
  return FWhat.constData();
}

namespace {

// What each kind of value is called in the conversion errors.
QString ConvertKindName(TConvertKind AKind) {
  switch (AKind) {
  case TConvertKind::Integer: return QStringLiteral("tam sayı");
  case TConvertKind::Float: return QStringLiteral("sayı");
  case TConvertKind::Boolean: return QStringLiteral("Evet/Hayır değeri");
  case TConvertKind::Date: return QStringLiteral("tarih");
  case TConvertKind::Time: return QStringLiteral("saat");
  case TConvertKind::DateTime: return QStringLiteral("tarih ve saat");
  case TConvertKind::Guid: return QStringLiteral("GUID");
  case TConvertKind::Hex: return QStringLiteral("onaltılık sayı");
  case TConvertKind::Colour: return QStringLiteral("renk");
  }
  return QStringLiteral("değer");
}

// Has to name each TConvertKind: IsConvertErrorText wouldn't recognise the errors of a kind left
// out.
constexpr TConvertKind AllConvertKinds[] = {TConvertKind::Integer, TConvertKind::Float, TConvertKind::Boolean,
                                            TConvertKind::Date,    TConvertKind::Time,  TConvertKind::DateTime,
                                            TConvertKind::Guid,    TConvertKind::Hex,   TConvertKind::Colour};

} // namespace

QString ConvertErrorText(TConvertKind AKind, const QString &AText) {
  // Both places are filled in one arg call, so a %2 inside the quoted text is not taken for a
  // place.
  return QStringLiteral("'%1' geçerli bir %2 değil").arg(AText, ConvertKindName(AKind));
}

void ConvertError(TConvertKind AKind, const QString &AText) { throw EConvertError(ConvertErrorText(AKind, AText)); }

bool IsConvertErrorText(const QString &AMessage) {
  QString M = AMessage.trimmed();
  // One closing full stop is allowed, and only the end is compared, so other words may stand in
  // front.
  if (M.endsWith(QLatin1Char('.')))
    M.chop(1);
  for (TConvertKind K : AllConvertKinds)
    if (M.endsWith(QStringLiteral("' geçerli bir %1 değil").arg(ConvertKindName(K))))
      return true;
  return false;
}

void Abort() { throw EAbort(QStringLiteral("Operation aborted")); }

QString ExceptionMessage(const std::exception &E) {
  if (auto *Ex = dynamic_cast<const Exception *>(&E))
    return Ex->Message;
  return QString::fromUtf8(E.what());
}
