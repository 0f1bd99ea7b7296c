#pragma once
// The graphics of scripts. TFont, TPen and TBrush are views of the font, pen or brush of
// whatever holds them (a control, a canvas, a report control): a script reads and writes
// the holder's values through them at once. The library of the holder makes the view by
// deriving from TScriptFont, TScriptPen or TScriptBrush (the report library does so for its
// report controls, whose fonts live in the report's model). TPicture is such a view too (a
// picture control keeps what a script loads into it); one made by TPicture.Create holds its
// own. TGraphic and TBitmap are pictures in memory; TCanvas draws on a bitmap.
#include "dklib/script/engine/ScriptValue.h"
#include "platform/rtl/TObject.h"
#include "platform/ui/Graphics.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

namespace Script {

class TScriptEngine;

// An object that a script value owns (a view made when a script reads a property): the
// value frees it, so the script's Free leaves it alone.
class TScriptHeld {
public:
  virtual ~TScriptHeld() = default;
};

// The names of the pen and brush styles in their order (the scripts' enumerations).
const QStringList &PenStyleNames();   // psSolid, psDash ...
const QStringList &BrushStyleNames(); // bsSolid, bsClear ...

struct TScriptPenValue {
  TColor Color = clBlack;
  int Style = 0; // psSolid
  int Width = 1;
};
struct TScriptBrushValue {
  TColor Color = clWhite;
  int Style = 0; // bsSolid
};

// A font. A holder implements Value and SetValue; one whose members are stored one by one
// (so that a member never set stays unset) overrides the member setters too.
class TScriptFont : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TFont"); }
  virtual TFont Value() const = 0;
  virtual void SetValue(const TFont &AFont) = 0;
  virtual void SetName(const QString &AName);
  virtual void SetSize(int ASize);
  virtual void SetColor(TColor AColor);
  virtual void SetStyle(TFontStyles AStyle);
};

class TScriptPen : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TPen"); }
  virtual TScriptPenValue Value() const = 0;
  virtual void SetValue(const TScriptPenValue &APen) = 0;
  virtual void SetColor(TColor AColor);
  virtual void SetStyle(int AStyle);
  virtual void SetWidth(int AWidth);
};

class TScriptBrush : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TBrush"); }
  virtual TScriptBrushValue Value() const = 0;
  virtual void SetValue(const TScriptBrushValue &ABrush) = 0;
  virtual void SetColor(TColor AColor);
  virtual void SetStyle(int AStyle);
};

// Views over a holder's value through two functions.
class TScriptFontView : public TScriptFont, public TScriptHeld {
public:
  TScriptFontView(std::function<TFont()> AGet, std::function<void(const TFont &)> ASet)
      : FGet(std::move(AGet)), FSet(std::move(ASet)) {}
  TFont Value() const override { return FGet(); }
  void SetValue(const TFont &AFont) override { FSet(AFont); }

private:
  std::function<TFont()> FGet;
  std::function<void(const TFont &)> FSet;
};

// A picture in memory: TGraphic scripts see, TBitmap the one kind they make.
class TScriptGraphic : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TGraphic"); }
  QImage Image;
};

class TScriptCanvas;

class TScriptBitmap : public TScriptGraphic {
public:
  TScriptBitmap();
  ~TScriptBitmap() override;
  QString ClassName() const override { return QStringLiteral("TBitmap"); }
  // Its canvas (made on first use, kept with the bitmap).
  TScriptCanvas *Canvas();
  // The size asked for (a bitmap 40 wide and 0 high has no picture yet, but its width).
  int Width() const { return FSize.width(); }
  int Height() const { return FSize.height(); }
  void SetSize(int AWidth, int AHeight);

private:
  std::unique_ptr<TScriptCanvas> FCanvas;
  QSize FSize;
};

// Drawing on a bitmap with its pen, brush and font, as the VCL's canvas draws.
class TScriptCanvas : public TObject {
public:
  explicit TScriptCanvas(TScriptBitmap *ABitmap) : FBitmap(ABitmap) {}
  QString ClassName() const override { return QStringLiteral("TCanvas"); }
  TScriptPenValue Pen;
  TScriptBrushValue Brush;
  TFont Font;
  QPoint PenPos;
  void TextOut(int X, int Y, const QString &AText);
  int TextWidth(const QString &AText) const;
  int TextHeight(const QString &AText) const;
  void FillRect(const QRect &ARect);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y) { PenPos = QPoint(X, Y); }
  void LineTo(int X, int Y);
  void Draw(int X, int Y, const QImage &AImage);
  void StretchDraw(const QRect &ARect, const QImage &AImage);
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor AColor);

private:
  TScriptBitmap *FBitmap;
};

// A picture: the graphic of a holder (a picture control), or its own.
class TScriptPicture : public TObject {
public:
  QString ClassName() const override { return QStringLiteral("TPicture"); }
  virtual QImage Image() const = 0;
  virtual void SetImage(const QImage &AImage) = 0;
};

class TScriptOwnPicture : public TScriptPicture {
public:
  QImage Image() const override { return FImage; }
  void SetImage(const QImage &AImage) override { FImage = AImage; }

private:
  QImage FImage;
};

class TScriptPictureView : public TScriptPicture, public TScriptHeld {
public:
  TScriptPictureView(std::function<QImage()> AGet, std::function<void(const QImage &)> ASet)
      : FGet(std::move(AGet)), FSet(std::move(ASet)) {}
  QImage Image() const override { return FGet(); }
  void SetImage(const QImage &AImage) override { FSet(AImage); }

private:
  std::function<QImage()> FGet;
  std::function<void(const QImage &)> FSet;
};

// A value owning a new object of T (a view a property read hands out).
template <class T, class... A> TValue HeldObject(A &&...AArgs) {
  auto P = std::make_shared<T>(std::forward<A>(AArgs)...);
  TValue V(static_cast<TObject *>(P.get()));
  V.P = P;
  return V;
}

// The graphics group of the standard declarations: the colour type and constants, the font,
// pen and brush styles, TRect, TFont, TPen, TBrush, TCanvas, TGraphic, TBitmap, TPicture.
void RegisterGraphicsImports(TScriptEngine &E);

} // namespace Script
