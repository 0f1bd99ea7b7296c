#include "dklib/navigation/DKAnaMenuDesktop2.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace DKAnaMenuDesktop2U {

int YuvarlaCift(double AValue) {
  const double F = std::floor(AValue);
  const double D = AValue - F;
  if (D > 0.5)
    return int(F) + 1;
  if (D < 0.5)
    return int(F);
  return (std::int64_t(F) % 2 == 0) ? int(F) : int(F) + 1;
}

int HucreSayisi(int ADesktop, int AItem) { return std::max(0, YuvarlaCift(double(ADesktop - 40) / (AItem + 10))); }

int Pay(int ADesktop, int AItem) {
  const int N = HucreSayisi(ADesktop, AItem);
  if (N == 0)
    return 0;
  return YuvarlaCift(double(ADesktop - AItem * N - 40) / N);
}

int Yasla(int AValue, int ADesktop, int AItem) {
  if (HucreSayisi(ADesktop, AItem) == 0)
    return 20;
  const int Hucre = Pay(ADesktop, AItem) + AItem;
  if (Hucre <= 0)
    return 20;
  return std::max(20, Hucre * YuvarlaCift(double(AValue) / Hucre) + 20);
}

QRect SinirIcinde(const QRect &AItem, const QSize &ADesktop, bool ALeft, bool ATop) {
  QRect R = AItem;
  if (ALeft) {
    if (R.left() < 0)
      R.moveLeft(0);
    if (R.left() + R.width() > ADesktop.width())
      R.moveLeft(ADesktop.width() - R.width());
  }
  if (ATop) {
    if (R.top() < 0)
      R.moveTop(0);
    if (R.top() + R.height() > ADesktop.height())
      R.moveTop(ADesktop.height() - R.height());
  }
  return R;
}

bool YerUygun(const QRect &ANew, const QRect &AClient, const QList<QRect> &AOthers, bool AOwnParent) {
  if (!AClient.contains(ANew))
    return false;
  if (AOwnParent)
    for (const QRect &O : AOthers)
      if (O.intersects(ANew))
        return false;
  return true;
}

QString BuyukHarf(const QString &AText) {
  QString S = AText;
  for (QChar &C : S) {
    const char16_t U = C.unicode();
    if (U == u'i')
      C = QChar(u'İ');
    else if (U >= u'a' && U <= u'z')
      C = QChar(U - 32);
    else
      switch (U) {
      case u'i':
      case u'İ':
        C = QChar(u'İ');
        break;
      case u'ı':
        C = QChar(u'I');
        break;
      case u'ç':
        C = QChar(u'Ç');
        break;
      case u'ö':
        C = QChar(u'Ö');
        break;
      case u'ü':
        C = QChar(u'Ü');
        break;
      case u'ğ':
        C = QChar(u'Ğ');
        break;
      case u'ş':
        C = QChar(u'Ş');
        break;
      case u'\'':
        C = QChar(0);
        break;
      default:
        break;
      }
  }
  return S;
}

int YaziIleBul(const QStringList &ACaptions, const QList<bool> &AVisible, const QString &AFilter) {
  if (AFilter.isEmpty())
    return -1;
  auto Gorunur = [&](int I) { return I < AVisible.size() ? AVisible[I] : true; };
  bool Sayi = false;
  const qlonglong N = AFilter.toLongLong(&Sayi);
  if (Sayi && N > 0)
    for (int I = 0; I < ACaptions.size(); ++I)
      if (Gorunur(I) && ACaptions[I].startsWith(AFilter))
        return I;
  const QString F = BuyukHarf(AFilter);
  for (int I = 0; I < ACaptions.size(); ++I)
    if (Gorunur(I) && BuyukHarf(ACaptions[I]).contains(F))
      return I;
  return -1;
}

void TYaziArama::Tus(QChar AKey, std::int64_t ANow) {
  if (!Started || ANow - LastTime > 999)
    Filter.clear();
  Started = true;
  LastTime = ANow;
  if (AKey == QChar(8))
    Filter.chop(1);
  else
    Filter += AKey;
}

QSize ArkaPlanBoyutu(const QSize &APicture, const QSize &ADesktop, bool AProportional) {
  if (!AProportional)
    return ADesktop;
  if (APicture.width() <= 0 || APicture.height() <= 0 || ADesktop.width() <= 0 || ADesktop.height() <= 0)
    return QSize(0, 0);
  const double Olcek =
      std::min(double(ADesktop.width()) / APicture.width(), double(ADesktop.height()) / APicture.height());
  return QSize(qRound(APicture.width() * Olcek), qRound(APicture.height() * Olcek));
}

int SatirSayisi(int AItemWidth, int ACaptionWidth) {
  if (AItemWidth <= 10)
    return std::max(1, ACaptionWidth);
  int N = 1;
  while (!(AItemWidth > double(ACaptionWidth) / N + 10))
    ++N;
  return N;
}

QString IsaretKaldir(const QString &ACaption) {
  QString S = ACaption;
  const int I = S.indexOf(QLatin1Char('&'));
  if (I >= 0)
    S.remove(I, 1);
  return S;
}

} // namespace DKAnaMenuDesktop2U
