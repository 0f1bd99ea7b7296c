/*
 * Builds the text of a UBL invoice or credit note from the model objects and collects a message
 * for each problem it finds. XMLHazirla takes one of two roads: when no event can step in, lines
 * go to their schema place in FOrdered and the finished text is handed to FXMLList in one piece;
 * otherwise they gather in FXMLList, script events may rewrite them, and a sort puts them in
 * order. Both roads run WriteSections, and FDirect tells the text primitives where to write. A
 * build fails on any nonblank text in FErrorList, including messages from before it; Temizle
 * empties that list, a build does not.
 */
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"
#include "dklib/edoc/ubl/DkUBLSections.h"

#include "dklib/edoc/ubl/DkXMLClass.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"

using namespace DkEGenelU;
using namespace DkUBL;

// ---------------------------------------------------------------------------------------
// Model

void TEKParametreler::AddParams(const QString &AName, const QString &AValue) {
  // An empty value removes the entry.
  Params.SetValues(AName, AValue);
}

// The parties, the tourist data, the extra parameters and the totals exist from the start, so code
// that fills or reads a new invoice can use these pointers without creating them first.
TFatura::TFatura()
    : ALICI(std::make_unique<TKisi>()), DIGER_ALICI(std::make_unique<TKisi>()),
      GONDEREN(std::make_unique<TKisi>()), YOLCUBERABER(std::make_unique<TYolcuBeraber>()),
      EKParametreler(std::make_unique<TEKParametreler>()), TOPLAMLAR(std::make_unique<TToplamlar>()) {}

TFatura::~TFatura() = default;

namespace DkUBL {

// SenaryoNo finds its number by trying 1 to 4 against this switch, so a new scenario needs a case
// here and a higher bound there.
QString SenaryoAdi(int ASenaryo) {
  switch (ASenaryo) {
  case 1: return QStringLiteral("TEMELFATURA");
  case 2: return QStringLiteral("TICARIFATURA");
  case 3: return QStringLiteral("IHRACAT");
  case 4: return QStringLiteral("YOLCUBERABERFATURA");
  default: return QString();
  }
}

QString OdemeSekliAdi(int AOdemeTuru) {
  switch (AOdemeTuru) {
  case 1:
  case 97: return QStringLiteral("ODEMEARACISI");
  case 10: return QStringLiteral("KAPIDAODEME");
  case 30: return QStringLiteral("EFT/HAVALE");
  case 48: return QStringLiteral("KREDIKARTI/BANKAKARTI");
  default: return QString();
  }
}

QString FaturaTipiAdi(TEFaturaTipi ATip) {
  switch (ATip) {
  case EFT_Satis: return QStringLiteral("SATIS");
  case EFT_Tevkifat: return QStringLiteral("TEVKIFAT");
  case EFT_Istisna: return QStringLiteral("ISTISNA");
  case EFT_IhracKayitli: return QStringLiteral("IHRACKAYITLI");
  case EFT_SGK: return QStringLiteral("SGK");
  case EFT_Iade: return QStringLiteral("IADE");
  case EFT_Ozel_Matrah: return QStringLiteral("OZELMATRAH");
  case EFT_Tevkifat_Iade: return QStringLiteral("TEVKIFATIADE");
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler that
  // checks enumerations can report an enumerator without a case.
  return QString();
}

int SenaryoNo(const QString &AText) {
  for (int I = 1; I <= 4; ++I)
    if (SenaryoAdi(I) == AText)
      return I;
  // An empty text also ends here, because none of the names for 1 to 4 is empty.
  return 0;
}

// Walks the enumerators as consecutive integers, from EFT_Satis (0) to EFT_Tevkifat_Iade (7); a
// new type must extend that run and the loop's bound. An unknown text gives the same result as
// "SATIS", so a caller that must tell them apart has to compare the text itself.
TEFaturaTipi FaturaTipiNo(const QString &AText) {
  for (int I = EFT_Satis; I <= EFT_Tevkifat_Iade; ++I)
    if (FaturaTipiAdi(TEFaturaTipi(I)) == AText)
      return TEFaturaTipi(I);
  return EFT_Satis;
}

} // namespace DkUBL

// ---------------------------------------------------------------------------------------
// TDkUBL: life cycle

namespace {

const QLatin1String sLineBreak("\r\n");

// Joins the attributes in the order given and escapes nothing, so names and values must be
// constants without quotes or markup characters.
QString RootTag(const char *AName, std::initializer_list<std::pair<const char *, const char *>> AAttributes) {
  QString S = QLatin1Char('<') + QLatin1String(AName);
  for (const auto &[Name, Value] : AAttributes)
    S += QLatin1Char(' ') + QLatin1String(Name) + QLatin1String("=\"") + QLatin1String(Value) + QLatin1Char('"');
  return S + QLatin1Char('>');
}

TADMemTable *NewCodeTable(TComponent *AOwner) { return new TADMemTable(AOwner); }

// The writer's text list. A direct build hands it the document as one text; the list
// makes its lines from that text when they are first read or changed, so that a build
// whose lines nobody reads makes none.
class TDkUBLTextList : public TStringList {
public:
  // The lines become those of the text (lines joined by CR LF).
  void SetDocument(QString AText) {
    // Lines of an earlier document go first, so that none of them stay in the list beside the
    // pending text.
    TStringList::Clear();
    FDocument = std::move(AText);
    FPending = true;
  }
  // The document text while its lines are not made yet.
  bool Pending() const { return FPending; }
  // Filled only while Pending() is true; making the lines empties it, so ask Pending() first.
  const QString &Document() const { return FDocument; }

