// Writes a designed report (.dkrp) from its readable description at build time, with the
// report object model, so that the program's designer opens, edits and saves it as any
// report of its own.
//
//   dkrp-gen DESCRIPTION.json OUTPUT.dkrp
//
// A description is one JSON object. Sizes and places are millimetres, "yer" is
// [left, top, width, height] inside the band.
//
//   "baslik"    the report's title
//   "sayfa"     {"kagit": "A4" | "Custom", "yon": "dikey" | "yatay", "genislik", "uzunluk"
//               (custom paper), "kenar": [left, top, right, bottom], "yazi": font size,
//               "veri": the page's data set key, "fatura": {the invoice page's
//               HAREKETBASLANGIC, HAREKETALANIYUKSEKLIK, HAREKETSAYISI}}
//   "moduller"  {data set key: module key of the catalogue} for the designer's data editor
//   "liste"     a list: the bands of the program's list frame (below), made for it
//   "bantlar"   [band, ...], after the list's bands
//
// A band: {"ad", "tur" (rbPageHeader, rbTitle, rbColumnHeader, rbDetail, rbSubDetail,
// rbGroupHeader, rbGroupFooter, rbSummary, rbPageFooter), "yukseklik", "veri" and
// "ana" (a sub-detail's data set key and master), "ustBant" / "altBant" (its header and
// footer bands), "ifade" (makes a group band of the expression), "yeniSayfa",
// "cerceve" ["ust", "alt", "sol", "sag"], "kontroller": [control, ...]}.
//
// A control is one of: {"metin": caption}, {"parametre": parameter name},
// {"alan": "KEY.FIELD", "kayit": n (record n of the data set)}, {"ifade": expression,
// "sifirla": reset after printing}, {"sistem": "sayfa" | "tarih" | "saat" | "tarihsaat",
// "metin": text before it}, {"kutu": true} (a rectangle), {"cizgi": true} (a horizontal
// line); with "yer", and as it needs "ad", "yazi" {"boyut", "kalin", "italik"},
// "hiza" ("sol", "sag", "orta"), "bicim" ("tutar" or a display mask), "sar" (the text wrapped in
// its box), "uzat" (wrapped, and the band grows with it), "cerceve", "sayfa" (the pages a
// text control prints on: "ilk", "son", "ilkHaric", "sonHaric"; every page without it).
// "sistem" may also be "sira", the record's number.
//
// The list frame ("liste"): {"veri": data set key, "donem": {"metin": caption, "bas": and
// "bit": the parameters of the period's dates (or "tarih": of one date)},
// "baslikParametre": a parameter whose value is the title (in the place of "baslik"),
// "sutunlar": [{"baslik", "alan" | "ifade" | "sistem", "ad", "genislik", "bicim",
// "hiza", "uzat" | "sar"}, ...], "toplamlar": [{"sutun": a column's field (or "ad"), or
// "baslik"; "alan" | "ifade", "bicim"}, ...], "kayitSayisi": false (no record count),
// "altToplam": {"baslik", "veri", "sutunlar": [...]}}. It makes a page header (company,
// title, the period on one line, left out when the form's dates are empty), a column
// header (under a totals data set of its own: a header of the list's rows only, printed
// again on each page of them), the detail line, a summary (the totals, the record count
// or "Kayıt bulunamadı." when there is no record), the rows of a totals data set under
// it, and a page footer (print date, page number).
//
// The generator refuses a control that leaves its band, two text controls of a band that
// overlap, and a text control whose widest expected value does not fit its box (measured
// with the fonts the report engine lays texts out with): its own caption, or the longest
// realistic value of what it shows (the table below: a company title of 60 letters, an
// amount of 12 digits, a description of 40 letters, a date and time, a page number). A
// wrapped box ("sar") must hold that value's lines; a stretching one ("uzat") grows with
// them. So a layout fault stops the build.
#include "dklib/dkrapor/files/DkrpModelU.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

const QString CAmountMask = QStringLiteral("#,##0.00");
constexpr double CPxPerMm = 96.0 / 25.4;
// The space between two columns of a list, and after a column aligned to the right (so
// that its figures stand apart from the next column's text).
constexpr double CGap = 1.5;
constexpr double CGapAfterRight = 3.5;

struct TFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString &AText) { throw TFault(AText.toStdString()); }

// The longest realistic value of a field, by its name; amounts by their display mask.
struct TWidest {
  QRegularExpression Field;
  QString Value;
};
const QList<TWidest> &WidestValues() {
  static const QList<TWidest> L{
      {QRegularExpression(QStringLiteral("UNVAN")), QStringLiteral("Kuzey Ege Büyük Otelcilik Turizm İnşaat Sanayi ve Ticaret AŞ")},
      {QRegularExpression(QStringLiteral("^(ACIKLAMA\\d*|FATURA_KALEMI)$")),
       QStringLiteral("Oda Ücreti ve Minibar Tüketimi (2 Kişi).")},
      {QRegularExpression(QStringLiteral("TARIH|VADE")), QStringLiteral("30.12.2026")},
  };
  return L;
}
const QString CWidestAmount = QStringLiteral("9.999.999.999,99");

class TGenerator {
public:
  explicit TGenerator(const QJsonObject &ADescription) : D(ADescription) {}
  TQuickRep *Build(TComponent *ARoot);

private:
  const QJsonObject D;
  TQuickRep *Page = nullptr;
  QString FontName = QStringLiteral("DejaVu Sans");
  double Width = 0;
  QHash<QString, int> Counters;
  QHash<QString, QString> Modules;

