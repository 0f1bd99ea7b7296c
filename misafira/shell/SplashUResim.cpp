/*
 * Draws the splash picture and its two text lines, and decides whether a stored band of those
 * lines can stand in for a fresh one. Ciz paints in straight alpha and Hazirla puts that through
 * AlfaCarp for the window. YaziResmi and YaziBandi share one layout (Satirlar) and one painter
 * (YaziCiz), so the band's pixels sit where the full picture has them. YaziKaydi closes its record
 * with the digest of YaziKimligi, and KayitliYaziAlani accepts the record only while a newly
 * computed digest is equal.
 */
#include "misafira/shell/SplashUResim.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <fontconfig/fontconfig.h>

#include <array>

namespace {

// The two text lines of a picture of ASize: name and version, each centred, drawn in black
// 2 pixels to the right and below, then in white; each line's top at its Y (as a text drawn
// from its top-left corner).
struct TSatirYazisi {
  int PointSize;
  bool Bold;
  int Y;
};
// The point size and weight enter the digest through YuzKimligi, but Y does not: after a change of
// Y an older band still matches its record, so the band must be drawn again.
constexpr TSatirYazisi AdYazisi{24, true, 430};
constexpr TSatirYazisi SurumYazisi{12, false, 470};
const char *const YaziAilesi = "Tahoma";

struct TSatir {
  QFont Font;
  QString Text;
  int X = 0;
  // The baseline, because drawText at a point places the text's baseline there, not its top.
  int Taban = 0;
};

TSatir Satir(const QSize &ASize, const QString &AText, const TSatirYazisi &AYazi) {
  TSatir S;
  S.Font = QFont(QString::fromLatin1(YaziAilesi), AYazi.PointSize);
  S.Font.setBold(AYazi.Bold);
  S.Text = AText;
  const QFontMetrics M(S.Font);
  // An advance of 201 in a width of 750 gives X = 549 / 2 = 274. A text wider than the picture
  // gets a negative X and is cut at both sides.
  S.X = (ASize.width() - M.horizontalAdvance(AText)) / 2;
  S.Taban = AYazi.Y + M.ascent();
  return S;
}

struct TSatirlar {
  TSatir Ad, Surum;
};

TSatirlar Satirlar(const QSize &ASize, const QString &AName, const QString &AVersion) {
  return {Satir(ASize, AName, AdYazisi), Satir(ASize, AVersion, SurumYazisi)};
}

// The lines drawn on a transparent ground, shifted by AKaydir.
void YaziCiz(QPainter &P, const TSatirlar &ASatirlar, const QPoint &AKaydir) {
  P.setRenderHint(QPainter::TextAntialiasing);
  P.setRenderHint(QPainter::Antialiasing);
  for (const TSatir *S : {&ASatirlar.Ad, &ASatirlar.Surum}) {
    P.setFont(S->Font);
    // For a band whose corner is at (270, 432) the shift is (-270, -432), so a baseline at 460 is
    // drawn at 28 in the band's own picture.
    const int X = S->X + AKaydir.x(), Y = S->Taban + AKaydir.y();
    P.setPen(QColor(0, 0, 0, 255));
    P.drawText(X + 2, Y + 2, S->Text);
    P.setPen(QColor(255, 255, 255, 255));
    P.drawText(X, Y, S->Text);
  }
}

// The rectangle the lines' ink and their shadows' may reach in a picture of ASize: the
// glyphs' boxes, and two pixels round them for the anti-aliased edges.
QRect YaziAlani(const QSize &ASize, const TSatirlar &ASatirlar) {
  QRect R;
  for (const TSatir *S : {&ASatirlar.Ad, &ASatirlar.Surum}) {
    const QRect Kutu = QFontMetrics(S->Font).boundingRect(S->Text).translated(S->X, S->Taban);
    // R starts as a null rectangle, which a union ignores. A box over columns 100 to 199 and its
    // shadow's copy give 100 to 201.
    R |= Kutu | Kutu.translated(2, 2);
  }
  // The widened rectangle is cut to the picture, since KayitliYaziAlani refuses one that reaches
  // outside it.
  return R.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), ASize);
}

