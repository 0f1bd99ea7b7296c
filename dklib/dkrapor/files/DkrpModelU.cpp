/*
 * Keeps a report's components and their stream properties in step. The typed accessors turn a
 * property name into a lookup through the virtual Value and SetValue; a component answers from its
 * own StreamProps list, a sub-object forwards to its owner under a prefixed name, so both work on
 * one list. Loading goes from file to nodes to components, with the class table choosing the C++
 * type for each stored class name, and saving takes the same path backwards. Properties nobody
 * touches pass through in StreamProps as they came. The last functions supply paper sizes, the
 * starting script and the font and line breaking for page texts.
 */
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

// --- Typed access.

int TDkrpPropAccess::IntProp(const QString &AName, int ADefault) const {
  // The default stands in both for a missing property and for one of another type, so a caller
  // cannot tell the two apart.
  const TDkrpValue *V = Value(AName);
  if (!V)
    return ADefault;
  if (V->IsInt())
    return int(V->Int);
  // Rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A
  // plain cast would cut 2.9 down to 2.
  if (V->IsFloat())
    return int(std::lround(V->AsFloat()));
  return ADefault;
}

// The value is stored even when it equals the default the getter would give; RemoveValue is what
// takes a property out of the list again.
void TDkrpPropAccess::SetIntProp(const QString &AName, int AValue) { SetValue(AName, TDkrpValue::MakeInt(AValue)); }

double TDkrpPropAccess::FloatProp(const QString &AName, double ADefault) const {
  const TDkrpValue *V = Value(AName);
  // A whole number counts too, so a size stored as the integer 210 reads as 210.0 instead of
  // falling back to the default.
  return V && (V->IsFloat() || V->IsInt()) ? V->AsFloat() : ADefault;
}

void TDkrpPropAccess::SetFloatProp(const QString &AName, double AValue) {
  SetValue(AName, TDkrpValue::MakeFloat(AValue));
}

bool TDkrpPropAccess::BoolProp(const QString &AName, bool ADefault) const {
  const TDkrpValue *V = Value(AName);
  // True and False are value types of their own here, so an integer 0 or 1 is not taken as a
  // boolean and gives the default.
  if (!V || (V->Type != TDkrpType::True && V->Type != TDkrpType::False))
    return ADefault;
  return V->Type == TDkrpType::True;
}

void TDkrpPropAccess::SetBoolProp(const QString &AName, bool AValue) {
  SetValue(AName, TDkrpValue::MakeBool(AValue));
}

QString TDkrpPropAccess::TextProp(const QString &AName) const {
  const TDkrpValue *V = Value(AName);
  // Identifiers and quoted texts are accepted alike, here and in IdentProp; the two getters differ
  // in that this one has no default but the empty string.
  return V && (V->IsText() || V->Type == TDkrpType::Ident) ? V->Text : QString();
}

void TDkrpPropAccess::SetTextProp(const QString &AName, const QString &AValue) {
  SetValue(AName, TDkrpValue::MakeText(AValue));
}

QString TDkrpPropAccess::IdentProp(const QString &AName, const QString &ADefault) const {
  const TDkrpValue *V = Value(AName);
  // The default covers a missing property or another type; an identifier stored as empty text is
  // returned empty.
  return V && (V->Type == TDkrpType::Ident || V->IsText()) ? V->Text : ADefault;
}

void TDkrpPropAccess::SetIdentProp(const QString &AName, const QString &AValue) {
  SetValue(AName, TDkrpValue::MakeIdent(AValue));
}

QStringList TDkrpPropAccess::SetProp(const QString &AName) const {
  const TDkrpValue *V = Value(AName);
  // A missing set and an empty one both give an empty list.
  return V && V->Type == TDkrpType::Set ? V->Names : QStringList();
}

void TDkrpPropAccess::SetSetProp(const QString &AName, const QStringList &AValue) {
  TDkrpValue V;
  V.Type = TDkrpType::Set;
  V.Names = AValue;
  SetValue(AName, V);
}