  // Each override that touches lines goes through Made() and then calls the base method by its
  // qualified name, which keeps the call from coming back to the override. An access that skipped
  // Made() would find an empty list while a document is pending.
  int Count() const override { return Made().TStringList::Count(); }
  QString Get(int Index) const override { return Made().TStringList::Get(Index); }
  void Put(int Index, const QString &S) override { Made().TStringList::Put(Index, S); }
  TObject *GetObject(int Index) const override { return Made().TStringList::GetObject(Index); }
  void PutObject(int Index, TObject *AObject) override { Made().TStringList::PutObject(Index, AObject); }
  int AddObject(const QString &S, TObject *AObject) override { return Made().TStringList::AddObject(S, AObject); }
  void InsertObject(int Index, const QString &S, TObject *AObject) override {
    Made().TStringList::InsertObject(Index, S, AObject);
  }
  void Delete(int Index) override { Made().TStringList::Delete(Index); }
  // A pending document is dropped without being split into lines. If the flag stayed up, the next
  // read would bring the cleared text back.
  void Clear() override {
    FPending = false;
    FDocument.clear();
    TStringList::Clear();
  }
  void Exchange(int Index1, int Index2) override { Made().TStringList::Exchange(Index1, Index2); }
  // Making the lines first also lowers the pending flag; otherwise a later read would overwrite
  // what was assigned here.
  void Assign(const TStrings *ASource) override { Made().TStringList::Assign(ASource); }
  using TStringList::Assign;
  bool Find(const QString &S, int &AIndex) const override { return Made().TStringList::Find(S, AIndex); }
  int IndexOf(const QString &S) const override { return Made().TStringList::IndexOf(S); }
  void Sort() override { Made().TStringList::Sort(); }
  void CustomSort(const TStringListSortCompare &ACompare) override { Made().TStringList::CustomSort(ACompare); }

private:
  // Turns the pending text into lines once, on first use. The const_cast lets the const readers do
  // this, so even a first read changes the object and must not run beside another access.
  TDkUBLTextList &Made() const {
    auto *Self = const_cast<TDkUBLTextList *>(this);
    if (FPending) {
      // The text moves to a local and the flag falls before SetText runs. Any override that
      // SetText calls comes back through Made(), which would start over with the flag still up,
      // and Clear() empties FDocument.
      const QString Text = std::move(Self->FDocument);
      Self->FDocument.clear();
      Self->FPending = false;
      Self->TStrings::SetText(Text);
    }
    return *Self;
  }
  QString FDocument;
  bool FPending = false;
};

// The cast holds because the constructor puts a TDkUBLTextList into FXMLList and nothing here
// replaces that object; any other list type there would make it undefined.
TDkUBLTextList &TextList(const std::unique_ptr<TStringList> &AList) { return static_cast<TDkUBLTextList &>(*AList); }

} // namespace

TDkUBL::TDkUBL(TComponent *AOwner)
    : QObject(nullptr), TComponent(AOwner), FFatura(std::make_unique<TFatura>()),
      FFaturaHareketleri(std::make_unique<TFaturaHareketleri>()), FXMLList(std::make_unique<TDkUBLTextList>()),
      FErrorList(std::make_unique<TStringList>()), FErrorCodeList(std::make_unique<TStringList>()) {
  SetName(QStringLiteral("DkUBLFATURA"));
  FDkXMLClass = new TDkXMLClass(this);
  FIstisnaKodlari = NewCodeTable(this);
  FOzelMatrahKodlari = NewCodeTable(this);
  FTevkifatKodlari = NewCodeTable(this);
  FStopajKodlari = NewCodeTable(this);
}

TDkUBL::~TDkUBL() = default;

// The build and the tag methods read the invoice without a null test, so a real object must be in
// place before they run. Passing the object already held does no harm, since release() empties the
// pointer before reset() stores it again.
void TDkUBL::SetFatura(TFatura *AValue) {
  (void)FFatura.release(); // the previous invoice is the caller's from here on
  FFatura.reset(AValue);
}

// After a null, Temizle creates a new list, but AddFaturaHareket expects one to be there.
void TDkUBL::SetFaturaHareketleri(TFaturaHareketleri *AValue) {
  (void)FFaturaHareketleri.release(); // the previous list is the caller's from here on
  FFaturaHareketleri.reset(AValue);
}

// Pointers to the old invoice and its parts, and to the old lines, are invalid afterwards, while a
// line list that exists stays the same object. The integrator kind, the code tables and the
// signing firm's number are settings and survive.
void TDkUBL::Temizle() {
  FFatura = std::make_unique<TFatura>();
  if (FFaturaHareketleri)
    FFaturaHareketleri->Clear();
  else
    FFaturaHareketleri = std::make_unique<TFaturaHareketleri>();
  // The order tables depend on the document type of the invoice just freed, so FindSortList gives
  // nullptr until the next build, sort or FillSortTables.
  FSiralama = nullptr;
  FErrorList->Clear();
  FErrorCodeList->Clear();
  FXMLList->Clear();
}

TFaturaHareket *TDkUBL::AddFaturaHareket() { return FFaturaHareketleri->Add(new TFaturaHareket); }

void TDkUBL::SetComponent(const QString &ASablonXmlFileName, int AIhracKaydi,
                          TEF_IntegratorType AEF_IntegratorType) {
  // Set before the early return, so the integrator kind takes effect even without a template. In
  // that case the code tables keep whatever they held.
  FIntegratorType = AEF_IntegratorType;
  if (ASablonXmlFileName.isEmpty() || !FileExists(ASablonXmlFileName))
    return;
  // The template is read once for all four lists.
  DkEGenelU::LoadXMLFile(FSablonXML, ASablonXmlFileName);
  DkEGenelU::LoadCodeList(FSablonXML, FTevkifatKodlari, QStringLiteral("ERP_kismiTevkifatUygulananIslemTurleri"));
  // Only the value 1 selects the exemptions for export-registered sales; any other value loads the
  // full exemption list into the same table.
  DkEGenelU::LoadCodeList(FSablonXML, FIstisnaKodlari,
                          AIhracKaydi == 1 ? QStringLiteral("ERP_ihracKayitliIstisnalar")
                                           : QStringLiteral("ERP_tumIstisnalar"));
  DkEGenelU::LoadCodeList(FSablonXML, FOzelMatrahKodlari, QStringLiteral("ozel_matrah_kodlari"));
  DkEGenelU::LoadCodeList(FSablonXML, FStopajKodlari, QStringLiteral("evrenselKesintiKodlari"));
}

// Codes are kept as decimal text and compared as numbers: AddError stores ecIstisnaFaturasi as
// "1", which is read back here as 1.
bool TDkUBL::FindError(TErrorCode AErrorCode) const {
  for (int I = 0; I < FErrorCodeList->Count(); ++I)
    if (StrToIntDef(Trim(FErrorCodeList->Get(I)), 0) == int(AErrorCode))
      return true;
  return false;
}

// A null table counts as closed and accepts every code. Locate moves the table's current record,
// so a caller that depends on its position must save it.
bool TDkUBL::KodGecerli(TDataSet *ATable, const QString &AFieldName, const QString &ACode) {
  if (!ATable || !ATable->Active())
    return true;
  // An open table without the field rejects every code, the opposite of a closed table.
  if (!ATable->Fields().FindField(AFieldName))
    return false;
  return ATable->Locate(AFieldName, ACode, 0);
}

// ---------------------------------------------------------------------------------------
// Fixed texts

QString TDkUBL::GetRootStart() const {
  // The sorted build asks for this text twice, once for the first line and once for the sorter, so
  // the document type must not change during a build.
  if (FFatura->EFATURA_TURU == 3)
    return RootTag("CreditNote", {{"xmlns", DkUBLNs::CreditNote},
                                  {"xmlns:cac", DkUBLNs::Cac},
                                  {"xmlns:cbc", DkUBLNs::Cbc},
                                  {"xmlns:ds", DkUBLNs::Ds},
                                  {"xmlns:ext", DkUBLNs::Ext},
                                  {"xmlns:ns10", DkUBLNs::Despatch},
                                  {"xmlns:ns11", DkUBLNs::Receipt},
                                  {"xmlns:ns8", DkUBLNs::Invoice},
                                  {"xmlns:ns9", DkUBLNs::AppResponse},
                                  {"xmlns:xades", DkUBLNs::Xades},
                                  {"xmlns:xsi", DkUBLNs::Xsi},
                                  {"xsi:schemaLocation",
                                   "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2 UBL-CreditNote-2.1.xsd"}});
  return RootTag("Invoice", {{"xmlns", DkUBLNs::Invoice},
                             {"xmlns:cac", DkUBLNs::Cac},
                             {"xmlns:cbc", DkUBLNs::Cbc},
                             {"xmlns:ccts-cct", DkUBLNs::Ccts},
                             {"xmlns:ds", DkUBLNs::Ds},
                             {"xmlns:ext", DkUBLNs::Ext},
                             {"xmlns:qdt", DkUBLNs::Qdt},
                             {"xmlns:udt", DkUBLNs::Udt},
                             {"xmlns:xades", DkUBLNs::Xades},
                             {"xmlns:xsd", DkUBLNs::Xsd},
                             {"xmlns:xsi", DkUBLNs::Xsi},
                             {"xsi:schemaLocation",
                              "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2 "
                              "D:/Mappings/CP/21/UBLTR_1.2.1_Paketi/xsdrt/maindoc/UBL-Invoice-2.1.xsd"}});
}

QString TDkUBL::GetRootEnd() const {
  return FFatura->EFATURA_TURU == 3 ? QStringLiteral("</CreditNote>") : QStringLiteral("</Invoice>");
}

QString TDkUBL::GetCustomizationID() const {
  return FFatura->EFATURA_TURU == 3 ? QStringLiteral("TR1.2.1") : QStringLiteral("TR1.2");
}

// Lets the section writers use the invoice names for both document types: for type 3 "InvoiceLine"
// becomes "CreditNoteLine" and "InvoicedQuantity" becomes "CreditedQuantity", in any letter case,
// and other names pass unchanged.
QString TDkUBL::GetLineNodeName(const QString &AName) const {
  if (FFatura->EFATURA_TURU != 3)
    return AName;
  if (AName.compare(QLatin1String("InvoiceLine"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("CreditNoteLine");
  if (AName.compare(QLatin1String("InvoicedQuantity"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("CreditedQuantity");
  return AName;
}

// ---------------------------------------------------------------------------------------
// Text primitives

void TDkUBL::AddError(const QString &AMessage, TErrorCode ACode) {
  // The message and the code are recorded independently. Only a message makes the build fail; a
  // code given with a blank message is stored for FindError and the build can still succeed.
  if (!Trim(AMessage).isEmpty())
    FErrorList->Add(AMessage);
  if (ACode != ecNone)
    FErrorCodeList->Add(IntToStr(int(ACode)));
}

void TDkUBL::WriteDirect(QStringView ALine) {
  QString &T = FOrdered.Text();
  // The offset is taken before the line is appended, because FOrdered.Line needs to know where the
  // finished line begins in the shared text.
  const qsizetype Begin = T.size();
  T += ALine;
  T += sLineBreak;
  using DkUBLSiralama::TOrderedText;
  // The order of the tests matters. An end tag also contains the mark that identifies a complete
  // element, so it must be recognised first. The UBLVersionID line holds its own closing tag and
  // counts as an element, while the opening UBLExtensions line matches neither test and counts as
  // a start.
  FOrdered.Line(Begin, ALine.startsWith(u"</")                              ? TOrderedText::lnEnd
                       : ALine.endsWith(u"/>") || ALine.contains(u"</") ? TOrderedText::lnElement
                                                                          : TOrderedText::lnStart);
}

// Pass a single tag or a single complete element per call, since a direct build works out the kind
// of line from its form.
void TDkUBL::AddValue(const QString &aValue) {
  if (FDirect) {
    WriteDirect(aValue);
    return;
  }
  FXMLList->Add(aValue);
}

void TDkUBL::AddSection(const QString &aSectionName, bool aStart) {
  // No event is fired on this branch, because CanWriteDirect has already ruled out a handler that
  // would receive it.
  if (FDirect) {
    QString &T = FOrdered.Text();
    const qsizetype Begin = T.size();
    T += aStart ? QLatin1String("<cac:") : QLatin1String("</cac:");
    T += aSectionName;
    T += QLatin1Char('>');
    T += sLineBreak;
    FOrdered.Line(Begin, aStart ? DkUBLSiralama::TOrderedText::lnStart : DkUBLSiralama::TOrderedText::lnEnd);
    return;
  }
  // Read once, so a handler that changes TriggerEvent during the first call still gets the
  // matching second call.
  const bool Events = TriggerEvent && OnAddSection;
  if (Events)
    OnAddSection(true, aSectionName, aStart);
  QString Line;
  // Seven characters cover the longer case, the end tag: six for its opening with the cac prefix
  // and one for the closing bracket.
  Line.reserve(aSectionName.size() + 7);
  Line += aStart ? QLatin1String("<cac:") : QLatin1String("</cac:");
  Line += aSectionName;
  Line += QLatin1Char('>');
  FXMLList->Add(Line);
  if (Events)
    OnAddSection(false, aSectionName, aStart);
}

QString TDkUBL::GetValueReplace(const QString &AValue) const { return DkEGenelU::EscapeXML(AValue, true); }

bool TDkUBL::ValueSartKontrol(const QString &AValue, const QString &AIsNullErrorMsg) const {
  if (FIntegratorType != IT_DTP && Trim(AIsNullErrorMsg).isEmpty())
    return true;
  // The comparison is textual, so "0" counts as missing but "0.00" passes.
  return !(AValue.isEmpty() || AValue == QLatin1String("0"));
}

void TDkUBL::AddValueV(const QString &aNode, const QString &aValue, const QString &IsNullErrorMsg) {
  WriteValue(aNode, aValue, nullptr, 0, nullptr, 0, IsNullErrorMsg, false);
}

void TDkUBL::AddValueV(const QString &aNode, const QString &aValue, const QStringList &aNodeIc,
                       const QStringList &aNodeIcValue, const QString &IsNullErrorMsg, bool aEmptyTag) {
  WriteValue(aNode, aValue, aNodeIc.constData(), int(aNodeIc.size()), aNodeIcValue.constData(),
             int(aNodeIcValue.size()), IsNullErrorMsg, aEmptyTag);
}

void TDkUBL::AddValueA(const QString &aNode, const QString &aValue, const QString &aAttribute,
                       const QString &aAttributeValue, const QString &IsNullErrorMsg) {
  // The two strings serve as arrays of one element, which spares building lists for the common
  // case of a single attribute.
  WriteValue(aNode, aValue, &aAttribute, 1, &aAttributeValue, 1, IsNullErrorMsg, false);
}

namespace {
// Blank after trimming (characters up to the blank count as white space).
bool IsBlank(const QString &S) {
  for (QChar C : S)
    if (C.unicode() > u' ')
      return false;
  return true;
}

// The first character XML 1.0 does not allow in a document (control characters but tab,
// CR and LF; U+FFFE, U+FFFF; a surrogate without its pair); -1 when there is none.
qsizetype FirstInvalidXMLChar(const QString &S) {
  for (qsizetype I = 0; I < S.size(); ++I) {
    const char16_t C = S.at(I).unicode();
    if (C < 0x20) {
      if (C != '\t' && C != '\r' && C != '\n')
        return I;
    } else if (C == 0xFFFE || C == 0xFFFF) {
      return I;
    } else if (QChar::isHighSurrogate(C)) {
      if (I + 1 >= S.size() || !QChar::isLowSurrogate(S.at(I + 1).unicode()))
        return I;
      // Steps over the low half of a valid pair. U+1F600, for example, is stored as D83D DE00;
      // without the step, DE00 would be tested alone on the next round and reported as unpaired.
      ++I;
    } else if (QChar::isLowSurrogate(C)) {
      return I;
    }
  }
  return -1;
}
} // namespace

void TDkUBL::WriteValue(const QString &aNode, const QString &aValue, const QString *ANames, int ACount,
                        const QString *AValues, int AValueCount, const QString &IsNullErrorMsg, bool aEmptyTag) {
  // The value is escaped before the first event, so a handler sees escaped text, and whatever it
  // puts in its place is written without further escaping. Attributes work the other way round:
  // the handler gets them raw and they are escaped afterwards.
  QString Value = Trim(GetValueReplace(aValue));
  QString Message = IsNullErrorMsg;
  const bool Events = TriggerEvent && bool(OnAddValue);

  std::unique_ptr<TStringList> Names, Values;
  QStringList EventNames, EventValues;
  if (Events) {
    Names = std::make_unique<TStringList>();
    Values = std::make_unique<TStringList>();
    for (int I = 0; I < ACount; ++I)
      Names->Add(ANames[I]);
    for (int I = 0; I < AValueCount; ++I)
      Values->Add(AValues[I]);
    // The handler may change the value, the message and both lists, and everything below works
    // with the result. A message it adds makes an optional value required, and one it empties
    // lifts the requirement.
    OnAddValue(true, aNode, Value, Names.get(), Values.get(), Message);
    // These local copies own the strings that ANames and AValues point to from here on, so they
    // must live until the element is written.
    EventNames = Names->ToStringList();
    EventValues = Values->ToStringList();
    ANames = EventNames.constData();
    ACount = int(EventNames.size());
    AValues = EventValues.constData();
    AValueCount = int(EventValues.size());
  }

  // The attribute values, escaped so that no attribute breaks the markup.
  QVarLengthArray<QString, 4> Escaped;
  // Values pair with names by position. With four names and three values the fourth attribute is
  // written empty; values beyond the last name are ignored.
  for (int I = 0; I < ACount; ++I)
    Escaped.append(I < AValueCount ? GetValueReplace(AValues[I]) : QString());

  // A character that XML cannot carry would make the document unreadable: the element
  // is left out and the build fails with a message naming it (the value first, then the
  // attributes in their order).
  const QString *Where = &Value;
  // The check comes after the event, so it also covers what a handler put in. The loop stops at
  // the first hit, leaving Where and Bad on the same string for the message.
  qsizetype Bad = FirstInvalidXMLChar(Value);
  for (int I = 0; Bad < 0 && I < ACount; ++I) {
    Where = &ANames[I];
    Bad = FirstInvalidXMLChar(*Where);
    if (Bad < 0) {
      Where = &Escaped[I];
      Bad = FirstInvalidXMLChar(*Where);
    }
  }
  if (Bad >= 0) {
    // The code unit is shown as at least four hexadecimal digits: a vertical tab, value 11,
    // becomes "b", then "B", then "000B".
    AddError(QStringLiteral("\"%1\" alanında XML belgesinde kullanılamayan bir karakter var (U+%2)!")
                 .arg(aNode, QString::number(Where->at(Bad).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    // The second event is fired here too, so a handler that pairs the calls stays in step when the
    // element is left out.
    if (Events)
      OnAddValue(false, aNode, Value, Names.get(), Values.get(), Message);
    return;
  }

  // The line goes straight into the document during a direct build, else into the list.
  QString Line;
  // In a direct build T is the document itself, so nothing may be appended on a path that leaves
  // Written false: a fragment without line end or FOrdered.Line entry would remain in the text.
  QString &T = FDirect ? FOrdered.Text() : Line;
  const qsizetype Begin = T.size();
  auto PutAttributes = [&] {
    for (int I = 0; I < ACount; ++I) {
      T += QLatin1Char(' ');
      T += ANames[I];
      T += QLatin1String("=\"");
      T += Escaped[I];
      T += QLatin1Char('"');
    }
  };
  bool Written = false;
  const bool HasMessage = !Message.isEmpty();
  if ((HasMessage && !ValueSartKontrol(Value, Message)) || aEmptyTag) {
    if (HasMessage) {
      AddError(Message);
    } else if (IsBlank(Value) && !IsBlank(aNode)) {
      T += QLatin1String("<cbc:");
      T += aNode;
      T += QLatin1Char(' ');
      PutAttributes();
      T += QLatin1String("/>");
      Written = true;
    }
  } else if (!IsBlank(Value) || FIntegratorType == IT_EDM || FIntegratorType == IT_QNB) {
    // An optional "0" is written, since only a blank value is dropped here.
    T += QLatin1String("<cbc:");
    T += aNode;
    PutAttributes();
    T += QLatin1Char('>');
    T += Value;
    T += QLatin1String("</cbc:");
    T += aNode;
    T += QLatin1Char('>');
    Written = true;
  }
  if (Written) {
    if (FDirect) {
      T += sLineBreak;
      FOrdered.Line(Begin, DkUBLSiralama::TOrderedText::lnElement);
    } else {
      FXMLList->Add(Line);
    }
  }

  // The line is already in place, so changes a handler makes to the value or the lists now no
  // longer reach the element.
  if (Events)
    OnAddValue(false, aNode, Value, Names.get(), Values.get(), Message);
}

void TDkUBL::AddReferences(const QString &aCode, const QString &aDocumentType, const QString &aDescription,
                           const QString &aErrorMessage, const QString &AID) {
  AddReferences2(aCode, aDocumentType, aDescription, aErrorMessage, AID, FFatura->FATURA_TARIHI);
}

void TDkUBL::AddReferences2(const QString &aCode, const QString &aDocumentType, const QString &aDescription,
                            const QString &aErrorMessage, const QString &AID, TDateTime ADate) {
  AddSection(QStringLiteral("AdditionalDocumentReference"), true);
  AddValueV(QStringLiteral("ID"), AID.isEmpty() ? QStringLiteral("1234") : AID, QString());
  AddValueV(QStringLiteral("IssueDate"), DkEGenelU::DateToXMLStr(ADate), QString());
  AddValueV(QStringLiteral("DocumentTypeCode"), aCode, QString());
  // aErrorMessage guards the document type alone; the other fields carry no message and count as
  // optional.
  AddValueV(QStringLiteral("DocumentType"), aDocumentType, aErrorMessage);
  // The test is needed because WriteValue would write an empty DocumentDescription for EDM and
  // QNB.
  if (!Trim(aDescription).isEmpty())
    AddValueV(QStringLiteral("DocumentDescription"), aDescription, QString());
  AddSection(QStringLiteral("AdditionalDocumentReference"), false);
}

void TDkUBL::AddEkBelge(const TEkBelge *AEkbelgeItem) {
  AddSection(QStringLiteral("AdditionalDocumentReference"), true);
  AddValueV(QStringLiteral("ID"), AEkbelgeItem->ID, QString());
  AddValueV(QStringLiteral("IssueDate"), DkEGenelU::DateToXMLStr(AEkbelgeItem->IssueDate), QString());
  AddValueV(QStringLiteral("DocumentType"), AEkbelgeItem->BelgeTuru, QString());
  AddSection(QStringLiteral("Attachment"), true);
  // The two lists must keep the same order, because attributes are matched by position. A blank
  // field still gives an attribute, with empty content, and any line break in the Base64 text
  // becomes a blank.
  AddValueV(QStringLiteral("EmbeddedDocumentBinaryObject"), AEkbelgeItem->Value,
            {QStringLiteral("mimeCode"), QStringLiteral("encodingCode"), QStringLiteral("characterSetCode"),
             QStringLiteral("filename")},
            {AEkbelgeItem->MimeCode, AEkbelgeItem->EncodingCode, AEkbelgeItem->CharacterSetCode,
             AEkbelgeItem->FileName},
            QString(), false);
  AddSection(QStringLiteral("Attachment"), false);
  AddSection(QStringLiteral("AdditionalDocumentReference"), false);
}

// ---------------------------------------------------------------------------------------
// The build

void TDkUBL::DoStepLine(int ALine, const QString &AAciklama) {
  if (TriggerEvent && OnStepLine)
    OnStepLine(ALine, AAciklama);
}

bool TDkUBL::CanWriteDirect() const {
  // A handler could look at XMLList while the build runs, and a direct build leaves it empty until
  // the end. The last three events count even with TriggerEvent off, because DoScriptEvents does
  // not consult that switch.
  if ((TriggerEvent && (OnStepLine || OnAddSection || OnAddValue)) || OnBeforeXML || OnAfterXML || OnAddNode)
    return false;
  // The UUID and the signatory's number go into the text unescaped; the sort refuses
  // what breaks the markup, so anything but plain characters takes the sorting road.
  auto Plain = [](const QString &S) {
    // Stricter than XML itself: a tab or a valid surrogate pair is refused as well. A refusal only
    // selects the sorted road, so it costs time but never fails the build here.
    for (QChar C : S) {
      const char16_t U = C.unicode();
      if (U < 0x20 || U == '<' || U == '>' || U == '&' || QChar::isSurrogate(U) || U == 0xFFFE || U == 0xFFFF)
        return false;
    }
    return true;
  };
  return Plain(FFatura->UUID) && (Trim(ImzaliyacakFirmaVKN).isEmpty() || Plain(ImzaliyacakFirmaVKN));
}

bool TDkUBL::XMLHazirla() {
  if (CanWriteDirect())
    return XMLHazirlaDirect();
  auto Failed = [this] { return !Trim(FErrorList->Text()).isEmpty(); };
  try {
    FXMLList->Clear();
    DoStepLine(1, QStringLiteral("begin_xml"));
    FXMLList->Add(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    FXMLList->Add(GetRootStart());
    DoStepLine(2, QStringLiteral("after_header"));

    FXMLList->Add(QStringLiteral("<ext:UBLExtensions>"));
    FXMLList->Add(QStringLiteral("<ext:UBLExtension>"));
    FXMLList->Add(QStringLiteral("<ext:ExtensionContent>"));
    FXMLList->Add(QStringLiteral("</ext:ExtensionContent>"));
    FXMLList->Add(QStringLiteral("</ext:UBLExtension>"));
    FXMLList->Add(QStringLiteral("</ext:UBLExtensions>"));
    FXMLList->Add(QStringLiteral("<cbc:UBLVersionID>2.1</cbc:UBLVersionID>"));
    FXMLList->Add(QStringLiteral("<cbc:CustomizationID>") + GetCustomizationID() +
                  QStringLiteral("</cbc:CustomizationID>"));
    // The UUID is written as it stands, also when it is missing.
    FXMLList->Add(QStringLiteral("<cbc:UUID>") + FFatura->UUID + QStringLiteral("</cbc:UUID>"));
    // The build goes on after this message, so that one run collects the problems of the sections
    // too.
    if (Trim(FFatura->UUID).isEmpty())
      AddError(QStringLiteral("Fatura GUID Yok"));

    WriteSections();

    DoStepLine(3, QStringLiteral("after_data"));
    // The root must be closed before the scripts, which parse the text as a whole document. The
    // sort follows them because a script may leave nodes in any order.
    FXMLList->Add(GetRootEnd());
    DoScriptEvents();
    SortXMLText(true);
    DoStepLine(4, QStringLiteral("end_xml"));
  } catch (...) {
    // With messages collected the list is emptied, as for an ordinary failure; without them it
    // keeps the text reached so far, and the exception goes on to the caller either way.
    if (Failed())
      FXMLList->Clear();
    throw;
  }
  if (Failed()) {
    FXMLList->Clear();
    return false;
  }
  return true;
}

bool TDkUBL::XMLHazirlaDirect() {
  // The same build as XMLHazirla's without events: no step can see the text, so every
  // line goes straight into the document at its place in schema order (what the sort
  // would make of it), and no list of lines is made unless XMLList is asked for.
  auto Failed = [this] { return !Trim(FErrorList->Text()).isEmpty(); };
  FXMLList->Clear();
  // Must come before Begin, which is given the table that FSiralama points to; after Temizle that
  // pointer is null.
  FillSortTables();
  FOrdered.Begin(*FSiralama, GetRootStart());
  // From here AddValue, AddSection and WriteValue write into FOrdered. The flag has to be lowered
  // on every way out, by exception too, or later calls would miss the list.
  FDirect = true;
  try {
    for (const char *L : {"<ext:UBLExtensions>", "<ext:UBLExtension>", "<ext:ExtensionContent>",
                          "</ext:ExtensionContent>", "</ext:UBLExtension>", "</ext:UBLExtensions>",
                          "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>"})
      WriteDirect(QString::fromLatin1(L));
    WriteDirect(QStringLiteral("<cbc:CustomizationID>") + GetCustomizationID() +
                QStringLiteral("</cbc:CustomizationID>"));
    WriteDirect(QStringLiteral("<cbc:UUID>") + FFatura->UUID + QStringLiteral("</cbc:UUID>"));
    if (Trim(FFatura->UUID).isEmpty())
      AddError(QStringLiteral("Fatura GUID Yok"));
    WriteSections();
    const QString Text = FOrdered.Finish(GetRootEnd());
    FDirect = false;
    if (Failed())
      return false;
    // Set only after the message test, so a failed build leaves the list as empty as it was
    // cleared above.
    TextList(FXMLList).SetDocument(Text);
    return true;
  } catch (...) {
    // The list keeps what was written, unless the messages fail the build anyway.
    FDirect = false;
    if (!Failed())
      TextList(FXMLList).SetDocument(Trim(FOrdered.Text()));
    throw;
  }
}

QString TDkUBL::GetXML() {
  if (!XMLHazirla())
    return QString();
  const TDkUBLTextList &L = TextList(FXMLList);
  // While nobody has touched the lines, the document is returned without splitting and joining it
  // again.
  return L.Pending() ? L.Document() : Trim(L.Text());
}

void TDkUBL::WriteSections() {
  // The section writers, in writing order: header; notes; signature; attached
  // documents; order and despatch references; billing reference; tax totals; legal
  // monetary total; lines; supplier; export and tourist buyer; public-body buyer; tax
  // representative; customs authority as customer; customer; exchange rate; extra
  // parameters; social-security references; internet-sale details; public-body bank
  // accounts.
  TDkUBLSections(*this).Write();
}

void TDkUBL::AddNodeEvents(TDkXMLNode *ANode) {
  // A node is reported before its children, and the child count is read again on each round, so
  // children that the handler appends are visited as well. The node is used after the event, so
  // the handler must not free it.
  OnAddNode(ANode);
  for (int I = 0; I < ANode->ChildNodes.size(); ++I)
    AddNodeEvents(ANode->ChildNodes.at(I));
}

void TDkUBL::DoScriptEvents() {
  if (!(OnBeforeXML || OnAfterXML || OnAddNode) || Trim(FXMLList->Text()).isEmpty())
    return;
  try {
    // OnBeforeXML runs with an empty tree, not the previous document's. It can still edit XMLList,
    // because the text is parsed only afterwards.
    FDkXMLClass->Clear();
    if (OnBeforeXML)
      OnBeforeXML(this);
    FDkXMLClass->LoadFromText(FXMLList->Text());
    if (OnAddNode)
      AddNodeEvents(FDkXMLClass->RootNode());
    if (OnAfterXML)
      OnAfterXML(this);
    // The tree replaces the list, so OnAddNode and OnAfterXML must make their changes in the tree;
    // edits to XMLList at that stage are lost.
    FXMLList->SetText(FDkXMLClass->XMLText());
  } catch (...) {
    // Whatever went wrong, in a handler or in parsing, the caller gets this one general message
    // and not the original one.
    throw Exception(QStringLiteral("e-Fatura scripti çalıştırılırken bazı hatalar meydana geldi."));
  }
}

// ---------------------------------------------------------------------------------------
// Schema order

void TDkUBL::FillSortTables() {
  // The pointer refers to a table set that this class does not own or free.
  FSiralama = FFatura->EFATURA_TURU == 3 ? &TSiralamaSet::CreditNote() : &TSiralamaSet::Invoice();
}

const TSiralama *TDkUBL::FindSortList(const QString &AName) const {
  return FSiralama ? FSiralama->FindSortList(AName) : nullptr;
}

void TDkUBL::SortXML() { SortXMLText(false); }

void TDkUBL::SortXMLText(bool ATrim) {
  FillSortTables();
  // The lines joined by CR LF in one piece (a document is large).
  qsizetype Size = 0;
  // Two characters are added per line for the CR LF: lines of 10, 20 and 5 characters need 35 + 6
  // = 41.
  for (int I = 0; I < FXMLList->Count(); ++I)
    Size += FXMLList->Get(I).size() + 2;
  // The buffers stay with the component from one document to the next.
  QString &Text = FSortBuffer;
  Text.resize(0);
  Text.reserve(Size);
  for (int I = 0; I < FXMLList->Count(); ++I) {
    Text += FXMLList->Get(I);
    Text += sLineBreak;
  }
  // The view refers to the characters of FSortBuffer, so the buffer must not change until
  // SortLines has returned.
  QStringView View(Text);
  if (ATrim) {
    // Trimming only moves the ends of the view, so the large text is not copied.
    qsizetype B = 0, E = View.size();
    while (B < E && View[B].unicode() <= u' ')
      ++B;
    while (E > B && View[E - 1].unicode() <= u' ')
      --E;
    View = View.mid(B, E - B);
  }
  QStringList &Sorted = FSortedLines;
  Sorted.clear();
  try {
    DkUBLSiralama::SortLines(View, *FSiralama, GetRootStart(), GetRootEnd(), Sorted);
  } catch (...) {
    // Without ATrim nothing has to be restored, because the list is cleared only after the sort
    // has succeeded.
    if (ATrim)
      FXMLList->SetText(View.toString()); // the list keeps the unsorted text, trimmed
    throw;
  }
  FXMLList->Clear();
  FXMLList->SetCapacity(int(Sorted.size()));
  FXMLList->AddStrings(Sorted);
  Sorted.clear();
}