// The face the font configuration gives for a line's font at the pictures' resolution, and
// the rendering settings that come with it (what Qt's font engine takes from the same
// match), with the face file's size and time.
QByteArray YuzKimligi(const TSatirYazisi &AYazi, double ADpi) {
  QByteArray K = QByteArray(YaziAilesi) + ' ' + QByteArray::number(AYazi.PointSize) + (AYazi.Bold ? " bold" : "");
  FcPattern *Desen = FcPatternCreate();
  if (!Desen)
    return K + " -";
  FcPatternAddString(Desen, FC_FAMILY, reinterpret_cast<const FcChar8 *>(YaziAilesi));
  FcPatternAddInteger(Desen, FC_WEIGHT, AYazi.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Desen, FC_SLANT, FC_SLANT_ROMAN);
  // Points become pixels at the pictures' resolution: 24 points at 96 dpi are 24 * 96 / 72 = 32
  // pixels.
  FcPatternAddDouble(Desen, FC_PIXEL_SIZE, AYazi.PointSize * ADpi / 72.0);
  // Both substitutions must come before FcFontMatch, which expects a pattern completed by them.
  FcConfigSubstitute(nullptr, Desen, FcMatchPattern);
  FcDefaultSubstitute(Desen);
  FcResult Sonuc = FcResultNoMatch;
  // The match is the nearest face, not necessarily one of the asked family, so a substitute face
  // is what gets recorded. The returned pattern is owned here and destroyed at the end.
  FcPattern *Eslesen = FcFontMatch(nullptr, Desen, &Sonuc);
  FcPatternDestroy(Desen);
  if (!Eslesen)
    return K + " -";
  // Only properties listed here reach the digest; the others of the matched face are filtered out.
  if (FcObjectSet *Alanlar = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_PIXEL_SIZE, FC_ANTIALIAS, FC_HINTING,
                                              FC_HINT_STYLE, FC_AUTOHINT, FC_EMBOLDEN, FC_RGBA, FC_LCD_FILTER,
                                              FC_MATRIX, FC_EMBEDDED_BITMAP, nullptr)) {
    if (FcPattern *Secilen = FcPatternFilter(Eslesen, Alanlar)) {
      if (FcChar8 *Metin = FcNameUnparse(Secilen)) {
        K += ' ';
        K += reinterpret_cast<const char *>(Metin);
        FcStrFree(Metin);
      }
      FcPatternDestroy(Secilen);
    }
    FcObjectSetDestroy(Alanlar);
  }
  FcChar8 *Dosya = nullptr;
  // Dosya points into Eslesen, so it is read before that pattern is destroyed.
  if (FcPatternGetString(Eslesen, FC_FILE, 0, &Dosya) == FcResultMatch && Dosya) {
    const QFileInfo F(QString::fromUtf8(reinterpret_cast<const char *>(Dosya)));
    K += ' ' + QByteArray::number(F.size()) + ' ' +
         QByteArray::number(F.lastModified().toMSecsSinceEpoch());
  }
  FcPatternDestroy(Eslesen);
  return K;
}

} // namespace

QImage SplashResim::AlfaCarp(const QImage &AImage) {
  static const auto Tablo = [] {
    std::array<std::array<quint8, 256>, 256> T{};
    // The division rounds down: alpha 128 with colour 200 gives 25600 / 255 = 100. A product never
    // exceeds its alpha, as the premultiplied format requires, and alpha 255 leaves colours
    // unchanged.
    for (int I = 0; I < 256; ++I)
      for (int J = 0; J < 256; ++J)
        T[I][J] = static_cast<quint8>(I * J / 255);
    return T;
  }();
  // A premultiplied input is turned back to straight alpha here, so its colours are not multiplied
  // twice.
  QImage Kaynak = AImage.convertToFormat(QImage::Format_ARGB32);
  QImage Sonuc(Kaynak.size(), QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < Kaynak.height(); ++Y) {
    const QRgb *S = reinterpret_cast<const QRgb *>(Kaynak.constScanLine(Y));
    QRgb *D = reinterpret_cast<QRgb *>(Sonuc.scanLine(Y));
    for (int X = 0; X < Kaynak.width(); ++X) {
      const int A = qAlpha(S[X]);
      D[X] = qRgba(Tablo[A][qRed(S[X])], Tablo[A][qGreen(S[X])], Tablo[A][qBlue(S[X])], A);
    }
  }
  return Sonuc;
}