  QString UniqueName(const QString &APrefix) { return APrefix + QString::number(++Counters[APrefix]); }
  void SetPlace(TDkrpComponent *C, const QRectF &R, bool ABand);
  void SetFont(TDkrpComponent *C, const QJsonObject &AFont);
  void SetFrame(TDkrpComponent *C, const QJsonValue &AFrame);
  void BindHint(TDkrpComponent *C, const QString &AKey, const QString &AField = QString());
  TQRBand *NewBand(const QJsonObject &ABand);
  TDkrpComponent *NewControl(TQRBand *ABand, const QJsonObject &AControl);
  void Check(TQRBand *ABand);
  void CheckWidest(TDkrpComponent *C, const QJsonObject &AControl, const QString &AWhere);
  void BuildList(const QJsonObject &AList);
  QJsonArray ColumnControls(const QJsonArray &AColumns, const QString &AKey, bool ACaptions, double ATop);
};

QRectF RectOf(const QJsonValue &V, const QString &AWhat) {
  const QJsonArray A = V.toArray();
  if (A.size() != 4)
    Fail(AWhat + QStringLiteral(": \"yer\" must be [left, top, width, height]"));
  return QRectF(A[0].toDouble(), A[1].toDouble(), A[2].toDouble(), A[3].toDouble());
}

void TGenerator::SetPlace(TDkrpComponent *C, const QRectF &R, bool ABand) {
  // The pixels the designer shows (96 dpi), and the millimetres the engine and the
  // designer read.
  auto Px = [](double AMm) { return int(std::lround(AMm * CPxPerMm)); };
  C->SetLeft(Px(R.left()));
  C->SetTop(Px(R.top()));
  C->SetWidth(Px(R.width()));
  C->SetHeight(Px(R.height()));
  if (!ABand) {
    C->SetFloatProp(QStringLiteral("Size.Left"), R.left());
    C->SetFloatProp(QStringLiteral("Size.Top"), R.top());
  }
  C->SetFloatProp(QStringLiteral("Size.Width"), R.width());
  C->SetFloatProp(QStringLiteral("Size.Height"), R.height());
}

void TGenerator::SetFont(TDkrpComponent *C, const QJsonObject &AFont) {
  if (AFont.isEmpty())
    return;
  C->SetTextProp(QStringLiteral("Font.Name"), FontName);
  C->SetIntProp(QStringLiteral("Font.Size"),
                AFont.value(QStringLiteral("boyut")).toInt(Page->IntProp(QStringLiteral("Font.Size"), 8)));
  QStringList Style;
  if (AFont.value(QStringLiteral("kalin")).toBool())
    Style << QStringLiteral("fsBold");
  if (AFont.value(QStringLiteral("italik")).toBool())
    Style << QStringLiteral("fsItalic");
  C->SetSetProp(QStringLiteral("Font.Style"), Style);
  C->SetBoolProp(QStringLiteral("ParentFont"), false);
}

void TGenerator::SetFrame(TDkrpComponent *C, const QJsonValue &AFrame) {
  const QStringList Sides =
      AFrame.isString() && AFrame.toString() == QLatin1String("kutu")
          ? QStringList{QStringLiteral("ust"), QStringLiteral("alt"), QStringLiteral("sol"), QStringLiteral("sag")}
          : AFrame.toVariant().toStringList();
  const QHash<QString, QString> Names{{QStringLiteral("ust"), QStringLiteral("Frame.DrawTop")},
                                      {QStringLiteral("alt"), QStringLiteral("Frame.DrawBottom")},
                                      {QStringLiteral("sol"), QStringLiteral("Frame.DrawLeft")},
                                      {QStringLiteral("sag"), QStringLiteral("Frame.DrawRight")}};
  for (const QString &S : Sides) {
    if (!Names.contains(S))
      Fail(QStringLiteral("unknown frame side \"%1\"").arg(S));
    C->SetBoolProp(Names.value(S), true);
  }
}

void TGenerator::BindHint(TDkrpComponent *C, const QString &AKey, const QString &AField) {
  C->SetHintValue(QStringLiteral("DATASET"), AKey);
  C->SetHintValue(QStringLiteral("DATAFIELD"), AField);
  C->SetHintValue(QStringLiteral("GRUPADI"), Modules.value(AKey));
}

TQRBand *TGenerator::NewBand(const QJsonObject &B) {
  const QString Type = B.value(QStringLiteral("tur")).toString();
  static const QStringList Types{QStringLiteral("rbTitle"),       QStringLiteral("rbPageHeader"),
                                 QStringLiteral("rbColumnHeader"), QStringLiteral("rbDetail"),
                                 QStringLiteral("rbSubDetail"),    QStringLiteral("rbGroupHeader"),
                                 QStringLiteral("rbGroupFooter"),  QStringLiteral("rbSummary"),
                                 QStringLiteral("rbPageFooter")};
  if (!Types.contains(Type))
    Fail(QStringLiteral("unknown band type \"%1\"").arg(Type));
  TQRBand *Band = nullptr;
  if (Type == QLatin1String("rbSubDetail")) {
    auto *S = new TQRSubDetail(Page);
    if (B.contains(QStringLiteral("ana")))
      S->SetMaster(B.value(QStringLiteral("ana")).toString());
    if (B.contains(QStringLiteral("ustBant")))
      S->SetHeaderBand(B.value(QStringLiteral("ustBant")).toString());
    if (B.contains(QStringLiteral("altBant")))
      S->SetFooterBand(B.value(QStringLiteral("altBant")).toString());
    Band = S;
  } else if (B.contains(QStringLiteral("ifade"))) {
    auto *G = new TQRGroup(Page);
    G->SetExpression(B.value(QStringLiteral("ifade")).toString());
    if (B.value(QStringLiteral("herSayfada")).toBool())
      G->SetReprintOnNewPage(true);
    if (B.contains(QStringLiteral("altBant")))
      G->SetFooterBand(B.value(QStringLiteral("altBant")).toString());
    Band = G;
  } else {
    Band = new TQRBand(Page);
  }
  Band->SetName(B.contains(QStringLiteral("ad")) ? B.value(QStringLiteral("ad")).toString()
                                                 : UniqueName(Type.mid(2) + QStringLiteral("Band")));
  Band->SetBandType(Type);
  SetPlace(Band, QRectF(0, 0, Width, B.value(QStringLiteral("yukseklik")).toDouble()), true);
  if (B.value(QStringLiteral("yeniSayfa")).toBool())
    Band->SetForceNewPage(true);
  if (B.contains(QStringLiteral("veri")))
    BindHint(Band, B.value(QStringLiteral("veri")).toString());
  SetFrame(Band, B.value(QStringLiteral("cerceve")));
  for (const QJsonValue &C : B.value(QStringLiteral("kontroller")).toArray())
    NewControl(Band, C.toObject());
  Check(Band);
  return Band;
}

