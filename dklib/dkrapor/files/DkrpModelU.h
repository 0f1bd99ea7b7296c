#pragma once
// The report object model: the pages, bands and controls of a designed report, each a
// component whose published properties (Q_PROPERTYs, reached by name through TypInfo) read
// and write the property list of its component stream. Dotted stream names (Page.Length,
// Font.Name, Size.Width ...) are the properties of the sub-objects Page, Bands, Size, Frame,
// Font, Margins, Pen and Brush. Properties the model does not name stay in the list as read
// and are written back unchanged.
//
//   QList<TDkrpComponent *> Pages = LoadDkrpReport(FileName, Form);   // pages and the script memo
//   SaveDkrpReport(FileName, Pages);
#include "dklib/dkrapor/files/DkrpStreamU.h"
#include "platform/vcl/Component.h"

#include <QFont>
#include <QObject>
#include <QPageSize>
#include <QStringList>

#include <functional>

// --- Accessors over the stream list (used inside the class bodies below).
#define DKRP_INT(N, D)                                                                             \
  int N() const { return IntProp(QStringLiteral(#N), D); }                                         \
  void Set##N(int AValue) { SetIntProp(QStringLiteral(#N), AValue); }
#define DKRP_FLOAT(N, D)                                                                           \
  double N() const { return FloatProp(QStringLiteral(#N), D); }                                    \
  void Set##N(double AValue) { SetFloatProp(QStringLiteral(#N), AValue); }
#define DKRP_BOOL(N, D)                                                                            \
  bool N() const { return BoolProp(QStringLiteral(#N), D); }                                       \
  void Set##N(bool AValue) { SetBoolProp(QStringLiteral(#N), AValue); }
#define DKRP_TEXT(N)                                                                               \
  QString N() const { return TextProp(QStringLiteral(#N)); }                                       \
  void Set##N(const QString &AValue) { SetTextProp(QStringLiteral(#N), AValue); }
#define DKRP_IDENT(N, D)                                                                           \
  QString N() const { return IdentProp(QStringLiteral(#N), QStringLiteral(D)); }                   \
  void Set##N(const QString &AValue) { SetIdentProp(QStringLiteral(#N), AValue); }
#define DKRP_SET(N)                                                                                \
  QStringList N() const { return SetProp(QStringLiteral(#N)); }                                    \
  void Set##N(const QStringList &AValue) { SetSetProp(QStringLiteral(#N), AValue); }
#define DKRP_LINES(N)                                                                              \
  QStringList N() const { return LinesProp(QStringLiteral(#N)); }                                  \
  void Set##N(const QStringList &AValue) { SetLinesProp(QStringLiteral(#N), AValue); }

class TDkrpComponent;

// What the accessors share: typed reads and writes of one stream property by name.
class TDkrpPropAccess {
public:
  virtual ~TDkrpPropAccess() = default;
  // The stream property of that name (a sub-object prefixes its own name), or nullptr.
  virtual const TDkrpValue *Value(const QString &AName) const = 0;
  virtual void SetValue(const QString &AName, const TDkrpValue &AValue) = 0;

  int IntProp(const QString &AName, int ADefault) const;
  void SetIntProp(const QString &AName, int AValue);
  double FloatProp(const QString &AName, double ADefault) const;
  void SetFloatProp(const QString &AName, double AValue);
  bool BoolProp(const QString &AName, bool ADefault) const;
  void SetBoolProp(const QString &AName, bool AValue);
  QString TextProp(const QString &AName) const;
  void SetTextProp(const QString &AName, const QString &AValue);
  QString IdentProp(const QString &AName, const QString &ADefault) const;
  void SetIdentProp(const QString &AName, const QString &AValue);
  QStringList SetProp(const QString &AName) const;
  void SetSetProp(const QString &AName, const QStringList &AValue);
  QStringList LinesProp(const QString &AName) const;
  void SetLinesProp(const QString &AName, const QStringList &AValue);
};

// A sub-object (Page, Font, Size ...): its properties are the owner's "<Prefix>.<Name>".
class TDkrpSubObject : public QObject, public TDkrpPropAccess {
  Q_OBJECT
public:
  TDkrpSubObject(TDkrpComponent *AOwner, const QString &APrefix);
  const TDkrpValue *Value(const QString &AName) const override;
  void SetValue(const QString &AName, const TDkrpValue &AValue) override;

private:
  TDkrpComponent *FOwner;
  QString FPrefix;
};

class TDkrpFont : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Size READ Size WRITE SetSize)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(QStringList Style READ Style WRITE SetStyle)
  Q_PROPERTY(QString Charset READ Charset WRITE SetCharset)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_TEXT(Name)
  DKRP_INT(Size, 8)
  DKRP_INT(Height, -11)
  DKRP_INT(Color, 0)
  DKRP_SET(Style)
  DKRP_IDENT(Charset, "DEFAULT_CHARSET")
};

// Sizes of a band-report control or band in the page's units (millimetres).
class TDkrpSize : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(double Left READ Left WRITE SetLeft)
  Q_PROPERTY(double Top READ Top WRITE SetTop)
  Q_PROPERTY(double Width READ Width WRITE SetWidth)
  Q_PROPERTY(double Height READ Height WRITE SetHeight)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_FLOAT(Left, 0)
  DKRP_FLOAT(Top, 0)
  DKRP_FLOAT(Width, 0)
  DKRP_FLOAT(Height, 0)
};

class TDkrpFrame : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(bool DrawTop READ DrawTop WRITE SetDrawTop)
  Q_PROPERTY(bool DrawBottom READ DrawBottom WRITE SetDrawBottom)
  Q_PROPERTY(bool DrawLeft READ DrawLeft WRITE SetDrawLeft)
  Q_PROPERTY(bool DrawRight READ DrawRight WRITE SetDrawRight)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_BOOL(DrawTop, false)
  DKRP_BOOL(DrawBottom, false)
  DKRP_BOOL(DrawLeft, false)
  DKRP_BOOL(DrawRight, false)
  DKRP_INT(Color, 0)
  DKRP_INT(Width, 1)
};

// The frame of a text control: the line kinds of its four sides (0 none).
class TDkrpZFrame : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Right READ Right WRITE SetRight)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_INT(Top, 0)
  DKRP_INT(Bottom, 0)
  DKRP_INT(Left, 0)
  DKRP_INT(Right, 0)
};

class TDkrpPen : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(QString Style READ Style WRITE SetStyle)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_INT(Color, 0)
  DKRP_IDENT(Style, "psSolid")
  DKRP_INT(Width, 1)
};

class TDkrpBrush : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(QString Style READ Style WRITE SetStyle)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_INT(Color, 0xFFFFFF)
  DKRP_IDENT(Style, "bsSolid")
};

// The page of a band report, in millimetres. PaperSize is the enumeration name as read.
class TDkrpPage : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(double Length READ Length WRITE SetLength)
  Q_PROPERTY(double Width READ Width WRITE SetWidth)
  Q_PROPERTY(double LeftMargin READ LeftMargin WRITE SetLeftMargin)
  Q_PROPERTY(double TopMargin READ TopMargin WRITE SetTopMargin)
  Q_PROPERTY(double RightMargin READ RightMargin WRITE SetRightMargin)
  Q_PROPERTY(double BottomMargin READ BottomMargin WRITE SetBottomMargin)
  Q_PROPERTY(QString Orientation READ Orientation WRITE SetOrientation)
  Q_PROPERTY(QString PaperSize READ PaperSize WRITE SetPaperSize)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(double ColumnSpace READ ColumnSpace WRITE SetColumnSpace)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_FLOAT(Length, 297)
  DKRP_FLOAT(Width, 210)
  DKRP_FLOAT(LeftMargin, 10)
  DKRP_FLOAT(TopMargin, 10)
  DKRP_FLOAT(RightMargin, 10)
  DKRP_FLOAT(BottomMargin, 10)
  DKRP_IDENT(Orientation, "poPortrait")
  DKRP_IDENT(PaperSize, "A4")
  DKRP_INT(Columns, 1)
  DKRP_FLOAT(ColumnSpace, 0)
};

// The band switches of a band page (HasColumnHeader ... HasTitle) and of a text page.
class TDkrpBands : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(bool HasColumnHeader READ HasColumnHeader WRITE SetHasColumnHeader)
  Q_PROPERTY(bool HasDetail READ HasDetail WRITE SetHasDetail)
  Q_PROPERTY(bool HasPageFooter READ HasPageFooter WRITE SetHasPageFooter)
  Q_PROPERTY(bool HasPageHeader READ HasPageHeader WRITE SetHasPageHeader)
  Q_PROPERTY(bool HasSummary READ HasSummary WRITE SetHasSummary)
  Q_PROPERTY(bool HasTitle READ HasTitle WRITE SetHasTitle)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_BOOL(HasColumnHeader, false)
  DKRP_BOOL(HasDetail, false)
  DKRP_BOOL(HasPageFooter, false)
  DKRP_BOOL(HasPageHeader, false)
  DKRP_BOOL(HasSummary, false)
  DKRP_BOOL(HasTitle, false)
};

// The margins of a text page in character cells.
class TDkrpZMargins : public TDkrpSubObject {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Right READ Right WRITE SetRight)
  Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
public:
  using TDkrpSubObject::TDkrpSubObject;
  DKRP_INT(Left, 0)
  DKRP_INT(Top, 0)
  DKRP_INT(Right, 0)
  DKRP_INT(Bottom, 0)
};

// The base of every report component: the stream's property list, flags and child
// position; Name and Tag are the component's own.
class TDkrpComponent : public QObject, public TComponent, public TDkrpPropAccess {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
  explicit TDkrpComponent(TComponent *AOwner = nullptr);
  ~TDkrpComponent() override;

  DKRP_INT(Left, 0)
  DKRP_INT(Top, 0)
  DKRP_INT(Width, 0)
  DKRP_INT(Height, 0)
  DKRP_TEXT(Hint)
  DKRP_BOOL(Enabled, true)
  DKRP_BOOL(Visible, true)

  const TDkrpValue *Value(const QString &AName) const override;
  void SetValue(const QString &AName, const TDkrpValue &AValue) override;
  // Removes a stream property (back to its default).
  void RemoveValue(const QString &AName);

  // The stream as read: properties in their order (Name and Tag are the component's own).
  QList<TDkrpProperty> StreamProps;
  quint8 FilerFlags = 0;
  qint64 ChildPos = 0;

  // The owned report components in order: the children in the stream.
  QList<TDkrpComponent *> Children() const;

  // The value of a NAME=VALUE line of the hint (name case-blind; "" when missing), and
  // setting one (an empty value removes the line).
  QString HintValue(const QString &AName) const;
  void SetHintValue(const QString &AName, const QString &AValue);

protected:
  // Sub-objects are made on first use and kept.
  template <class T> T *Sub(const char *APrefix) const {
    const QString P = QString::fromLatin1(APrefix);
    for (QObject *O : children())
      if (auto *S = qobject_cast<T *>(O); S && S->objectName() == P)
        return S;
    auto *S = new T(const_cast<TDkrpComponent *>(this), P);
    S->setObjectName(P);
    S->setParent(const_cast<TDkrpComponent *>(this));
    return S;
  }
};

// --- Band-report controls.
class TQRPrintable : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(TDkrpSize *Size READ Size)
  Q_PROPERTY(TDkrpFrame *Frame READ Frame)
  Q_PROPERTY(TDkrpFont *Font READ Font)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
public:
  using TDkrpComponent::TDkrpComponent;
  TDkrpSize *Size() const { return Sub<TDkrpSize>("Size"); }
  TDkrpFrame *Frame() const { return Sub<TDkrpFrame>("Frame"); }
  TDkrpFont *Font() const { return Sub<TDkrpFont>("Font"); }
  DKRP_INT(Color, 0xFFFFFF)
  DKRP_BOOL(Transparent, false)
  DKRP_BOOL(ParentFont, true)
};

class TQRCustomLabel : public TQRPrintable {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Alignment READ Alignment WRITE SetAlignment)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
public:
  using TQRPrintable::TQRPrintable;
  DKRP_TEXT(Caption)
  DKRP_IDENT(Alignment, "taLeftJustify")
  DKRP_BOOL(AutoSize, true)
  DKRP_BOOL(AutoStretch, false)
  DKRP_BOOL(WordWrap, true)
};

class TQRLabel : public TQRCustomLabel {
  Q_OBJECT
  Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
public:
  using TQRCustomLabel::TQRCustomLabel;
  DKRP_TEXT(Mask)
};
class TQRPLabel : public TQRLabel {
  Q_OBJECT
public:
  using TQRLabel::TQRLabel;
};
// The rotated label.
class TDkQrLabel : public TQRLabel {
  Q_OBJECT
  Q_PROPERTY(int Degree READ Degree WRITE SetDegree)
public:
  using TQRLabel::TQRLabel;
  DKRP_INT(Degree, 0)
};

class TQRDBText : public TQRCustomLabel {
  Q_OBJECT
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
public:
  using TQRCustomLabel::TQRCustomLabel;
  DKRP_IDENT(DataSet, "")
  DKRP_TEXT(DataField)
  DKRP_TEXT(Mask)
};
class TQRPDBText : public TQRDBText {
  Q_OBJECT
public:
  using TQRDBText::TQRDBText;
};
class TDkQrDBText : public TQRDBText {
  Q_OBJECT
  Q_PROPERTY(int Degree READ Degree WRITE SetDegree)
public:
  using TQRDBText::TQRDBText;
  DKRP_INT(Degree, 0)
};

class TQRExpr : public TQRCustomLabel {
  Q_OBJECT
  Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
  Q_PROPERTY(bool ResetAfterPrint READ ResetAfterPrint WRITE SetResetAfterPrint)
  Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
public:
  using TQRCustomLabel::TQRCustomLabel;
  DKRP_TEXT(Expression)
  DKRP_BOOL(ResetAfterPrint, false)
  DKRP_TEXT(Mask)
};

class TQRSysData : public TQRCustomLabel {
  Q_OBJECT
  Q_PROPERTY(QString Data READ Data WRITE SetData)
  Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
  using TQRCustomLabel::TQRCustomLabel;
  DKRP_IDENT(Data, "qrsTime")
  DKRP_TEXT(Text)
};

class TQRMemo : public TQRCustomLabel {
  Q_OBJECT
  Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
public:
  using TQRCustomLabel::TQRCustomLabel;
  DKRP_LINES(Lines)
};

class TQRShape : public TQRPrintable {
  Q_OBJECT
  Q_PROPERTY(QString Shape READ Shape WRITE SetShape)
  Q_PROPERTY(TDkrpPen *Pen READ Pen)
  Q_PROPERTY(TDkrpBrush *Brush READ Brush)
public:
  using TQRPrintable::TQRPrintable;
  DKRP_IDENT(Shape, "qrsRectangle")
  TDkrpPen *Pen() const { return Sub<TDkrpPen>("Pen"); }
  TDkrpBrush *Brush() const { return Sub<TDkrpBrush>("Brush"); }
};

class TQRImage : public TQRPrintable {
  Q_OBJECT
  Q_PROPERTY(bool Center READ Center WRITE SetCenter)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
  using TQRPrintable::TQRPrintable;
  DKRP_BOOL(Center, false)
  DKRP_BOOL(Stretch, false)
  DKRP_BOOL(AutoSize, false)
};
class TQRDBImage : public TQRImage {
  Q_OBJECT
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  using TQRImage::TQRImage;
  DKRP_IDENT(DataSet, "")
  DKRP_TEXT(DataField)
};

// The picture control that shows a report code: a picture with a data set and a data field,
// whose data field, when it changes, is its caption text too.
class TDkQrBarcodeImage : public TQRImage {
  Q_OBJECT
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  using TQRImage::TQRImage;
  DKRP_IDENT(DataSet, "")
  QString DataField() const { return TextProp(QStringLiteral("DataField")); }
  void SetDataField(const QString &AValue);
};

class TQrDataMatrixBarcode : public TQRPrintable {
  Q_OBJECT
  Q_PROPERTY(QString QrBarcodeType READ QrBarcodeType WRITE SetQrBarcodeType)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
  using TQRPrintable::TQRPrintable;
  DKRP_IDENT(QrBarcodeType, "")
  DKRP_BOOL(Stretch, false)
  DKRP_TEXT(Caption)
};
class TQrDBDataMatrixBarcode : public TQrDataMatrixBarcode {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  using TQrDataMatrixBarcode::TQrDataMatrixBarcode;
  DKRP_TEXT(DataField)
};

class TStBarCode : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(QString BarcodeType READ BarcodeType WRITE SetBarcodeType)
  Q_PROPERTY(QString Code READ Code WRITE SetCode)
  Q_PROPERTY(double BarWidth READ BarWidth WRITE SetBarWidth)
  Q_PROPERTY(bool ShowCode READ ShowCode WRITE SetShowCode)
  Q_PROPERTY(TDkrpFont *Font READ Font)
public:
  using TDkrpComponent::TDkrpComponent;
  DKRP_IDENT(BarcodeType, "bcEAN_13")
  DKRP_TEXT(Code)
  DKRP_FLOAT(BarWidth, 0)
  DKRP_BOOL(ShowCode, true)
  TDkrpFont *Font() const { return Sub<TDkrpFont>("Font"); }
};
class TStDbBarCode : public TStBarCode {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
  using TStBarCode::TStBarCode;
  DKRP_TEXT(DataField)
};

// --- Bands and the band page.
class TQRBand : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(QString BandType READ BandType WRITE SetBandType)
  Q_PROPERTY(TDkrpSize *Size READ Size)
  Q_PROPERTY(TDkrpFrame *Frame READ Frame)
  Q_PROPERTY(TDkrpFont *Font READ Font)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(bool TransparentBand READ TransparentBand WRITE SetTransparentBand)
  Q_PROPERTY(bool ForceNewPage READ ForceNewPage WRITE SetForceNewPage)
  Q_PROPERTY(QString LinkBand READ LinkBand WRITE SetLinkBand)
public:
  using TDkrpComponent::TDkrpComponent;
  DKRP_IDENT(BandType, "rbTitle")
  TDkrpSize *Size() const { return Sub<TDkrpSize>("Size"); }
  TDkrpFrame *Frame() const { return Sub<TDkrpFrame>("Frame"); }
  TDkrpFont *Font() const { return Sub<TDkrpFont>("Font"); }
  DKRP_INT(Color, 0xFFFFFF)
  DKRP_BOOL(TransparentBand, true)
  DKRP_BOOL(ForceNewPage, false)
  DKRP_IDENT(LinkBand, "")
};

class TQRSubDetail : public TQRBand {
  Q_OBJECT
  Q_PROPERTY(QString Master READ Master WRITE SetMaster)
  Q_PROPERTY(QString HeaderBand READ HeaderBand WRITE SetHeaderBand)
  Q_PROPERTY(QString FooterBand READ FooterBand WRITE SetFooterBand)
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
  Q_PROPERTY(bool PrintIfEmpty READ PrintIfEmpty WRITE SetPrintIfEmpty)
public:
  using TQRBand::TQRBand;
  DKRP_IDENT(Master, "")
  DKRP_IDENT(HeaderBand, "")
  DKRP_IDENT(FooterBand, "")
  DKRP_IDENT(DataSet, "")
  DKRP_BOOL(PrintIfEmpty, true)
};

// A group band: its header prints before the first record and whenever the value of its
// Expression changes; its FooterBand after the last record of each group.
class TQRGroup : public TQRBand {
  Q_OBJECT
  Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
  Q_PROPERTY(QString Master READ Master WRITE SetMaster)
  Q_PROPERTY(QString FooterBand READ FooterBand WRITE SetFooterBand)
  Q_PROPERTY(bool ForceNewColumn READ ForceNewColumn WRITE SetForceNewColumn)
  Q_PROPERTY(bool ReprintOnNewPage READ ReprintOnNewPage WRITE SetReprintOnNewPage)
public:
  using TQRBand::TQRBand;
  DKRP_TEXT(Expression)
  DKRP_IDENT(Master, "")
  DKRP_IDENT(FooterBand, "")
  DKRP_BOOL(ForceNewColumn, false)
  DKRP_BOOL(ReprintOnNewPage, false)
};

class TQuickRep : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(TDkrpPage *Page READ Page)
  Q_PROPERTY(TDkrpBands *Bands READ Bands)
  Q_PROPERTY(TDkrpFrame *Frame READ Frame)
  Q_PROPERTY(TDkrpFont *Font READ Font)
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
  Q_PROPERTY(QString ReportTitle READ ReportTitle WRITE SetReportTitle)
  Q_PROPERTY(QString Units READ Units WRITE SetUnits)
public:
  using TDkrpComponent::TDkrpComponent;
  TDkrpPage *Page() const { return Sub<TDkrpPage>("Page"); }
  TDkrpBands *Bands() const { return Sub<TDkrpBands>("Bands"); }
  TDkrpFrame *Frame() const { return Sub<TDkrpFrame>("Frame"); }
  TDkrpFont *Font() const { return Sub<TDkrpFont>("Font"); }
  DKRP_IDENT(DataSet, "")
  DKRP_TEXT(ReportTitle)
  DKRP_IDENT(Units, "MM")
  // The band of that type ("rbDetail", "rbPageHeader" ...) among the children, or nullptr.
  TQRBand *BandOf(const QString &ABandType) const;
};

// --- The text (dot-matrix) page. Its width is in characters, its length in lines.
class TZRPrintable : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(TDkrpZFrame *Frame READ Frame)
  Q_PROPERTY(QStringList FontStyles READ FontStyles WRITE SetFontStyles)
  Q_PROPERTY(QString Alignment READ Alignment WRITE SetAlignment)
public:
  using TDkrpComponent::TDkrpComponent;
  TDkrpZFrame *Frame() const { return Sub<TDkrpZFrame>("Frame"); }
  DKRP_SET(FontStyles)
  DKRP_IDENT(Alignment, "")
};

class TZRLabel : public TZRPrintable {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Variable READ Variable WRITE SetVariable)
public:
  using TZRPrintable::TZRPrintable;
  DKRP_TEXT(Caption)
  DKRP_IDENT(Variable, "")
};
class TZRTotalLabel : public TZRLabel {
  Q_OBJECT
  Q_PROPERTY(bool ResetAfterPrint READ ResetAfterPrint WRITE SetResetAfterPrint)
public:
  using TZRLabel::TZRLabel;
  DKRP_BOOL(ResetAfterPrint, false)
};
class TZRSystemLabel : public TZRPrintable {
  Q_OBJECT
  Q_PROPERTY(QString DataKind READ DataKind WRITE SetDataKind)
public:
  using TZRPrintable::TZRPrintable;
  DKRP_IDENT(DataKind, "")
};

class TZRBand : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(QString BandType READ BandType WRITE SetBandType)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
public:
  using TDkrpComponent::TDkrpComponent;
  DKRP_IDENT(BandType, "zbtDetail")
  DKRP_BOOL(Stretch, false)
};
class TZRSubDetail : public TZRBand {
  Q_OBJECT
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
public:
  using TZRBand::TZRBand;
  DKRP_IDENT(DataSet, "")
};

class TZReport : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(TDkrpZMargins *Margins READ Margins)
  Q_PROPERTY(TDkrpBands *Bands READ Bands)
  Q_PROPERTY(int PageWidth READ PageWidth WRITE SetPageWidth)
  Q_PROPERTY(int PageHeight READ PageHeight WRITE SetPageHeight)
  Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
public:
  using TDkrpComponent::TDkrpComponent;
  TDkrpZMargins *Margins() const { return Sub<TDkrpZMargins>("Margins"); }
  TDkrpBands *Bands() const { return Sub<TDkrpBands>("Bands"); }
  DKRP_INT(PageWidth, 80)
  DKRP_INT(PageHeight, 66)
  DKRP_IDENT(DataSet, "")
  TZRBand *BandOf(const QString &ABandType) const;
};

// The hidden memo that carries the report's script.
// Stored with the class name TMemo.
class TDkrpMemo : public TDkrpComponent {
  Q_OBJECT
  Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
public:
  using TDkrpComponent::TDkrpComponent;
  QString ClassName() const override { return QStringLiteral("TMemo"); }
  DKRP_LINES(Lines)
  DKRP_BOOL(WordWrap, true)
};

// The class names the reader knows, and making a component of one (nullptr: unknown).
QStringList DkrpClassNames();
TDkrpComponent *CreateDkrpComponent(const QString &AClassName, TComponent *AOwner);

// A stream node into components owned by AOwner (the node's children owned by the node's
// component), and back. EReadError "Class X not found" for a class the model does not know.
TDkrpComponent *DkrpFromNode(const TDkrpNode &ANode, TComponent *AOwner);
TDkrpNode DkrpToNode(const TDkrpComponent *AComponent);

// The top-level components of a report file (pages and the script memo), owned by AOwner;
// and writing them back (components with the tag -100 are templates and never stored).
QList<TDkrpComponent *> LoadDkrpReport(const QString &AFileName, TComponent *AOwner);
void SaveDkrpReport(const QString &AFileName, const QList<TDkrpComponent *> &AComponents);

// The paper of a band page by the enumeration name it was stored with (QPageSize::Custom
// for a name not known here).
QPageSize::PageSizeId DkrpPaperSize(const QString &APaperSizeName);

// The font texts of a band page are laid out and measured with: its pixels are hundredths of
// a millimetre, bold and italic come from the style bits (TFontStyle), and it is not shaped.
// The run engine and the design generator's check of the widest values measure alike.
QFont DkPrepLayoutFont(const QString &AName, double ASize, int AStyle);
// The lines one paragraph of text breaks into at a width in millimetres, in such a font: at
// word boundaries, and inside a word longer than the width; each line without blanks at its
// ends.
QStringList DkPrepWrapLines(const QString &AParagraph, const QFont &AFont, double AWidthMm);

// The name of the script memo and the text a new script starts with.
inline constexpr const char *DkrpScriptMemoName = "ReportScript";
QString DkrpNewScriptText();