// The trip through 8-bit premultiplied colours loses low bits where alpha is small, so the result
// may differ from AlfaCarp(Ciz()).
QImage SplashResim::Hazirla() { return AlfaCarp(Ciz().convertToFormat(QImage::Format_ARGB32_Premultiplied)); }

QImage SplashResim::Ciz() {
  QImage I(Genislik, Yukseklik, QImage::Format_ARGB32);
  I.fill(Qt::transparent);
  QPainter P(&I);
  P.setRenderHint(QPainter::Antialiasing);
  // A soft shadow under the card.
  for (int K = 12; K > 0; --K) {
    // No pen is set again below, so the later rectangles and the ellipse have no outline either.
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0, 0, 0, 6));
    // The rectangles are nested, from 726 x 609 at K = 12 down to 704 x 587 at K = 1. Their faint
    // alphas add up inwards, which makes the soft edge.
    P.drawRoundedRect(QRectF(24 - K, 28 - K, Genislik - 48 + 2 * K, Yukseklik - 52 + 2 * K), 28, 28);
  }
  // The card: night blue.
  const QRectF Kart(24, 24, Genislik - 48, Yukseklik - 56);
  QPainterPath Yol;
  Yol.addRoundedRect(Kart, 26, 26);
  QLinearGradient G(Kart.topLeft(), Kart.bottomLeft());
  G.setColorAt(0, QColor(0x2B, 0x33, 0x5E));
  G.setColorAt(0.62, QColor(0x3E, 0x45, 0x6C));
  G.setColorAt(1, QColor(0x16, 0x1A, 0x30));
  P.fillPath(Yol, G);
  // Everything painted from here on is held to the card's rounded shape; without the clip the text
  // band would fill the bottom corners.
  P.setClipPath(Yol);
  // The moon and its glow.
  QRadialGradient Isik(QPointF(560, 120), 150);
  Isik.setColorAt(0, QColor(255, 236, 170, 120));
  // Past the radius the last colour, with alpha 0, goes on, so filling the whole card changes
  // nothing outside the glow.
  Isik.setColorAt(1, QColor(255, 236, 170, 0));
  P.fillRect(Kart, Isik);
  P.setBrush(QColor(0xFF, 0xEC, 0xAA));
  P.drawEllipse(QPointF(560, 120), 38, 38);
  // The hotel: three blocks with lit windows.
  const struct {
    int X, Y, W;
  } Bloklar[] = {{150, 190, 130}, {290, 130, 170}, {470, 220, 130}};
  for (const auto &B : Bloklar) {
    const int Alt = 400;
    P.setBrush(QColor(0x12, 0x16, 0x2B));
    P.drawRect(B.X, B.Y, B.W, Alt - B.Y);
    // The first block (150, 190, 130) gets rows at 208 to 348 and columns at 164 to 242, so 6 x 4
    // windows; a row at 376 fails because 376 + 14 is not below 390.
    for (int Y = B.Y + 18; Y + 14 < Alt - 10; Y += 28)
      for (int X = B.X + 14; X + 14 <= B.X + B.W - 10; X += 26) {
        // Computed from the position, so each drawing lights the same windows: (164, 208) gives
        // 1772 / 26 = 68, remainder 2, lit; (190, 208) gives 75, remainder 0, dark.
        const bool Yanik = ((X * 7 + Y * 3) / 26) % 3 != 0;
        P.setBrush(Yanik ? QColor(0xF5, 0xC8, 0x5C) : QColor(0x2A, 0x30, 0x52));
        P.drawRect(X, Y, 12, 14);
      }
  }
  // The entrance and its canopy.
  P.setBrush(QColor(0xF5, 0xC8, 0x5C));
  // Painted after the blocks, so that it covers the middle block's windows behind it.
  P.drawRect(350, 360, 50, 40);
  P.setBrush(QColor(0xD9, 0x4F, 0x3D));
  P.drawRect(330, 350, 90, 10);
  // The ground line and the text band.
  P.setBrush(QColor(255, 255, 255, 40));
  // Its top is at 400, the Alt on which the blocks stand; the text band follows at 402.
  P.drawRect(QRectF(Kart.left(), 400, Kart.width(), 2));
  QLinearGradient Bant(QPointF(0, 402), QPointF(0, Kart.bottom()));
  Bant.setColorAt(0, QColor(0x22, 0x28, 0x4A, 235));
  Bant.setColorAt(1, QColor(0x10, 0x13, 0x26, 255));
  P.fillRect(QRectF(Kart.left(), 402, Kart.width(), Kart.bottom() - 402), Bant);
  return I;
}

