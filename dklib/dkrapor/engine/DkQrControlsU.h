#pragma once
// The program's own report controls: the rotated labels (TDkQrLabel, TDkQrDBText) and the
// code pictures of the two-dimensional code controls (TQrDataMatrixBarcode,
// TQrDBDataMatrixBarcode) and of the one-dimensional barcodes (TStBarCode, TStDbBarCode),
// drawn with libzint.
#include <QImage>
#include <QPoint>
#include <QString>

class TDkrpComponent;

// --- Rotated labels. Direction: fldLeftRight 0, fldRightLeft 1, fldUpDown 2, fldDownUp 3;
// Escapment in tenths of a degree, counter-clockwise.
enum TDkLabelDir { fldLeftRight = 0, fldRightLeft = 1, fldUpDown = 2, fldDownUp = 3 };
TDkLabelDir DkQrLabelDirection(const TDkrpComponent *ALabel);
// A new direction sets the escapement of its table; a new escapement keeps the direction.
void DkQrLabelSetDirection(TDkrpComponent *ALabel, TDkLabelDir ADirection);
int DkQrLabelEscapment(const TDkrpComponent *ALabel);
void DkQrLabelSetEscapment(TDkrpComponent *ALabel, int AEscapment);
// The escapement a direction gives.
int DkQrEscapmentOf(TDkLabelDir ADirection);
// The text origin inside a control cw × ch for a text tw × th (each already one larger
// than measured). AAlignment: 0 left, 1 right, 2 centred.
QPoint DkQrLabelOrigin(TDkLabelDir ADirection, int AAlignment, int cw, int ch, int tw, int th);

// --- Codes.
// The zint symbology of a two-dimensional kind ("qrDmQrCode", "qrdmDataMatrix"; empty
// means Data Matrix) and of a one-dimensional barcode type ("bcEAN_13", "bcCode128" ...);
// 0 for a name not known.
int DkQr2DSymbology(const QString &AKind);
int DkStBarcodeSymbology(const QString &ABarcodeType);
// The symbol of AText drawn black on white, one pixel per module (and AShowText: the
// human-readable text of a one-dimensional code below it). A null image when the text
// cannot be encoded; AError then says why.
QImage DkBarcodeImage(int ASymbology, const QString &AText, bool AShowText = false, QString *AError = nullptr);
// The human-readable text zint gives the code (the check digit included).
QString DkBarcodeText(int ASymbology, const QString &AText);

// Paints a one-dimensional barcode control (TStBarCode, TStDbBarCode: its Code) onto a
// picture control (TQRImage, TQRDBImage) within that control's client rectangle: the
// picture becomes the control's stored picture. False, and nothing changed, for other
// controls or a code that cannot be encoded.
bool DkBarcodePaintImage(TDkrpComponent *ABarcode, TDkrpComponent *AImage);