TDkrpComponent *TGenerator::NewControl(TQRBand *ABand, const QJsonObject &C) {
  const QString Where =
      ABand->Name() + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(C).toJson(QJsonDocument::Compact));
  const QRectF R = RectOf(C.value(QStringLiteral("yer")), Where);
  TDkrpComponent *Made = nullptr;
  auto Label = [&](TQRCustomLabel *L) {
    L->SetAutoSize(false);
    const bool Stretch = C.value(QStringLiteral("uzat")).toBool();
    L->SetWordWrap(Stretch || C.value(QStringLiteral("sar")).toBool());
    if (Stretch)
      L->SetAutoStretch(true);
    const QString Al = C.value(QStringLiteral("hiza")).toString();
    if (Al == QLatin1String("sag"))
      L->SetAlignment(QStringLiteral("taRightJustify"));
    else if (Al == QLatin1String("orta"))
      L->SetAlignment(QStringLiteral("taCenter"));
    else if (!Al.isEmpty() && Al != QLatin1String("sol"))
      Fail(Where + QStringLiteral(": unknown alignment"));
    const QString Mask = C.value(QStringLiteral("bicim")).toString();
    if (!Mask.isEmpty()) {
      const QString M = Mask == QLatin1String("tutar") ? CAmountMask : Mask;
      if (auto *T = dynamic_cast<TQRDBText *>(L))
        T->SetMask(M);
      else if (auto *E = dynamic_cast<TQRExpr *>(L))
        E->SetMask(M);
      else
        Fail(Where + QStringLiteral(": a display mask is for fields and expressions"));
    }
    Made = L;
  };
  if (C.contains(QStringLiteral("alan"))) {
    const QString Bound = C.value(QStringLiteral("alan")).toString();
    const qsizetype Dot = Bound.indexOf(QLatin1Char('.'));
    if (Dot <= 0)
      Fail(Where + QStringLiteral(": \"alan\" must be KEY.FIELD"));
    auto *T = new TQRDBText(ABand);
    T->SetName(C.contains(QStringLiteral("ad")) ? C.value(QStringLiteral("ad")).toString()
                                                : UniqueName(QStringLiteral("QRDBText")));
    SetPlace(T, R, false);
    BindHint(T, Bound.left(Dot), Bound.mid(Dot + 1));
    T->SetDataField(Bound);
    if (C.contains(QStringLiteral("kayit")))
      T->SetTag(-C.value(QStringLiteral("kayit")).toInt());
    Label(T);
  } else if (C.contains(QStringLiteral("ifade"))) {
    auto *E = new TQRExpr(ABand);
    E->SetName(C.contains(QStringLiteral("ad")) ? C.value(QStringLiteral("ad")).toString()
                                                : UniqueName(QStringLiteral("QRExpr")));
    SetPlace(E, R, false);
    E->SetExpression(C.value(QStringLiteral("ifade")).toString());
    if (C.value(QStringLiteral("sifirla")).toBool())
      E->SetResetAfterPrint(true);
    Label(E);
  } else if (C.contains(QStringLiteral("sistem"))) {
    static const QHash<QString, QString> Data{{QStringLiteral("sayfa"), QStringLiteral("qrsPageNumber")},
                                              {QStringLiteral("sira"), QStringLiteral("qrsDetailNo")},
                                              {QStringLiteral("tarih"), QStringLiteral("qrsDate")},
                                              {QStringLiteral("saat"), QStringLiteral("qrsTime")},
                                              {QStringLiteral("tarihsaat"), QStringLiteral("qrsDateTime")}};
    const QString What = C.value(QStringLiteral("sistem")).toString();
    if (!Data.contains(What))
      Fail(Where + QStringLiteral(": unknown system data"));
    auto *S = new TQRSysData(ABand);
    S->SetName(C.contains(QStringLiteral("ad")) ? C.value(QStringLiteral("ad")).toString()
                                                : UniqueName(QStringLiteral("QRSysData")));
    SetPlace(S, R, false);
    S->SetData(Data.value(What));
    S->SetText(C.value(QStringLiteral("metin")).toString());
    Label(S);
  } else if (C.contains(QStringLiteral("kutu")) || C.contains(QStringLiteral("cizgi"))) {
    auto *S = new TQRShape(ABand);
    S->SetName(C.contains(QStringLiteral("ad")) ? C.value(QStringLiteral("ad")).toString()
                                                : UniqueName(QStringLiteral("QRShape")));
    SetPlace(S, R, false);
    S->SetShape(C.contains(QStringLiteral("kutu")) ? QStringLiteral("qrsRectangle") : QStringLiteral("qrsHorLine"));
    Made = S;
  } else if (C.contains(QStringLiteral("metin")) || C.contains(QStringLiteral("parametre"))) {
    auto *L = new TQRLabel(ABand);
    L->SetName(C.contains(QStringLiteral("ad")) ? C.value(QStringLiteral("ad")).toString()
                                                : UniqueName(QStringLiteral("QRLabel")));
    SetPlace(L, R, false);
    if (C.contains(QStringLiteral("parametre"))) {
      const QString P = C.value(QStringLiteral("parametre")).toString();
      L->SetCaption(P);
      L->SetHintValue(QStringLiteral("PARAMETRE"), P);
    } else {
      L->SetCaption(C.value(QStringLiteral("metin")).toString());
    }
    Label(L);
  } else {
    Fail(Where + QStringLiteral(": unknown control"));
  }
  SetFont(Made, C.value(QStringLiteral("yazi")).toObject());
  SetFrame(Made, C.value(QStringLiteral("cerceve")));
  if (C.contains(QStringLiteral("sayfa"))) {
    static const QHash<QString, QString> Options{{QStringLiteral("ilk"), QStringLiteral("0")},
                                                 {QStringLiteral("son"), QStringLiteral("1")},
                                                 {QStringLiteral("ilkHaric"), QStringLiteral("2")},
                                                 {QStringLiteral("sonHaric"), QStringLiteral("3")}};
    const QString P = C.value(QStringLiteral("sayfa")).toString();
    if (!Options.contains(P) || !dynamic_cast<TQRCustomLabel *>(Made))
      Fail(Where + QStringLiteral(": \"sayfa\" is ilk, son, ilkHaric or sonHaric, of a text control"));
    Made->SetHintValue(QStringLiteral("PRINTOPTION"), Options.value(P));
  }
  CheckWidest(Made, C, Where);
  return Made;
}

