/*
 * Declares fonts, pens, brushes, canvases, bitmaps and pictures to a script engine and does the
 * drawing behind them with Qt. RegisterGraphicsImports adds the types and constants, then the
 * font, pen and brush classes, then the canvas and picture classes; their accessors cast the
 * script's object to its C++ class and forward the call. The canvas paints straight into its
 * bitmap's QImage with the pen, brush and font it holds at that moment, and paints nothing while
 * that image is null. Pictures pass between objects as QImage values, and a load that fails throws
 * before the old picture is replaced.
 */
#include "dklib/script/engine/ScriptGraphics.h"

#include "dklib/script/engine/ScriptEngine.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace Script {

// Thrown when a file or a stream holds no picture that QImage can decode. A file that isn't there
// raises EFOpenError instead.
RTL_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

const QStringList &PenStyleNames() {
  // A name's position is its style number: the script's enumeration is built from this list, and
  // QtPenStyle switches on the same numbers. A name added or moved here needs the same change
  // there and in the count given to Ord for TPen.Style.
  static const QStringList N = {QStringLiteral("psSolid"),      QStringLiteral("psDash"),  QStringLiteral("psDot"),
                                QStringLiteral("psDashDot"),    QStringLiteral("psDashDotDot"),
                                QStringLiteral("psClear"),      QStringLiteral("psInsideFrame")};
  return N;
}

const QStringList &BrushStyleNames() {
  // The position is the style number here too. QtBrushStyle's table follows this order, and the
  // canvas tests for style 1, bsClear, by number.
  static const QStringList N = {QStringLiteral("bsSolid"),     QStringLiteral("bsClear"),     QStringLiteral("bsHorizontal"),
                                QStringLiteral("bsVertical"),  QStringLiteral("bsFDiagonal"), QStringLiteral("bsBDiagonal"),
                                QStringLiteral("bsCross"),     QStringLiteral("bsDiagCross")};
  return N;
}

// ---- the members a holder may store one by one ----

void TScriptFont::SetName(const QString &AName) {
  // Value returns a copy, so a member is changed by reading the whole font, altering one field and
  // writing the whole font back. A holder with this default setter therefore gets all of the
  // font's members stored, even when a script sets just one.
  TFont F = Value();
  F.Name = AName;
  SetValue(F);
}
void TScriptFont::SetSize(int ASize) {
  TFont F = Value();
  F.Size = ASize;
  SetValue(F);
}
void TScriptFont::SetColor(TColor AColor) {
  TFont F = Value();
  F.Color = AColor;
  SetValue(F);
}
void TScriptFont::SetStyle(TFontStyles AStyle) {
  TFont F = Value();
  F.Style = AStyle;
  SetValue(F);
}
void TScriptPen::SetColor(TColor AColor) {
  // Same read, change and write back as for the font. On a canvas's pen the SetValue at the end
  // writes into the canvas itself, so the next line drawn has the new colour.
  TScriptPenValue P = Value();
  P.Color = AColor;
  SetValue(P);
}
void TScriptPen::SetStyle(int AStyle) {
  TScriptPenValue P = Value();
  // The number is stored as given; the script's property has already passed it through Ord, while
  // C++ callers must give a position in PenStyleNames.
  P.Style = AStyle;
  SetValue(P);
}
void TScriptPen::SetWidth(int AWidth) {
  TScriptPenValue P = Value();
  // Zero and negative widths are stored unchanged and read back as such. They count as 1 when the
  // canvas paints.
  P.Width = AWidth;
  SetValue(P);
}
void TScriptBrush::SetColor(TColor AColor) {
  // Goes through the virtual Value and SetValue, so one setter serves a brush of its own and a
  // view of a holder's brush.
  TScriptBrushValue B = Value();
  B.Color = AColor;
  SetValue(B);
}
void TScriptBrush::SetStyle(int AStyle) {
  TScriptBrushValue B = Value();
  B.Style = AStyle;
  SetValue(B);
}

// ---- bitmaps and canvases ----

TScriptBitmap::TScriptBitmap() = default;
// Defined here, where TScriptCanvas is complete: the header just forward declares it ahead of the
// bitmap, and the unique_ptr member needs the full type to delete the canvas.
TScriptBitmap::~TScriptBitmap() = default;

// Hands out the same canvas on each call, so the pen, brush, font and pen position last from one
// script statement to the next. The canvas stays the bitmap's property, and callers must not free
// it. It looks up the bitmap's Image anew for each operation, so it stays usable after a resize or
// a load.
TScriptCanvas *TScriptBitmap::Canvas() {
  if (!FCanvas)
    FCanvas = std::make_unique<TScriptCanvas>(this);
  return FCanvas.get();
}

void TScriptBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes become 0. This matters for a new bitmap, whose default QSize is -1 by -1:
  // setting its Width to 40 first arrives here as 40 by -1 and is kept as 40 by 0.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Kept before the early returns, so the size asked for is remembered even when no image is made.
  // Width 40 leaves 40 by 0 without an image; Height 30 then reads the 40 back, and the 40 by 30
  // image is made.
  FSize = QSize(AWidth, AHeight);
  if (Image.width() == AWidth && Image.height() == AHeight)
    return;
  // True when either side is 0. Any earlier picture is dropped, as a QImage can't hold a width
  // without a height.
  if (FSize.isEmpty()) {
    Image = QImage();
    return;
  }
  // The old picture is copied to the top left corner of a white image, unscaled. Growing from 10
  // by 10 to 20 by 10 leaves columns 10 to 19 white; shrinking cuts off the right and bottom.
  QImage N(AWidth, AHeight, QImage::Format_ARGB32);
  N.fill(Qt::white);
  if (!Image.isNull()) {
    // The painter lives in this block so that it has finished with N before N is assigned to
    // Image.
    QPainter P(&N);
    P.drawImage(0, 0, Image);
  }
  Image = N;
}

namespace {
Qt::PenStyle QtPenStyle(int AStyle) {
  // Numbers are positions in PenStyleNames. Both psSolid (0) and psInsideFrame (6) reach the
  // default and draw a solid line, as does a number out of range.
  switch (AStyle) {
  case 1: return Qt::DashLine;
  case 2: return Qt::DotLine;
  case 3: return Qt::DashDotLine;
  case 4: return Qt::DashDotDotLine;
  case 5: return Qt::NoPen;
  default: return Qt::SolidLine;
  }
}

Qt::BrushStyle QtBrushStyle(int AStyle) {
  // Indexed by the position in BrushStyleNames, so the two lists must keep the same order and
  // length. The range check below turns other numbers into a solid brush instead of reading past
  // the table.
  static const Qt::BrushStyle S[] = {Qt::SolidPattern,   Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                     Qt::FDiagPattern,   Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return AStyle >= 0 && AStyle < 8 ? S[AStyle] : Qt::SolidPattern;
}

QColor Colour(TColor AColor) {
  // A colour that converts to no valid QColor is painted black, so pens, fills and pixels have a
  // defined colour.
  const QColor C = ColorToQColor(AColor);
  return C.isValid() ? C : QColor(Qt::black);
}
} // namespace

// A painter over the canvas's bitmap with its pen, brush and font (no smoothing: the VCL's
// canvas draws whole pixels).
#define SCRIPT_CANVAS_PAINTER(P)                                                                   \
  QPainter P(&FBitmap->Image);                                                                     \
  P.setRenderHint(QPainter::Antialiasing, false);                                                  \
  P.setPen(QPen(Colour(Pen.Color), std::max(1, Pen.Width), QtPenStyle(Pen.Style)));                \
  P.setBrush(QBrush(Colour(Brush.Color), QtBrushStyle(Brush.Style)));                              \
  P.setFont(Font.ToQFont())

// Draws the text with its top left corner at X, Y, over a background in the brush's colour, and
// moves the pen position to the text's right end. Without an image nothing is drawn and the pen
// position stays.
void TScriptCanvas::TextOut(int X, int Y, const QString &AText) {
  if (FBitmap->Image.isNull())
    return;
  SCRIPT_CANVAS_PAINTER(P);
  // Measured against the image, so that the width and height match the resolution the text is
  // drawn at.
  const QFontMetrics M(Font.ToQFont(), &FBitmap->Image);
  const QRect R(X, Y, M.horizontalAdvance(AText), M.height());
  // Style 1 is bsClear, which leaves the pixels behind the text. Other styles fill with the plain
  // colour, and a hatch pattern isn't used here.
  if (Brush.Style != 1)
    P.fillRect(R, Colour(Brush.Color));
  // Qt draws text in the pen's colour, so the canvas's pen set by the macro is replaced by the
  // font's colour for this painter; the Pen member isn't touched.
  P.setPen(Colour(Font.Color));
  // Qt places text by its baseline, while Y is the top of the line, hence the ascent is added.
  // With Y = 20 and an ascent of 12 the baseline is at 32.
  P.drawText(QPoint(X, Y + M.ascent()), AText);
  PenPos = QPoint(X + R.width(), Y);
}

int TScriptCanvas::TextWidth(const QString &AText) const {
  // An empty bitmap has no device to measure against, so the font's default metrics serve and a
  // script can measure text before it gives the bitmap a size.
  return QFontMetrics(Font.ToQFont(), FBitmap->Image.isNull() ? nullptr : &FBitmap->Image).horizontalAdvance(AText);
}

// The height of a line in the current font; the text itself plays no part, so an empty string
// gives the same result as a long one.
int TScriptCanvas::TextHeight(const QString &) const {
  return QFontMetrics(Font.ToQFont(), FBitmap->Image.isNull() ? nullptr : &FBitmap->Image).height();
}

// Fills without an outline, and hatch styles show as patterns. A clear brush (style 1) has nothing
// to paint.
void TScriptCanvas::FillRect(const QRect &ARect) {
  if (FBitmap->Image.isNull() || Brush.Style == 1)
    return;
  QPainter P(&FBitmap->Image);
  P.fillRect(ARect, QBrush(Colour(Brush.Color), QtBrushStyle(Brush.Style)));
}

void TScriptCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (FBitmap->Image.isNull())
    return;
  // The macro's painter brings the pen and the brush together, so a single call draws the outline
  // and the filling. The painter ends with the function.
  SCRIPT_CANVAS_PAINTER(P);
  // The VCL's rectangle covers X1..X2-1 and Y1..Y2-1.
  P.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void TScriptCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (FBitmap->Image.isNull())
    return;
  SCRIPT_CANVAS_PAINTER(P);
  // The size is one less than the difference because a one pixel outline adds a pixel at the right
  // and bottom. From 0 to 10 the QRect is 9 wide and the outline reaches from column 0 to 9.
  P.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

// Draws from the pen position that MoveTo, TextOut or the last LineTo left.
void TScriptCanvas::LineTo(int X, int Y) {
  if (!FBitmap->Image.isNull()) {
    SCRIPT_CANVAS_PAINTER(P);
    P.drawLine(PenPos, QPoint(X, Y));
  }
  // Moved even when there is no image, so later lines start where the script expects.
  PenPos = QPoint(X, Y);
}

void TScriptCanvas::Draw(int X, int Y, const QImage &AImage) {
  // A null source comes from ImageOf when the script passes nil or an object without a picture;
  // drawing it does nothing.
  if (FBitmap->Image.isNull() || AImage.isNull())
    return;
  QPainter P(&FBitmap->Image);
  P.drawImage(X, Y, AImage);
}

void TScriptCanvas::StretchDraw(const QRect &ARect, const QImage &AImage) {
  if (FBitmap->Image.isNull() || AImage.isNull())
    return;
  QPainter P(&FBitmap->Image);
  // The whole image is scaled to fill the rectangle, without regard to its proportions.
  P.drawImage(ARect, AImage);
}

TColor TScriptCanvas::Pixel(int X, int Y) const {
  // False for a null image too, so this one test covers the empty bitmap and points outside it.
  // Both read as clNone.
  if (!FBitmap->Image.valid(X, Y))
    return clNone;
  return QColorToColor(FBitmap->Image.pixelColor(X, Y));
}

// Points outside the image are ignored, as are all points of an empty bitmap.
void TScriptCanvas::SetPixel(int X, int Y, TColor AColor) {
  if (FBitmap->Image.valid(X, Y))
    FBitmap->Image.setPixelColor(X, Y, Colour(AColor));
}

#undef SCRIPT_CANVAS_PAINTER

// ---- declarations ----

namespace GraphicsDecl {

using A = TScriptArgs;
// The empty value, returned by methods declared as procedures.
TValue None() { return TValue(); }
// Gives null for a null object as well as for one of another class, so callers can test both cases
// at once.
template <class T> T *As(TObject *O) { return dynamic_cast<T *>(O); }

// A bitmap's size: its picture's, or the size asked for while it has none.
QSize BitmapSize(const TScriptBitmap *B) { return B->Image.isNull() ? QSize(B->Width(), B->Height()) : B->Image.size(); }

// An enumeration value as the script holds it, and back (out of range: the first).
int Ord(const TValue &V, int ACount) {
  // Compared as 64 bits before it is narrowed, so a huge number can't wrap round into the range.
  // With a count of 7, 6 stays 6, while 7 and -1 become 0.
  const qint64 I = V.AsInt();
  return I >= 0 && I < ACount ? int(I) : 0;
}

// A set of the font styles (bits 0..3 are fsBold ... fsStrikeOut, as TFontStyles' bits).
TValue StyleSet(TFontStyles S) {
  // Bit J of the styles becomes member J of the set: 5 (bits 0 and 2) gives [fsBold, fsUnderline].
  TSetBits B;
  for (unsigned J = 0; J < 4; ++J)
    if (S & (1u << J))
      B.set(J);
  return TValue::Set(B);
}
TFontStyles StyleBits(const TValue &V) {
  // The reverse of StyleSet. A value that isn't a set gives no styles, and members above 3 are
  // dropped.
  TFontStyles S = 0;
  if (V.Kind == TValue::vSet)
    for (unsigned J = 0; J < 4; ++J)
      if (V.Bits().test(J))
        S |= 1u << J;
  return S;
}

// Turns a script's TRect, a list of left, top, right and bottom, into a QRect. The script's right
// and bottom lie just outside the area, while QRect's corners are inside it, so 1 is taken off:
// Rect(0, 0, 10, 5) gives the corners (0, 0) and (9, 4), 10 by 5 pixels. Another kind of value, or
// a list that is too short, gives a null QRect.
QRect RectOf(const TValue &V) {
  if (V.Kind != TValue::vList || V.Items().size() < 4)
    return QRect();
  const TValueList &L = V.Items();
  return QRect(QPoint(int(L[0].AsInt()), int(L[1].AsInt())), QPoint(int(L[2].AsInt()) - 1, int(L[3].AsInt()) - 1));
}

QImage LoadPicture(const QString &AFileName) {
  // QImage is null both for a missing file and for an undecodable one; testing the file first lets
  // the script tell the two errors apart.
  if (!QFileInfo(AFileName).isFile())
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(AFileName));
  QImage I(AFileName);
  if (I.isNull())
    throw EInvalidGraphic(QStringLiteral("Unknown picture file format (%1)").arg(AFileName));
  return I;
}

void SavePicture(const QImage &AImage, const QString &AFileName) {
  // The extension alone picks the format, in either case: "A.JPEG" is written as JPG, while an
  // unknown extension or none at all gives BMP.
  const QString Ext = QFileInfo(AFileName).suffix().toLower();
  const char *Format = Ext == QLatin1String("jpg") || Ext == QLatin1String("jpeg") ? "JPG"
                       : Ext == QLatin1String("png")                              ? "PNG"
                                                                                  : "BMP";
  // Also fails for a null image, so saving an empty picture raises this exception too.
  if (!AImage.save(AFileName, Format))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(AFileName));
}