QStringList TDkrpPropAccess::LinesProp(const QString &AName) const {
  // A string list is stored as "<Name>.Strings".
  const TDkrpValue *V = Value(AName + QStringLiteral(".Strings"));
  QStringList R;
  if (V && V->Type == TDkrpType::List)
    for (const TDkrpValue &I : V->Items)
      R.append(I.Text);
  return R;
}

void TDkrpPropAccess::SetLinesProp(const QString &AName, const QStringList &AValue) {
  SetValue(AName + QStringLiteral(".Strings"), TDkrpValue::MakeStrings(AValue));
}

// --- Sub-objects.

TDkrpSubObject::TDkrpSubObject(TDkrpComponent *AOwner, const QString &APrefix) : FOwner(AOwner), FPrefix(APrefix) {}

const TDkrpValue *TDkrpSubObject::Value(const QString &AName) const {
  // Prefix "Font" and name "Size" ask the owner for "Font.Size". The sub-object holds no values
  // itself, so it must not be used after its owner is gone.
  return FOwner->Value(FPrefix + QLatin1Char('.') + AName);
}

void TDkrpSubObject::SetValue(const QString &AName, const TDkrpValue &AValue) {
  FOwner->SetValue(FPrefix + QLatin1Char('.') + AName, AValue);
}

// --- The component.

TDkrpComponent::TDkrpComponent(TComponent *AOwner) : TComponent(AOwner) {}

// Called here because StreamProps and the base classes are still alive in this body; the parts of
// derived classes are already destroyed.
TDkrpComponent::~TDkrpComponent() { Destroying(); }

namespace {

// Names equal but for the letters' case. Names of different lengths never are (the case of
// a letter is as long as the letter), so the length is looked at first, and a name as it is
// written is found before the letters are compared case-blind: a component is asked for
// many properties, and most of them it does not store.
bool SameName(const QString &A, const QString &B) {
  return A.size() == B.size() && (A == B || A.compare(B, Qt::CaseInsensitive) == 0);
}

} // namespace

// The first match wins. The pointer goes into StreamProps, so it must not be kept across a call
// that adds or removes properties.
const TDkrpValue *TDkrpComponent::Value(const QString &AName) const {
  for (const TDkrpProperty &P : StreamProps)
    if (SameName(P.Name, AName))
      return &P.Value;
  return nullptr;
}

// Replaces the first property of that name in place, keeping its position and the spelling it was
// read with, and appends a new one at the end. A value whose variant is null is replaced
// regardless, since two null variants would look equal whatever the values hold.
void TDkrpComponent::SetValue(const QString &AName, const TDkrpValue &AValue) {
  for (TDkrpProperty &P : StreamProps)
    if (SameName(P.Name, AName)) {
      // An unchanged value keeps the bytes it was read with.
      if (P.Value.ToVariant() != AValue.ToVariant() || P.Value.ToVariant().isNull())
        P.Value = AValue;
      return;
    }
  StreamProps.append({AName, AValue});
}

void TDkrpComponent::RemoveValue(const QString &AName) {
  // Takes out all properties of that name: with a duplicate left behind, Value would find that one
  // instead of giving the default.
  StreamProps.removeIf([&](const TDkrpProperty &P) { return SameName(P.Name, AName); });
}

QList<TDkrpComponent *> TDkrpComponent::Children() const {
  QList<TDkrpComponent *> R;
  // Owned components of other kinds are passed over by the cast.
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto *C = dynamic_cast<TDkrpComponent *>(Components(I)))
      R.append(C);
  return R;
}

QString TDkrpComponent::HintValue(const QString &AName) const {
  const QStringList Lines = Hint().split(QRegularExpression(QStringLiteral("\r\n|\n")));
  for (const QString &L : Lines) {
    const qsizetype Eq = L.indexOf(QLatin1Char('='));
    // A line that starts with "=" has no name and is skipped. Names are not trimmed, so "Copy =2"
    // does not answer to "Copy". The value runs from the first "=" to the line's end: "A=B=C"
    // gives "B=C".
    if (Eq > 0 && L.left(Eq).compare(AName, Qt::CaseInsensitive) == 0)
      return L.mid(Eq + 1);
  }
  return QString();
}

