// The main form's service for the transfer from the previous generation: deciphering the
// texts that generation kept.
#include "misafira/shell/AnaFormU.h"

#include "misafira/shell/YoneticiAraclariU.h"
#include "platform/rtl/CodePage.h"

QString TAnaF::GetDecodedString(const QString &Str) {
  try {
    // 1. The text's bytes in the ANSI code page; 2. the Vigenère cipher reversed: each
    // byte less the key byte of its place (the key repeated), modulo 256.
    const QByteArray Anahtar = StringToCp1254(YoneticiAraclari::EskiSurumSifreAnahtari());
    if (Anahtar.isEmpty())
      return QString();
    QByteArray B = StringToCp1254(Str);
    for (qsizetype I = 0; I < B.size(); ++I)
      B[I] = char((static_cast<unsigned char>(B[I]) - static_cast<unsigned char>(Anahtar[I % Anahtar.size()])) & 0xFF);
    // 3. Back to text; the marked line breaks.
    QString S = Cp1254ToString(B);
    S.replace(QStringLiteral("|^13|"), QStringLiteral("\r"));
    S.replace(QStringLiteral("|^10|"), QStringLiteral("\n"));
    return S;
  } catch (...) {
    // 4.
    return QString();
  }
}
