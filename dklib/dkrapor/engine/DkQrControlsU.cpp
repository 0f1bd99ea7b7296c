/*
 * Turns label directions into escapements and text origins, and code texts into pictures by way of
 * libzint. The label functions keep their state in the component's Direction and Escapment
 * properties. For codes, a control's type name is first mapped to a zint symbology, DkZintEncode
 * builds the symbol, and DkBarcodeImage copies its pixels into a QImage. DkBarcodePaintImage runs
 * that whole chain for a barcode control and stores the result in a picture control.
 */
#include "dklib/dkrapor/engine/DkQrControlsU.h"

#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <QBuffer>
#include <QPainter>

#include <zint.h>

#include <memory>

namespace {

// A zint symbol has to be released by ZBarcode_Delete, which also frees its bitmap; this deleter
// does so on every return path.
struct TDkZintDelete {
  void operator()(zint_symbol *S) const { ZBarcode_Delete(S); }
};
using TDkZintSymbol = std::unique_ptr<zint_symbol, TDkZintDelete>;

TDkZintSymbol DkZintEncode(int ASymbology, const QString &AText, bool AShowText, QString *AError) {
  TDkZintSymbol S(ZBarcode_Create());
  if (!S)
    return nullptr;
  S->symbology = ASymbology;
  S->input_mode = UNICODE_MODE;
  S->show_hrt = AShowText ? 1 : 0;
  S->scale = 0.5f; // one pixel per module
  const QByteArray Bytes = AText.toUtf8();
  const int Rc = ZBarcode_Encode_and_Buffer(S.get(), reinterpret_cast<const unsigned char *>(Bytes.constData()),
                                            int(Bytes.size()), 0);
  // Codes below ZINT_ERROR are warnings, and the symbol is still used. On an error the text is
  // copied out of the symbol before the symbol is freed.
  if (Rc >= ZINT_ERROR) {
    if (AError)
      *AError = QString::fromLatin1(S->errtxt);
    return nullptr;
  }
  return S;
}

} // namespace

TDkLabelDir DkQrLabelDirection(const TDkrpComponent *ALabel) {
  // A missing or unknown value reads as fldLeftRight.
  const QString D = ALabel->IdentProp(QStringLiteral("Direction"), QStringLiteral("fldLeftRight"));
  if (D == QLatin1String("fldRightLeft"))
    return fldRightLeft;
  if (D == QLatin1String("fldUpDown"))
    return fldUpDown;
  if (D == QLatin1String("fldDownUp"))
    return fldDownUp;
  return fldLeftRight;
}

int DkQrEscapmentOf(TDkLabelDir ADirection) {
  switch (ADirection) {
  case fldRightLeft: return -1800;
  case fldUpDown: return -900;
  case fldDownUp: return 900;
  case fldLeftRight: break;
  }
  return 0;
}

void DkQrLabelSetDirection(TDkrpComponent *ALabel, TDkLabelDir ADirection) {
  static const char *const Names[] = {"fldLeftRight", "fldRightLeft", "fldUpDown", "fldDownUp"};
  // Setting the direction already stored leaves a separately set escapement alone. A label with no
  // stored Direction passes this test even for fldLeftRight, so both properties get written.
  if (DkQrLabelDirection(ALabel) == ADirection && ALabel->Value(QStringLiteral("Direction")))
    return;
  ALabel->SetIdentProp(QStringLiteral("Direction"), QString::fromLatin1(Names[ADirection]));
  ALabel->SetIntProp(QStringLiteral("Escapment"), DkQrEscapmentOf(ADirection));
}

int DkQrLabelEscapment(const TDkrpComponent *ALabel) { return ALabel->IntProp(QStringLiteral("Escapment"), 0); }

void DkQrLabelSetEscapment(TDkrpComponent *ALabel, int AEscapment) {
  ALabel->SetIntProp(QStringLiteral("Escapment"), AEscapment);
}

// The origin is where the rotated text starts, so it moves with the direction. With cw 100 and tw
// 40, centred text starts at x = 30 for fldLeftRight, but at x = 70 for fldRightLeft, where it
// runs leftwards from there to 30. The two vertical directions measure tw against ch instead.
QPoint DkQrLabelOrigin(TDkLabelDir ADirection, int AAlignment, int cw, int ch, int tw, int th) {
  const bool Right = AAlignment == 1, Centre = AAlignment == 2;
  switch (ADirection) {
  case fldLeftRight:
    return Right ? QPoint(cw - tw, 0) : Centre ? QPoint((cw - tw) / 2, 0) : QPoint(0, 0);
  case fldRightLeft:
    return Right ? QPoint(tw, th) : Centre ? QPoint((cw + tw) / 2, th) : QPoint(cw - 2, th);
  case fldUpDown:
    return Right ? QPoint(th, ch - tw) : Centre ? QPoint(th, (ch - tw) / 2) : QPoint(th, 1);
  case fldDownUp:
    return Right ? QPoint(0, tw - 4) : Centre ? QPoint(0, (ch + tw) / 2) : QPoint(0, ch - 2);
  }
  return QPoint();
}