void TDkrpComponent::SetHintValue(const QString &AName, const QString &AValue) {
  // Splitting an empty hint would give one empty line, and the new setting would then land below a
  // blank one.
  QStringList Lines = Hint().isEmpty() ? QStringList() : Hint().split(QRegularExpression(QStringLiteral("\r\n|\n")));
  bool Done = false;
  for (qsizetype I = 0; I < Lines.size(); ++I) {
    const qsizetype Eq = Lines[I].indexOf(QLatin1Char('='));
    if (Eq > 0 && Lines[I].left(Eq).compare(AName, Qt::CaseInsensitive) == 0) {
      if (AValue.isEmpty() || Done)
        Lines.removeAt(I--);
      else
        Lines[I] = AName + QLatin1Char('=') + AValue;
      Done = true;
    }
  }
  if (!Done && !AValue.isEmpty())
    Lines.append(AName + QLatin1Char('=') + AValue);
  SetHint(Lines.join(QStringLiteral("\r\n")));
}

void TDkQrBarcodeImage::SetDataField(const QString &AValue) {
  // Setting the same field again leaves the caption alone, so a caption that was changed
  // separately survives it.
  if (AValue == DataField())
    return;
  SetTextProp(QStringLiteral("DataField"), AValue);
  SetTextProp(QStringLiteral("Caption"), AValue);
}

TQRBand *TQuickRep::BandOf(const QString &ABandType) const {
  // Goes by the BandType getter, so a band that stores no type counts as "rbTitle". Sub-detail and
  // group bands derive from TQRBand and can match as well; the first in child order is returned.
  for (TDkrpComponent *C : Children())
    if (auto *B = dynamic_cast<TQRBand *>(C); B && B->BandType().compare(ABandType, Qt::CaseInsensitive) == 0)
      return B;
  return nullptr;
}

TZRBand *TZReport::BandOf(const QString &ABandType) const {
  // As in TQuickRep::BandOf, but a band without a stored type counts as "zbtDetail" here.
  for (TDkrpComponent *C : Children())
    if (auto *B = dynamic_cast<TZRBand *>(C); B && B->BandType().compare(ABandType, Qt::CaseInsensitive) == 0)
      return B;
  return nullptr;
}

// --- Classes by name.

namespace {
using TMaker = TDkrpComponent *(*)(TComponent *);
template <class T> TDkrpComponent *Make(TComponent *AOwner) { return new T(AOwner); }

// The table behind both DkrpClassNames and CreateDkrpComponent. A class that is not listed makes
// DkrpFromNode throw, and with it the loading of the whole report. The name is the one in the
// stream, which for TDkrpMemo is "TMemo".
const QList<QPair<QString, TMaker>> &Makers() {
  static const QList<QPair<QString, TMaker>> M = {
      {QStringLiteral("TQuickRep"), &Make<TQuickRep>},
      {QStringLiteral("TQRBand"), &Make<TQRBand>},
      {QStringLiteral("TQRSubDetail"), &Make<TQRSubDetail>},
      {QStringLiteral("TQRGroup"), &Make<TQRGroup>},
      {QStringLiteral("TQRLabel"), &Make<TQRLabel>},
      {QStringLiteral("TQRDBText"), &Make<TQRDBText>},
      {QStringLiteral("TQRExpr"), &Make<TQRExpr>},
      {QStringLiteral("TQRSysData"), &Make<TQRSysData>},
      {QStringLiteral("TQRMemo"), &Make<TQRMemo>},
      {QStringLiteral("TQRShape"), &Make<TQRShape>},
      {QStringLiteral("TQRImage"), &Make<TQRImage>},
      {QStringLiteral("TQRDBImage"), &Make<TQRDBImage>},
      {QStringLiteral("TDkQrBarcodeImage"), &Make<TDkQrBarcodeImage>},
      {QStringLiteral("TQRPLabel"), &Make<TQRPLabel>},
      {QStringLiteral("TQRPDBText"), &Make<TQRPDBText>},
      {QStringLiteral("TDkQrLabel"), &Make<TDkQrLabel>},
      {QStringLiteral("TDkQrDBText"), &Make<TDkQrDBText>},
      {QStringLiteral("TQrDataMatrixBarcode"), &Make<TQrDataMatrixBarcode>},
      {QStringLiteral("TQrDBDataMatrixBarcode"), &Make<TQrDBDataMatrixBarcode>},
      {QStringLiteral("TStBarCode"), &Make<TStBarCode>},
      {QStringLiteral("TStDbBarCode"), &Make<TStDbBarCode>},
      {QStringLiteral("TZReport"), &Make<TZReport>},
      {QStringLiteral("TZRBand"), &Make<TZRBand>},
      {QStringLiteral("TZRSubDetail"), &Make<TZRSubDetail>},
      {QStringLiteral("TZRLabel"), &Make<TZRLabel>},
      {QStringLiteral("TZRSystemLabel"), &Make<TZRSystemLabel>},
      {QStringLiteral("TZRTotalLabel"), &Make<TZRTotalLabel>},
      {QStringLiteral("TMemo"), &Make<TDkrpMemo>},
  };
  return M;
}
} // namespace

