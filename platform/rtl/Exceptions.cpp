#include "platform/rtl/Exceptions.h"

#include "platform/rtl/StackTrace.h"

Exception::Exception(const QString &AMessage) : Message(AMessage), FStackAddresses(CaptureStackAddresses()) {}

const char *Exception::what() const noexcept {
  FWhat = Message.toUtf8();
  return FWhat.constData();
}

void Abort() { throw EAbort(QStringLiteral("Operation aborted")); }

QString ExceptionMessage(const std::exception &E) {
  if (auto *Ex = dynamic_cast<const Exception *>(&E))
    return Ex->Message;
  return QString::fromUtf8(E.what());
}