int DkQr2DSymbology(const QString &AKind) {
  if (AKind.compare(QLatin1String("qrDmQrCode"), Qt::CaseInsensitive) == 0)
    return BARCODE_QRCODE;
  if (AKind.isEmpty() || AKind.compare(QLatin1String("qrdmDataMatrix"), Qt::CaseInsensitive) == 0)
    return BARCODE_DATAMATRIX;
  return 0;
}

int DkStBarcodeSymbology(const QString &ABarcodeType) {
  // Both EAN types share BARCODE_EANX, since zint tells them apart by the number of digits.
  static const struct {
    const char *Name;
    int Symbology;
  } Table[] = {{"bcEAN_13", BARCODE_EANX}, {"bcEAN_8", BARCODE_EANX},   {"bcUPC_A", BARCODE_UPCA},
               {"bcUPC_E", BARCODE_UPCE},  {"bcCode128", BARCODE_CODE128}, {"bcCode39", BARCODE_CODE39},
               {"bcCode93", BARCODE_CODE93}, {"bcInterleaved2of5", BARCODE_C25INTER},
               {"bcCodabar", BARCODE_CODABAR}};
  const QString T = ABarcodeType.isEmpty() ? QStringLiteral("bcEAN_13") : ABarcodeType;
  for (const auto &E : Table)
    if (T.compare(QLatin1String(E.Name), Qt::CaseInsensitive) == 0)
      return E.Symbology;
  return 0;
}

QImage DkBarcodeImage(int ASymbology, const QString &AText, bool AShowText, QString *AError) {
  // Symbology 0 is what the name lookups return for an unknown name, so it is stopped before zint
  // sees it.
  if (ASymbology == 0) {
    if (AError)
      *AError = QStringLiteral("Unknown code kind");
    return QImage();
  }
  TDkZintSymbol S = DkZintEncode(ASymbology, AText, AShowText, AError);
  if (!S || !S->bitmap || S->bitmap_width <= 0 || S->bitmap_height <= 0)
    return QImage();
  QImage Img(S->bitmap_width, S->bitmap_height, QImage::Format_RGB32);
  // Zint's bitmap holds three bytes per pixel, red, green, blue, with rows following one another
  // directly; B therefore runs on across rows without being reset.
  const unsigned char *B = S->bitmap;
  for (int Y = 0; Y < S->bitmap_height; ++Y) {
    auto *Line = reinterpret_cast<QRgb *>(Img.scanLine(Y));
    for (int X = 0; X < S->bitmap_width; ++X, B += 3)
      Line[X] = qRgb(B[0], B[1], B[2]);
  }
  return Img;
}

QString DkBarcodeText(int ASymbology, const QString &AText) {
  TDkZintSymbol S = DkZintEncode(ASymbology, AText, true, nullptr);
  return S ? QString::fromUtf8(reinterpret_cast<const char *>(S->text)) : QString();
}

bool DkBarcodePaintImage(TDkrpComponent *ABarcode, TDkrpComponent *AImage) {
  auto *B = dynamic_cast<TStBarCode *>(ABarcode);
  auto *I = dynamic_cast<TQRImage *>(AImage);
  if (!B || !I || I->Width() <= 0 || I->Height() <= 0)
    return false;
  // An unknown type, a rejected text and an empty bitmap all arrive as a null image, so the
  // picture control keeps its old content.
  const QImage Code = DkBarcodeImage(DkStBarcodeSymbology(B->BarcodeType()), B->Code(), B->ShowCode());
  if (Code.isNull())
    return false;
  // The code fills the control's client rectangle, on white.
  QImage Picture(I->Width(), I->Height(), QImage::Format_RGB32);
  Picture.fill(Qt::white);
  {
    // Drawing into the full rectangle stretches the code to the control's proportions. The inner
    // scope ends the painter before Picture is read.
    QPainter P(&Picture);
    P.drawImage(QRect(0, 0, I->Width(), I->Height()), Code);
  }
  I->SetValue(QStringLiteral("Picture.Data"), DkrpPictureValue(Picture));
  return true;
}