QStringList DkrpClassNames() {
  QStringList R;
  for (const auto &P : Makers())
    R.append(P.first);
  return R;
}

TDkrpComponent *CreateDkrpComponent(const QString &AClassName, TComponent *AOwner) {
  for (const auto &P : Makers())
    if (P.first.compare(AClassName, Qt::CaseInsensitive) == 0)
      return P.second(AOwner);
  return nullptr;
}

TDkrpComponent *DkrpFromNode(const TDkrpNode &ANode, TComponent *AOwner) {
  // Made without an owner and inserted after it has its name, so that it joins the owner already
  // named.
  TDkrpComponent *C = CreateDkrpComponent(ANode.ClassName, nullptr);
  if (!C)
    throw EReadError(QStringLiteral("Class %1 not found").arg(ANode.ClassName));
  try {
    C->SetName(ANode.Name);
    if (AOwner)
      AOwner->InsertComponent(C);
    C->FilerFlags = ANode.Flags;
    C->ChildPos = ANode.ChildPos;
    for (const TDkrpProperty &P : ANode.Props) {
      // The tag goes to the component and also stays in StreamProps, which lets DkrpToNode write
      // it back at its old position.
      if (P.Name.compare(QStringLiteral("Tag"), Qt::CaseInsensitive) == 0 && P.Value.IsInt())
        C->SetTag(intptr_t(P.Value.Int));
      C->StreamProps.append(P);
    }
    for (const TDkrpNode &Child : ANode.Children)
      DkrpFromNode(Child, C);
  } catch (...) {
    // Children made so far are owned by C and go with it. A failing child has already deleted
    // itself in its own call before the exception gets here.
    delete C;
    throw;
  }
  return C;
}

TDkrpNode DkrpToNode(const TDkrpComponent *AComponent) {
  TDkrpNode N;
  N.Flags = AComponent->FilerFlags;
  N.ChildPos = AComponent->ChildPos;
  N.ClassName = AComponent->ClassName();
  N.Name = AComponent->Name();
  // A copy, so the tag changes below do not reach the component's own list.
  N.Props = AComponent->StreamProps;
  // The tag is the component's own: written where it was read, else after the rest.
  TDkrpProperty *Tag = N.Find(QStringLiteral("Tag"));
  // A stored Tag of 5 on a component whose tag is now 7 becomes 7 in place; an equal one keeps the
  // value as read; a tag of 0 is not written, so a stored entry is removed.
  if (AComponent->Tag() != 0) {
    if (!Tag)
      N.Props.append({QStringLiteral("Tag"), TDkrpValue::MakeInt(AComponent->Tag())});
    else if (!Tag->Value.IsInt() || Tag->Value.Int != AComponent->Tag())
      Tag->Value = TDkrpValue::MakeInt(AComponent->Tag());
  } else if (Tag)
    N.Props.removeIf([](const TDkrpProperty &P) { return P.Name.compare(QStringLiteral("Tag"), Qt::CaseInsensitive) == 0; });
  // A template child is left out with everything below it. AComponent's own tag is not tested
  // here, so SaveDkrpReport does that for the top level.
  for (const TDkrpComponent *C : AComponent->Children())
    if (C->Tag() != -100)
      N.Children.append(DkrpToNode(C));
  return N;
}