QImage ImageFromStream(TObject *AStream) {
  auto *S = As<TStream>(AStream);
  if (!S)
    throw Exception(QStringLiteral("No stream"));
  // Takes everything from the stream's current position to its end as one picture, and QImage
  // finds the format from the data. The caller must set the position first; after writing to a
  // stream, that means going back to the picture's start.
  const QImage I = QImage::fromData(S->Read(S->Size() - S->Position()));
  if (I.isNull())
    throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
  return I;
}

void ImageToStream(const QImage &AImage, TObject *AStream) {
  auto *S = As<TStream>(AStream);
  if (!S)
    throw Exception(QStringLiteral("No stream"));
  // QImage writes to a QIODevice, not to a TStream, so the picture is built in memory as BMP and
  // then handed over in one write, at the stream's current position.
  QByteArray B;
  QBuffer Buf(&B);
  Buf.open(QIODevice::WriteOnly);
  AImage.save(&Buf, "BMP");
  S->WriteBuffer(B);
}

// The picture an object holds, for Assign and Draw (a null image for none).
QImage ImageOf(TObject *O) {
  // Bitmaps match here, as TScriptBitmap derives from TScriptGraphic. The image is returned by
  // value, and Qt shares its pixels until one side changes, so passing it on is cheap and leaves
  // the source as it is.
  if (auto *G = As<TScriptGraphic>(O))
    return G->Image;
  if (auto *P = As<TScriptPicture>(O))
    return P->Image();
  return QImage();
}