// The widest value a text control shows must fit its box.
void TGenerator::CheckWidest(TDkrpComponent *C, const QJsonObject &AControl, const QString &AWhere) {
  if (!dynamic_cast<TQRCustomLabel *>(C))
    return;
  QString Value;
  if (AControl.contains(QStringLiteral("metin")) && !AControl.contains(QStringLiteral("sistem"))) {
    Value = AControl.value(QStringLiteral("metin")).toString();
  } else if (AControl.contains(QStringLiteral("sistem"))) {
    const QString What = AControl.value(QStringLiteral("sistem")).toString();
    const QString Data = What == QLatin1String("sayfa")       ? QStringLiteral("999")
                         : What == QLatin1String("sira")      ? QStringLiteral("9999")
                         : What == QLatin1String("tarih")     ? QStringLiteral("30.12.2026")
                         : What == QLatin1String("saat")      ? QStringLiteral("23:59:59")
                                                              : QStringLiteral("30.12.2026 23:59:59");
    Value = AControl.value(QStringLiteral("metin")).toString() + Data;
  } else if (AControl.value(QStringLiteral("bicim")).toString() == QLatin1String("tutar")) {
    Value = CWidestAmount;
  } else {
    // The fields it shows: a data field's, or those an expression names.
    QStringList Fields;
    if (AControl.contains(QStringLiteral("alan")))
      Fields << AControl.value(QStringLiteral("alan")).toString().section(QLatin1Char('.'), 1);
    static const QRegularExpression Named(QStringLiteral("\\.([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto M = Named.globalMatch(AControl.value(QStringLiteral("ifade")).toString()); M.hasNext();)
      Fields << M.next().captured(1);
    for (const TWidest &W : WidestValues()) {
      for (const QString &F : Fields)
        if (W.Field.match(F.toUpper()).hasMatch()) {
          Value = W.Value;
          break;
        }
      if (!Value.isEmpty())
        break;
    }
  }
  if (Value.isEmpty() || AControl.value(QStringLiteral("uzat")).toBool())
    return;
  // The control's font: its own, else the page's.
  const bool Own = !C->BoolProp(QStringLiteral("ParentFont"), true);
  const double Size = Own ? C->IntProp(QStringLiteral("Font.Size"), 8) : Page->IntProp(QStringLiteral("Font.Size"), 8);
  const QStringList Style = Own ? C->SetProp(QStringLiteral("Font.Style")) : QStringList();
  const QFont F = DkPrepLayoutFont(FontName, Size,
                                   (Style.contains(QStringLiteral("fsBold")) ? 1 : 0) |
                                       (Style.contains(QStringLiteral("fsItalic")) ? 2 : 0));
  const QFontMetricsF M(F);
  const double W = C->FloatProp(QStringLiteral("Size.Width"), 0), H = C->FloatProp(QStringLiteral("Size.Height"), 0);
  const double Need = M.horizontalAdvance(Value) / 100.0;
  if (!AControl.value(QStringLiteral("sar")).toBool()) {
    if (Need > W + 0.001)
      Fail(AWhere + QStringLiteral(": \"%1\" needs %2 mm, the box is %3 mm wide")
                        .arg(Value)
                        .arg(Need, 0, 'f', 1)
                        .arg(W));
    return;
  }
  // A wrapped box: the value's lines at its width, one under the other.
  const int Lines = int(DkPrepWrapLines(Value, F, W).size());
  const double Height = Lines * M.height() / 100.0;
  if (Height > H + 0.001)
    Fail(AWhere + QStringLiteral(": \"%1\" needs %2 lines (%3 mm), the box is %4 mm high")
                      .arg(Value)
                      .arg(Lines)
                      .arg(Height, 0, 'f', 1)
                      .arg(H));
}

// A control inside its band, and text controls that do not cover one another.
void TGenerator::Check(TQRBand *ABand) {
  const double W = ABand->FloatProp(QStringLiteral("Size.Width"), 0),
               H = ABand->FloatProp(QStringLiteral("Size.Height"), 0);
  constexpr double Eps = 0.001;
  struct TMetin {
    TDkrpComponent *C;
    QRectF R;
    QString Option;
  };
  QList<TMetin> Texts;
  for (TDkrpComponent *C : ABand->Children()) {
    const QRectF R(C->FloatProp(QStringLiteral("Size.Left"), 0), C->FloatProp(QStringLiteral("Size.Top"), 0),
                   C->FloatProp(QStringLiteral("Size.Width"), 0), C->FloatProp(QStringLiteral("Size.Height"), 0));
    if (R.left() < -Eps || R.top() < -Eps || R.right() > W + Eps || R.bottom() > H + Eps || R.width() <= 0 ||
        R.height() < 0)
      Fail(QStringLiteral("%1.%2 lies outside its band (%3 x %4 mm)").arg(ABand->Name(), C->Name()).arg(W).arg(H));
    if (dynamic_cast<TQRShape *>(C))
      continue;
    // Two controls that never print on the same page (the last page's and the others') may
    // share their place.
    const QString Option = C->HintValue(QStringLiteral("PRINTOPTION"));
    for (const TMetin &Other : Texts) {
      const QSet<QString> Pair{Option, Other.Option};
      if (Pair == QSet<QString>{QStringLiteral("1"), QStringLiteral("3")} ||
          Pair == QSet<QString>{QStringLiteral("0"), QStringLiteral("2")})
        continue;
      if (const QRectF I = R.intersected(Other.R); I.width() > Eps && I.height() > Eps)
        Fail(QStringLiteral("%1.%2 covers %1.%3").arg(ABand->Name(), C->Name(), Other.C->Name()));
    }
    Texts.append({C, R, Option});
  }
}

// Controls of the list's columns side by side: their captions, or their fields (or
// expressions) of the data set AKey.
QJsonArray TGenerator::ColumnControls(const QJsonArray &AColumns, const QString &AKey, bool ACaptions, double ATop) {
  QJsonArray R;
  double X = 0;
  for (const QJsonValue &V : AColumns) {
    const QJsonObject Col = V.toObject();
    const double W = Col.value(QStringLiteral("genislik")).toDouble();
    QJsonObject C;
    C[QStringLiteral("yer")] = QJsonArray{X, ATop, W, 4};
    const bool Amount = Col.value(QStringLiteral("bicim")).toString() == QLatin1String("tutar");
    const QString Align = Col.contains(QStringLiteral("hiza")) ? Col.value(QStringLiteral("hiza")).toString()
                          : Amount                             ? QStringLiteral("sag")
                                                               : QString();
    if (!Align.isEmpty())
      C[QStringLiteral("hiza")] = Align;
    if (ACaptions) {
      C[QStringLiteral("metin")] = Col.value(QStringLiteral("baslik"));
      C[QStringLiteral("yazi")] = QJsonObject{{QStringLiteral("kalin"), true}};
    } else {
      if (Col.contains(QStringLiteral("ifade")))
        C[QStringLiteral("ifade")] = Col.value(QStringLiteral("ifade"));
      else if (Col.contains(QStringLiteral("sistem")))
        C[QStringLiteral("sistem")] = Col.value(QStringLiteral("sistem"));
      else
        C[QStringLiteral("alan")] = AKey + QLatin1Char('.') + Col.value(QStringLiteral("alan")).toString();
      if (Col.contains(QStringLiteral("bicim")))
        C[QStringLiteral("bicim")] = Col.value(QStringLiteral("bicim"));
      for (const char *K : {"uzat", "sar"})
        if (Col.contains(QLatin1String(K)))
          C[QLatin1String(K)] = Col.value(QLatin1String(K));
    }
    R.append(C);
    X += W + (Align == QLatin1String("sag") ? CGapAfterRight : CGap);
  }
  const double Used = R.isEmpty() ? 0
                                  : R.last().toObject().value(QStringLiteral("yer")).toArray()[0].toDouble() +
                                        R.last().toObject().value(QStringLiteral("yer")).toArray()[2].toDouble();
  if (Used > Width + 0.001)
    Fail(QStringLiteral("the columns need %1 mm, the page has %2").arg(Used).arg(Width));
  return R;
}

void TGenerator::BuildList(const QJsonObject &L) {
  const QString Key = L.value(QStringLiteral("veri")).toString();
  const QString Title = D.value(QStringLiteral("baslik")).toString();
  const QJsonArray Columns = L.value(QStringLiteral("sutunlar")).toArray();
  Page->SetHintValue(QStringLiteral("DATASET"), Key);
  const QJsonObject Bold{{QStringLiteral("kalin"), true}};

  // The page header: the company, the title and the period.
  QJsonArray Head{
      QJsonObject{{QStringLiteral("alan"), QStringLiteral("SIRKET.TICARIUNVANI")},
                  {QStringLiteral("yer"), QJsonArray{0, 0, Width * 0.7, 4.5}},
                  {QStringLiteral("yazi"), QJsonObject{{QStringLiteral("boyut"), 9}, {QStringLiteral("kalin"), true}}}},
      QJsonObject{
          {L.contains(QStringLiteral("baslikParametre")) ? QStringLiteral("parametre") : QStringLiteral("metin"),
           L.contains(QStringLiteral("baslikParametre")) ? L.value(QStringLiteral("baslikParametre")).toString()
                                                         : Title},
          {QStringLiteral("yer"), QJsonArray{0, 5.5, Width, 7}},
          {QStringLiteral("hiza"), QStringLiteral("orta")},
          {QStringLiteral("yazi"), QJsonObject{{QStringLiteral("boyut"), 13}, {QStringLiteral("kalin"), true}}}}};
  double HeadHeight = 14;
  if (L.contains(QStringLiteral("donem"))) {
    // The period of the form's date filters on one line, left out when no date is chosen.
    const QJsonObject P = L.value(QStringLiteral("donem")).toObject();
    const QString Caption = P.value(QStringLiteral("metin")).toString().replace(QLatin1Char('\''), QStringLiteral("''"));
    auto Param = [](const QJsonValue &AName) {
      return QStringLiteral("PARAMETRE('%1')").arg(AName.toString());
    };
    QString Expr;
    if (P.contains(QStringLiteral("tarih"))) {
      const QString D = Param(P.value(QStringLiteral("tarih")));
      Expr = QStringLiteral("IF(ISNULL(%1), '', '%2: ' + %1)").arg(D, Caption);
    } else {
      const QString B = Param(P.value(QStringLiteral("bas"))), E = Param(P.value(QStringLiteral("bit")));
      Expr = QStringLiteral("IF(ISNULL(%1) AND ISNULL(%2), '', '%3: ' + %1 + ' - ' + %2)").arg(B, E, Caption);
    }
    Head.append(QJsonObject{{QStringLiteral("ad"), QStringLiteral("Donem")},
                            {QStringLiteral("ifade"), Expr},
                            {QStringLiteral("yer"), QJsonArray{0, 14, 120, 4.5}}});
    HeadHeight = 20;
  }
  NewBand({{QStringLiteral("ad"), QStringLiteral("SayfaBaslik")},
           {QStringLiteral("tur"), QStringLiteral("rbPageHeader")},
           {QStringLiteral("yukseklik"), HeadHeight},
           {QStringLiteral("kontroller"), Head}});
  // The column header and the detail line. Under a list with a totals data set of its own
  // the header heads the list's rows only (a group of all rows, printed again on each page
  // of them), not the pages of those totals.
  QJsonObject Header{{QStringLiteral("ad"), QStringLiteral("SutunBaslik")},
                     {QStringLiteral("tur"), QStringLiteral("rbColumnHeader")},
                     {QStringLiteral("yukseklik"), 6},
                     {QStringLiteral("cerceve"), QJsonArray{QStringLiteral("ust"), QStringLiteral("alt")}},
                     {QStringLiteral("kontroller"), ColumnControls(Columns, Key, true, 1)}};
  if (L.contains(QStringLiteral("altToplam"))) {
    Header[QStringLiteral("tur")] = QStringLiteral("rbGroupHeader");
    Header[QStringLiteral("ifade")] = QStringLiteral("'Liste'");
    Header[QStringLiteral("herSayfada")] = true;
  }
  NewBand(Header);
  NewBand({{QStringLiteral("ad"), QStringLiteral("Detay")},
           {QStringLiteral("tur"), QStringLiteral("rbDetail")},
           {QStringLiteral("yukseklik"), 5},
           {QStringLiteral("kontroller"), ColumnControls(Columns, Key, false, 0.5)}});

  // The summary: the totals under their columns, the named totals, the record count (or
  // "Kayıt bulunamadı." when there is no record).
  QJsonArray Sum;
  double Y = 1;
  QHash<QString, QPair<double, double>> Places;
  const QJsonArray Captions = ColumnControls(Columns, Key, true, 0);
  for (qsizetype I = 0; I < Captions.size(); ++I) {
    const QJsonArray R = Captions[I].toObject().value(QStringLiteral("yer")).toArray();
    const QJsonObject Col = Columns[I].toObject();
    Places.insert(Col.contains(QStringLiteral("ad")) ? Col.value(QStringLiteral("ad")).toString()
                                                     : Col.value(QStringLiteral("alan")).toString(),
                  {R[0].toDouble(), R[2].toDouble()});
  }
  auto TotalControl = [](const QJsonObject &T, double AX, double AY, double AW) {
    QJsonObject C{{QStringLiteral("yer"), QJsonArray{AX, AY, AW, 4}}};
    if (T.contains(QStringLiteral("ifade")))
      C[QStringLiteral("ifade")] = T.value(QStringLiteral("ifade"));
    else
      C[QStringLiteral("alan")] = T.value(QStringLiteral("alan"));
    const QString Mask =
        T.contains(QStringLiteral("bicim")) ? T.value(QStringLiteral("bicim")).toString() : QStringLiteral("tutar");
    if (!Mask.isEmpty())
      C[QStringLiteral("bicim")] = Mask;
    C[QStringLiteral("hiza")] =
        T.contains(QStringLiteral("hiza")) ? T.value(QStringLiteral("hiza")).toString() : QStringLiteral("sag");
    C[QStringLiteral("yazi")] = QJsonObject{{QStringLiteral("kalin"), true}};
    return C;
  };
  const QJsonArray Totals = L.value(QStringLiteral("toplamlar")).toArray();
  double FirstUnder = Width;
  for (const QJsonValue &V : Totals) {
    const QJsonObject T = V.toObject();
    if (!T.contains(QStringLiteral("sutun")))
      continue;
    const QString Col = T.value(QStringLiteral("sutun")).toString();
    if (!Places.contains(Col))
      Fail(QStringLiteral("a total under the unknown column \"%1\"").arg(Col));
    const auto [CX, CW] = Places.value(Col);
    Sum.append(TotalControl(T, CX, Y, CW));
    FirstUnder = qMin(FirstUnder, CX);
  }
  if (FirstUnder < Width) {
    const double W = qMin(40.0, FirstUnder - CGap);
    if (W < 10)
      Fail(QStringLiteral("no room for the caption of the totals"));
    Sum.append(QJsonObject{{QStringLiteral("metin"), QStringLiteral("Genel Toplam")},
                           {QStringLiteral("yer"), QJsonArray{FirstUnder - CGap - W, Y, W, 4}},
                           {QStringLiteral("hiza"), QStringLiteral("sag")},
                           {QStringLiteral("yazi"), Bold}});
    Y += 5;
  }
  // Named totals, three a line.
  int N = 0;
  const double PairW = (Width - 2 * CGap) / 3;
  for (const QJsonValue &V : Totals) {
    const QJsonObject T = V.toObject();
    if (T.contains(QStringLiteral("sutun")))
      continue;
    const double PX = (N % 3) * (PairW + CGap);
    // The caption, and the value right after it.
    const double CapW = qMin(40.0, PairW * 0.5), ValW = qMin(32.0, PairW - CapW);
    Sum.append(QJsonObject{{QStringLiteral("metin"), T.value(QStringLiteral("baslik")).toString() + QLatin1Char(':')},
                           {QStringLiteral("yer"), QJsonArray{PX, Y, CapW, 4}},
                           {QStringLiteral("yazi"), Bold}});
    Sum.append(TotalControl(T, PX + CapW, Y, ValW));
    if (++N % 3 == 0)
      Y += 5;
  }
  if (N % 3 != 0)
    Y += 5;
  Sum.append(QJsonObject{
      {QStringLiteral("ad"), QStringLiteral("KayitSayisi")},
      {QStringLiteral("ifade"), L.value(QStringLiteral("kayitSayisi")).toBool(true)
                                    ? QStringLiteral("IF(COUNT = 0, 'Kayıt bulunamadı.', 'Kayıt Sayısı: ' + COUNT)")
                                    : QStringLiteral("IF(COUNT = 0, 'Kayıt bulunamadı.', '')")},
      {QStringLiteral("yer"), QJsonArray{0, Y, 80, 4.5}},
      {QStringLiteral("yazi"), Bold}});
  Y += 5.5;
  NewBand({{QStringLiteral("ad"), QStringLiteral("Ozet")},
           {QStringLiteral("tur"), QStringLiteral("rbSummary")},
           {QStringLiteral("yukseklik"), Y},
           {QStringLiteral("cerceve"), QJsonArray{QStringLiteral("ust")}},
           {QStringLiteral("kontroller"), Sum}});

  // The rows of a totals data set under the summary.
  if (L.contains(QStringLiteral("altToplam"))) {
    const QJsonObject A = L.value(QStringLiteral("altToplam")).toObject();
    const QString AKey = A.value(QStringLiteral("veri")).toString();
    const QJsonArray ACols = A.value(QStringLiteral("sutunlar")).toArray();
    QJsonArray AHead = ColumnControls(ACols, AKey, true, 6);
    AHead.prepend(QJsonObject{
        {QStringLiteral("metin"), A.value(QStringLiteral("baslik"))},
        {QStringLiteral("yer"), QJsonArray{0, 0.5, Width, 4.5}},
        {QStringLiteral("yazi"), QJsonObject{{QStringLiteral("boyut"), 9}, {QStringLiteral("kalin"), true}}}});
    NewBand({{QStringLiteral("ad"), QStringLiteral("AltToplamBaslik")},
             {QStringLiteral("tur"), QStringLiteral("rbGroupHeader")},
             {QStringLiteral("yukseklik"), 11},
             {QStringLiteral("cerceve"), QJsonArray{QStringLiteral("alt")}},
             {QStringLiteral("kontroller"), AHead}});
    NewBand({{QStringLiteral("ad"), QStringLiteral("AltToplam")},
             {QStringLiteral("tur"), QStringLiteral("rbSubDetail")},
             {QStringLiteral("yukseklik"), 5},
             {QStringLiteral("veri"), AKey},
             {QStringLiteral("ana"), QStringLiteral("Ozet")},
             {QStringLiteral("ustBant"), QStringLiteral("AltToplamBaslik")},
             {QStringLiteral("kontroller"), ColumnControls(ACols, AKey, false, 0.5)}});
  }

  // The page footer: the print date and the page number.
  NewBand({{QStringLiteral("ad"), QStringLiteral("SayfaAlt")},
           {QStringLiteral("tur"), QStringLiteral("rbPageFooter")},
           {QStringLiteral("yukseklik"), 6},
           {QStringLiteral("cerceve"), QJsonArray{QStringLiteral("ust")}},
           {QStringLiteral("kontroller"),
            QJsonArray{QJsonObject{{QStringLiteral("sistem"), QStringLiteral("tarihsaat")},
                                   {QStringLiteral("metin"), QStringLiteral("Yazdırma Tarihi: ")},
                                   {QStringLiteral("yer"), QJsonArray{0, 1, 70, 4}}},
                       QJsonObject{{QStringLiteral("sistem"), QStringLiteral("sayfa")},
                                   {QStringLiteral("metin"), QStringLiteral("Sayfa: ")},
                                   {QStringLiteral("yer"), QJsonArray{Width - 30, 1, 30, 4}},
                                   {QStringLiteral("hiza"), QStringLiteral("sag")}}}}});
}

TQuickRep *TGenerator::Build(TComponent *ARoot) {
  const QJsonObject S = D.value(QStringLiteral("sayfa")).toObject();
  const QJsonObject M = D.value(QStringLiteral("moduller")).toObject();
  for (auto I = M.constBegin(); I != M.constEnd(); ++I)
    Modules.insert(I.key(), I.value().toString());
  Modules.insert(QStringLiteral("SIRKET"), QStringLiteral("GENEL"));
  Modules.insert(QStringLiteral("GENEL"), QStringLiteral("GENEL"));

  Page = new TQuickRep(ARoot);
  Page->SetName(QStringLiteral("Report1"));
  Page->SetUnits(QStringLiteral("MM"));
  const QString Paper = S.value(QStringLiteral("kagit")).toString(QStringLiteral("A4"));
  if (Paper != QLatin1String("A4") && Paper != QLatin1String("Custom"))
    Fail(QStringLiteral("unknown paper \"%1\"").arg(Paper));
  TDkrpPage *P = Page->Page();
  P->SetPaperSize(Paper);
  const bool Landscape = S.value(QStringLiteral("yon")).toString() == QLatin1String("yatay");
  P->SetOrientation(Landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
  P->SetWidth(Paper == QLatin1String("A4") ? 210 : S.value(QStringLiteral("genislik")).toDouble(210));
  P->SetLength(Paper == QLatin1String("A4") ? 297 : S.value(QStringLiteral("uzunluk")).toDouble(297));
  const QJsonArray K = S.value(QStringLiteral("kenar")).toArray({10, 10, 10, 10});
  if (K.size() != 4)
    Fail(QStringLiteral("\"kenar\" must be [left, top, right, bottom]"));
  P->SetLeftMargin(K[0].toDouble());
  P->SetTopMargin(K[1].toDouble());
  P->SetRightMargin(K[2].toDouble());
  P->SetBottomMargin(K[3].toDouble());
  const double PaperWidth = Landscape ? qMax(P->Width(), P->Length()) : P->Width();
  Width = PaperWidth - P->LeftMargin() - P->RightMargin();
  Page->SetTextProp(QStringLiteral("Font.Name"), FontName);
  Page->SetIntProp(QStringLiteral("Font.Size"), S.value(QStringLiteral("yazi")).toInt(8));
  Page->SetReportTitle(D.value(QStringLiteral("baslik")).toString());
  if (S.contains(QStringLiteral("veri")))
    Page->SetHintValue(QStringLiteral("DATASET"), S.value(QStringLiteral("veri")).toString());
  const QJsonObject F = S.value(QStringLiteral("fatura")).toObject();
  for (const char *N : {"HAREKETBASLANGIC", "HAREKETALANIYUKSEKLIK", "HAREKETSAYISI"}) {
    const QString Name = QString::fromLatin1(N);
    if (F.contains(Name))
      Page->SetHintValue(Name, QString::number(F.value(Name).toDouble()));
  }

  if (D.contains(QStringLiteral("liste")))
    BuildList(D.value(QStringLiteral("liste")).toObject());
  for (const QJsonValue &B : D.value(QStringLiteral("bantlar")).toArray())
    NewBand(B.toObject());

  // The page's band switches, as the designer keeps them.
  TDkrpBands *B = Page->Bands();
  B->SetHasTitle(Page->BandOf(QStringLiteral("rbTitle")));
  B->SetHasPageHeader(Page->BandOf(QStringLiteral("rbPageHeader")));
  B->SetHasColumnHeader(Page->BandOf(QStringLiteral("rbColumnHeader")));
  B->SetHasDetail(Page->BandOf(QStringLiteral("rbDetail")));
  B->SetHasSummary(Page->BandOf(QStringLiteral("rbSummary")));
  B->SetHasPageFooter(Page->BandOf(QStringLiteral("rbPageFooter")));
  return Page;
}

} // namespace

int main(int argc, char **argv) {
  // Texts are measured with the system's fonts (fontconfig's, as the report engine lays
  // them out); no screen is needed, and none is asked for whatever the desktop is. Qt's
  // word on a missing runtime folder, which a build machine has no use for, is left out.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &AText) {
    if (!AText.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
      std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
  });
  QGuiApplication App(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: dkrp-gen DESCRIPTION.json OUTPUT.dkrp\n");
    return 2;
  }
  const QString In = QString::fromLocal8Bit(argv[1]), Out = QString::fromLocal8Bit(argv[2]);
  try {
    QFile F(In);
    if (!F.open(QIODevice::ReadOnly))
      Fail(QStringLiteral("cannot read the description"));
    QJsonParseError E;
    const QJsonDocument Doc = QJsonDocument::fromJson(F.readAll(), &E);
    if (E.error != QJsonParseError::NoError)
      Fail(QStringLiteral("%1 at offset %2").arg(E.errorString()).arg(E.offset));
    if (!Doc.isObject())
      Fail(QStringLiteral("the description is no JSON object"));
    TComponent Root;
    TQuickRep *Page = TGenerator(Doc.object()).Build(&Root);
    SaveDkrpReport(Out, {Page});
  } catch (const Exception &X) {
    std::fprintf(stderr, "dkrp-gen: %s: %s\n", argv[1], X.Message.toLocal8Bit().constData());
    return 1;
  } catch (const std::exception &X) {
    std::fprintf(stderr, "dkrp-gen: %s: %s\n", argv[1], X.what());
    return 1;
  }
  return 0;
}