QList<TDkrpComponent *> LoadDkrpReport(const QString &AFileName, TComponent *AOwner) {
  const QList<TDkrpNode> Nodes = LoadDkrpFile(AFileName);
  QList<TDkrpComponent *> R;
  try {
    for (const TDkrpNode &N : Nodes)
      R.append(DkrpFromNode(N, AOwner));
  } catch (...) {
    // All or nothing: the pages built before the failing one are deleted, and the failing one was
    // already freed by DkrpFromNode.
    qDeleteAll(R);
    throw;
  }
  return R;
}

void SaveDkrpReport(const QString &AFileName, const QList<TDkrpComponent *> &AComponents) {
  QList<TDkrpNode> Nodes;
  // Null entries are skipped like templates.
  for (const TDkrpComponent *C : AComponents)
    if (C && C->Tag() != -100)
      Nodes.append(DkrpToNode(C));
  SaveDkrpFile(AFileName, Nodes);
}

QPageSize::PageSizeId DkrpPaperSize(const QString &APaperSizeName) {
  static const QHash<QString, QPageSize::PageSizeId> Names = {
      {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
      {QStringLiteral("A4Small"), QPageSize::A4},    {QStringLiteral("A5"), QPageSize::A5},
      {QStringLiteral("A6"), QPageSize::A6},         {QStringLiteral("B4"), QPageSize::B4},
      {QStringLiteral("B5"), QPageSize::B5},         {QStringLiteral("Letter"), QPageSize::Letter},
      {QStringLiteral("LetterSmall"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal},
      {QStringLiteral("Executive"), QPageSize::Executive}, {QStringLiteral("Ledger"), QPageSize::Ledger},
      {QStringLiteral("Tabloid"), QPageSize::Tabloid}, {QStringLiteral("Folio"), QPageSize::Folio},
      {QStringLiteral("Env10"), QPageSize::Comm10E}, {QStringLiteral("EnvDL"), QPageSize::DLE},
      {QStringLiteral("EnvC5"), QPageSize::C5E},
  };
  // The lookup respects letter case, unlike the one for class names. "A4Small" and "LetterSmall"
  // give the full sheet, so the stored name cannot be recovered from the result.
  return Names.value(APaperSizeName, QPageSize::Custom);
}

QString DkrpNewScriptText() { return QStringLiteral("program Report;\r\n\r\nbegin\r\nend."); }

QFont DkPrepLayoutFont(const QString &AName, double ASize, int AStyle) {
  QFont Q(AName);
  // Points to hundredths of a millimetre: 10 points are 10 * 25.4 / 72 * 100 = 352.8, so 353
  // pixels. At least 1, as QFont does not accept a pixel size of zero or less.
  Q.setPixelSize(qMax(1, qRound(ASize * 25.4 / 72.0 * 100)));
  // Bit 1 is bold and bit 2 italic; the other style bits are ignored.
  Q.setBold(AStyle & 1);
  Q.setItalic(AStyle & 2);
  Q.setStyleStrategy(QFont::PreferNoShaping);
  return Q;
}

QStringList DkPrepWrapLines(const QString &AParagraph, const QFont &AFont, double AWidthMm) {
  QStringList R;
  QTextLayout L(AParagraph, AFont);
  QTextOption O;
  O.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  L.setTextOption(O);
  L.beginLayout();
  // An empty paragraph still gives one line, an empty one, so blank lines keep their height in a
  // text put together from paragraphs.
  for (QTextLine Line = L.createLine(); Line.isValid(); Line = L.createLine()) {
    // The width is in the font's pixels, 50 mm being 5000. Setting it is what breaks the line, so
    // the start and length may be read only afterwards, and the next createLine goes on from
    // there.
    Line.setLineWidth(qMax(1.0, AWidthMm * 100));
    R.append(AParagraph.mid(Line.textStart(), Line.textLength()).trimmed());
  }
  L.endLayout();
  return R;
}