// A font, pen or brush of its own (TFont.Create ...).
template <class TBase, class TVal> class TOwnValue : public TBase {
public:
  // Unlike the views, this class doesn't derive from TScriptHeld: the object belongs to the script
  // that created it.
  TVal Value() const override { return V; }
  void SetValue(const TVal &A) override { V = A; }
  TVal V;
};
// A bitmap a property read hands out (a copy of a picture's graphic).
class TScriptBitmapOfValue : public TScriptBitmap, public TScriptHeld {};
// The canvas's font, pen and brush.
template <class TBase, class TVal> class TMemberView : public TBase, public TScriptHeld {
public:
  explicit TMemberView(TVal *AValue) : FValue(AValue) {}
  TVal Value() const override { return *FValue; }
  void SetValue(const TVal &A) override { *FValue = A; }

private:
  // Points at the Pen, Brush or Font member of a canvas and doesn't own it, so the view is good
  // for as long as that canvas lives.
  TVal *FValue;
};

// What TFont, TPen and TBrush (the holder T of a value TVal) declare alike: Create makes a
// holder of its own, Color is the value's colour, Assign takes another holder's value.
template <class T, class TVal> struct TGraphicsObjectDecl {
  static T *Of(TObject *O) { return As<T>(O); }
  static TScriptClass &Class(TScriptEngine &E, const QString &AName) {
    // The class is registered for the abstract holder T, so one declaration serves objects made by
    // Create, canvas members and the views of other libraries. Create returns a bare pointer
    // without a shared owner.
    return E.AddClass<T>(AName, QStringLiteral("TGraphicsObject"))
        .Method(QStringLiteral("constructor Create;"),
                [](A &) { return TValue(static_cast<TObject *>(new TOwnValue<T, TVal>)); });
  }
  static TScriptClass &Color(TScriptClass &C) {
    // Colours reach scripts as signed 32 bit numbers, as in the constant table. The cast through
    // qint32 makes clWindow read as -16777211, equal to the constant, and not as 4278190085;
    // writing goes back through quint32.
    return C.Property(
        QStringLiteral("Color"), QStringLiteral("TColor"),
        [](TObject *O, const TValue *) { return TValue(qint64(qint32(Of(O)->Value().Color))); },
        [](TObject *O, const TValue *, const TValue &V) { Of(O)->SetColor(TColor(quint32(V.AsInt()))); });
  }
  static TScriptClass &Assign(TScriptClass &C) {
    return C.Method(QStringLiteral("procedure Assign(Source: TPersistent);"), [](A &X) {
      // Just a source of the same kind is taken; nil or, say, a pen assigned to a font changes
      // nothing. The value is copied whole, and the two objects stay separate afterwards.
      if (auto *S = Of(X[0].AsObject()))
        Of(X.Self)->SetValue(S->Value());
      return None();
    });
  }
};