QImage SplashResim::YaziResmi(const QSize &ASize, const QString &AName, const QString &AVersion) {
  QImage I(ASize, QImage::Format_ARGB32_Premultiplied);
  I.fill(Qt::transparent);
  QPainter P(&I);
  YaziCiz(P, Satirlar(ASize, AName, AVersion), QPoint(0, 0));
  return I;
}

SplashResim::TYazi SplashResim::YaziBandi(const QSize &ASize, const QString &AName, const QString &AVersion) {
  const TSatirlar S = Satirlar(ASize, AName, AVersion);
  TYazi Y;
  Y.Alan = YaziAlani(ASize, S);
  // Resim stays null here, and callers test that to know there is no band.
  if (Y.Alan.isEmpty())
    return Y;
  Y.Resim = QImage(Y.Alan.size(), QImage::Format_ARGB32_Premultiplied);
  Y.Resim.fill(Qt::transparent);
  QPainter P(&Y.Resim);
  YaziCiz(P, S, -Y.Alan.topLeft());
  return Y;
}

QByteArray SplashResim::YaziKimligi() {
  // The resolution a picture made now has (the band's own picture is made so).
  const QImage Ornek(1, 1, QImage::Format_ARGB32_Premultiplied);
  QByteArray K = "qt " + QByteArray(qVersion()) + "\ndpm " + QByteArray::number(Ornek.dotsPerMeterX()) + ' ' +
                 QByteArray::number(Ornek.dotsPerMeterY()) + "\nscale " +
                 QByteArray::number(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  for (const TSatirYazisi *Y : {&AdYazisi, &SurumYazisi})
    K += '\n' + YuzKimligi(*Y, Ornek.logicalDpiY());
  // The hex form holds no newline, so the digest fits on one line of the record.
  return QCryptographicHash::hash(K, QCryptographicHash::Sha256).toHex();
}

QByteArray SplashResim::YaziKaydi(const QString &AName, const QString &AVersion, const QRect &AAlan) {
  QByteArray K = AName.toUtf8() + '\n' + AVersion.toUtf8() + '\n' + QByteArray::number(AAlan.x()) + ' ' +
                 QByteArray::number(AAlan.y()) + ' ' + QByteArray::number(AAlan.width()) + ' ' +
                 QByteArray::number(AAlan.height()) + '\n' + YaziKimligi() + '\n';
  // The outer remainder keeps a length that is already a multiple from growing by four: 101 bytes
  // get 3 newlines, 104 get none. The reader ignores what follows the fourth line.
  return K.append(QByteArray((4 - K.size() % 4) % 4, '\n'));
}

QRect SplashResim::KayitliYaziAlani(const QByteArray &AKayit, const QString &AName, const QString &AVersion) {
  const QList<QByteArray> Satirlar = AKayit.split('\n');
  if (Satirlar.size() < 4 || QString::fromUtf8(Satirlar.at(0)) != AName ||
      QString::fromUtf8(Satirlar.at(1)) != AVersion)
    return {};
  const QList<QByteArray> Alan = Satirlar.at(2).split(' ');
  if (Alan.size() != 4)
    return {};
  // An unreadable number becomes 0, so a bad width or height makes the rectangle empty and the
  // record is refused.
  const QRect R(Alan.at(0).toInt(), Alan.at(1).toInt(), Alan.at(2).toInt(), Alan.at(3).toInt());
  // The digest is compared last because computing it asks fontconfig for two matches.
  if (R.isEmpty() || !QRect(0, 0, Genislik, Yukseklik).contains(R) || Satirlar.at(3) != YaziKimligi())
    return {};
  return R;
}
