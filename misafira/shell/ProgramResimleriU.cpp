/*
 * Draws the program's small pictures from vector shapes and fills two image lists with them. Yukle
 * first adds blank places, then replaces chosen ones with makers, functions that draw on demand
 * through Resim and share a cache of finished pixmaps. Resim sets up a painter on a 32-unit grid;
 * Ciz puts a white glyph on a coloured tile, while Klasor draws folders without one. The menu tree
 * is walked once, giving items a shape by name, a colour by top-level menu and an index into the
 * 32-pixel list.
 */
#include "misafira/shell/ProgramResimleriU.h"

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace ProgramResimleri {

namespace {

// The colour of each top-level menu's pictures.
const QHash<QString, QColor> &MenuRenkleri() {
  // Keyed by the component name of the top-level item; its whole submenu takes the same colour. A
  // menu missing here gets the grey that Yukle passes as the default.
  static const QHash<QString, QColor> R{
      {QStringLiteral("YRezervasyon1"), QColor(0x2E, 0x7B, 0xCF)}, {QStringLiteral("YCari1"), QColor(0x2E, 0x9E, 0x5B)},
      {QStringLiteral("YKasa1"), QColor(0xE0, 0x8A, 0x1E)},        {QStringLiteral("YBanka1"), QColor(0x16, 0x87, 0x9A)},
      {QStringLiteral("YEFatura"), QColor(0x7A, 0x4F, 0xC2)},      {QStringLiteral("YOdaYonetimi1"), QColor(0xA0, 0x64, 0x3C)},
      {QStringLiteral("YSMS1"), QColor(0xC2, 0x47, 0x7A)},         {QStringLiteral("YYetkili1"), QColor(0x54, 0x65, 0x7A)},
      {QStringLiteral("YNotlar1"), QColor(0xC9, 0xA2, 0x27)},      {QStringLiteral("YPencere1"), QColor(0x4F, 0x6D, 0x8F)},
      {QStringLiteral("YYardimMenu1"), QColor(0x4F, 0x6D, 0x8F)},
  };
  return R;
}

// The pictogram of each item by its component name; an item not listed shows a document.
const QHash<QString, TSekil> &KomutSekilleri() {
  // Looked up by exact component name, so renaming a menu item without changing its key here drops
  // it to the default picture. Shapes may repeat freely, since the key is the item and not the
  // shape.
  static const QHash<QString, TSekil> S{
      // Rezervasyon
      {QStringLiteral("YMisafir1"), rsKisiler},
      {QStringLiteral("YMisafirKayit1"), rsKisi},
      {QStringLiteral("YMisafirListesi1"), rsKisiler},
      {QStringLiteral("YRezervasyonAlt1"), rsYatak},
      {QStringLiteral("YRezervasyonKayit1"), rsYatak},
      {QStringLiteral("YOtelRaporu1"), rsArama},
      {QStringLiteral("YRezervasyonKontrolRaporu1"), rsOda},
      {QStringLiteral("YRezervasyonListesi1"), rsListe},
      {QStringLiteral("YRezervasyonCizelgesi1"), rsTakvim},
      {QStringLiteral("YRezerveOlanlar1"), rsTakvim},
      {QStringLiteral("YMevcutKonaklayanlar1"), rsKisiler},
      {QStringLiteral("YCikisYapmayanMusteriler1"), rsUyari},
      {QStringLiteral("YMaliGunlukMusteriListesi1"), rsPara},
      {QStringLiteral("YOtelde1"), rsBelge},
      {QStringLiteral("YGirisVeGecelemeRaporu1"), rsRapor},
      {QStringLiteral("YGunlukDolulukListesi1"), rsRapor},
      {QStringLiteral("YForecastRaporu1"), rsRapor},
      {QStringLiteral("YFaturaRaporu1"), rsFatura},
      // Cari
      {QStringLiteral("YCariIslemleri1"), rsKisiler},
      {QStringLiteral("YCariKayit1"), rsKisi},
      {QStringLiteral("YCariListe1"), rsListe},
      {QStringLiteral("YCariHareketGirisi1"), rsTransfer},
      {QStringLiteral("YCariHareketListesi1"), rsListe},
      {QStringLiteral("YHareketIslemRaporu1"), rsRapor},
      {QStringLiteral("YCariBakiyeListesi1"), rsPara},
      {QStringLiteral("YCariGrupKayit1"), rsKisiler},
      {QStringLiteral("YCekSenet1"), rsCek},
      {QStringLiteral("YCekSenetGirisi1"), rsCek},
      {QStringLiteral("YCekSenetListesi1"), rsListe},
      {QStringLiteral("YCekSenetIslemleri1"), rsCek},
      // Kasa
      {QStringLiteral("YKasaHareketGirisi1"), rsPara},
      {QStringLiteral("YKasaHareketRaporu1"), rsRapor},
      {QStringLiteral("YGunlukKasaRaporu1"), rsTakvim},
      {QStringLiteral("YKasaGrupKayit1"), rsListe},
      // Banka
      {QStringLiteral("YBankaHareketGirisi1"), rsTransfer},
      {QStringLiteral("YBankaKaydi1"), rsBanka},
      {QStringLiteral("YBankaTransferi1"), rsTransfer},
      {QStringLiteral("YBankaKasaTransferi1"), rsTransfer},
      {QStringLiteral("YPosHesapTablosu1"), rsKart},
      {QStringLiteral("YBankaRaporlar1"), rsRapor},
      {QStringLiteral("YBankaHareketRaporu1"), rsRapor},
      {QStringLiteral("YBankaLikitAkisi1"), rsRapor},
      {QStringLiteral("YBankaBakiyelerListesi1"), rsPara},
      {QStringLiteral("YPosveProvizyonRaporu1"), rsKart},
      // e-Fatura
      {QStringLiteral("YEFaturaGonderimi1"), rsFatura},
      {QStringLiteral("YEFaturaDurumSorgula1"), rsArama},
      {QStringLiteral("YGonderilmisEFaturalar1"), rsFatura},
      {QStringLiteral("YEFaturaPortal1"), rsWeb},
      {QStringLiteral("YEFaturaAyarlari1"), rsAyar},
      // Oda Yönetimi
      {QStringLiteral("YOdaKayit1"), rsOda},
      {QStringLiteral("YOdaTipTanimlari1"), rsYatak},
      {QStringLiteral("YAcentaKayit1"), rsKisiler},
      {QStringLiteral("YKayipEsya2"), rsKutu},
      {QStringLiteral("YKayipEsyaKayit1"), rsKutu},
      {QStringLiteral("YKayipEsyaRaporu1"), rsListe},
      {QStringLiteral("YSikayetveAriza1"), rsUyari},
      {QStringLiteral("YSikayetveArizaKayit1"), rsUyari},
      {QStringLiteral("YSikayetListesi1"), rsListe},
      // SMS
      {QStringLiteral("YTekSMSGonder1"), rsMesaj},
      {QStringLiteral("YTopluSMSGonder1"), rsMesaj},
      {QStringLiteral("YKontrolBilgisiAl1"), rsBilgi},
      {QStringLiteral("YTopluSMSIletimRaporuAl1"), rsRapor},
      {QStringLiteral("YSMSKullaniciHesabi1"), rsKisi},
      // Yetkili
      {QStringLiteral("YOturumuKapat1"), rsCikis},
      {QStringLiteral("YSilinenKayitLoglari1"), rsListe},
      {QStringLiteral("SistemLoglar1"), rsListe},
      {QStringLiteral("YSQLMonitor1"), rsVeritabani},
      {QStringLiteral("YPersonel1"), rsKisiler},
      {QStringLiteral("YPersonelKayit1"), rsKisi},
      {QStringLiteral("YPersonelListesi1"), rsKisiler},
      {QStringLiteral("YPersonelYetkileri1"), rsAnahtar},
      {QStringLiteral("YPersonelDepartmanTanimlari1"), rsKisiler},
      {QStringLiteral("YGenelAyarlar1"), rsAyar},
      {QStringLiteral("YKullaniciyaOzelTanimlar1"), rsAyar},
      {QStringLiteral("YOzelAyarlar1"), rsAyar},
      {QStringLiteral("YKlasikMenuyeGec"), rsListe},
      {QStringLiteral("YKisayollar1"), rsYildiz},
      {QStringLiteral("YKisayolCubugu1"), rsYildiz},
      {QStringLiteral("YGenelMenuArama1"), rsArama},
      {QStringLiteral("YSifreDegistirme1"), rsAnahtar},
      {QStringLiteral("YExceldenVeriTransferi1"), rsTablo},
      {QStringLiteral("YVeritabaniIslemleri1"), rsVeritabani},
      {QStringLiteral("YYedekleme1"), rsVeritabani},
      {QStringLiteral("YGeriYukleme1"), rsVeritabani},
      {QStringLiteral("YUpgrade1"), rsTransfer},
      {QStringLiteral("YKonukardenUpgrade1"), rsTransfer},
      // Notlar
      {QStringLiteral("YYeniNotEkle1"), rsNot},
      {QStringLiteral("YNotlariGoster1"), rsNot},
      {QStringLiteral("YNotlariGizle1"), rsNot},
      {QStringLiteral("YNotlariListele1"), rsListe},
      // Yardım
      {QStringLiteral("YYardim1"), rsYardim},
      {QStringLiteral("YBilgiBankasi1"), rsBilgi},
      {QStringLiteral("YIrtibat1"), rsMesaj},
      {QStringLiteral("YHakkinda1"), rsBilgi},
      {QStringLiteral("YMusteriPaneli1"), rsKisi},
      {QStringLiteral("YHaberler1"), rsBelge},
      {QStringLiteral("YEgitim1"), rsYildiz},
      {QStringLiteral("Ywwwdolmatekcom1"), rsWeb},
      {QStringLiteral("YProgramsurumunukontrolet1"), rsArama},
      {QStringLiteral("YGizle"), rsCikis},
      {QStringLiteral("YKapat1"), rsKapat},
  };
  return S;
}

// The glyphs are drawn on a grid of 32 units; T is the painter scaled to it.
void Insan(QPainter &T, double AX, double AY, double AOlcek) {
  // AX and AY place the figure and AOlcek scales it around that point: at 16, 13 and scale 1 the
  // head is centred at y 8.
  T.drawEllipse(QPointF(AX, AY - 5 * AOlcek), 4.2 * AOlcek, 4.2 * AOlcek);
  // Pie angles count in sixteenths of a degree, anticlockwise from the right, so 0 to 180 * 16 is
  // the upper half of the ellipse and forms the shoulders. It is filled with the caller's brush.
  T.drawPie(QRectF(AX - 8 * AOlcek, AY + 1 * AOlcek, 16 * AOlcek, 14 * AOlcek), 0, 180 * 16);
}

// Text is drawn in the current pen colour, so a caller must not have switched the pen off.
void Metin(QPainter &T, const QRectF &AYer, const QString &AMetin, double ABoyut) {
  QFont F(QStringLiteral("DejaVu Sans"));
  F.setBold(true);
  // The size is in grid units, since the painter's scale applies to the font too: 22 becomes about
  // 11 pixels in a 16-pixel picture. setPixelSize takes a whole number, hence the rounding.
  F.setPixelSize(qRound(ABoyut));
  T.setFont(F);
  T.drawText(AYer, Qt::AlignCenter, AMetin);
}

// A page whose top right corner is cut by 5 units. Pen and brush are the caller's, so with no
// brush the tile shows through it.
void Belge(QPainter &T, const QRectF &R) {
  QPainterPath P;
  P.moveTo(R.left(), R.top());
  P.lineTo(R.right() - 5, R.top());
  P.lineTo(R.right(), R.top() + 5);
  P.lineTo(R.right(), R.bottom());
  P.lineTo(R.left(), R.bottom());
  P.closeSubpath();
  T.drawPath(P);
}

void Klasor(QPainter &T, bool AAcik) {
  // Folders have one fixed colour, which is why Resim's ARenk has no effect on them.
  const QColor Renk(0xE8, 0xB9, 0x4A);
  T.setPen(QPen(Renk.darker(140), 1.2));
  T.setBrush(Renk.darker(110));
  // Tab and back are painted first in the darker shade; the lighter front goes over them and
  // leaves a strip visible at the top.
  T.drawRoundedRect(QRectF(3, 7, 11, 6), 1.5, 1.5);
  T.drawRoundedRect(QRectF(3, 9, 26, 18), 2, 2);
  T.setBrush(Renk);
  if (AAcik) {
    // The open front is a slanted sheet: its upper edge is moved right to 7..30 while the lower
    // edge stays at 3..26.
    QPainterPath P;
    P.moveTo(7, 14);
    P.lineTo(30, 14);
    P.lineTo(26, 27);
    P.lineTo(3, 27);
    P.closeSubpath();
    T.drawPath(P);
  } else {
    T.drawRoundedRect(QRectF(3, 12, 26, 15), 2, 2);
  }
}

void Ciz(QPainter &T, TSekil S) {
  // Widths are in grid units and shrink with the picture: 2.2 is 1.1 pixels at size 16.
  const QPen Ince(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QPen Kalin(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // The starting state for each shape is a thin white outline without fill. A case that needs
  // something else changes it itself and need not restore it, because one call draws one shape.
  T.setPen(Ince);
  T.setBrush(Qt::NoBrush);
  switch (S) {
  case rsBelge:
    Belge(T, QRectF(9, 5, 14, 22));
    for (double Y : {13.0, 17.0, 21.0})
      T.drawLine(QPointF(12, Y), QPointF(20, Y));
    break;
  case rsKisi:
    T.setBrush(Qt::white);
    Insan(T, 16, 13, 1.0);
    break;
  case rsKisiler:
    T.setBrush(Qt::white);
    // At scale 0.75 each body is 12 units wide, spanning 5..17 and 15..27, so the two figures
    // overlap slightly in the middle.
    Insan(T, 11, 14, 0.75);
    Insan(T, 21, 14, 0.75);
    break;
  case rsYatak:
    T.drawLine(QPointF(5, 9), QPointF(5, 26));
    T.drawLine(QPointF(5, 20), QPointF(27, 20));
    T.drawLine(QPointF(27, 20), QPointF(27, 26));
    T.setBrush(Qt::white);
    T.drawRoundedRect(QRectF(8, 14, 6, 4), 1.5, 1.5);
    T.drawRoundedRect(QRectF(15, 14, 12, 4), 1.5, 1.5);
    break;
  case rsOda:
    T.drawRect(QRectF(10, 5, 12, 21));
    T.drawLine(QPointF(6, 27), QPointF(26, 27));
    T.setBrush(Qt::white);
    T.drawEllipse(QPointF(19, 16), 1.3, 1.3);
    break;
  case rsTakvim:
    T.drawRoundedRect(QRectF(6, 8, 20, 18), 2, 2);
    T.drawLine(QPointF(6, 13), QPointF(26, 13));
    T.drawLine(QPointF(11, 5), QPointF(11, 10));
    T.drawLine(QPointF(21, 5), QPointF(21, 10));
    T.setBrush(Qt::white);
    for (double X : {11.0, 16.0, 21.0})
      for (double Y : {17.5, 22.0})
        T.drawEllipse(QPointF(X, Y), 1.1, 1.1);
    break;
  case rsListe:
    for (double Y : {10.0, 16.0, 22.0}) {
      T.drawLine(QPointF(13, Y), QPointF(25, Y));
      T.drawEllipse(QPointF(8, Y), 1.2, 1.2);
    }
    break;
  case rsRapor:
    Belge(T, QRectF(8, 5, 16, 22));
    T.setBrush(Qt::white);
    // The bars are filled without an outline, as a 2.2 wide pen would nearly double their 2.5
    // width and close the gaps between them.
    T.setPen(Qt::NoPen);
    // The three bars share a base line at y 24 (18 + 6, 14 + 10, 11 + 13), so a change of top
    // needs the matching height.
    T.drawRect(QRectF(11, 18, 2.5, 6));
    T.drawRect(QRectF(14.8, 14, 2.5, 10));
    T.drawRect(QRectF(18.6, 11, 2.5, 13));
    break;
  case rsPara:
    T.drawEllipse(QPointF(16, 16), 10, 10);
    Metin(T, QRectF(6, 6, 20, 20), QStringLiteral("TL"), 9);
    break;
  case rsBanka: {
    QPainterPath P;
    P.moveTo(5, 12);
    P.lineTo(16, 5);
    P.lineTo(27, 12);
    P.closeSubpath();
    T.setBrush(Qt::white);
    T.drawPath(P);
    T.drawRect(QRectF(5, 24, 22, 2));
    T.setBrush(Qt::NoBrush);
    for (double X : {8.0, 13.0, 19.0, 24.0})
      T.drawLine(QPointF(X, 15), QPointF(X, 22));
    break;
  }
  case rsKart:
    T.drawRoundedRect(QRectF(5, 9, 22, 15), 2, 2);
    // The thick pen makes the card's magnetic stripe; the thin one is set back for the short line
    // below it.
    T.setPen(Kalin);
    T.drawLine(QPointF(6, 13.5), QPointF(26, 13.5));
    T.setPen(Ince);
    T.drawLine(QPointF(9, 20), QPointF(14, 20));
    break;
  case rsCek:
    T.drawRect(QRectF(4, 10, 24, 13));
    T.drawLine(QPointF(7, 15), QPointF(17, 15));
    T.drawLine(QPointF(17, 19.5), QPointF(19, 18));
    T.drawLine(QPointF(19, 18), QPointF(21, 20));
    T.drawLine(QPointF(21, 20), QPointF(25, 18));
    break;
  case rsTransfer:
    T.drawLine(QPointF(6, 11), QPointF(24, 11));
    T.drawLine(QPointF(20, 7), QPointF(24, 11));
    T.drawLine(QPointF(20, 15), QPointF(24, 11));
    T.drawLine(QPointF(8, 21), QPointF(26, 21));
    T.drawLine(QPointF(12, 17), QPointF(8, 21));
    T.drawLine(QPointF(12, 25), QPointF(8, 21));
    break;
  case rsFatura:
    Belge(T, QRectF(8, 5, 16, 22));
    Metin(T, QRectF(8, 9, 16, 16), QStringLiteral("%"), 11);
    break;
  case rsAyar:
    T.setBrush(Qt::white);
    T.setPen(Qt::NoPen);
    // Eight teeth, 45 degrees apart, each drawn as the same upright rectangle around a moved
    // origin.
    for (int I = 0; I < 8; ++I) {
      // Save and restore keep the turns from adding up; without them each tooth would start from
      // the previous one's origin and angle.
      T.save();
      T.translate(16, 16);
      T.rotate(I * 45);
      T.drawRect(QRectF(-2, -11, 4, 6));
      T.restore();
    }
    T.setPen(Kalin);
    T.setBrush(Qt::NoBrush);
    // The ring, 3.2 wide at radius 6.5, covers about 4.9 to 8.1 from the centre and so hides the
    // inner ends of the teeth, which begin at 5.
    T.drawEllipse(QPointF(16, 16), 6.5, 6.5);
    break;
  case rsVeritabani:
    T.drawEllipse(QRectF(8, 6, 16, 6));
    T.drawLine(QPointF(8, 9), QPointF(8, 23));
    T.drawLine(QPointF(24, 9), QPointF(24, 23));
    // Starting at 180 degrees and running another 180 gives the lower half of the ellipse. Its
    // ends lie at y 23, where the side lines stop.
    T.drawArc(QRectF(8, 20, 16, 6), 180 * 16, 180 * 16);
    T.drawArc(QRectF(8, 13, 16, 6), 180 * 16, 180 * 16);
    break;
  case rsNot: {
    QPainterPath P;
    P.moveTo(7, 7);
    P.lineTo(25, 7);
    P.lineTo(25, 20);
    P.lineTo(19, 26);
    P.lineTo(7, 26);
    P.closeSubpath();
    T.drawPath(P);
    // These two lines are the folded corner; they meet the slanted edge from 25, 20 to 19, 26.
    T.drawLine(QPointF(19, 26), QPointF(19, 20));
    T.drawLine(QPointF(19, 20), QPointF(25, 20));
    T.drawLine(QPointF(10, 12), QPointF(22, 12));
    T.drawLine(QPointF(10, 16), QPointF(19, 16));
    break;
  }
  case rsMesaj: {
    QPainterPath P;
    P.addRoundedRect(QRectF(5, 7, 22, 14), 4, 4);
    // The tail is an open subpath starting on the bubble's lower edge at y 21; there is no brush,
    // so it stays an outline.
    P.moveTo(10, 21);
    P.lineTo(9, 26);
    P.lineTo(15, 21);
    T.drawPath(P);
    break;
  }
  case rsYardim:
    Metin(T, QRectF(4, 4, 24, 24), QStringLiteral("?"), 22);
    break;
  case rsBilgi:
    T.drawEllipse(QPointF(16, 16), 10, 10);
    Metin(T, QRectF(6, 6, 20, 20), QStringLiteral("i"), 14);
    break;
  case rsArama:
    T.setPen(Kalin);
    // The ring's outer edge lies about 8.1 from its centre and the handle starts about 7.1 from
    // it, so the two join without a gap.
    T.drawEllipse(QPointF(14, 14), 6.5, 6.5);
    T.drawLine(QPointF(19, 19), QPointF(25, 25));
    break;
  case rsWeb:
    T.drawEllipse(QPointF(16, 16), 10, 10);
    // A narrow ellipse of the same height stands for the globe's meridians.
    T.drawEllipse(QPointF(16, 16), 4.5, 10);
    T.drawLine(QPointF(6, 16), QPointF(26, 16));
    break;
  case rsSaat:
    T.drawEllipse(QPointF(16, 16), 10, 10);
    T.drawLine(QPointF(16, 16), QPointF(16, 10));
    T.drawLine(QPointF(16, 16), QPointF(21, 18));
    break;
  case rsHesapMakinesi:
    T.drawRoundedRect(QRectF(8, 5, 16, 22), 2, 2);
    T.drawRect(QRectF(11, 8, 10, 4));
    T.setBrush(Qt::white);
    for (double X : {12.0, 16.0, 20.0})
      for (double Y : {16.0, 19.5, 23.0})
        T.drawEllipse(QPointF(X, Y), 1.0, 1.0);
    break;
  case rsKutu: {
    QPainterPath P;
    P.moveTo(6, 11);
    P.lineTo(16, 6);
    P.lineTo(26, 11);
    P.lineTo(26, 22);
    P.lineTo(16, 27);
    P.lineTo(6, 22);
    P.closeSubpath();
    // A new subpath begins after the closed outline: the inner edges of the box, three lines
    // meeting at 16, 16.
    P.moveTo(6, 11);
    P.lineTo(16, 16);
    P.lineTo(26, 11);
    P.moveTo(16, 16);
    P.lineTo(16, 27);
    T.drawPath(P);
    break;
  }
  case rsUyari: {
    QPainterPath P;
    P.moveTo(16, 5);
    P.lineTo(27, 25);
    P.lineTo(5, 25);
    P.closeSubpath();
    T.drawPath(P);
    // The mark is centred at y 17.5, below the middle of the tile, because the triangle is wider
    // towards its base.
    Metin(T, QRectF(8, 10, 16, 15), QStringLiteral("!"), 12);
    break;
  }
  case rsTamam:
    T.setPen(Kalin);
    T.drawLine(QPointF(8, 17), QPointF(14, 23));
    T.drawLine(QPointF(14, 23), QPointF(25, 9));
    break;
  // Both shapes use the same cross; in Yukle's fixed pictures they are also the same red.
  case rsIptal:
  case rsKapat:
    T.setPen(Kalin);
    T.drawLine(QPointF(10, 10), QPointF(22, 22));
    T.drawLine(QPointF(22, 10), QPointF(10, 22));
    break;
  case rsCikis:
    T.drawLine(QPointF(17, 6), QPointF(8, 6));
    T.drawLine(QPointF(8, 6), QPointF(8, 26));
    T.drawLine(QPointF(8, 26), QPointF(17, 26));
    T.drawLine(QPointF(13, 16), QPointF(26, 16));
    T.drawLine(QPointF(22, 12), QPointF(26, 16));
    T.drawLine(QPointF(22, 20), QPointF(26, 16));
    break;
  case rsYildiz: {
    QPolygonF P;
    // Ten corners 36 degrees apart, alternating between radius 10.5 (even) and 4.5 (odd). The -90
    // puts the first at the top, since y grows downwards: I = 0 gives 16, 6.5.
    for (int I = 0; I < 10; ++I) {
      const double A = (I * 36 - 90) * M_PI / 180, Yaricap = I % 2 ? 4.5 : 10.5;
      // The centre is at y 17 and not 16 because the lowest points reach only about 25.5; the star
      // then lies evenly between 6.5 and 25.5.
      P << QPointF(16 + Yaricap * std::cos(A), 17 + Yaricap * std::sin(A));
    }
    T.setBrush(Qt::white);
    T.drawPolygon(P);
    break;
  }
  case rsAnahtar:
    T.drawEllipse(QPointF(11, 12), 5, 5);
    T.drawLine(QPointF(14.5, 15.5), QPointF(25, 26));
    T.drawLine(QPointF(21, 22), QPointF(24, 19));
    T.drawLine(QPointF(18, 19), QPointF(20.5, 16.5));
    break;
  case rsTablo:
    T.drawRect(QRectF(6, 7, 20, 18));
    for (double Y : {13.0, 19.0})
      T.drawLine(QPointF(6, Y), QPointF(26, Y));
    for (double X : {12.5, 19.0})
      T.drawLine(QPointF(X, 7), QPointF(X, 25));
    break;
  case rsDil:
    Metin(T, QRectF(4, 4, 24, 24), QStringLiteral("A"), 20);
    break;
  // Nothing to draw: Resim hands folders to Klasor and returns before it gets here.
  case rsKlasor:
  case rsKlasorAcik:
    break;
  }
}

} // namespace

// Draws one picture of ABoyut by ABoyut pixels. ARenk colours the tile behind the glyph, and the
// glyph itself is white.
QPixmap Resim(TSekil ASekil, const QColor &ARenk, int ABoyut) {
  QPixmap P(ABoyut, ABoyut);
  // A new pixmap has undefined contents, and the area outside the rounded tile or the folder is
  // never painted, so it must be cleared first.
  P.fill(Qt::transparent);
  QPainter T(&P);
  T.setRenderHint(QPainter::Antialiasing);
  T.setRenderHint(QPainter::TextAntialiasing);
  // Maps the 32-unit grid onto the picture, a factor of 0.5 for 16 pixels. The divisor is a double
  // because 16 / 32 in whole numbers would be 0.
  T.scale(ABoyut / 32.0, ABoyut / 32.0);
  if (ASekil == rsKlasor || ASekil == rsKlasorAcik) {
    Klasor(T, ASekil == rsKlasorAcik);
    return P;
  }
  // The gradient runs down the grid's height, from a lighter shade of the colour at the top to a
  // darker one at the bottom.
  QLinearGradient Zemin(0, 0, 0, 32);
  Zemin.setColorAt(0, ARenk.lighter(125));
  Zemin.setColorAt(1, ARenk.darker(115));
  T.setPen(QPen(ARenk.darker(140), 1));
  T.setBrush(Zemin);
  T.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  // Comes after the tile, which would otherwise cover the glyph; Ciz sets its own pen and brush,
  // so the tile's do not carry over.
  Ciz(T, ASekil);
  return P;
}

// Without either list nothing is done. A null menu is allowed: the fixed pictures are still loaded
// and the steps for menu items are skipped.
void Yukle(TImageList *AListe16, TImageList *AListe32, TMainMenu *AMenu) {
  if (!AListe16 || !AListe32)
    return;
  const QColor Gri(0x4F, 0x6D, 0x8F), Yesil(0x2E, 0x9E, 0x5B), Kirmizi(0xC0, 0x39, 0x2B);
  // 16 pixels: the folders of the menu page's groups and of the shortcut bar's tree.
  QPixmap Bos16(16, 16);
  Bos16.fill(Qt::transparent);
  AListe16->SetSize(16, 16);
  // Creates places 0 to 21 so that the replacements below have something to replace; 21 is the
  // highest one used, and those not replaced stay transparent.
  for (int I = 0; I < 22; ++I)
    AListe16->Add(Bos16);
  // Each picture is drawn when a form first shows it; pictures of one shape and colour
  // are drawn once for all their places.
  auto Cizilen = std::make_shared<QHash<quint64, QPixmap>>();
  // The maker captures its values by copy, including the shared pointer, so the cache lives on
  // after Yukle returns for as long as a maker holds it.
  auto Cizen = [Cizilen](TSekil ASekil, const QColor &ARenk, int ABoyut) -> TImageList::TImageMaker {
    return [Cizilen, ASekil, ARenk, ABoyut] {
      // Packs the three values into one key: the colour in the low 32 bits, the size in the next 8
      // and the shape from bit 40 up. Sizes must stay below 256 to keep out of the shape's bits;
      // 16 and 32 are used.
      const quint64 Anahtar = quint64(ASekil) << 40 | quint64(ABoyut) << 32 | ARenk.rgba();
      auto It = Cizilen->constFind(Anahtar);
      if (It == Cizilen->cend())
        It = Cizilen->insert(Anahtar, Resim(ASekil, ARenk, ABoyut));
      return *It;
    };
  };
  // Closed folders at 0 and 20, open ones just after them at 1 and 21. The empty colour serves
  // only as part of the cache key.
  for (int I : {0, 20})
    AListe16->Replace(I, Cizen(rsKlasor, QColor(), 16));
  for (int I : {1, 21})
    AListe16->Replace(I, Cizen(rsKlasorAcik, QColor(), 16));
  // 32 pixels: the fixed pictures, then the menu's items from KomutResimleriBasi on.
  QList<std::pair<TMenuItem *, QColor>> Ogeler;
  if (AMenu) {
    TMenuItem *Kok = AMenu->Items();
    for (int I = 0; I < Kok->Count(); ++I) {
      TMenuItem *Ust = Kok->Items(I);
      // Taken once per top-level menu and passed down to its items by the walk below.
      const QColor Renk = MenuRenkleri().value(Ust->Name(), Gri);
      // A std::function, because a lambda held in auto cannot call itself by name. It captures by
      // reference and is used just within this pass of the loop.
      std::function<void(TMenuItem *)> Gez = [&](TMenuItem *M) {
        // Separators get no entry and so use up no picture index.
        if (M->IsLine())
          return;
        // The parent goes in before its children. A menu with item A, a separator and item B
        // yields menu, A, B, which later get three consecutive indexes.
        Ogeler.append({M, Renk});
        for (int K = 0; K < M->Count(); ++K)
          Gez(M->Items(K));
      };
      Gez(Ust);
    }
  }
  QPixmap Bos32(32, 32);
  Bos32.fill(Qt::transparent);
  AListe32->SetSize(32, 32);
  // Covers both the place ResimsizKomut and the last menu item, whichever lies further: with no
  // menu items the first usually decides, with many the second. The places must exist before
  // Replace is called.
  const int Toplam = std::max<int>(ResimsizKomut + 1, KomutResimleriBasi + int(Ogeler.size()));
  for (int I = 0; I < Toplam; ++I)
    AListe32->Add(Bos32);
  // Fixed places with their shape and colour. An index written here must be below Toplam, and the
  // two folder-like cases of colour do not matter, as Klasor ignores it.
  const struct {
    int Yer;
    TSekil Sekil;
    QColor Renk;
  } Sabitler[] = {{0, rsKapat, Kirmizi},     {2, rsYildiz, Gri},          {3, rsTamam, Yesil},
                  {4, rsIptal, Kirmizi},     {72, rsKlasor, QColor()},    {83, rsVeritabani, Gri},
                  {112, rsYildiz, Gri},      {142, rsBelge, Gri},         {143, rsSaat, Gri},
                  {144, rsHesapMakinesi, Gri}, {145, rsDil, Gri},         {ResimsizKomut, rsBelge, Gri}};
  for (const auto &S : Sabitler)
    AListe32->Replace(S.Yer, Cizen(S.Sekil, S.Renk, 32));
  // Counts in step with Ogeler: the item at position i gets picture KomutResimleriBasi + i, which
  // Toplam has made room for.
  int Yer = KomutResimleriBasi;
  for (const auto &[M, Renk] : Ogeler) {
    // An item not listed: a folder for a menu of its own, a document for a command.
    const TSekil Sekil = KomutSekilleri().value(M->Name(), M->Count() > 0 ? rsKlasor : rsBelge);
    AListe32->Replace(Yer, Cizen(Sekil, Renk, 32));
    // The index rises only after both uses, so the item points at the place just filled.
    M->SetImageIndex(Yer++);
  }
  // The 32-pixel list is the one attached, since the indexes given to the items above count in it.
  if (AMenu)
    AMenu->SetImages(AListe32);
}

} // namespace ProgramResimleri