// Declares the types, constants and plain routines. Each type comes before the constants, sets and
// routines that name it, and new entries should keep to that.
void Types(TScriptEngine &E) {
  E.AddType(QStringLiteral("TColor"), QStringLiteral("Integer"));
  // The VCL's colour values (BGR), and the system colours by their index.
  static const std::pair<const char *, qint64> Cl[] = {
      {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
      {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
      {"clNone", 0x1FFFFFFF},  {"clDefault", 0x20000000}, {"clScrollBar", -16777216 + 0},
      {"clBackground", -16777216 + 1}, {"clActiveCaption", -16777216 + 2}, {"clInactiveCaption", -16777216 + 3},
      {"clMenu", -16777216 + 4}, {"clWindow", -16777216 + 5}, {"clWindowFrame", -16777216 + 6},
      {"clMenuText", -16777216 + 7}, {"clWindowText", -16777216 + 8}, {"clCaptionText", -16777216 + 9},
      {"clActiveBorder", -16777216 + 10}, {"clInactiveBorder", -16777216 + 11}, {"clAppWorkSpace", -16777216 + 12},
      {"clHighlight", -16777216 + 13}, {"clHighlightText", -16777216 + 14}, {"clBtnFace", -16777216 + 15},
      {"clBtnShadow", -16777216 + 16}, {"clGrayText", -16777216 + 17}, {"clBtnText", -16777216 + 18},
      {"clInactiveCaptionText", -16777216 + 19}, {"clBtnHighlight", -16777216 + 20}, {"clInfoText", -16777216 + 23},
      {"clInfoBk", -16777216 + 24}};
  for (const auto &C : Cl)
    E.AddConstant(QLatin1String(C.first), QStringLiteral("TColor"), TValue(C.second));
  E.AddType(QStringLiteral("TFontStyle"), QStringLiteral("(fsBold, fsItalic, fsUnderline, fsStrikeOut)"));
  E.AddType(QStringLiteral("TFontStyles"), QStringLiteral("set of TFontStyle"));
  // Builds "(psSolid, psDash, ...)" from the shared list, so the script's ordinals are the list's
  // positions.
  E.AddType(QStringLiteral("TPenStyle"), QStringLiteral("(%1)").arg(PenStyleNames().join(QStringLiteral(", "))));
  E.AddType(QStringLiteral("TBrushStyle"), QStringLiteral("(%1)").arg(BrushStyleNames().join(QStringLiteral(", "))));
  E.AddType(QStringLiteral("TPoint"), QStringLiteral("record X: Integer; Y: Integer; end"));
  E.AddType(QStringLiteral("TRect"), QStringLiteral("record Left, Top, Right, Bottom: Integer; end"));
  E.AddRoutine(QStringLiteral("function Rect(ALeft, ATop, ARight, ABottom: Integer): TRect;"), [](A &X) {
    // The order left, top, right, bottom is what RectOf reads back by index.
    return TValue::List({TValue(X[0].AsInt()), TValue(X[1].AsInt()), TValue(X[2].AsInt()), TValue(X[3].AsInt())});
  });
  E.AddRoutine(QStringLiteral("function Bounds(ALeft, ATop, AWidth, AHeight: Integer): TRect;"), [](A &X) {
    // Turns a size into the right and bottom edges: Bounds(10, 20, 30, 40) gives 10, 20, 40, 60.
    return TValue::List({TValue(X[0].AsInt()), TValue(X[1].AsInt()), TValue(X[0].AsInt() + X[2].AsInt()),
                         TValue(X[1].AsInt() + X[3].AsInt())});
  });
  E.AddRoutine(QStringLiteral("function ColorToString(Color: TColor): string;"),
               [](A &X) { return TValue(ColorToString(TColor(quint32(X[0].AsInt())))); });
  E.AddRoutine(QStringLiteral("function StringToColor(const S: string): TColor;"),
               [](A &X) { return TValue(qint64(qint32(StringToColor(X[0].AsString())))); });
  E.AddRoutine(QStringLiteral("function RGB(R, G, B: Byte): TColor;"), [](A &X) {
    // Red is the lowest byte, as in the constants above: RGB(255, 128, 0) is 255 + 128 * 256 =
    // 33023, or $0080FF. The masks keep a number over 255 from spilling into the next colour; 300
    // counts as 44.
    return TValue((X[0].AsInt() & 0xFF) | ((X[1].AsInt() & 0xFF) << 8) | ((X[2].AsInt() & 0xFF) << 16));
  });
  E.AddExceptionClass(QStringLiteral("EInvalidGraphic"), QStringLiteral("Exception"));
}

void GraphicsObjects(TScriptEngine &E) {
  // No single C++ class stands behind this name, so a test function tells whether an object
  // belongs to it: any font, pen or brush does.
  E.AddClass(QStringLiteral("TGraphicsObject"), QStringLiteral("TPersistent"),
             [](TObject *O) { return As<TScriptFont>(O) || As<TScriptPen>(O) || As<TScriptBrush>(O); });
  using FontDecl = TGraphicsObjectDecl<TScriptFont, TFont>;
  // Of returns null for an object of another class and the accessors use its result directly, so
  // they count on being called with a font. The pen's and brush's accessors below do the same.
  const auto F = FontDecl::Of;
  TScriptClass &Font = FontDecl::Class(E, QStringLiteral("TFont"));
  // Size is in points and Height is worked out from it: size 10 is 13.33 pixels and reads as -13.
  // Setting a height ignores the sign, so -13 and 13 both give 9.75, rounded to size 10.
  Font.Property(
          QStringLiteral("Name"), QStringLiteral("string"), [F](TObject *O, const TValue *) { return TValue(F(O)->Value().Name); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetName(V.AsString()); })
      .Property(
          QStringLiteral("Size"), QStringLiteral("Integer"), [F](TObject *O, const TValue *) { return TValue(F(O)->Value().Size); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetSize(int(V.AsInt())); })
      // The height in pixels at 96 dots an inch, negative as the VCL gives it.
      .Property(
          QStringLiteral("Height"), QStringLiteral("Integer"),
          [F](TObject *O, const TValue *) { return TValue(qint64(-qRound(F(O)->Value().Size * 96.0 / 72.0))); },
          [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetSize(qRound(qAbs(V.AsInt()) * 72.0 / 96.0)); });
  FontDecl::Color(Font).Property(
      QStringLiteral("Style"), QStringLiteral("TFontStyles"),
      [F](TObject *O, const TValue *) { return StyleSet(F(O)->Value().Style); },
      [F](TObject *O, const TValue *, const TValue &V) { F(O)->SetStyle(StyleBits(V)); });
  FontDecl::Assign(Font);
  using PenDecl = TGraphicsObjectDecl<TScriptPen, TScriptPenValue>;
  const auto P = PenDecl::Of;
  TScriptClass &Pen = PenDecl::Class(E, QStringLiteral("TPen"));
  // Ord's 7 is the number of pen style names; a style outside them becomes psSolid.
  PenDecl::Color(Pen)
      .Property(
          QStringLiteral("Style"), QStringLiteral("TPenStyle"), [P](TObject *O, const TValue *) { return TValue(P(O)->Value().Style); },
          [P](TObject *O, const TValue *, const TValue &V) { P(O)->SetStyle(Ord(V, 7)); })
      .Property(
          QStringLiteral("Width"), QStringLiteral("Integer"), [P](TObject *O, const TValue *) { return TValue(P(O)->Value().Width); },
          [P](TObject *O, const TValue *, const TValue &V) { P(O)->SetWidth(int(V.AsInt())); });
  PenDecl::Assign(Pen);
  using BrushDecl = TGraphicsObjectDecl<TScriptBrush, TScriptBrushValue>;
  const auto B = BrushDecl::Of;
  TScriptClass &Brush = BrushDecl::Class(E, QStringLiteral("TBrush"));
  // The 8 matches the brush style names in the same way, with bsSolid for anything outside.
  BrushDecl::Color(Brush).Property(
      QStringLiteral("Style"), QStringLiteral("TBrushStyle"),
      [B](TObject *O, const TValue *) { return TValue(B(O)->Value().Style); },
      [B](TObject *O, const TValue *, const TValue &V) { B(O)->SetStyle(Ord(V, 8)); });
  BrushDecl::Assign(Brush);
}

void Pictures(TScriptEngine &E) {
  const auto C = [](TObject *O) { return As<TScriptCanvas>(O); };
  // Pen, Brush and Font can't be assigned, but each read makes a new view onto the canvas's
  // member. Canvas.Pen.Color := clRed therefore changes the canvas, although the view itself is
  // short lived.
  E.AddClass<TScriptCanvas>(QStringLiteral("TCanvas"), QStringLiteral("TPersistent"))
      .Property(QStringLiteral("Pen"), QStringLiteral("TPen"),
                [C](TObject *O, const TValue *) { return HeldObject<TMemberView<TScriptPen, TScriptPenValue>>(&C(O)->Pen); })
      .Property(QStringLiteral("Brush"), QStringLiteral("TBrush"),
                [C](TObject *O, const TValue *) {
                  return HeldObject<TMemberView<TScriptBrush, TScriptBrushValue>>(&C(O)->Brush);
                })
      .Property(QStringLiteral("Font"), QStringLiteral("TFont"),
                [C](TObject *O, const TValue *) { return HeldObject<TMemberView<TScriptFont, TFont>>(&C(O)->Font); })
      .Method(QStringLiteral("procedure TextOut(X, Y: Integer; const Text: string);"),
              [C](A &X) {
                C(X.Self)->TextOut(int(X[0].AsInt()), int(X[1].AsInt()), X[2].AsString());
                return None();
              })
      .Method(QStringLiteral("function TextWidth(const Text: string): Integer;"),
              [C](A &X) { return TValue(C(X.Self)->TextWidth(X[0].AsString())); })
      .Method(QStringLiteral("function TextHeight(const Text: string): Integer;"),
              [C](A &X) { return TValue(C(X.Self)->TextHeight(X[0].AsString())); })
      .Method(QStringLiteral("procedure FillRect(const Rect: TRect);"),
              [C](A &X) {
                C(X.Self)->FillRect(RectOf(X[0]));
                return None();
              })
      .Method(QStringLiteral("procedure Rectangle(X1, Y1, X2, Y2: Integer);"),
              [C](A &X) {
                C(X.Self)->Rectangle(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()), int(X[3].AsInt()));
                return None();
              })
      .Method(QStringLiteral("procedure Ellipse(X1, Y1, X2, Y2: Integer);"),
              [C](A &X) {
                C(X.Self)->Ellipse(int(X[0].AsInt()), int(X[1].AsInt()), int(X[2].AsInt()), int(X[3].AsInt()));
                return None();
              })
      .Method(QStringLiteral("procedure MoveTo(X, Y: Integer);"),
              [C](A &X) {
                C(X.Self)->MoveTo(int(X[0].AsInt()), int(X[1].AsInt()));
                return None();
              })
      .Method(QStringLiteral("procedure LineTo(X, Y: Integer);"),
              [C](A &X) {
                C(X.Self)->LineTo(int(X[0].AsInt()), int(X[1].AsInt()));
                return None();
              })
      .Method(QStringLiteral("procedure Draw(X, Y: Integer; Graphic: TGraphic);"),
              [C](A &X) {
                // ImageOf accepts a TPicture as well as a graphic, and the image it returns is a
                // value of its own, apart from the object it came from.
                C(X.Self)->Draw(int(X[0].AsInt()), int(X[1].AsInt()), ImageOf(X[2].AsObject()));
                return None();
              })
      .Method(QStringLiteral("procedure StretchDraw(const Rect: TRect; Graphic: TGraphic);"),
              [C](A &X) {
                C(X.Self)->StretchDraw(RectOf(X[0]), ImageOf(X[1].AsObject()));
                return None();
              })
      .Method(QStringLiteral("function GetPixel(X, Y: Integer): TColor;"),
              [C](A &X) { return TValue(qint64(qint32(C(X.Self)->Pixel(int(X[0].AsInt()), int(X[1].AsInt()))))); })
      .Method(QStringLiteral("procedure SetPixel(X, Y: Integer; Color: TColor);"), [C](A &X) {
        C(X.Self)->SetPixel(int(X[0].AsInt()), int(X[1].AsInt()), TColor(quint32(X[2].AsInt())));
        return None();
      });

  const auto G = [](TObject *O) { return As<TScriptGraphic>(O); };
  // Has no constructor of its own; scripts make graphics through TBitmap. Width and Height can
  // just be read here, and TBitmap declares them again with setters.
  E.AddClass<TScriptGraphic>(QStringLiteral("TGraphic"), QStringLiteral("TPersistent"))
      .Property(QStringLiteral("Width"), QStringLiteral("Integer"),
                [G](TObject *O, const TValue *) { return TValue(G(O)->Image.width()); })
      .Property(QStringLiteral("Height"), QStringLiteral("Integer"),
                [G](TObject *O, const TValue *) { return TValue(G(O)->Image.height()); })
      .Property(QStringLiteral("Empty"), QStringLiteral("Boolean"),
                [G](TObject *O, const TValue *) { return TValue(G(O)->Image.isNull()); })
      .Method(QStringLiteral("procedure LoadFromFile(const FileName: string);"),
              [G](A &X) {
                // LoadPicture throws before the assignment, so after a failed load the graphic
                // keeps its old image.
                G(X.Self)->Image = LoadPicture(X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure SaveToFile(const FileName: string);"),
              [G](A &X) {
                SavePicture(G(X.Self)->Image, X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure LoadFromStream(Stream: TStream);"),
              [G](A &X) {
                G(X.Self)->Image = ImageFromStream(X[0].AsObject());
                return None();
              })
      .Method(QStringLiteral("procedure SaveToStream(Stream: TStream);"),
              [G](A &X) {
                ImageToStream(G(X.Self)->Image, X[0].AsObject());
                return None();
              })
      .Method(QStringLiteral("procedure Assign(Source: TPersistent);"), [G](A &X) {
        // Nil or an object without a picture gives a null image, which empties this graphic.
        G(X.Self)->Image = ImageOf(X[0].AsObject());
        return None();
      });
  const auto Bm = [](TObject *O) { return As<TScriptBitmap>(O); };
  // A setter keeps the other side from BitmapSize, not from the size last asked for, because
  // loading replaces the image without SetSize. After a 100 by 50 file is loaded, Width := 80
  // calls SetSize(80, 50) and crops the picture. The canvas is returned as a plain pointer, since
  // the bitmap owns it.
  E.AddClass<TScriptBitmap>(QStringLiteral("TBitmap"), QStringLiteral("TGraphic"))
      .Method(QStringLiteral("constructor Create;"), [](A &) { return TValue(static_cast<TObject *>(new TScriptBitmap)); })
      .Property(
          QStringLiteral("Width"), QStringLiteral("Integer"), [Bm](TObject *O, const TValue *) { return TValue(BitmapSize(Bm(O)).width()); },
          [Bm](TObject *O, const TValue *, const TValue &V) { Bm(O)->SetSize(int(V.AsInt()), BitmapSize(Bm(O)).height()); })
      .Property(
          QStringLiteral("Height"), QStringLiteral("Integer"),
          [Bm](TObject *O, const TValue *) { return TValue(BitmapSize(Bm(O)).height()); },
          [Bm](TObject *O, const TValue *, const TValue &V) { Bm(O)->SetSize(BitmapSize(Bm(O)).width(), int(V.AsInt())); })
      .Property(QStringLiteral("Canvas"), QStringLiteral("TCanvas"),
                [Bm](TObject *O, const TValue *) { return TValue(static_cast<TObject *>(Bm(O)->Canvas())); });

  const auto Pc = [](TObject *O) { return As<TScriptPicture>(O); };
  // The graphic of a picture as a bitmap of the value's own (a copy: drawing on it leaves
  // the picture as it is; assign it back to change the picture).
  const auto Copy = [Pc](TObject *O, const TValue *) {
    // The value owns the new bitmap through its shared pointer, so the copy lasts as long as a
    // script value holds it. Its type is known from this line, which is what the static_cast below
    // relies on.
    TValue V = HeldObject<TScriptBitmapOfValue>();
    static_cast<TScriptBitmap *>(V.O)->Image = Pc(O)->Image();
    return V;
  };
  // Shared by Graphic and Bitmap, so both take a graphic or another picture, and nil clears the
  // picture.
  const auto Set = [Pc](TObject *O, const TValue *, const TValue &V) { Pc(O)->SetImage(ImageOf(V.AsObject())); };
  E.AddClass<TScriptPicture>(QStringLiteral("TPicture"), QStringLiteral("TPersistent"))
      .Method(QStringLiteral("constructor Create;"), [](A &) { return TValue(static_cast<TObject *>(new TScriptOwnPicture)); })
      .Property(QStringLiteral("Graphic"), QStringLiteral("TGraphic"), Copy, Set)
      .Property(QStringLiteral("Bitmap"), QStringLiteral("TBitmap"), Copy, Set)
      .Property(QStringLiteral("Width"), QStringLiteral("Integer"),
                [Pc](TObject *O, const TValue *) { return TValue(Pc(O)->Image().width()); })
      .Property(QStringLiteral("Height"), QStringLiteral("Integer"),
                [Pc](TObject *O, const TValue *) { return TValue(Pc(O)->Image().height()); })
      .Method(QStringLiteral("procedure LoadFromFile(const FileName: string);"),
              [Pc](A &X) {
                // A failed load throws before SetImage is called, so the holder's picture isn't
                // touched.
                Pc(X.Self)->SetImage(LoadPicture(X[0].AsString()));
                return None();
              })
      .Method(QStringLiteral("procedure SaveToFile(const FileName: string);"),
              [Pc](A &X) {
                SavePicture(Pc(X.Self)->Image(), X[0].AsString());
                return None();
              })
      .Method(QStringLiteral("procedure Assign(Source: TPersistent);"), [Pc](A &X) {
        Pc(X.Self)->SetImage(ImageOf(X[0].AsObject()));
        return None();
      });
}

} // namespace GraphicsDecl

// Call once the engine can take declarations. The order follows the names used: the classes need
// the style and colour types, and TCanvas refers to TPen, TBrush and TFont.
void RegisterGraphicsImports(TScriptEngine &E) {
  GraphicsDecl::Types(E);
  GraphicsDecl::GraphicsObjects(E);
  GraphicsDecl::Pictures(E);
}

} // namespace Script
