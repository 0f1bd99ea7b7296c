/*
 * Lets scripts read and change the components of a report through Pascal-style classes. Two
 * functions at the end fill a script engine with class and property tables, and most of these
 * properties are a pair of lambdas over a component's named stream values. A property call first
 * goes through AccessOf, which turns the script's object into a live component and a name prefix,
 * and then reads or writes the value. Sub-objects such as the page, font or lines are small
 * wrappers that keep no copy of the data, only a guarded pointer to the component, so a change
 * made through one reaches the report at once.
 */
#include "dklib/dkrapor/DkRaporScriptU.h"

#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkBandEngineU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "dklib/script/engine/ScriptEngine.h"
#include "dklib/script/engine/ScriptGraphics.h"
#include "dklib/script/engine/ScriptImports.h"
#include "platform/db/DataSet.h"

#include <QPointer>

#include <cmath>

using namespace Script;

namespace {

// One pixel at 96 dots an inch is about 0.2646 mm, so 100 pixels are 26.458 mm.
constexpr double MmPerPx = 25.4 / 96.0;

// A report component the script holds, gone or not (an error when gone).
TDkrpComponent *Live(const QPointer<TDkrpComponent> &AComponent) {
  // QPointer turns null by itself when the component is destroyed, so a wrapper the script kept
  // too long ends in this exception and not in a read of freed memory. Callers fetch the pointer
  // anew at each access and do not store the raw result.
  if (!AComponent)
    throw Exception(QStringLiteral("The report control is no longer there"));
  return AComponent.data();
}

// A view of a sub-object of a report component (its page, band switches, frame or sizes):
// the component's stream properties under the prefix.
class TDkrpScriptView : public TObject, public TScriptHeld {
public:
  TDkrpScriptView(QString AClassName, TDkrpComponent *AComponent, QString APrefix)
      : FClassName(std::move(AClassName)), Component(AComponent), Prefix(std::move(APrefix)) {}
  // The name is given per object, so this one C++ class stands for several script classes
  // (TQRPage, TQRFrame, TQuickRepBands, TQRPrintableSize). IsView tells them apart by it.
  QString ClassName() const override { return FClassName; }

private:
  QString FClassName;

public:
  QPointer<TDkrpComponent> Component;
  QString Prefix;
};

// The component and the prefix an object's properties are read under.
struct TAccess {
  TDkrpComponent *C = nullptr;
  QString Prefix;
  // With the prefix "Page", the name "Length" becomes "Page.Length"; a component itself has no
  // prefix and reads "Length" as it is.
  QString Name(const QString &AName) const { return Prefix.isEmpty() ? AName : Prefix + QLatin1Char('.') + AName; }
};

// Resolves both kinds of object the property lambdas can be given, which lets one lambda serve a
// component and a view alike. A view whose component is gone throws in Live, and a null or foreign
// object fails both casts and throws below.
TAccess AccessOf(TObject *O) {
  if (auto *V = dynamic_cast<TDkrpScriptView *>(O))
    return {Live(V->Component), V->Prefix};
  auto *C = dynamic_cast<TDkrpComponent *>(O);
  if (!C)
    throw Exception(QStringLiteral("No report control"));
  return {C, QString()};
}

// Used as the class test of the view classes. The name must match exactly, and a null object or
// one that is no view gives false.
bool IsView(TObject *O, const char *AClassName) {
  auto *V = dynamic_cast<TDkrpScriptView *>(O);
  return V && V->ClassName() == QLatin1String(AClassName);
}

TValue View(TObject *O, const char *AClassName, const char *APrefix) {
  // Only the component is taken from O, not its prefix, so a view always starts at the component
  // and prefixes are never chained.
  return HeldObject<TDkrpScriptView>(QLatin1String(AClassName), AccessOf(O).C, QLatin1String(APrefix));
}

// A control's own font, pen and brush set in the script are its own from then on.
void OwnFont(TDkrpComponent *C) {
  // Not every component has this property, and it is written only where the Qt meta-object
  // declares it. Without the switch to false the control would still be marked as taking its
  // parent's font after the script changed its own.
  if (C->metaObject()->indexOfProperty("ParentFont") >= 0)
    C->SetBoolProp(QStringLiteral("ParentFont"), false);
}

// The font of a report component: each member written on its own, so that what the script
// leaves alone stays as stored.
class TDkrpScriptFont : public TScriptFont, public TScriptHeld {
public:
  // Reading puts a whole TFont together from the separate Font values, while each setter writes
  // its own part and then calls OwnFont, so even a change of colour alone detaches the control
  // from its parent's font.
  explicit TDkrpScriptFont(TDkrpComponent *AComponent) : FComponent(AComponent) {}
  TFont Value() const override {
    const TDkrpComponent *C = Live(FComponent);
    TFont F;
    F.Name = C->TextProp(QStringLiteral("Font.Name"));
    const int Size = C->IntProp(QStringLiteral("Font.Size"), 0);
    const int Height = C->IntProp(QStringLiteral("Font.Height"), 0);
    // A positive stored size wins. Otherwise the height in pixels is turned into points whatever
    // its sign: -13 gives 13 * 72 / 96 = 9.75, rounded to 10. With neither stored the size is 8.
    F.Size = Size > 0 ? Size : Height != 0 ? qRound(qAbs(Height) * 72.0 / 96.0) : 8;
    // A colour with its top bit set is stored as a negative integer. The cast through quint32 here
    // and the one through qint32 in SetColor keep the same 32 bits in both directions.
    F.Color = TColor(quint32(C->IntProp(QStringLiteral("Font.Color"), 0)));
    F.Style = 0;
    const QStringList S = C->SetProp(QStringLiteral("Font.Style"));
    static const char *const Names[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    // The position in Names is the bit number, so a stored set of fsBold and fsUnderline gives 1 +
    // 4 = 5. SetStyle has the same list and must keep the same order, or a style would come back
    // as another one.
    for (unsigned J = 0; J < 4; ++J)
      if (S.contains(QLatin1String(Names[J]), Qt::CaseInsensitive))
        F.Style |= 1u << J;
    return F;
  }
  // Assigning a whole font writes all four parts, including those equal to what was stored. To
  // leave a part untouched, its own setter has to be used.
  void SetValue(const TFont &AFont) override {
    SetName(AFont.Name);
    SetSize(AFont.Size);
    SetColor(AFont.Color);
    SetStyle(AFont.Style);
  }
  void SetName(const QString &AName) override {
    TDkrpComponent *C = Live(FComponent);
    C->SetTextProp(QStringLiteral("Font.Name"), AName);
    OwnFont(C);
  }
  void SetSize(int ASize) override {
    TDkrpComponent *C = Live(FComponent);
    C->SetIntProp(QStringLiteral("Font.Size"), ASize);
    // The height follows the size so that the two stored values agree: 10 points give 10 * 96 / 72
    // = 13.33, stored as -13. A height left from an earlier size would count again as soon as the
    // size was no longer positive.
    C->SetIntProp(QStringLiteral("Font.Height"), -qRound(ASize * 96.0 / 72.0));
    OwnFont(C);
  }
  void SetColor(TColor AColor) override {
    TDkrpComponent *C = Live(FComponent);
    C->SetIntProp(QStringLiteral("Font.Color"), int(qint32(AColor)));
    OwnFont(C);
  }
  void SetStyle(TFontStyles AStyle) override {
    TDkrpComponent *C = Live(FComponent);
    QStringList S;
    static const char *const Names[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    // The set is built anew and replaces the stored one, so a style of 0 stores an empty set and
    // bits above the fourth are dropped.
    for (unsigned J = 0; J < 4; ++J)
      if (AStyle & (1u << J))
        S << QLatin1String(Names[J]);
    C->SetSetProp(QStringLiteral("Font.Style"), S);
    OwnFont(C);
  }

private:
  QPointer<TDkrpComponent> FComponent;
};

// A name that is not in the list gives -1 from indexOf, which is raised to 0, so an unknown stored
// style reads as the first entry. The comparison is case-sensitive, unlike that of the font
// styles.
int StyleIndex(const QStringList &ANames, const QString &AName) { return std::max(0, int(ANames.indexOf(AName))); }

class TDkrpScriptPen : public TScriptPen, public TScriptHeld {
public:
  explicit TDkrpScriptPen(TDkrpComponent *AComponent) : FComponent(AComponent) {}
  // A pen with nothing stored reads as colour 0, psSolid and width 1. The style is handed out as
  // its position in PenStyleNames, the form SetStyle takes back.
  TScriptPenValue Value() const override {
    const TDkrpComponent *C = Live(FComponent);
    return {TColor(quint32(C->IntProp(QStringLiteral("Pen.Color"), 0))),
            StyleIndex(PenStyleNames(), C->IdentProp(QStringLiteral("Pen.Style"), QStringLiteral("psSolid"))),
            C->IntProp(QStringLiteral("Pen.Width"), 1)};
  }
  void SetValue(const TScriptPenValue &APen) override {
    SetColor(APen.Color);
    SetStyle(APen.Style);
    SetWidth(APen.Width);
  }
  void SetColor(TColor AColor) override { Live(FComponent)->SetIntProp(QStringLiteral("Pen.Color"), int(qint32(AColor))); }
  void SetStyle(int AStyle) override {
    // An index below zero or past the end stores the first name, so the stream never receives an
    // empty style name. This mirrors StyleIndex, which reads unknown names as the first entry.
    Live(FComponent)->SetIdentProp(QStringLiteral("Pen.Style"), PenStyleNames().value(AStyle, PenStyleNames().first()));
  }
  void SetWidth(int AWidth) override { Live(FComponent)->SetIntProp(QStringLiteral("Pen.Width"), AWidth); }

private:
  QPointer<TDkrpComponent> FComponent;
};

class TDkrpScriptBrush : public TScriptBrush, public TScriptHeld {
public:
  explicit TDkrpScriptBrush(TDkrpComponent *AComponent) : FComponent(AComponent) {}
  // Works as the pen does, with 0xFFFFFF and bsSolid as the values read when nothing is stored.
  TScriptBrushValue Value() const override {
    const TDkrpComponent *C = Live(FComponent);
    return {TColor(quint32(C->IntProp(QStringLiteral("Brush.Color"), 0xFFFFFF))),
            StyleIndex(BrushStyleNames(), C->IdentProp(QStringLiteral("Brush.Style"), QStringLiteral("bsSolid")))};
  }
  void SetValue(const TScriptBrushValue &ABrush) override {
    SetColor(ABrush.Color);
    SetStyle(ABrush.Style);
  }
  void SetColor(TColor AColor) override {
    Live(FComponent)->SetIntProp(QStringLiteral("Brush.Color"), int(qint32(AColor)));
  }
  void SetStyle(int AStyle) override {
    Live(FComponent)->SetIdentProp(QStringLiteral("Brush.Style"),
                                   BrushStyleNames().value(AStyle, BrushStyleNames().first()));
  }

private:
  QPointer<TDkrpComponent> FComponent;
};

// The lines of a memo control, written back at every change.
class TDkrpScriptLines : public TStrings, public TScriptHeld {
public:
  // Nothing is cached: each call fetches the list from the component, and each edit changes a copy
  // and stores it whole. Two wrappers of the same memo therefore see each other's changes, at the
  // price of a full read for every line fetched in a loop.
  explicit TDkrpScriptLines(TDkrpComponent *AComponent) : FComponent(AComponent) {}
  int Count() const override { return int(Lines().size()); }
  QString Get(int Index) const override {
    // The range is checked before the list is touched, because QStringList does not report a bad
    // index by itself in release builds. The methods here count on ListError not returning.
    Check(Index, Count());
    return Lines().at(Index);
  }
  void Put(int Index, const QString &S) override {
    QStringList L = Lines();
    Check(Index, int(L.size()));
    L[Index] = S;
    SetLines(L);
  }
  void Insert(int Index, const QString &S) override {
    QStringList L = Lines();
    // One position more than in the other methods is allowed, so that a line can be appended: with
    // 3 lines, index 3 is accepted and 4 is an error.
    Check(Index, int(L.size()) + 1);
    L.insert(Index, S);
    SetLines(L);
  }
  void Delete(int Index) override {
    QStringList L = Lines();
    Check(Index, int(L.size()));
    L.removeAt(Index);
    SetLines(L);
  }
  void Clear() override { SetLines({}); }

private:
  QStringList Lines() const { return Live(FComponent)->LinesProp(QStringLiteral("Lines")); }
  void SetLines(const QStringList &L) { Live(FComponent)->SetLinesProp(QStringLiteral("Lines"), L); }
  static void Check(int Index, int ACount) {
    if (Index < 0 || Index >= ACount)
      ListError(QStringLiteral("List index out of bounds (%1)"), Index);
  }
  QPointer<TDkrpComponent> FComponent;
};

// ---- properties over the stream ----

struct TProps {
  // A short-lived helper that adds properties to the script class it refers to and returns itself,
  // so that calls can be chained. The properties belong to K and outlast the helper, which is why
  // the lambdas capture the name and default by value and never the helper or the char pointer.
  TScriptClass &K;
  // The default belongs to the getter alone: it is what a script reads while the stream holds no
  // value, and reading stores nothing. Int, Float and Enum follow the same pattern.
  TProps &Bool(const char *AName, bool ADefault) {
    const QString N = QLatin1String(AName);
    K.Property(
        N, QStringLiteral("Boolean"),
        [N, ADefault](TObject *O, const TValue *) {
          const TAccess A = AccessOf(O);
          return TValue(A.C->BoolProp(A.Name(N), ADefault));
        },
        [N](TObject *O, const TValue *, const TValue &V) {
          const TAccess A = AccessOf(O);
          A.C->SetBoolProp(A.Name(N), V.AsBool());
        });
    return *this;
  }
  // AType changes only the type the script sees. Colours are registered here as "TColor" and are
  // still stored as plain integers.
  TProps &Int(const char *AName, int ADefault, const char *AType = "Integer") {
    const QString N = QLatin1String(AName);
    K.Property(
        N, QLatin1String(AType),
        [N, ADefault](TObject *O, const TValue *) {
          const TAccess A = AccessOf(O);
          return TValue(A.C->IntProp(A.Name(N), ADefault));
        },
        [N](TObject *O, const TValue *, const TValue &V) {
          const TAccess A = AccessOf(O);
          A.C->SetIntProp(A.Name(N), int(V.AsInt()));
        });
    return *this;
  }
  TProps &Float(const char *AName, double ADefault) {
    const QString N = QLatin1String(AName);
    K.Property(
        N, QStringLiteral("Extended"),
        [N, ADefault](TObject *O, const TValue *) {
          const TAccess A = AccessOf(O);
          return TValue(A.C->FloatProp(A.Name(N), ADefault));
        },
        [N](TObject *O, const TValue *, const TValue &V) {
          const TAccess A = AccessOf(O);
          A.C->SetFloatProp(A.Name(N), V.AsFloat());
        });
    return *this;
  }
  TProps &Text(const char *AName) {
    const QString N = QLatin1String(AName);
    K.Property(
        N, QStringLiteral("string"),
        [N](TObject *O, const TValue *) {
          const TAccess A = AccessOf(O);
          return TValue(A.C->TextProp(A.Name(N)));
        },
        [N](TObject *O, const TValue *, const TValue &V) {
          const TAccess A = AccessOf(O);
          A.C->SetTextProp(A.Name(N), V.AsString());
        });
    return *this;
  }
  // An enumeration the stream keeps by its value's name.
  TProps &Enum(const char *AName, const char *AType, const QStringList &ANames, const char *ADefault) {
    // The script works with positions and the stream with names, so ANames must stand in the order
    // in which the script type declares its values. For Orientation, writing 1 stores
    // "poLandscape" and reading that gives 1 again. A position outside the list, such as 5, stores
    // the first name, "poPortrait".
    const QString N = QLatin1String(AName), D = QLatin1String(ADefault);
    K.Property(
        N, QLatin1String(AType),
        [N, ANames, D](TObject *O, const TValue *) {
          const TAccess A = AccessOf(O);
          return TValue(StyleIndex(ANames, A.C->IdentProp(A.Name(N), D)));
        },
        [N, ANames](TObject *O, const TValue *, const TValue &V) {
          const TAccess A = AccessOf(O);
          A.C->SetIdentProp(A.Name(N), ANames.value(int(V.AsInt()), ANames.first()));
        });
    return *this;
  }
  // The common members of the pages, bands and controls.
  TProps &Common() {
    // Enabled, Visible and Hint go through the component's own methods and ignore any prefix, so
    // this set is meant for whole components and not for views. Frame has no setter; the script
    // changes it through the members of the view it gets.
    K.Property(
         QStringLiteral("Enabled"), QStringLiteral("Boolean"),
         [](TObject *O, const TValue *) { return TValue(AccessOf(O).C->Enabled()); },
         [](TObject *O, const TValue *, const TValue &V) { AccessOf(O).C->SetEnabled(V.AsBool()); })
        .Property(
            QStringLiteral("Visible"), QStringLiteral("Boolean"),
            [](TObject *O, const TValue *) { return TValue(AccessOf(O).C->Visible()); },
            [](TObject *O, const TValue *, const TValue &V) { AccessOf(O).C->SetVisible(V.AsBool()); })
        .Property(
            QStringLiteral("Hint"), QStringLiteral("string"), [](TObject *O, const TValue *) { return TValue(AccessOf(O).C->Hint()); },
            [](TObject *O, const TValue *, const TValue &V) { AccessOf(O).C->SetHint(V.AsString()); })
        .Property(QStringLiteral("Font"), QStringLiteral("TFont"),
                  [](TObject *O, const TValue *) { return HeldObject<TDkrpScriptFont>(AccessOf(O).C); },
                  [](TObject *O, const TValue *, const TValue &V) {
                    // A font is copied by value into the component through a temporary wrapper, so
                    // the two controls do not share it afterwards. The source is read completely
                    // before the first write. An object that is no font changes nothing.
                    if (auto *F = dynamic_cast<TScriptFont *>(V.AsObject()))
                      TDkrpScriptFont(AccessOf(O).C).SetValue(F->Value());
                  })
        .Property(QStringLiteral("Frame"), QStringLiteral("TQRFrame"),
                  [](TObject *O, const TValue *) { return View(O, "TQRFrame", "Frame"); });
    return *this;
  }
  // The data set the run bound to the component.
  TProps &DataSet() {
    // The data set is not a stream value but belongs to the running report, so it is looked up
    // through the run form that holds the component. Outside a run there is no such form: reading
    // gives a null object and writing has no effect.
    K.Property(
        QStringLiteral("DataSet"), QStringLiteral("TDataSet"),
        [](TObject *O, const TValue *) {
          TDkrpComponent *C = AccessOf(O).C;
          TDkRaporRunForm *F = TDkRaporRunForm::Holding(C);
          return TValue(static_cast<TObject *>(F ? F->RunDataSet(C) : nullptr));
        },
        [](TObject *O, const TValue *, const TValue &V) {
          TDkrpComponent *C = AccessOf(O).C;
          // An object that is not a data set is passed on as null by the cast.
          if (TDkRaporRunForm *F = TDkRaporRunForm::Holding(C))
            F->SetRunDataSet(C, dynamic_cast<TDataSet *>(V.AsObject()));
        });
    return *this;
  }
};

// The place in pixels (96 dots an inch) of a control or band, kept with its place in
// millimetres (Size), which the engine lays out by when it is stored.
void MakeSize(TDkrpComponent *C) {
  // A stored width or height means the millimetre place already exists and must not be
  // overwritten. Otherwise all four values are stored from the present rectangle, so that a caller
  // changing just one of them leaves the other three where they were. It has to run before the
  // caller writes anything, as the rectangle would otherwise be taken from a half-changed place.
  if (C->Value(QStringLiteral("Size.Width")) || C->Value(QStringLiteral("Size.Height")))
    return;
  const QRectF R = DkrpRectMm(C);
  C->SetFloatProp(QStringLiteral("Size.Left"), R.left());
  C->SetFloatProp(QStringLiteral("Size.Top"), R.top());
  C->SetFloatProp(QStringLiteral("Size.Width"), R.width());
  C->SetFloatProp(QStringLiteral("Size.Height"), R.height());
}

// ANames ends with a null pointer and must run in the order Left, Top, Width, Height, because the
// position J also picks the rectangle's side and the Size name in the lambdas.
void Place(TScriptClass &K, const char *const *ANames) {
  for (int J = 0; ANames[J]; ++J) {
    const QString N = QLatin1String(ANames[J]);
    K.Property(
        N, QStringLiteral("Integer"),
        [J](TObject *O, const TValue *) {
          const QRectF R = DkrpRectMm(AccessOf(O).C);
          const double Mm[] = {R.left(), R.top(), R.width(), R.height()};
          // The pixel value is worked out from the millimetres and not read from the stored
          // integer. 10 mm give 10 / 0.26458 = 37.8, so the script reads 38; a whole number of
          // pixels written below comes back unchanged as long as the layout uses the stored Size.
          return TValue(qint64(std::lround(Mm[J] / MmPerPx)));
        },
        [N, J](TObject *O, const TValue *, const TValue &V) {
          TDkrpComponent *C = AccessOf(O).C;
          MakeSize(C);
          static const char *const Size[] = {"Size.Left", "Size.Top", "Size.Width", "Size.Height"};
          // Both forms are written together. With the pixel value alone, a stored Size would still
          // hold the old place and the move would not show in the layout.
          C->SetIntProp(N, int(V.AsInt()));
          C->SetFloatProp(QLatin1String(Size[J]), double(V.AsInt()) * MmPerPx);
        });
  }
}

// The same four places as in Place, but in millimetres and without rounding. The getter uses the
// computed rectangle, so it gives a real place even for a control that has no Size stored.
void SizeView(TScriptEngine &E) {
  TScriptClass &K = E.AddClass(QStringLiteral("TQRPrintableSize"), QStringLiteral("TPersistent"),
                               [](TObject *O) { return IsView(O, "TQRPrintableSize"); });
  static const char *const Names[] = {"Left", "Top", "Width", "Height"};
  for (int J = 0; J < 4; ++J) {
    const QString N = QLatin1String(Names[J]);
    K.Property(
        N, QStringLiteral("Extended"),
        [J](TObject *O, const TValue *) {
          const QRectF R = DkrpRectMm(AccessOf(O).C);
          const double Mm[] = {R.left(), R.top(), R.width(), R.height()};
          return TValue(Mm[J]);
        },
        [N](TObject *O, const TValue *, const TValue &V) {
          TDkrpComponent *C = AccessOf(O).C;
          // Filling in the other sides first matters here as well: a lone "Size.Width" would count
          // as a stored size and leave the rest without values. The pixel integers stay as they
          // are, since the getters in Place do not read them.
          MakeSize(C);
          C->SetFloatProp(QStringLiteral("Size.") + N, V.AsFloat());
        });
  }
}

const QStringList &BandTypeNames() {
  // The order fixes the numbers scripts see, from rbTitle = 0 through rbDetail = 2 to rbChild =
  // 10. The type declaration and the BandType property both use this list, so a name added here
  // reaches both, and one put in the middle shifts all that follow.
  static const QStringList N = {QStringLiteral("rbTitle"),       QStringLiteral("rbPageHeader"),  QStringLiteral("rbDetail"),
                                QStringLiteral("rbPageFooter"),  QStringLiteral("rbSummary"),     QStringLiteral("rbGroupHeader"),
                                QStringLiteral("rbGroupFooter"), QStringLiteral("rbSubDetail"),   QStringLiteral("rbColumnHeader"),
                                QStringLiteral("rbOverlay"),     QStringLiteral("rbChild")};
  return N;
}

void ReportClasses(TScriptEngine &E) {
  E.AddType(QStringLiteral("TQRBandType"), QStringLiteral("(%1)").arg(BandTypeNames().join(QStringLiteral(", "))));
  E.AddType(QStringLiteral("TPrinterOrientation"), QStringLiteral("(poPortrait, poLandscape)"));
  // The view classes have no C++ type of their own, so each is registered with a test on the
  // view's name. That name must be the same as the one passed to View where the property is made,
  // or the script would get an object its class does not recognise.
  TProps{E.AddClass(QStringLiteral("TQRFrame"), QStringLiteral("TPersistent"), [](TObject *O) { return IsView(O, "TQRFrame"); })}
      .Bool("DrawTop", false)
      .Bool("DrawBottom", false)
      .Bool("DrawLeft", false)
      .Bool("DrawRight", false)
      .Int("Color", 0, "TColor")
      .Int("Width", 1);
  SizeView(E);
  TProps{E.AddClass(QStringLiteral("TQRPage"), QStringLiteral("TPersistent"), [](TObject *O) { return IsView(O, "TQRPage"); })}
      .Float("Length", 297)
      .Float("Width", 210)
      .Float("LeftMargin", 10)
      .Float("TopMargin", 10)
      .Float("RightMargin", 10)
      .Float("BottomMargin", 10)
      .Enum("Orientation", "TPrinterOrientation", {QStringLiteral("poPortrait"), QStringLiteral("poLandscape")}, "poPortrait")
      .Int("Columns", 1)
      .Float("ColumnSpace", 0);
  // These switches are plain stored values under "Bands"; setting one writes only the value and
  // creates or removes no band here.
  TProps{E.AddClass(QStringLiteral("TQuickRepBands"), QStringLiteral("TPersistent"),
                    [](TObject *O) { return IsView(O, "TQuickRepBands"); })}
      .Bool("HasTitle", false)
      .Bool("HasPageHeader", false)
      .Bool("HasColumnHeader", false)
      .Bool("HasDetail", false)
      .Bool("HasPageFooter", false)
      .Bool("HasSummary", false);

  TScriptClass &Rep = E.AddClass<::TQuickRep>(QStringLiteral("TQuickRep"), QStringLiteral("TComponent"));
  TProps{Rep}.Common().DataSet().Text("ReportTitle");
  // Page and Bands have getters only: the script cannot replace the object, but what it sets on
  // the view is written to the report under the "Page." or "Bands." prefix.
  Rep.Property(QStringLiteral("Page"), QStringLiteral("TQRPage"),
               [](TObject *O, const TValue *) { return View(O, "TQRPage", "Page"); })
      .Property(QStringLiteral("Bands"), QStringLiteral("TQuickRepBands"),
                [](TObject *O, const TValue *) { return View(O, "TQuickRepBands", "Bands"); });

  TScriptClass &Band = E.AddClass<::TQRBand>(QStringLiteral("TQRBand"), QStringLiteral("TComponent"));
  static const char *const BandPlace[] = {"Left", "Top", "Width", "Height", nullptr};
  Place(Band, BandPlace);
  TProps{Band}
      .Common()
      .Enum("BandType", "TQRBandType", BandTypeNames(), "rbTitle")
      .Int("Color", 0xFFFFFF, "TColor")
      .Bool("TransparentBand", true)
      .Bool("ForceNewPage", false);
  Band.Property(QStringLiteral("Size"), QStringLiteral("TQRPrintableSize"),
                [](TObject *O, const TValue *) { return View(O, "TQRPrintableSize", "Size"); });
  // Registered under TQRBand, so only what a sub-detail adds is listed: its data set and the
  // PrintIfEmpty switch.
  TProps{E.AddClass<::TQRSubDetail>(QStringLiteral("TQRSubDetail"), QStringLiteral("TQRBand"))}.DataSet().Bool(
      "PrintIfEmpty", true);
  TProps{E.AddClass<::TQRGroup>(QStringLiteral("TQRGroup"), QStringLiteral("TQRBand"))}
      .Text("Expression")
      .Bool("ForceNewColumn", false)
      .Bool("ReprintOnNewPage", false);
  // The report model reads no child bands and makes no composite: the classes are there for
  // the scripts that name them.
  E.AddClass(QStringLiteral("TQRChildBand"), QStringLiteral("TQRBand"), [](TObject *O) {
    // The C++ type alone would accept every band, so the class name is compared as well.
    return dynamic_cast<::TQRBand *>(O) && O->ClassName() == QLatin1String("TQRChildBand");
  });
  E.AddClass(QStringLiteral("TQRCompositeReport"), QStringLiteral("TComponent"), [](TObject *O) {
    return dynamic_cast<TComponent *>(O) && O->ClassName() == QLatin1String("TQRCompositeReport");
  });
}

void ReportControls(TScriptEngine &E) {
  // The values are spelled out again in the Enum calls for Data and Shape below. Both lists must
  // keep the same order, since the position links them: qrsPageNumber is 3 in each.
  E.AddType(QStringLiteral("TQRSysDataType"), QStringLiteral("(qrsTime, qrsDate, qrsDateTime, qrsPageNumber, "
                                                             "qrsReportTitle, qrsDetailCount, qrsDetailNo)"));
  E.AddType(QStringLiteral("TQRShapeType"),
            QStringLiteral("(qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft)"));
  TScriptClass &P = E.AddClass<::TQRPrintable>(QStringLiteral("TQRPrintable"), QStringLiteral("TComponent"));
  static const char *const Names[] = {"Left", "Top", "Width", "Height", nullptr};
  Place(P, Names);
  // ParentFont reads as true until something is stored. A script that changes the font sets it to
  // false through OwnFont; setting it back to true leaves the stored Font values in place.
  TProps{P}.Common().Int("Color", 0xFFFFFF, "TColor").Bool("Transparent", false).Bool("ParentFont", true);
  P.Property(QStringLiteral("Size"), QStringLiteral("TQRPrintableSize"),
             [](TObject *O, const TValue *) { return View(O, "TQRPrintableSize", "Size"); });

  TProps{E.AddClass<::TQRCustomLabel>(QStringLiteral("TQRCustomLabel"), QStringLiteral("TQRPrintable"))}
      .Text("Caption")
      .Enum("Alignment", "TAlignment",
            {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")}, "taLeftJustify")
      .Bool("AutoSize", true)
      .Bool("AutoStretch", false)
      .Bool("WordWrap", true);
  E.AddClass<::TQRLabel>(QStringLiteral("TQRLabel"), QStringLiteral("TQRCustomLabel"));
  TProps{E.AddClass<::TQRDBText>(QStringLiteral("TQRDBText"), QStringLiteral("TQRCustomLabel"))}.DataSet().Text("DataField").Text(
      "Mask");
  TProps{E.AddClass<::TQRExpr>(QStringLiteral("TQRExpr"), QStringLiteral("TQRCustomLabel"))}
      .Text("Expression")
      .Bool("ResetAfterPrint", false)
      .Text("Mask");
  TProps{E.AddClass<::TQRSysData>(QStringLiteral("TQRSysData"), QStringLiteral("TQRCustomLabel"))}
      .Enum("Data", "TQRSysDataType",
            {QStringLiteral("qrsTime"), QStringLiteral("qrsDate"), QStringLiteral("qrsDateTime"),
             QStringLiteral("qrsPageNumber"), QStringLiteral("qrsReportTitle"), QStringLiteral("qrsDetailCount"),
             QStringLiteral("qrsDetailNo")},
            "qrsTime")
      .Text("Text");
  // Lines has no setter, so a script edits the memo through the list's methods, and each edit is
  // stored at once.
  E.AddClass<::TQRMemo>(QStringLiteral("TQRMemo"), QStringLiteral("TQRCustomLabel"))
      .Property(QStringLiteral("Lines"), QStringLiteral("TStrings"),
                [](TObject *O, const TValue *) { return HeldObject<TDkrpScriptLines>(AccessOf(O).C); });
  TScriptClass &Shape = E.AddClass<::TQRShape>(QStringLiteral("TQRShape"), QStringLiteral("TQRPrintable"));
  TProps{Shape}.Enum("Shape", "TQRShapeType",
                     {QStringLiteral("qrsRectangle"), QStringLiteral("qrsCircle"), QStringLiteral("qrsVertLine"),
                      QStringLiteral("qrsHorLine"), QStringLiteral("qrsTopAndBottom"), QStringLiteral("qrsRightAndLeft")},
                     "qrsRectangle");
  // Pen and Brush are handed out as wrappers with no setter, so they are changed member by member,
  // for example through the pen's colour.
  Shape.Property(QStringLiteral("Pen"), QStringLiteral("TPen"),
                 [](TObject *O, const TValue *) { return HeldObject<TDkrpScriptPen>(AccessOf(O).C); })
      .Property(QStringLiteral("Brush"), QStringLiteral("TBrush"),
                [](TObject *O, const TValue *) { return HeldObject<TDkrpScriptBrush>(AccessOf(O).C); });
  // A picture the script loads is the control's stored picture from then on.
  const auto Picture = [](TObject *O, const TValue *) {
    // The lambdas keep a guarded pointer because the script may hold the picture longer than the
    // control lives; each use then checks it through Live.
    QPointer<TDkrpComponent> C = AccessOf(O).C;
    return HeldObject<TScriptPictureView>(
        [C] {
          // A control without a stored picture gives a null QImage and no error.
          const TDkrpValue *V = Live(C)->Value(QStringLiteral("Picture.Data"));
          return V ? DkrpPictureImage(*V) : QImage();
        },
        [C](const QImage &I) { Live(C)->SetValue(QStringLiteral("Picture.Data"), DkrpPictureValue(I)); });
  };
  TScriptClass &Image = E.AddClass<::TQRImage>(QStringLiteral("TQRImage"), QStringLiteral("TQRPrintable"));
  TProps{Image}.Bool("Center", false).Bool("Stretch", false).Bool("AutoSize", false);
  Image.Property(QStringLiteral("Picture"), QStringLiteral("TPicture"), Picture,
                 [](TObject *O, const TValue *, const TValue &V) {
                   // Either a whole picture or a single graphic can be assigned, and its image is
                   // copied. Any other object leaves the image null, and that null image is still
                   // stored in place of the old picture.
                   QImage I;
                   if (auto *P = dynamic_cast<TScriptPicture *>(V.AsObject()))
                     I = P->Image();
                   else if (auto *G = dynamic_cast<TScriptGraphic *>(V.AsObject()))
                     I = G->Image;
                   AccessOf(O).C->SetValue(QStringLiteral("Picture.Data"), DkrpPictureValue(I));
                 });
  TProps{E.AddClass<::TQRDBImage>(QStringLiteral("TQRDBImage"), QStringLiteral("TQRImage"))}.DataSet().Text("DataField");
  TScriptClass &Code = E.AddClass<::TDkQrBarcodeImage>(QStringLiteral("TDkQrBarcodeImage"), QStringLiteral("TQRImage"));
  TProps{Code}.DataSet();
  // Goes through the component's own DataField methods, unlike the DataField of TQRDBImage above,
  // which is a plain stream value.
  Code.Property(
      QStringLiteral("DataField"), QStringLiteral("string"),
      [](TObject *O, const TValue *) { return TValue(dynamic_cast<::TDkQrBarcodeImage *>(O)->DataField()); },
      [](TObject *O, const TValue *, const TValue &V) { dynamic_cast<::TDkQrBarcodeImage *>(O)->SetDataField(V.AsString()); });
}

} // namespace

// Runs during static initialisation, called from the registration constant in DkRaporRegister.cpp,
// so it only hands over the two functions and touches no engine. The controls name the TQRFrame
// and TQRPrintableSize classes that ReportClasses adds, so the second group depends on the first.
void DkRaporScriptSiniflariKaydet() {
  SetImportGroup(TImportGroup::ReportClasses, ReportClasses);
  SetImportGroup(TImportGroup::ReportControls, ReportControls);
}
