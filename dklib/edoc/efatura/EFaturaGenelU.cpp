/*
 * Builds the XML document of one invoice from the datasets the caller hands over and, on a sending
 * run, writes it to EFatura.XML in the temp folder. ExportXML loads two code lists, opens the
 * run's queries in FRun and calls WriteInvoice, whose section writers append text lines to
 * FXMLList through AddLine and report problems as messages in FErrorList. A check run (efxmlCheck)
 * goes through the same writers but leaves no file. The line writer must run before the tax
 * writer, because it gathers the tax bases, exemptions and withholdings that the tax section
 * prints. FRun lives just for the length of one ExportXML call, so the writers and value helpers
 * that use it cannot be called outside it.
 */
#include "dklib/edoc/efatura/EFaturaGenelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

// Str, Flt and Int read a column of the dataset's current row by name. They go through
// FieldByName, so they suit columns that must exist; Setting uses FindField instead where a column
// may be absent.
QString Str(TDataSet *ADataSet, const QString &AField) { return ADataSet->FieldByName(AField)->AsString(); }
double Flt(TDataSet *ADataSet, const QString &AField) { return ADataSet->FieldByName(AField)->AsFloat(); }
int Int(TDataSet *ADataSet, const QString &AField) { return ADataSet->FieldByName(AField)->AsInteger(); }
// Text made of spaces counts as blank here, whereas the AddNode overload with a message tests
// isEmpty and lets spaces through.
bool Blank(const QString &AText) { return AText.trimmed().isEmpty(); }

// A dataset the run reads must have been given.
TDataSet *Given(TDataSet *ADataSet) {
  if (!ADataSet)
    throw Exception(QStringLiteral("Fatura için gerekli veri kümesi verilmedi."));
  return ADataSet;
}

// CKdvCode does more than label output: WriteLineTaxSubTotal compares its code argument with it to
// decide whether the exemption rules apply.
const QString CKdv = QStringLiteral("KDV"), CKdvCode = QStringLiteral("0015");
const QString COtv = QStringLiteral("ÖTV"), COiv = QStringLiteral("ÖİV"), COivCode = QStringLiteral("4080");

// The value with APrecision decimals and "." as separator.
QString DecimalFormat(double AValue, int APrecision) { return QString::number(AValue, 'f', APrecision); }

// A linked document counts as a despatch note if either its module code or its upper-cased module
// name says so. WriteDespatchReference and WriteNotes share this test, so the note list covers the
// same kind of document as the reference.
bool IsDespatch(TDataSet *ARow) {
  return Str(ARow, QStringLiteral("MODUL")) == QLatin1String("IRSALIYE") ||
         TDkGenelCmp::DkUpperCase(Str(ARow, QStringLiteral("MODUL_ADI"))) == QStringLiteral("İRSALİYE");
}

} // namespace

// --- The code lists.

void LoadCodeList(TDkGenelCmp *DkGenel, QDomDocument &Document, const QString &FileName, QString &Key,
                  const QString &ListName, const QString &ContainerName, TADMemTable *Target) {
  Q_UNUSED(DkGenel);
  // An empty list name leaves Target and Key exactly as they were, before the old list is closed.
  if (ListName.isEmpty())
    return;
  // Stands outside the try block on purpose of control flow: an absent file raises to the caller,
  // while a file that exists but cannot be parsed is swallowed by the catch below.
  if (!QFileInfo::exists(FileName))
    DkEGenelU::LoadXMLFile(Document, FileName); // raises the loader's "not found" error
  // The old list goes first, so that a malformed file leaves it empty.
  Target->Close();
  // The columns are rebuilt from the file on each load, so the old definitions must go; otherwise
  // the columns of two different lists would mix in one table.
  Target->FieldDefs().Clear();
  try {
    DkEGenelU::LoadXMLFile(Document, FileName);
    // The container may be a child of the root or the root itself. If the first lookup finds
    // nothing, the root is taken and its tag name is checked next.
    QDomElement Container = Document.documentElement().firstChildElement(ContainerName);
    if (Container.isNull())
      Container = Document.documentElement();
    // Leaving here, or below when the list is absent, keeps Target closed and without field
    // definitions, and Key unset. The readers of these tables in the line section therefore ask
    // FindField for "kod" before they call Locate.
    if (Container.tagName() != ContainerName)
      return;
    const QDomElement List = Container.firstChildElement(ListName);
    if (List.isNull())
      return;
    // The field names in first-seen order with their longest values, then the rows.
    QStringList Names;
    // Widths runs parallel to Names. Two passes over the rows are needed because the table's
    // columns and sizes must be known before CreateDataSet, and a row may carry an element that
    // earlier rows lack.
    QList<int> Widths;
    for (QDomElement R = List.firstChildElement(); !R.isNull(); R = R.nextSiblingElement())
      for (QDomElement C = R.firstChildElement(); !C.isNull(); C = C.nextSiblingElement()) {
        qsizetype I = Names.indexOf(C.tagName());
        if (I < 0) {
          Names << C.tagName();
          // A column starts at width 1, so one whose elements are all empty still gets a usable
          // string size.
          Widths << 1;
          I = Names.size() - 1;
        }
        // Keeps the longest text seen: values "301" and "3511" in one column give it a width of 4,
        // so no value is longer than its field.
        Widths[I] = std::max(Widths[I], int(C.text().size()));
      }
    for (qsizetype I = 0; I < Names.size(); ++I)
      Target->FieldDefs().Add(Names[I], ftWideString, Widths[I]);
    Target->CreateDataSet();
    Target->DisableControls();
    for (QDomElement R = List.firstChildElement(); !R.isNull(); R = R.nextSiblingElement()) {
      Target->Append();
      // Tracks whether the row brought at least one non-empty value. A row element with no
      // children, or with just empty ones, is cancelled rather than stored as a blank record.
      bool Filled = false;
      for (QDomElement C = R.firstChildElement(); !C.isNull(); C = C.nextSiblingElement()) {
        Target->FieldByName(C.tagName())->SetAsString(C.text());
        Filled = Filled || !C.text().isEmpty();
      }
      if (Filled)
        Target->Post();
      else
        Target->Cancel();
    }
    Target->EnableControls();
    Target->First();
  } catch (...) {
    // a malformed file leaves the list empty
  }
  // Reached after a normal load and after a swallowed exception. If the table was not created yet,
  // it is created now, with a one-character "kod" column when no columns were defined, so that a
  // lookup finds no match instead of failing on a closed table.
  if (!Target->Active()) {
    if (Target->FieldDefs().Count() == 0)
      Target->FieldDefs().Add(QStringLiteral("kod"), ftWideString, 1);
    Target->CreateDataSet();
  }
  // Identifies the loaded list by file, container and list, for example
  // INT_UNIT_CODE.XML_kodlar_ERP_tumIstisnalar.
  Key = QFileInfo(FileName).fileName() + QLatin1Char('_') + ContainerName + QLatin1Char('_') + ListName;
}

// --- The run's queries and lists.

struct TEFaturaXML::TRun {
  // Filled by ExportXML before the first writer runs. FAyarQ answers Setting, FUlkeQ and FBirimQ
  // are scanned for country and unit codes, and FWAyarQ holds precisions and currency signs.
  // FStockQ is created without being opened, since its parameter changes with the invoice line.
  std::unique_ptr<TDkAdQuery> FAyarQ, FUlkeQ, FBirimQ, FStockQ, FWAyarQ;
  // Entries have the form "code=base", one per exemption code, with the base summed over the
  // lines. WriteLineTaxSubTotal fills the list and WriteTaxes prints it.
  QStringList FIstisnaList;
  // One entry per withholding code, merged by AddWithholding and printed by WriteTaxes.
  QList<std::shared_ptr<TEFaturaTev>> FTevkifatList;
  // BLKODU values of the linked documents already written as references, so that WriteNotes does
  // not list the same despatch note again.
  QStringList FExtModuleExportedList;
  // Taken from the invoice query and not owned here; queries made through Query run on it.
  TADConnection *Connection = nullptr;
  // Set while the lines are written and read after the last line, where they are compared with the
  // invoice type.
  bool HasWithholding = false, HasExemption = false;
};

// The two code tables and the XML document belong to the object and are reused from run to run;
// the per-run state is created in ExportXML.
TEFaturaXML::TEFaturaXML(TComponent *AOwner)
    : TComponent(AOwner), FIstisnaT(std::make_unique<TADMemTable>()), FTevkifatT(std::make_unique<TADMemTable>()),
      XMLDocument1(std::make_unique<QDomDocument>()) {}

// Defined here, after TRun, because the owning pointer to TRun needs the complete type in order to
// delete it.
TEFaturaXML::~TEFaturaXML() = default;

// Creates a query on the run's connection and opens it with the values of AParams, given in the
// order of :P1, :P2. The caller owns the result, so a query held in a local variable goes away
// with its block.
std::unique_ptr<TDkAdQuery> TEFaturaXML::Query(const QString &ASql, const QVariantList &AParams) const {
  std::unique_ptr<TDkAdQuery> Q(DkGenel->QueryCreate(FRun->Connection, ASql, false, nullptr));
  DkGenel->DataSetAcInt(Q.get(), AParams);
  return Q;
}

// A switch is on when its column in EFATURA_AYAR holds 1. An empty table or a column that does not
// exist reads as off, so a database without a newer column does not raise.
bool TEFaturaXML::Setting(const QString &AName) const {
  TField *F = FRun->FAyarQ->FindField(AName);
  return F && !FRun->FAyarQ->IsEmpty() && F->AsInteger() == 1;
}

// Runs the whole export. The datasets remain the caller's and are kept as plain pointers;
// aDisModul_Q and aDovizQ may be null, and aFatKurQ may be null in a check run of an invoice not
// in foreign currency. Problems with the data end up in FErrorList, while absent arguments, a lost
// connection or a file error raise an exception.
void TEFaturaXML::ExportXML(TDataSet *aSirket_Q, TDataSet *aFatura_Q, TDataSet *aFaturaHr_Q, TDataSet *aKDV_Q,
                            TDataSet *aCari_Q, TDataSet *aDisModul_Q, TDataSet *aDovizQ, TDataSet *aFatKurQ,
                            TDkGenelCmp *aDkGenel, TEFaturaXMLType aXMLType) {
  // 1. The arguments (the last run's output goes first, so that a run that fails before
  // writing leaves no document behind).
  FXMLList.clear();
  FErrorList.clear();
  FSirketQ = aSirket_Q;
  FFaturaQ = aFatura_Q;
  FFaturaHrQ = aFaturaHr_Q;
  FKDVQ = aKDV_Q;
  FCariQ = aCari_Q;
  FDisModulQ = aDisModul_Q;
  FDovizQ = aDovizQ;
  FFatKurQ = aFatKurQ;
  DkGenel = aDkGenel ? aDkGenel : gDkGenelCmp;
  FXMLType = aXMLType;
  // Datasets every run reads (the exchange rate: every sending run, and a checked invoice
  // in foreign currency).
  for (TDataSet *D : {FSirketQ, FFaturaQ, FFaturaHrQ, FKDVQ, FCariQ})
    Given(D);
  // A check run passes without the rate dataset here; WriteTaxes and WriteExchangeRate call Given
  // again when a foreign currency invoice really needs it.
  if (FXMLType == efxmlReal)
    Given(FFatKurQ);
  if (!DkGenel)
    throw Exception(QStringLiteral("Genel bileşen verilmedi."));

  // 2. The code lists of the common data folder.
  const QString CodeFile = DkGenel->CommonDataDizini() + QStringLiteral("INT_UNIT_CODE.XML");
  QString Key;
  // Both lists must be loaded before the lines are written: the first gives the names of the
  // withholding codes, the second the texts of the exemption codes.
  LoadCodeList(DkGenel, *XMLDocument1, CodeFile, Key, QStringLiteral("ERP_kismiTevkifatUygulananIslemTurleri"),
               QStringLiteral("kodlar"), FTevkifatT.get());
  // An invoice marked with IHRAC_KAYDI accepts just the codes of the export-registered list. A
  // code outside the loaded list is later reported as invalid, so this choice decides which
  // exemptions pass.
  LoadCodeList(DkGenel, *XMLDocument1, CodeFile, Key,
               Int(FFaturaQ, QStringLiteral("IHRAC_KAYDI")) == 1 ? QStringLiteral("ERP_ihracKayitliIstisnalar")
                                                                  : QStringLiteral("ERP_tumIstisnalar"),
               QStringLiteral("kodlar"), FIstisnaT.get());

  // 3. A fresh start; the run's lists and queries.
  FTabCount = 0;
  // These sums and rates grow line by line, so a value left from an earlier run would be added to
  // this invoice's tax section.
  FOTVMatrah = FOIVMatrah = FOTVPercent = FOIVPercent = 0;
  FXMLList.clear();
  FErrorList.clear();
  FRun = std::make_unique<TRun>();
  // Drops FRun and its queries on every way out of the function, including the early return and
  // exceptions thrown by the writers.
  struct TFree {
    std::unique_ptr<TRun> &Run;
    ~TFree() { Run.reset(); }
  } Free{FRun};
  // The connection for the run's own queries comes from the invoice dataset, so that dataset has
  // to be a TADQuery. With another dataset type the cast gives null and the export stops with the
  // exception below.
  auto *Invoice = dynamic_cast<TADQuery *>(FFaturaQ);
  FRun->Connection = Invoice ? Invoice->Connection() : nullptr;
  if (!FRun->Connection)
    throw Exception(QStringLiteral("Fatura veri kümesinin bağlantısı yok."));
  FRun->FAyarQ = Query(QStringLiteral("SELECT * FROM EFATURA_AYAR"));
  FRun->FUlkeQ = Query(QStringLiteral("SELECT * FROM GRUP WHERE MODUL='ULKE'"));
  FRun->FBirimQ = Query(QStringLiteral("SELECT * FROM STOK_BIRIMLERI"));
  // Created once but not opened. LineNote and the export delivery step open it with the stock key
  // of the current line.
  FRun->FStockQ.reset(DkGenel->QueryCreate(FRun->Connection, QStringLiteral("SELECT * FROM STOK WHERE BLKODU=:P1"),
                                           false, nullptr));
  FRun->FWAyarQ = Query(QStringLiteral("SELECT * FROM AYAR"));

  // 4. The frame.
  AddLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), true);
  Open(QStringLiteral("Invoices"));
  AddNode(QStringLiteral("Version"), QStringLiteral("2.1"));

  // 5. The invoice.
  if (FXMLType == efxmlReal) {
    // A sending run reopens the account, line, tax and rate datasets for the current invoice row.
    // A check run skips this and works on the rows as the caller left them, which may include an
    // invoice that is still being entered.
    DkGenel->DataSetAcInt(FCariQ, {Int(FFaturaQ, QStringLiteral("BLCRKODU"))});
    DkGenel->DataSetAcInt(FFaturaHrQ, {Int(FFaturaQ, QStringLiteral("BLKODU"))});
    DkGenel->DataSetAcInt(FKDVQ, {Int(FFaturaQ, QStringLiteral("BLKODU"))});
    DkGenel->DataSetAcInt(FFatKurQ, {Int(FFaturaQ, QStringLiteral("BLKODU")), Str(FFaturaQ, QStringLiteral("DOVIZ_BIRIMI"))});
    // DocumentCurrency reads the current row of FDovizQ, so that dataset has to stand on the
    // invoice's currency before the first amount is written.
    if (FDovizQ) {
      if (!FDovizQ->Active())
        FDovizQ->Open();
      FDovizQ->Locate(QStringLiteral("DOVIZ_SIMGESI"), Str(FFaturaQ, QStringLiteral("DOVIZ_BIRIMI")));
    }
    // Walks to the last line and back before WriteInvoiceInfo takes LineCount from RecordCount; a
    // dataset that fetches rows on demand has then read them to the end.
    FFaturaHrQ->Last();
    FFaturaHrQ->First();
  }
  // With messages present, a sending run stops after this call: the outer element stays unclosed
  // in FXMLList and no file is written. A check run carries on and closes the frame.
  WriteInvoice();
  if (FXMLType == efxmlReal && !FErrorList.isEmpty())
    return;

  // 6. The end; the file of a real run.
  Close(QStringLiteral("Invoices"));
  if (FXMLType == efxmlReal) {
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves an earlier EFatura.XML as it was.
    QSaveFile F(DkGenel->TempDizini() + QStringLiteral("EFatura.XML"));
    if (!F.open(QIODevice::WriteOnly))
      throw Exception(F.errorString());
    // The UTF-8 byte order mark goes in front of the text. GetDTPXML does not include it, so a
    // caller that takes the bytes from there gets them without the mark.
    F.write("\xEF\xBB\xBF");
    F.write(GetDTPXML());
    if (!F.commit())
      throw Exception(F.errorString());
  }
}

// Joins the collected lines with CR LF, also after the last one, and encodes them as UTF-8, which
// matches the encoding named in the XML declaration.
QByteArray TEFaturaXML::GetDTPXML() const {
  QString Text;
  for (const QString &L : FXMLList)
    Text += L + QStringLiteral("\r\n");
  return Text.toUtf8();
}

// --- Writing.

void TEFaturaXML::AddLine(const QString &AText, bool AStructural) {
  // A closing line lowers the indent before it is written and an opening line raises it
  // afterwards. An element opened at 2 tabs thus has its children at 3 and its end tag back at 2.
  // Leaf nodes pass false and leave the count alone.
  const bool Closing = AText.startsWith(QLatin1String("</"));
  if (AStructural && Closing)
    --FTabCount;
  // A count below zero, which an unmatched end tag could cause, is treated as no indent.
  FXMLList << QString(std::max(FTabCount, 0), QLatin1Char('\t')) + AText;
  if (AStructural && !Closing)
    ++FTabCount;
}

void TEFaturaXML::AddNode(const QString &AName, const QString &AValue) {
  // Both texts go into one arg call, which replaces the markers in a single pass, so a "%1" inside
  // the value stays as it is. The value is escaped and the element name is not, so names must
  // already be valid XML.
  AddLine(QStringLiteral("<%1>%2</%1>").arg(AName, DkEGenelU::EscapeXML(AValue, true)), false);
}

// The variant for required values. An empty value or the text "0" adds the message to FErrorList
// and writes no element. Since messages stop a sending run, passing a message here makes a field
// mandatory, while the two-argument form writes an empty element without complaint.
void TEFaturaXML::AddNode(const QString &AName, const QString &AValue, const QString &AMissingMessage) {
  if (AValue.isEmpty() || AValue == QLatin1String("0")) {
    FErrorList << AMissingMessage;
    return;
  }
  AddNode(AName, AValue);
}

// Keeps the currency in one place, so the amounts and the price carry the same code as the header.
void TEFaturaXML::AddCurrencyNode(const QString &AName) { AddNode(AName, DocumentCurrency()); }

// Takes the amount as finished text, so the caller chooses between Number and Rounded. It uses the
// plain AddNode, and therefore a zero amount is written and not reported.
void TEFaturaXML::AddAmount(const QString &AName, const QString &AAmount) {
  Open(AName);
  AddCurrencyNode(QStringLiteral("Currency"));
  AddNode(QStringLiteral("Amount"), AAmount);
  Close(AName);
}

void TEFaturaXML::AddIdentification(const QString &AAttribute, const QString &AValue) {
  Open(QStringLiteral("Identification"));
  AddNode(QStringLiteral("Attribute"), AAttribute);
  AddNode(QStringLiteral("Value"), AValue);
  Close(QStringLiteral("Identification"));
}

// When the value is absent, the Identification element and its Attribute are still written; just
// the Value node is left out and the message recorded.
void TEFaturaXML::AddIdentification(const QString &AAttribute, const QString &AValue, const QString &AMissingMessage) {
  Open(QStringLiteral("Identification"));
  AddNode(QStringLiteral("Attribute"), AAttribute);
  AddNode(QStringLiteral("Value"), AValue, AMissingMessage);
  Close(QStringLiteral("Identification"));
}

// --- Values.

bool TEFaturaXML::ForeignCurrency() const {
  // Both fields must agree: the invoice uses a foreign currency and its electronic form is to be
  // calculated in it. An invoice with DOVIZ_KULLAN 1 but another EFATURA_HESAP is exported in TRY.
  // This test also picks the amount columns, so currency code and figures stay in step.
  return Int(FFaturaQ, QStringLiteral("DOVIZ_KULLAN")) == 1 && Int(FFaturaQ, QStringLiteral("EFATURA_HESAP")) == 2;
}

QString TEFaturaXML::DocumentCurrency() const {
  if (!ForeignCurrency())
    return QStringLiteral("TRY");
  // Reads the row FDovizQ currently stands on. ExportXML positions it in a sending run; in a check
  // run the caller's position counts. Without that dataset the text "DV" stands in.
  return FDovizQ ? Str(FDovizQ, QStringLiteral("DOVIZ_BIRIMI")) : QStringLiteral("DV");
}

// Turns a number into text with no rounding of its own; Rounded goes to 2 decimals first. Figures
// computed here, such as line bases and taxes, mostly go through Rounded.
QString TEFaturaXML::Number(double AValue) const { return TDkGenelCmp::SQLSayiCevir(AValue); }

QString TEFaturaXML::Rounded(double AValue) const {
  return TDkGenelCmp::SQLSayiCevir(TDkGenelCmp::SayiYuvarla(AValue, 2, DkGenel::sydOtomatik));
}

// A date of zero or below means "not set" and gives an empty text, which the required form of
// AddNode then reports as a missing value.
QString TEFaturaXML::DateText(TDataSet *ADataSet, const QString &AField) {
  const TDateTime D = ADataSet->FieldByName(AField)->AsDateTime();
  return D <= 0 ? QString() : DateTimeToQDateTime(D).toString(QStringLiteral("yyyy-MM-dd"));
}

// ABase is the column name up to and including its last underscore: "TOPLAM_KDV_" becomes
// TOPLAM_KDV_KPB, or TOPLAM_KDV_DVZ for a foreign currency invoice.
double TEFaturaXML::HeaderAmount(const QString &ABase) const {
  return Flt(FFaturaQ, ABase + (ForeignCurrency() ? QStringLiteral("DVZ") : QStringLiteral("KPB")));
}

// The line table puts the currency at the front of these names, so both names are given in full,
// unlike in HeaderAmount.
double TEFaturaXML::LineAmount(const QString &AKpb, const QString &ADvz) const {
  return Flt(FFaturaHrQ, ForeignCurrency() ? ADvz : AKpb);
}

int TEFaturaXML::Scenario() const { return Int(FFaturaQ, QStringLiteral("EFATURA_SENARYO")); }

QString TEFaturaXML::InvoiceType() const { return Str(FFaturaQ, QStringLiteral("EFATURA_TIPI")); }

// Scans the country rows from the start and compares upper-cased names; the code itself is kept in
// the ACIKLAMA column. A name that is not found gives an empty text, which WriteReceiver treats
// like a foreign country.
QString TEFaturaXML::CountryCodeOf(const QString &AName) const {
  const QString Name = TDkGenelCmp::DkUpperCase(AName);
  TDkAdQuery *Q = FRun->FUlkeQ.get();
  for (Q->First(); !Q->Eof(); Q->Next())
    if (TDkGenelCmp::DkUpperCase(Str(Q, QStringLiteral("GRUP_ADI"))) == Name)
      return Str(Q, QStringLiteral("ACIKLAMA"));
  return QString();
}

// Finds the international code for a unit name, ignoring case. A blank name is looked up as "Adet"
// and the code NIU is written as C62. An unknown unit gives an empty text, which the line writer
// reports as an error.
QString TEFaturaXML::UnitCodeOf(const QString &AName) const {
  const QString Name = TDkGenelCmp::DkUpperCase(Blank(AName) ? QStringLiteral("Adet") : AName);
  TDkAdQuery *Q = FRun->FBirimQ.get();
  for (Q->First(); !Q->Eof(); Q->Next())
    if (TDkGenelCmp::DkUpperCase(Str(Q, QStringLiteral("BIRIMI"))) == Name) {
      const QString Code = Str(Q, QStringLiteral("INT_BIRIM_KODU"));
      return Code == QLatin1String("NIU") ? QStringLiteral("C62") : Code;
    }
  return QString();
}

// Picks the column with the amount to pay. An export-registered invoice of type IHRACKAYITLI uses
// the subtotal, the rest the grand total. WriteTotals and the amount in words in WriteNotes both
// ask here, so the figure and its wording come from the same column.
QString TEFaturaXML::PayableTotalField() const {
  const QString Base = Int(FFaturaQ, QStringLiteral("IHRAC_KAYDI")) == 1 && InvoiceType() == QLatin1String("IHRACKAYITLI")
                           ? QStringLiteral("TOPLAM_ARA_")
                           : QStringLiteral("TOPLAM_GENEL_");
  return Base + (ForeignCurrency() ? QStringLiteral("DVZ") : QStringLiteral("KPB"));
}

// Looks up the code under which this account knows the stock item. A line without a stock card, or
// an invoice without an account, has no key to search by and returns empty without a query.
QString TEFaturaXML::SupplierItemCode() const {
  const int Stock = Int(FFaturaHrQ, QStringLiteral("BLSTKODU"));
  const int Account = Int(FFaturaQ, QStringLiteral("BLCRKODU"));
  if (Stock <= 0 || Account <= 0)
    return QString();
  const auto Q = Query(QStringLiteral("SELECT STOKKODU FROM STOK_TEDARIKCI WHERE AKTIF=1 AND BLMASKODU=:P1 AND BLCRKODU=:P2"),
                       {Stock, Account});
  return Q->IsEmpty() ? QString() : Q->Fields()[0]->AsString();
}

// Formats a value from a user-defined field list. A floating-point field with a positive precision
// gets fixed decimals and a point, so 12.5 with precision 3 becomes "12.500"; other fields use
// their display text.
QString TEFaturaXML::OptionalValue(TDataSet *ARow, const QString &AField, int APrecision) const {
  TField *F = ARow->FieldByName(AField);
  if (F->DataType() == ftFloat && APrecision > 0)
    return DecimalFormat(F->AsFloat(), APrecision);
  return F->DisplayText();
}

// Gathers the extra information of the current line into one text, with the parts separated by
// "|". The order is fixed: line fields, stock fields, explanations, serial numbers. The settings
// tables decide which parts appear, and the result may be empty.
QString TEFaturaXML::LineNote() {
  QString Text;
  const auto Add = [&Text](const QString &APart) {
    if (!Text.isEmpty())
      Text += QLatin1Char('|');
    Text += APart;
  };
  const int Line = Int(FFaturaHrQ, QStringLiteral("BLKODU"));
  const int Invoice = Int(FFaturaQ, QStringLiteral("BLKODU"));
  // 1. Optional line fields (a separator also before an empty value).
  {
    const auto Fields = Query(QStringLiteral("SELECT * FROM EFATURA_OPSALAN WHERE MODUL_KODU='FATURAHR'"));
    // Reads the row from the table by key instead of from FFaturaHrQ, because the configured field
    // names refer to columns of FATURAHR.
    const auto Row = Query(QStringLiteral("SELECT * FROM FATURAHR WHERE BLKODU=:P1"), {Line});
    for (; !Fields->Eof(); Fields->Next()) {
      // The separator is added before the value is looked at, so values A, empty and C give
      // "A||C". That is why this step does not use Add, which is called just for non-empty parts
      // in the steps below.
      if (!Text.isEmpty())
        Text += QLatin1Char('|');
      const QString Field = Str(Fields.get(), QStringLiteral("ALAN_ADI"));
      if (!Row->FieldByName(Field)->DisplayText().isEmpty())
        Text += OptionalValue(Row.get(), Field, Int(Fields.get(), QStringLiteral("HASSASIYET")));
    }
  }
  // 2. Optional stock fields.
  {
    const auto Fields = Query(QStringLiteral("SELECT * FROM EFATURA_OPSALAN WHERE MODUL_KODU='STOK'"));
    TDkAdQuery *Stock = FRun->FStockQ.get();
    // The stock card is opened only if at least one stock field is configured, which saves a query
    // per line otherwise.
    if (!Fields->IsEmpty())
      DkGenel->DataSetAcIntA(Stock, {Int(FFaturaHrQ, QStringLiteral("BLSTKODU"))}, false);
    for (; !Fields->Eof(); Fields->Next()) {
      const QString Field = Str(Fields.get(), QStringLiteral("ALAN_ADI"));
      if (Stock->Active() && !Stock->FieldByName(Field)->DisplayText().isEmpty())
        Add(OptionalValue(Stock, Field, Int(Fields.get(), QStringLiteral("HASSASIYET"))));
    }
  }
  // 3. Line explanations.
  if (Setting(QStringLiteral("HRK_ACIKLAMA"))) {
    // Explanations are tied to the invoice by a text key, for example FAT_125 for invoice 125, and
    // to the line by its own key. Rows with blank text are dropped.
    const auto Q = Query(QStringLiteral("SELECT ACIKLAMA FROM HRK_ACIKLAMA WHERE BAG_NO=:P1 AND BLHRKODU=:P2 ORDER BY BLKODU"),
                         {QStringLiteral("FAT_%1").arg(Invoice), Line});
    for (; !Q->Eof(); Q->Next())
      if (!Blank(Str(Q.get(), QStringLiteral("ACIKLAMA"))))
        Add(QStringLiteral("ACKL=") + Q->FieldByName(QStringLiteral("ACIKLAMA"))->DisplayText());
  }
  // 4. Serial and lot numbers.
  if (Setting(QStringLiteral("HRK_SERINO"))) {
    // One part per serial or lot row, such as SERILOT=A12,MKT=5, followed by ,SKT= and the expiry
    // date when one is set. The rows follow their BLKODU, so the text comes out in the same order
    // each time.
    const auto Q = Query(QStringLiteral("SELECT SERINO, MIKTARI, SON_KULLANMA_TARIHI FROM FATURA_SERINO "
                                        "WHERE BLFTKODU=:P1 AND BLFHKODU=:P2 ORDER BY BLKODU"),
                         {Invoice, Line});
    for (; !Q->Eof(); Q->Next()) {
      const QString Serial = Str(Q.get(), QStringLiteral("SERINO"));
      if (Blank(Serial))
        continue;
      QString Part = QStringLiteral("SERILOT=") + Serial + QStringLiteral(",MKT=") +
                     Q->FieldByName(QStringLiteral("MIKTARI"))->DisplayText();
      const TDateTime Expiry = Q->FieldByName(QStringLiteral("SON_KULLANMA_TARIHI"))->AsDateTime();
      if (Expiry > 0)
        Part += QStringLiteral(",SKT=") + DateTimeToQDateTime(Expiry).toString(QStringLiteral("dd.MM.yyyy"));
      Add(Part);
    }
  }
  return Text;
}

// --- The invoice.

void TEFaturaXML::LoadPrecisions() {
  // Fetches the decimal places for local currency, foreign currency, exchange rate and stock price
  // from the program settings; an empty settings table counts as 2 digits. KPBOndalik, KPBHASds
  // and DVZOndalik are used later by WriteNotes, so this has to run first.
  TDkAdQuery *Q = FRun->FWAyarQ.get();
  const auto Digits = [Q](const char *AField) { return Q->IsEmpty() ? 2 : Int(Q, QLatin1String(AField)); };
  TDkGenelCmp::HassasiyetBul(KPBHASds, KPBHASed, KPBOndalik, Digits("PARA_HASSASIYETI"));
  TDkGenelCmp::HassasiyetBul(DVZHASds, DVZHASed, DVZOndalik, Digits("DOVIZ_HASSASIYET"));
  TDkGenelCmp::HassasiyetBul(KurHasDs, KurHasEd, KurOndalik, Digits("KUR_HASSIYETI"));
  TDkGenelCmp::HassasiyetBul(StBrFyHasDs, StBrFyHasEd, StBrFyOndalik, Digits("STOK_FIYAT_HASSASIYETI"));
}

// Writes the sections in the order of the document, which the calculations also depend on.
// WriteInvoiceLines fills what WriteTaxes prints; WriteInvoiceInfo may write a due date that
// WriteNotes must not repeat; WriteDespatchReference opens the linked documents that
// WriteOrderReference and WriteNotes walk through.
void TEFaturaXML::WriteInvoice() {
  LoadPrecisions();
  Open(QStringLiteral("Invoice"));
  // Scenarios 3 and 4 are addressed to the customs administration, and the real buyer moves to a
  // separate element.
  if (Scenario() == 3 || Scenario() == 4)
    WriteCustomsReceiver();
  else
    WriteReceiver();
  WriteSender();
  WriteInvoiceInfo();
  WriteInvoiceLines();
  WriteTaxes();
  WriteTotals();
  WriteDespatchReference();
  WriteOrderReference();
  WriteNotes();
  WriteExchangeRate();
  WriteOptions();
  WriteECommerce();
  WriteHealthReferences();
  Close(QStringLiteral("Invoice"));
}

// The optional part of the address, shared by the ordinary receiver and the buyer in customs
// scenarios. None of these nodes has a message, so gaps in the account's address do not block
// sending. With EKLE_ACIK_ADRES on, the street node takes the free-form address instead of the
// street field.
void TEFaturaXML::WriteAddressTail() {
  AddNode(QStringLiteral("Room"), Str(FCariQ, QStringLiteral("EFATURA_ADR_ICNO")));
  AddNode(QStringLiteral("StreetName"), Setting(QStringLiteral("EKLE_ACIK_ADRES"))
                                            ? Str(FCariQ, QStringLiteral("ADRESI_1"))
                                            : Str(FCariQ, QStringLiteral("EFATURA_ADR_CADDE")));
  AddNode(QStringLiteral("BuildingName"), Str(FCariQ, QStringLiteral("EFATURA_ADR_BINAADI")));
  AddNode(QStringLiteral("BuildingNumber"), Str(FCariQ, QStringLiteral("EFATURA_ADR_DISNO")));
  AddNode(QStringLiteral("PostalZone"), Str(FCariQ, QStringLiteral("EFATURA_ADR_PKODU")));
  AddNode(QStringLiteral("Region"), Str(FCariQ, QStringLiteral("EFATURA_ADR_KOY")));
  AddNode(QStringLiteral("District"), Str(FCariQ, QStringLiteral("EFATURA_ADR_MAHALLE")));
  AddNode(QStringLiteral("BlockName"), Str(FCariQ, QStringLiteral("EFATURA_ADR_BLOKADI")));
  AddNode(QStringLiteral("ID"), Str(FCariQ, QStringLiteral("EFATURA_ADR_ID")));
}

// Writes the buyer from the account row. A tax number of exactly 10 characters marks a company,
// and another length a person. This decides the identification type, whether a title or first and
// family name is written, and whether the tax office is mandatory.
void TEFaturaXML::WriteReceiver() {
  QString TaxId = Str(FCariQ, QStringLiteral("VERGI_NO"));
  if (Blank(TaxId))
    TaxId = Str(FCariQ, QStringLiteral("TC_KIMLIK_NO"));
  const bool Company = TaxId.size() == 10;
  // 1. Checks.
  if (CountryCodeOf(Str(FCariQ, QStringLiteral("ULKESI_1"))) != QLatin1String("TR") &&
      TaxId != QLatin1String("2222222222"))
    FErrorList << QStringLiteral("Yurt dışı firmalarında vergi numarası \"2222222222\" olmalıdır! (Ülke tanımları yapılmalıdır.)");
  // An invoice of type SGK has one permitted receiver, so the account's number must match the
  // fixed one.
  if (InvoiceType() == QLatin1String("SGK") && TaxId != QLatin1String("7750409379"))
    FErrorList << QStringLiteral("SGK ya kesilecek E-Faturalarda vergi numarası \"7750409379\" olmalıdı!.");
  // 2. The receiver.
  Open(QStringLiteral("ReceipentInfo"));
  Open(QStringLiteral("Identifications"));
  AddIdentification(Company ? QStringLiteral("VKN") : QStringLiteral("TCKN"), TaxId,
                    QStringLiteral("Alıcı - Vergi No/TC No (Cari tanımları içerisinde \"Vergi No/TC No\" alanı boş)"));
  Close(QStringLiteral("Identifications"));
  if (Company) {
    AddNode(QStringLiteral("PartyName"), Str(FCariQ, QStringLiteral("TICARI_UNVANI")), QStringLiteral("Alıcı - Unvanı"));
  } else {
    Open(QStringLiteral("Person"));
    // For a person trading under a title, the title is split over the two name nodes. A title of
    // 60 characters gives 50 and 10; one of up to 50 gives a "." as family name, so that the node
    // is not empty. Text beyond 100 characters is not written.
    if (Setting(QStringLiteral("EKLE_SAHISFRM_UNVAN"))) {
      const QString Name = Str(FCariQ, QStringLiteral("TICARI_UNVANI"));
      AddNode(QStringLiteral("FirstName"), Name.left(50), QStringLiteral("Alıcı - Unvanı"));
      AddNode(QStringLiteral("FamilyName"), Name.size() < 51 ? QStringLiteral(".") : Name.mid(50, 50));
    } else {
      AddNode(QStringLiteral("FirstName"), Str(FCariQ, QStringLiteral("ADI")),
              QStringLiteral("Alıcı - Adı (Cari tanımları içerisinde \"Adı\" alanı boş)"));
      AddNode(QStringLiteral("FamilyName"), Str(FCariQ, QStringLiteral("SOYADI")),
              QStringLiteral("Alıcı - Soyadı (Cari tanımları içerisinde \"Soyadı\" alanı boş)"));
    }
    Close(QStringLiteral("Person"));
  }
  AddNode(QStringLiteral("WebURL"), Str(FCariQ, QStringLiteral("WEB")));
  Open(QStringLiteral("Address"));
  // The country name is written as entered in the account. Its code is used just for the tax
  // number check above.
  AddNode(QStringLiteral("Country"), Str(FCariQ, QStringLiteral("ULKESI_1")), QStringLiteral("Alıcı - Ülkesi veya ülke kodu eksik"));
  AddNode(QStringLiteral("CityName"), Str(FCariQ, QStringLiteral("ILI_1")), QStringLiteral("Alıcı - İli"));
  AddNode(QStringLiteral("CitySubdivisionName"), Str(FCariQ, QStringLiteral("ILCESI_1")), QStringLiteral("Alıcı - İlçesi"));
  WriteAddressTail();
  Close(QStringLiteral("Address"));
  Open(QStringLiteral("CommunicationChannels"));
  AddNode(QStringLiteral("Telephone"), Str(FCariQ, QStringLiteral("TEL1")));
  AddNode(QStringLiteral("Telefax"), Str(FCariQ, QStringLiteral("FAKS")));
  AddNode(QStringLiteral("ElectronicMail"), Str(FCariQ, QStringLiteral("E_MAIL")));
  Close(QStringLiteral("CommunicationChannels"));
  // The tax office is required of a company; for a person an empty node is accepted.
  if (Company)
    AddNode(QStringLiteral("PartyTaxScheme"), Str(FCariQ, QStringLiteral("VERGI_DAIRESI")), QStringLiteral("Alıcı - Vergi Dairesi"));
  else
    AddNode(QStringLiteral("PartyTaxScheme"), Str(FCariQ, QStringLiteral("VERGI_DAIRESI")));
  Close(QStringLiteral("ReceipentInfo"));
}

// Used for export (3) and for the passenger scenario (4). The receiver is the customs
// administration with fixed data, and the actual buyer follows in BuyerCustomerParty. In the
// passenger scenario a tax-free agent is added at the end.
void TEFaturaXML::WriteCustomsReceiver() {
  const bool Export = Scenario() == 3;
  // 1. The customs administration.
  Open(QStringLiteral("ReceipentInfo"));
  Open(QStringLiteral("Identifications"));
  AddIdentification(QStringLiteral("VKN"), QStringLiteral("1460415308"));
  Close(QStringLiteral("Identifications"));
  AddNode(QStringLiteral("PartyName"), QStringLiteral("GÜMRÜK VE TİCARET BAKANLIĞI BİLGİ İŞLEM DAİRESİ BAŞKANLIĞI"));
  AddNode(QStringLiteral("WebURL"), QString());
  Open(QStringLiteral("Address"));
  AddNode(QStringLiteral("Country"), QStringLiteral("Türkiye"));
  AddNode(QStringLiteral("CityName"), QStringLiteral("Ankara"));
  AddNode(QStringLiteral("CitySubdivisionName"), QStringLiteral("Çankaya"));
  AddNode(QStringLiteral("StreetName"), QStringLiteral("Üniversiteler Mahallesi Dumlupınar Bulvarı"));
  AddNode(QStringLiteral("BuildingName"), QStringLiteral("151"));
  AddNode(QStringLiteral("ID"), QString());
  Close(QStringLiteral("Address"));
  AddNode(QStringLiteral("PartyTaxScheme"), QStringLiteral("Ulus"));
  Close(QStringLiteral("ReceipentInfo"));

  // 2. The buyer.
  const auto Person = [this] {
    // Splits one full-name field into first and family name. If either part comes back empty, the
    // same message is recorded, since both come from the same entry field.
    const QString Full = Str(FCariQ, QStringLiteral("ADI_SOYADI"));
    AddNode(QStringLiteral("FirstName"), TDkGenelCmp::AdSoyadAyir(Full, 1), QStringLiteral("Alıcı - Adı Soyadı"));
    AddNode(QStringLiteral("FamilyName"), TDkGenelCmp::AdSoyadAyir(Full, 2), QStringLiteral("Alıcı - Adı Soyadı"));
  };
  Open(QStringLiteral("BuyerCustomerParty"));
  Open(QStringLiteral("Identifications"));
  AddIdentification(QStringLiteral("PARTYTYPE"), Export ? QStringLiteral("EXPORT") : QStringLiteral("TAXFREE"));
  Close(QStringLiteral("Identifications"));
  if (Export) {
    // An export buyer can be a real person or a firm; the flag on the account decides between the
    // split name and the trade title.
    if (Int(FCariQ, QStringLiteral("EFATURA_GERCEK_KISI")) == 1) {
      Open(QStringLiteral("Person"));
      Person();
      Close(QStringLiteral("Person"));
    } else {
      AddNode(QStringLiteral("PartyName"), Str(FCariQ, QStringLiteral("TICARI_UNVANI")), QStringLiteral("Alıcı - Ticari Unvanı"));
    }
  } else {
    Open(QStringLiteral("Person"));
    Person();
    // Nationality and passport data come from the invoice, not from the account, and are required;
    // a passport date that is not set becomes an empty text and is reported.
    AddNode(QStringLiteral("NationalityID"), Str(FFaturaQ, QStringLiteral("EFATURA_UYRUK")), QStringLiteral("Alıcı - Uyruk"));
    Open(QStringLiteral("IdentityDocumentReference"));
    AddNode(QStringLiteral("Type"), QStringLiteral("IdentityDocumentReference"));
    AddNode(QStringLiteral("ID"), Str(FFaturaQ, QStringLiteral("EFATURA_PASAPORT_NO")), QStringLiteral("Alıcı - Pasaport No"));
    AddNode(QStringLiteral("IssueDate"), DateText(FFaturaQ, QStringLiteral("EFATURA_PASAPORT_TARIHI")),
            QStringLiteral("Alıcı - Pasaport Tarihi"));
    Close(QStringLiteral("IdentityDocumentReference"));
    Close(QStringLiteral("Person"));
  }
  Open(QStringLiteral("Address"));
  AddNode(QStringLiteral("Country"), Str(FCariQ, QStringLiteral("ULKESI_1")),
          QStringLiteral("Alıcı - Ülkesi veya ülke kodu eksik (Cari tanımları içerisinde \"Ülkesi\" alanı boş)"));
  AddNode(QStringLiteral("CityName"), Str(FCariQ, QStringLiteral("ILI_1")),
          QStringLiteral("Alıcı - İli (Cari tanımları içerisinde \"İli\" alanı boş)"));
  AddNode(QStringLiteral("CitySubdivisionName"), Str(FCariQ, QStringLiteral("ILCESI_1")),
          QStringLiteral("Alıcı - İlçesi (Cari tanımları içerisinde \"İlçesi\" alanı boş)"));
  WriteAddressTail();
  Close(QStringLiteral("Address"));
  // The export form also needs a tax scheme and a legal entity for the buyer. The trade title is
  // mandatory here even if the buyer was written as a person above.
  if (Export) {
    Open(QStringLiteral("PartyTaxScheme"));
    AddNode(QStringLiteral("TaxTypeCode"), QStringLiteral("VAT"));
    Close(QStringLiteral("PartyTaxScheme"));
    Open(QStringLiteral("PartyLegalEntity"));
    AddNode(QStringLiteral("RegistrationName"), Str(FCariQ, QStringLiteral("TICARI_UNVANI")), QStringLiteral("Alıcı - Ticari Unvanı"));
    Close(QStringLiteral("PartyLegalEntity"));
  }
  Close(QStringLiteral("BuyerCustomerParty"));

  // 3. The tax-free agent.
  if (!Export) {
    Open(QStringLiteral("TaxRepresentativeParty"));
    Open(QStringLiteral("Identifications"));
    // The agent's number and title are written without a message, so empty values do not stop the
    // invoice.
    AddIdentification(QStringLiteral("ARACIKURUMVKN"), Str(FFaturaQ, QStringLiteral("EFATURA_ARCKRM_VERGINO")));
    AddIdentification(QStringLiteral("ARACIKURUMETIKET"), QString());
    Close(QStringLiteral("Identifications"));
    AddNode(QStringLiteral("PartyName"), Str(FFaturaQ, QStringLiteral("EFATURA_ARCKRM_UNVANI")));
    Open(QStringLiteral("Address"));
    for (const char *N : {"Country", "CityName", "CitySubdivisionName", "ID"})
      AddNode(QLatin1String(N), QString());
    Close(QStringLiteral("Address"));
    AddNode(QStringLiteral("PartyTaxScheme"), QString());
    Close(QStringLiteral("TaxRepresentativeParty"));
  }
}

// Writes the issuing company from FSirketQ. The choice between company and person follows the
// 10-character rule of WriteReceiver; a person's name comes from YETKILISI, split in two.
void TEFaturaXML::WriteSender() {
  const bool Real = FXMLType == efxmlReal;
  // Required fields of the sender are enforced on a sending run only. During a check the same
  // nodes are written even if empty, so a user entering an invoice is not shown errors about the
  // company's own data.
  const auto Node = [this, Real](const QString &AName, const QString &AValue, const QString &AMessage) {
    if (Real)
      AddNode(AName, AValue, AMessage);
    else
      AddNode(AName, AValue);
  };
  QString TaxId = Str(FSirketQ, QStringLiteral("VERGI_NO"));
  if (Blank(TaxId))
    TaxId = Str(FSirketQ, QStringLiteral("TC_KIMLIK_NO"));
  const bool Company = TaxId.size() == 10;
  Open(QStringLiteral("SenderInfo"));
  Open(QStringLiteral("Identifications"));
  Open(QStringLiteral("Identification"));
  AddNode(QStringLiteral("Attribute"), Company ? QStringLiteral("VKN") : QStringLiteral("TCKN"));
  Node(QStringLiteral("Value"), TaxId, QStringLiteral("Satıcı - Vergi No/TC No"));
  Close(QStringLiteral("Identification"));
  // Registry numbers are optional: a blank one gets no Identification element at all.
  if (!Blank(Str(FSirketQ, QStringLiteral("MERSIS_NO"))))
    AddIdentification(QStringLiteral("MERSISNO"), Str(FSirketQ, QStringLiteral("MERSIS_NO")));
  if (!Blank(Str(FSirketQ, QStringLiteral("TICARI_SICIL_NO"))))
    AddIdentification(QStringLiteral("TICARETSICILNO"), Str(FSirketQ, QStringLiteral("TICARI_SICIL_NO")));
  Close(QStringLiteral("Identifications"));
  if (Company) {
    Node(QStringLiteral("PartyName"), Str(FSirketQ, QStringLiteral("TICARI_UNVANI")), QStringLiteral("Satıcı - Unvanı"));
  } else {
    const QString Full = Str(FSirketQ, QStringLiteral("YETKILISI"));
    Open(QStringLiteral("Person"));
    Node(QStringLiteral("FirstName"), TDkGenelCmp::AdSoyadAyir(Full, 1), QStringLiteral("Satıcı - Adı Soyadı"));
    Node(QStringLiteral("FamilyName"), TDkGenelCmp::AdSoyadAyir(Full, 2), QStringLiteral("Satıcı - Adı Soyadı"));
    Close(QStringLiteral("Person"));
  }
  AddNode(QStringLiteral("WebURL"), Str(FSirketQ, QStringLiteral("WEB")));
  Open(QStringLiteral("Address"));
  AddNode(QStringLiteral("Country"), QStringLiteral("TR"));
  Node(QStringLiteral("CityName"), Str(FSirketQ, QStringLiteral("ILI")), QStringLiteral("Satıcı - İli"));
  Node(QStringLiteral("CitySubdivisionName"), Str(FSirketQ, QStringLiteral("ILCESI")), QStringLiteral("Satıcı - İlçesi"));
  Close(QStringLiteral("Address"));
  Open(QStringLiteral("CommunicationChannels"));
  AddNode(QStringLiteral("Telephone"), Str(FSirketQ, QStringLiteral("TEL1")));
  AddNode(QStringLiteral("Telefax"), Str(FSirketQ, QStringLiteral("FAX")));
  AddNode(QStringLiteral("ElectronicMail"), Str(FSirketQ, QStringLiteral("EMAIL")));
  Close(QStringLiteral("CommunicationChannels"));
  AddNode(QStringLiteral("PartyTaxScheme"), Str(FSirketQ, QStringLiteral("VERGI_DAIRESI")));
  Close(QStringLiteral("SenderInfo"));
}

// Writes the header of the document and checks that scenario, invoice type and kind fit together.
// Kind 1 is an e-invoice and kind 2 an e-archive invoice.
void TEFaturaXML::WriteInvoiceInfo() {
  const int Kind = Int(FFaturaQ, QStringLiteral("EFATURA_TURU"));
  const bool Return = Int(FFaturaQ, QStringLiteral("FATURA_DURUMU")) == 6;
  QString ScenarioText;
  // An e-archive invoice has one fixed scenario text, whatever EFATURA_SENARYO holds. For the
  // other kinds an unknown scenario number leaves the text empty.
  if (Kind == 2)
    ScenarioText = QStringLiteral("EARSIVFATURA");
  else
    switch (Scenario()) {
    case 1: ScenarioText = QStringLiteral("TEMELFATURA"); break;
    case 2: ScenarioText = QStringLiteral("TICARIFATURA"); break;
    case 3: ScenarioText = QStringLiteral("IHRACAT"); break;
    case 4: ScenarioText = QStringLiteral("YOLCUBERABERFATURA"); break;
    default: break;
    }
  // 1. Checks.
  if ((ScenarioText == QLatin1String("IHRACAT") || ScenarioText == QLatin1String("YOLCUBERABERFATURA")) &&
      InvoiceType() != QLatin1String("ISTISNA"))
    FErrorList << QStringLiteral("Fatura - Fatura Tipi \"İstisna\" olmalıdır!");
  // A returned e-invoice has to use the basic scenario; e-archive returns are not subject to this
  // check.
  if (Kind == 1 && Return && ScenarioText != QLatin1String("TEMELFATURA"))
    FErrorList << QStringLiteral("Fatura - İade faturalarında senaryo \"Temel Fatura\" olmalıdır!");
  // 2. The information.
  Open(QStringLiteral("InvoiceInfo"));
  AddNode(QStringLiteral("InvoiceID"), Str(FFaturaQ, QStringLiteral("FATURANO")));
  // The count goes through the required form, where "0" counts as missing, so an invoice without
  // lines is reported.
  AddNode(QStringLiteral("LineCount"), QString::number(FFaturaHrQ->RecordCount()), QStringLiteral("Fatura Hareket - Hareket Sayısı"));
  AddNode(QStringLiteral("Scenario"), ScenarioText);
  AddNode(QStringLiteral("IssueDate"), DateText(FFaturaQ, QStringLiteral("TARIHI")), QStringLiteral("Fatura - Tarihi"));
  // Despite the element's name, the text holds date and time together.
  AddNode(QStringLiteral("IssueTime"), DateTimeToQDateTime(FFaturaQ->FieldByName(QStringLiteral("TARIHI"))->AsDateTime())
                                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  // A return (FATURA_DURUMU 6) is written as IADE, whatever type is stored on the invoice. The
  // other checks keep using InvoiceType, which still gives the stored value.
  AddNode(QStringLiteral("InvoiceTypeCode"), Return ? QStringLiteral("IADE") : InvoiceType());
  AddNode(QStringLiteral("CopyIndicator"), QStringLiteral("false"));
  Open(QStringLiteral("Currency"));
  AddNode(QStringLiteral("Attribute"), QStringLiteral("DocumentCurrencyCode"));
  AddNode(QStringLiteral("Value"), DocumentCurrency());
  Close(QStringLiteral("Currency"));
  if (Kind == 2) {
    const int Sending = Int(FFaturaQ, QStringLiteral("EFATURA_GONDTIPI"));
    // Values other than 1 and 2 write no SendingType node.
    if (Sending == 1)
      AddNode(QStringLiteral("SendingType"), QStringLiteral("KAGIT"));
    else if (Sending == 2)
      AddNode(QStringLiteral("SendingType"), QStringLiteral("ELEKTRONIK"));
    if (Int(FFaturaQ, QStringLiteral("EFATURA_ETICARET")) == 1) {
      const QString Payment = Str(FFaturaQ, QStringLiteral("EFATURA_ODEME_TURU"));
      Open(QStringLiteral("PaymentMeans"));
      AddNode(QStringLiteral("PaymentMeansCode"), Payment, QStringLiteral("Fatura - Ödeme Türü"));
      // WriteNotes searches the collected lines for this element's name and leaves out its own due
      // date note when it is present. Renaming the element would make the date appear twice.
      AddNode(QStringLiteral("PaymentDueDate"), DateText(FFaturaQ, QStringLiteral("VADESI")), QStringLiteral("Fatura - Vadesi"));
      // Payment type 97 demands a description in words, and type 1 demands the name of the
      // intermediary firm.
      if (Payment == QLatin1String("97"))
        AddNode(QStringLiteral("InstructionNote"), Str(FFaturaQ, QStringLiteral("EFATURA_ODEME_TURU_DIGER")),
                QStringLiteral("Fatura - Ödeme Türü Diğer"));
      if (Payment == QLatin1String("1"))
        AddNode(QStringLiteral("InstructionNote"), Str(FFaturaQ, QStringLiteral("EFATURA_ARACI_FIRMA")),
                QStringLiteral("Fatura - Aracı Firma"));
      Close(QStringLiteral("PaymentMeans"));
    }
  }
  // Invoices to the social security institution must be e-invoices and must name their additional
  // type. The period is written and required for the types listed below; a type outside that list,
  // such as MAL_HIZMET, has none.
  if (InvoiceType() == QLatin1String("SGK")) {
    if (Kind != 1)
      FErrorList << QStringLiteral("SGK ya kesilen faturalar E-Fatura olmalıdır!");
    const QString Type = Str(FFaturaQ, QStringLiteral("EFATURA_SGK_FATURA_TIPI"));
    AddNode(QStringLiteral("AccountingCost"), Type, QStringLiteral("Fatura - SGK İlave Fatura Tipi"));
    if (DkEGenelU::TextInList(Type, {QStringLiteral("SAGLIK_ECZ"), QStringLiteral("SAGLIK_HAS"), QStringLiteral("SAGLIK_OPT"),
                                     QStringLiteral("SAGLIK_MED"), QStringLiteral("ABONELIK")})) {
      Open(QStringLiteral("InvoicePeriod"));
      AddNode(QStringLiteral("StartDate"), DateText(FFaturaQ, QStringLiteral("EFATURA_SGK_DONEM_BSL")),
              QStringLiteral("Fatura - Dönem Başlangıç Tarihi"));
      AddNode(QStringLiteral("EndDate"), DateText(FFaturaQ, QStringLiteral("EFATURA_SGK_DONEM_BTS")),
              QStringLiteral("Fatura - Dönem Bitiş Tarihi"));
      Close(QStringLiteral("InvoicePeriod"));
    }
  }
  Close(QStringLiteral("InvoiceInfo"));
}

// --- Lines and taxes.

void TEFaturaXML::WriteInvoiceLines() {
  const bool Dvz = ForeignCurrency();
  // Gives the column name for the document's currency by suffix: OTV_TUTARI stays as it is or
  // becomes OTV_TUTARI_DVZ.
  const auto D = [Dvz](const char *AName) { return QLatin1String(AName) + (Dvz ? QStringLiteral("_DVZ") : QString()); };
  Open(QStringLiteral("InvoiceLines"));
  for (FFaturaHrQ->First(); !FFaturaHrQ->Eof(); FFaturaHrQ->Next()) {
    const int Sira = Int(FFaturaHrQ, QStringLiteral("SIRA_NO"));
    const QString Exemption = Str(FFaturaHrQ, QStringLiteral("ISTISNA_KODU"));
    // Codes 301 and 351 permit a line with zero amount and zero price; for other lines these zeros
    // are reported below.
    const bool FreeCode = Exemption == QLatin1String("301") || Exemption == QLatin1String("351");
    // 1. The line.
    Open(QStringLiteral("Line"));
    // The ID is the row's position in the dataset, while the error messages quote SIRA_NO, the
    // number stored on the line.
    AddNode(QStringLiteral("ID"), QString::number(FFaturaHrQ->RecNo()));
    // 2. Quantity.
    Open(QStringLiteral("InvoicedQuantity"));
    AddNode(QStringLiteral("UnitCode"), UnitCodeOf(Str(FFaturaHrQ, QStringLiteral("BIRIMI"))),
            QStringLiteral("Fatura Hareket - Uluslararası birim kodu bulunamadı (\"Stok birim tanımları\" tanımlamaları yapılmamış.)"));
    AddNode(QStringLiteral("Quantity"), Number(Flt(FFaturaHrQ, QStringLiteral("MIKTARI"))), QStringLiteral("Fatura Hareket - Miktarı"));
    Close(QStringLiteral("InvoicedQuantity"));
    // 3. Amount after discounts.
    const double Ind = LineAmount(QStringLiteral("KPB_IND_TUTAR"), QStringLiteral("DVZ_IND_TUTAR"));
    AddAmount(QStringLiteral("LineExtensionAmount"), Rounded(Ind));
    if (TDkGenelCmp::SayiYuvarla(Ind, 2) == 0 && !FreeCode)
      FErrorList << QStringLiteral("Fatura Hareket - Ara Tutar sıfır ise \"351\" nolu istisna seçilmelidir! (Sıra No : %1)").arg(Sira);
    // 4. Discount.
    static const char *const Kinds[] = {"CARI", "1", "2", "3", "STOK"};
    // The discount amount is the special discount plus the amounts of the five kinds. Rates are
    // collected only for kinds that the invoice header has switched on, and the special discount
    // enters neither RateSum nor InUse.
    double Discount = Flt(FFaturaHrQ, D("ISK_OZEL"));
    int InUse = 0;
    double RateSum = 0;
    for (const char *K : Kinds) {
      const QString Kind = QLatin1String(K);
      Discount += Flt(FFaturaHrQ, D(("ISK_TUTAR_" + QByteArray(K)).constData()));
      if (Int(FFaturaQ, QStringLiteral("ISK_KUL_") + Kind) == 1) {
        RateSum += Flt(FFaturaHrQ, QStringLiteral("ISK_ORAN_") + Kind);
        if (Flt(FFaturaHrQ, QStringLiteral("ISK_TUTAR_") + Kind) > 0)
          ++InUse;
      }
    }
    if (Discount > 0) {
      Open(QStringLiteral("AllowanceCharge"));
      AddNode(QStringLiteral("ChargeIndicator"), QStringLiteral("false"));
      AddNode(QStringLiteral("AllowanceChargeReason"), QStringLiteral("İndirim"));
      // A factor is written if exactly one kind took effect: 10% on a base of 200 gives a
      // ChargeAmount of 20 and a factor of 0.1. With two kinds, say 10% and 5%, just the amounts
      // are written.
      if (InUse == 1 && RateSum > 0)
        AddNode(QStringLiteral("MultiplierFactorNumeric"), Number(RateSum / 100));
      AddAmount(QStringLiteral("ChargeAmount"), Number(Discount));
      AddAmount(QStringLiteral("BaseAmount"), Number(LineAmount(QStringLiteral("KPB_ARA_TUTAR"), QStringLiteral("DVZ_ARA_TUTAR"))));
      Close(QStringLiteral("AllowanceCharge"));
    }
    // 5. The line's tax figures.
    const double Otvli = Flt(FFaturaHrQ, D("OTVLI_TOPLAM"));
    // The base of the value-added tax includes the special consumption tax where there is one.
    // With Ind 100 and a tax of 25, Otvli is 125 and a rate of 20% gives 25; without that tax
    // Otvli is 0 and the base is Ind itself.
    const double Base = std::max(Otvli, Ind);
    const double KdvRate = Flt(FFaturaHrQ, QStringLiteral("KDV_ORANI"));
    const double Kdv = KdvRate * Base / 100;
    const double Otv = Flt(FFaturaHrQ, D("OTV_TUTARI")), Oiv = Flt(FFaturaHrQ, D("OIV_TUTARI"));
    const double Tax = Kdv + Otv + Oiv;
    const int Tev1 = Int(FFaturaHrQ, QStringLiteral("TEVKIFAT_ORANI_1"));
    const int Tev2 = Int(FFaturaHrQ, QStringLiteral("TEVKIFAT_ORANI_2"));
    // Withholding ratios are tenths (5/10, 9/10); a ratio without its second number
    // counts as tenths too.
    const int Tenths = Tev2 ? Tev2 : 10;
    // The share of the tax that stays on the invoice. With 9/10 withheld and a tax of 200 this is
    // (10 - 9) / 10 = 0.1, so 20 remain; without withholding the full tax is kept.
    const double Kept = Tev1 <= 0 ? Tax : TDkGenelCmp::SayiYuvarla(double(10 - Tev1) / Tenths, 2) * Tax;
    // 6. The tax not withheld.
    Open(QStringLiteral("TaxTotal"));
    AddNode(QStringLiteral("Withholding"), QStringLiteral("false"));
    AddAmount(QStringLiteral("TaxAmount"), Number(Kept));
    // The special consumption tax is calculated on the discounted amount, before it is itself
    // added; the two taxes below use Base.
    WriteLineTaxSubTotal(COtv, Str(FRun->FAyarQ.get(), QStringLiteral("VERGIKODU_OTV")), false, Otv,
                         Flt(FFaturaHrQ, QStringLiteral("OTV_ORANI")), Ind);
    WriteLineTaxSubTotal(COiv, COivCode, false, Oiv, Flt(FFaturaHrQ, QStringLiteral("OIV_ORANI")), Base);
    // Written even when the tax is zero, because this subtotal carries the exemption reason and
    // code of the line.
    WriteLineTaxSubTotal(CKdv, CKdvCode, true, Kdv, KdvRate, Base);
    Close(QStringLiteral("TaxTotal"));
    // 7. Withholding.
    if (Tev1 > 0) {
      // The code is checked against the list loaded at the start of the run. With a blank or
      // unknown code the block is still written, with an empty name, and the message in FErrorList
      // keeps the document from being sent.
      const QString Code = Str(FFaturaHrQ, QStringLiteral("TEVKIFAT_KODU"));
      QString Name;
      if (Blank(Code))
        FErrorList << QStringLiteral("Tevkifat Kodu belirtilmemiş! (Sıra No : %1)").arg(Sira);
      else if (FTevkifatT->FindField(QStringLiteral("kod")) && FTevkifatT->Locate(QStringLiteral("kod"), Code))
        Name = FTevkifatT->FieldByName(QStringLiteral("ad"))->AsString();
      else
        FErrorList << QStringLiteral("Geçersiz tevkifat kodu : %1 (Sıra No : %2)").arg(Code).arg(Sira);
      // The counterpart of Kept: 9/10 of a tax of 200 withholds 180 at a rate of 90. The base of
      // this subtotal is the tax, not the line amount, which is why the rounded Tax is passed on
      // below.
      const double Withheld = Tev1 * Tax / Tenths;
      const double Rate = double(Tev1) / Tenths * 100;
      Open(QStringLiteral("TaxTotal"));
      AddNode(QStringLiteral("Withholding"), QStringLiteral("true"));
      AddAmount(QStringLiteral("TaxAmount"), Rounded(Withheld));
      WriteLineTaxSubTotal(Name, Code, false, Withheld, Rate, TDkGenelCmp::SayiYuvarla(Tax, 2));
      Close(QStringLiteral("TaxTotal"));
      // Hands over the unrounded figures; WriteTaxes rounds once, after the lines have been
      // summed.
      AddWithholding(Code, Name, Rate, Tax, Withheld);
      FRun->HasWithholding = true;
    }
    // 8. The item.
    Open(QStringLiteral("Item"));
    AddNode(QStringLiteral("Name"), Str(FFaturaHrQ, QStringLiteral("STOK_ADI")), QStringLiteral("Fatura Hareket - Stok Adı"));
    // Costs one extra query per line, so it sits behind a setting. A line without a supplier code
    // writes an empty node.
    if (Setting(QStringLiteral("TEDARIKCI_STKKODU_EKLE")))
      AddNode(QStringLiteral("BuyersItemIdentification"), SupplierItemCode());
    AddNode(QStringLiteral("SellersItemIdentification"), Str(FFaturaHrQ, QStringLiteral("STOKKODU")));
    Close(QStringLiteral("Item"));
    // 9. The price.
    const double Price = LineAmount(QStringLiteral("KPB_KDV_HARICFY"), QStringLiteral("DVZ_KDV_HARICFY"));
    Open(QStringLiteral("Price"));
    AddCurrencyNode(QStringLiteral("Currency"));
    if (Price == 0 && !FreeCode)
      FErrorList << QStringLiteral("Fatura Hareket - Fiyatı sıfır ise \"351\" nolu istisna seçilmelidir! (Sıra No : %1)").arg(Sira);
    if (Dvz)
      AddNode(QStringLiteral("Amount"), Number(Price), QStringLiteral("Fatura Hareket - Fiyatı"));
    else
      AddNode(QStringLiteral("Amount"), Number(Price));
    Close(QStringLiteral("Price"));
    // 10. Export delivery.
    if (Scenario() == 3) {
      TDkAdQuery *Stock = FRun->FStockQ.get();
      // Reopens the shared stock query for this line, since the customs tariff number is kept on
      // the stock card and not on the invoice line.
      DkGenel->DataSetAcIntA(Stock, {Int(FFaturaHrQ, QStringLiteral("BLSTKODU"))}, false);
      Open(QStringLiteral("Delivery"));
      Open(QStringLiteral("DeliveryAddress"));
      AddNode(QStringLiteral("Country"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TESLIM_ULKE")), QStringLiteral("Fatura Hareket - Tes.ve Ödeme Ülkesi"));
      AddNode(QStringLiteral("CityName"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TESLIM_IL")), QStringLiteral("Fatura Hareket - Tes.ve Ödeme İli"));
      AddNode(QStringLiteral("CitySubdivisionName"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TESLIM_ILCE")),
              QStringLiteral("Fatura Hareket - Tes.ve Ödeme İlçesi"));
      Close(QStringLiteral("DeliveryAddress"));
      Open(QStringLiteral("DeliveryTerms"));
      AddNode(QStringLiteral("ID"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TESLIM_SARTI")), QStringLiteral("Fatura Hareket - Teslim Şartı"));
      Close(QStringLiteral("DeliveryTerms"));
      Open(QStringLiteral("Shipment"));
      AddNode(QStringLiteral("ID"), QStringLiteral("1"));
      const QString Gtip = Stock->IsEmpty() ? QString() : Str(Stock, QStringLiteral("GTIP_NO"));
      // The length is checked for a filled number only; an empty one is reported by the ID node
      // below, so one gap does not produce two messages.
      if (!Gtip.isEmpty() && Gtip.size() != 12)
        FErrorList << QStringLiteral("GTIP numarası 12 karakter olmalıdır! (Sıra No : %1)").arg(Sira);
      Open(QStringLiteral("GoodsItem"));
      AddNode(QStringLiteral("ID"), Gtip, QStringLiteral("Fatura Hareket (Stok tanımlarından) - GTIP No (Sıra No : %1)").arg(Sira));
      AddNode(QStringLiteral("RequiredCustomsID"), Gtip);
      Close(QStringLiteral("GoodsItem"));
      Open(QStringLiteral("ShipmentStage"));
      AddNode(QStringLiteral("TransportModeCode"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TASIMA_SEKLI")),
              QStringLiteral("Fatura Hareket - Taşıma Şekli"));
      Close(QStringLiteral("ShipmentStage"));
      // Package details appear when a package type is given. Number and quantity are then written
      // as they are, without being required.
      if (!Str(FFaturaHrQ, QStringLiteral("EFATURA_TASIMA_KAP_CINSI")).isEmpty()) {
        Open(QStringLiteral("TransportHandlingUnit"));
        Open(QStringLiteral("ActualPackage"));
        AddNode(QStringLiteral("ID"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TASIMA_KAP_NOSU")));
        AddNode(QStringLiteral("PackagingTypeCode"), Str(FFaturaHrQ, QStringLiteral("EFATURA_TASIMA_KAP_CINSI")));
        AddNode(QStringLiteral("Quantity"), Number(Flt(FFaturaHrQ, QStringLiteral("EFATURA_TASIMA_KAP_ADEDI"))));
        Close(QStringLiteral("ActualPackage"));
        Close(QStringLiteral("TransportHandlingUnit"));
      }
      Close(QStringLiteral("Shipment"));
      Close(QStringLiteral("Delivery"));
    }
    // 11. The line note.
    if (FXMLType == efxmlReal)
      AddNode(QStringLiteral("Note"), LineNote());
    // 12. An exemption line.
    if (KdvRate == 0 && !Exemption.isEmpty() && Exemption != QLatin1String("351"))
      FRun->HasExemption = true;
    Close(QStringLiteral("Line"));
    // 14. Accumulators.
    if (Otv > 0)
      FOTVMatrah += TDkGenelCmp::SayiYuvarla(Ind, 2);
    // The base of this tax includes the special consumption tax if the line has one. Rounding per
    // line makes the sum equal to the total of the rounded line bases.
    if (Oiv > 0)
      FOIVMatrah += TDkGenelCmp::SayiYuvarla(Otvli > 0 ? Otvli : Ind, 2);
    // Finds the rate shared by the lines. 0 means no rate seen yet and -1 that the rates differ:
    // 25 and 25 leave 25, while 25 and 10 give -1, which no later line changes back. WriteTaxes
    // turns -1 into 0, and the Percent node is then omitted.
    const auto Common = [](double &APercent, double ARate) {
      if (ARate > 0) {
        if (APercent == 0)
          APercent = ARate;
        else if (APercent != ARate)
          APercent = -1;
      }
    };
    Common(FOTVPercent, Flt(FFaturaHrQ, QStringLiteral("OTV_ORANI")));
    Common(FOIVPercent, Flt(FFaturaHrQ, QStringLiteral("OIV_ORANI")));
  }
  // A return is written as IADE anyway, so its stored type is not compared with its lines.
  if (Int(FFaturaQ, QStringLiteral("FATURA_DURUMU")) != 6) {
    if (FRun->HasWithholding && InvoiceType() != QLatin1String("TEVKIFAT") && InvoiceType() != QLatin1String("SGK"))
      FErrorList << QStringLiteral("Fatura tipi \"Tevkifat Faturası\" olarak seçilmelidir!");
    // A new invoice under check gets its type set to ISTISNA here instead of an error message. In
    // other cases, such as a sending run or a stored invoice, the mismatch is reported and the
    // data stays untouched.
    bool Check = FRun->HasExemption;
    if (FRun->HasExemption && FXMLType == efxmlCheck && FFaturaQ->State() == dsInsert &&
        InvoiceType() != QLatin1String("ISTISNA")) {
      // Writes into the caller's dataset. The dsInsert test above matters, because a row that is
      // merely being browsed cannot take the value.
      FFaturaQ->FieldByName(QStringLiteral("EFATURA_TIPI"))->SetAsString(QStringLiteral("ISTISNA"));
      Check = false;
    }
    if (Check && InvoiceType() != QLatin1String("ISTISNA"))
      FErrorList << QStringLiteral("Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!");
  }
  Close(QStringLiteral("InvoiceLines"));
}

// Writes one tax of the current line. AAlways forces the element and its percentage for the
// value-added tax; the other taxes vanish when their amount is zero. It also collects the exempt
// bases per code and checks the scenario's rules.
void TEFaturaXML::WriteLineTaxSubTotal(const QString &AName, const QString &ACode, bool AAlways, double ATax,
                                       double ARate, double ABase) {
  // 1. Nothing without tax.
  if (ATax <= 0 && !AAlways)
    return;
  const int Sira = Int(FFaturaHrQ, QStringLiteral("SIRA_NO"));
  const QString Exemption = Str(FFaturaHrQ, QStringLiteral("ISTISNA_KODU"));
  // 2. Amounts.
  Open(QStringLiteral("TaxSubTotals"));
  AddAmount(QStringLiteral("TaxableAmount"), Rounded(ABase));
  AddAmount(QStringLiteral("TaxAmount"), Rounded(ATax));
  if (ARate > 0 || AAlways)
    AddNode(QStringLiteral("Percent"), Number(ARate));
  // 3. The exemption of the value-added tax.
  Open(QStringLiteral("TaxCategory"));
  // The value-added tax needs an exemption code in three cases: the rate is 0, the invoice is
  // export-registered, or the line's price is 0. An ordinary line with a rate and a price skips
  // this block even if a code is entered.
  if (ACode == CKdvCode &&
      !(ARate != 0 && InvoiceType() != QLatin1String("IHRACKAYITLI") && Flt(FFaturaHrQ, QStringLiteral("KPB_FIYATI")) != 0)) {
    if (Blank(Exemption))
      FErrorList << QStringLiteral("İstisna Kodu belirtilmemiş! (Sıra No : %1)").arg(Sira);
    else if (FIstisnaT->FindField(QStringLiteral("kod")) && FIstisnaT->Locate(QStringLiteral("kod"), Exemption)) {
      // Text and code of the exemption are written only after the code was found in the list, so
      // FIstisnaList holds known codes only.
      AddNode(QStringLiteral("TaxExemptionReason"), FIstisnaT->FieldByName(QStringLiteral("aciklama"))->AsString());
      AddNode(QStringLiteral("TaxExemptionReasonCode"), Exemption);
      const double Add = TDkGenelCmp::SayiYuvarla(ABase, 2);
      QStringList &L = FRun->FIstisnaList;
      bool Found = false;
      for (QString &Entry : L)
        if (Entry.section(QLatin1Char('='), 0, 0) == Exemption) {
          // Adds this line's base to the entry of its code: "301=100" plus 50.5 becomes
          // "301=150.5". With 17 significant digits a double survives the trip through text
          // unchanged, so repeated adding loses nothing to the formatting.
          Entry = Exemption + QLatin1Char('=') + QString::number(Entry.section(QLatin1Char('='), 1).toDouble() + Add, 'g', 17);
          Found = true;
        }
      if (!Found)
        L << Exemption + QLatin1Char('=') + QString::number(Add, 'g', 17);
    } else {
      FErrorList << QStringLiteral("Geçersiz istisna kodu : %1 (Sıra No : %2)").arg(Exemption).arg(Sira);
    }
  }
  // 4. The scenario's rules.
  const double KdvRate = Flt(FFaturaHrQ, QStringLiteral("KDV_ORANI"));
  // Export lines must carry code 301 and a zero rate, passenger lines code 501. The checks stand
  // outside the exemption block above, so they also catch lines that have a rate and a price.
  if (Scenario() == 3 && Exemption != QLatin1String("301"))
    FErrorList << QStringLiteral("\"İhracat\" faturalarında istisna kodu \"301\" olmalıdır! (Sıra No : %1)").arg(Sira);
  if (Scenario() == 3 && KdvRate != 0)
    FErrorList << QStringLiteral("\"İhracat\" faturalarında kdv oranı \"0\" olmalıdır! (Sıra No : %1)").arg(Sira);
  if (Scenario() == 4 && Exemption != QLatin1String("501"))
    FErrorList << QStringLiteral("\"Yolcu Beraber\" faturalarında istisna kodu \"501\" olmalıdır! (Sıra No : %1)").arg(Sira);
  if (ARate > 0 && Exemption == QLatin1String("351") && Scenario() != 3)
    FErrorList << QStringLiteral("\"351\" kodlu istisna için KDV Oranı \"0\" girilmelidir! (Sıra No : %1)").arg(Sira);
  // 5. The scheme.
  Open(QStringLiteral("TaxScheme"));
  // The name is empty for a withholding code that was not found; the node is then left out and the
  // code alone is written.
  if (!AName.isEmpty())
    AddNode(QStringLiteral("Name"), AName);
  AddNode(QStringLiteral("TaxTypeCode"), ACode);
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("TaxCategory"));
  Close(QStringLiteral("TaxSubTotals"));
}

// Merges the withholdings of the invoice by code. Two lines with taxes of 100 and 40, both at
// 5/10, end as base 140 and tax 70. Name and rate are overwritten by the latest line, so lines
// with the same code are expected to share them.
void TEFaturaXML::AddWithholding(const QString &ACode, const QString &AName, double ARate, double ABase, double ATax) {
  std::shared_ptr<TEFaturaTev> Entry;
  for (const auto &E : FRun->FTevkifatList)
    if (E->FCode == ACode)
      Entry = E;
  // The new entry is put into the list before it is filled; list and local variable share the same
  // object, so the values set below reach both.
  if (!Entry) {
    Entry = std::make_shared<TEFaturaTev>();
    FRun->FTevkifatList << Entry;
  }
  Entry->FCode = ACode;
  Entry->FName = AName;
  Entry->FPercent = ARate;
  Entry->FTaxableAmount += ABase;
  Entry->FTaxAmount += ATax;
}

// Writes the tax summary of the invoice. Totals come from the header row and the value-added tax
// rows from FKDVQ, whereas the bases of the two other taxes, the exemptions and the withholdings
// come from what WriteInvoiceLines gathered.
void TEFaturaXML::WriteTaxes() {
  const QString OtvCode = Str(FRun->FAyarQ.get(), QStringLiteral("VERGIKODU_OTV"));
  // 1. The taxes not withheld.
  Open(QStringLiteral("Taxes"));
  AddNode(QStringLiteral("Withholding"), QStringLiteral("false"));
  AddAmount(QStringLiteral("TaxAmount"),
            Number(HeaderAmount(QStringLiteral("TOPLAM_OTV_")) + HeaderAmount(QStringLiteral("TOPLAM_OIV_")) +
                   HeaderAmount(QStringLiteral("TOPLAM_KDV_"))));
  // 2. The code of the special consumption tax.
  if (Flt(FFaturaQ, QStringLiteral("TOPLAM_OTV_KPB")) > 0 && Blank(OtvCode) && FXMLType == efxmlReal)
    FErrorList << QStringLiteral("ÖTV vergi kodu tanımlanmamış.");
  // 3. The subtotals.
  WriteTaxSubTotal(COtv, OtvCode, QString(), QString(), FOTVMatrah, HeaderAmount(QStringLiteral("TOPLAM_OTV_")),
                   FOTVPercent == -1 ? 0 : FOTVPercent);
  WriteTaxSubTotal(COiv, COivCode, QString(), QString(), FOIVMatrah, HeaderAmount(QStringLiteral("TOPLAM_OIV_")),
                   FOIVPercent == -1 ? 0 : FOIVPercent);
  // FKDVQ holds local currency amounts, so they are divided by the selling rate: a base of 3000 at
  // a rate of 30 is written as 100. In TRY the divisor is 1. Given raises if a foreign currency
  // invoice came without its rate dataset.
  const double Rate = ForeignCurrency() ? Flt(Given(FFatKurQ), QStringLiteral("DOVIZ_SATIS")) : 1;
  // Rows with a tax of 0 write nothing, because WriteTaxSubTotal needs a tax or an exemption code.
  // Exempt amounts are covered by the loop after this one.
  for (FKDVQ->First(); !FKDVQ->Eof(); FKDVQ->Next())
    WriteTaxSubTotal(CKdv, CKdvCode, QString(), QString(), Flt(FKDVQ, QStringLiteral("KDV_MATRAHI")) / Rate,
                     Flt(FKDVQ, QStringLiteral("KDV_TUTARI")) / Rate, Flt(FKDVQ, QStringLiteral("KDV_ORANI")));
  for (const QString &Entry : FRun->FIstisnaList) {
    // Takes the "code=base" entry apart. Locate can be called directly, since an entry exists only
    // if the same lookup already succeeded on a line.
    const QString Code = Entry.section(QLatin1Char('='), 0, 0);
    const QString Reason = FIstisnaT->Locate(QStringLiteral("kod"), Code)
                               ? FIstisnaT->FieldByName(QStringLiteral("aciklama"))->AsString()
                               : QString();
    WriteTaxSubTotal(CKdv, CKdvCode, Code, Reason, Entry.section(QLatin1Char('='), 1).toDouble(), 0, 0);
  }
  Close(QStringLiteral("Taxes"));
  // 5. The withheld taxes.
  if (Flt(FFaturaQ, QStringLiteral("TEVKIFAT_TUTARI_KPB")) > 0) {
    // A second Taxes element for the withheld part. The total comes from the header, the subtotals
    // from the merged lines, rounded here for the first time.
    Open(QStringLiteral("Taxes"));
    AddNode(QStringLiteral("Withholding"), QStringLiteral("true"));
    AddAmount(QStringLiteral("TaxAmount"), Number(HeaderAmount(QStringLiteral("TEVKIFAT_TUTARI_"))));
    for (const auto &E : FRun->FTevkifatList)
      WriteTaxSubTotal(E->FName, E->FCode, QString(), QString(), TDkGenelCmp::SayiYuvarla(E->FTaxableAmount, 2),
                       TDkGenelCmp::SayiYuvarla(E->FTaxAmount, 2), E->FPercent);
    Close(QStringLiteral("Taxes"));
  }
}

// The summary counterpart of WriteLineTaxSubTotal. A subtotal appears if there is tax or an
// exemption code; an exemption is written with its base, a percentage of 0 and a tax of 0, while
// for other taxes a base or rate of 0 is left out.
void TEFaturaXML::WriteTaxSubTotal(const QString &AName, const QString &ACode, const QString &AExemptionCode,
                                   const QString &AReason, double ABase, double ATax, double ARate) {
  const bool Exemption = !AExemptionCode.isEmpty();
  if (!(ATax > 0 || Exemption))
    return;
  Open(QStringLiteral("TaxSubTotals"));
  if (ABase > 0 || Exemption)
    AddAmount(QStringLiteral("TaxableAmount"), Rounded(ABase));
  if (ARate > 0 || Exemption)
    AddNode(QStringLiteral("Percent"), Number(ARate));
  AddAmount(QStringLiteral("TaxAmount"), Number(ATax));
  Open(QStringLiteral("TaxCategory"));
  if (Exemption) {
    AddNode(QStringLiteral("TaxExemptionReasonCode"), AExemptionCode);
    AddNode(QStringLiteral("TaxExemptionReason"), AReason);
  }
  Open(QStringLiteral("TaxScheme"));
  if (!AName.isEmpty())
    AddNode(QStringLiteral("Name"), AName);
  AddNode(QStringLiteral("TaxTypeCode"), ACode);
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("TaxCategory"));
  Close(QStringLiteral("TaxSubTotals"));
}

// --- Totals, references, notes and the smaller sections.

void TEFaturaXML::WriteTotals() {
  // Takes the totals from the header row and does not add up the lines again, so the stored
  // invoice totals decide what is sent.
  Open(QStringLiteral("InvoiceTotals"));
  AddAmount(QStringLiteral("LineExtensionAmount"), Number(HeaderAmount(QStringLiteral("TOPLAM_ALT_"))));
  AddAmount(QStringLiteral("TaxExclusiveAmount"), Rounded(HeaderAmount(QStringLiteral("TOPLAM_ARA_"))));
  // The grand total already has the withheld tax taken off and the rounding added, so both are
  // reversed: 1100.50 with a rounding of 0.50 and 100 withheld gives 1200.
  AddAmount(QStringLiteral("TaxInclusiveAmount"),
            Number(HeaderAmount(QStringLiteral("TOPLAM_GENEL_")) - HeaderAmount(QStringLiteral("YUVARLAMA_")) +
                   HeaderAmount(QStringLiteral("TEVKIFAT_TUTARI_"))));
  if (Flt(FFaturaQ, QStringLiteral("TOPLAM_ISK_KPB")) > 0)
    AddAmount(QStringLiteral("AllowanceTotalAmount"), Number(HeaderAmount(QStringLiteral("TOPLAM_ISK_"))));
  if (Flt(FFaturaQ, QStringLiteral("YUVARLAMA_KPB")) > 0)
    AddAmount(QStringLiteral("PayableRoundingAmount"), Number(HeaderAmount(QStringLiteral("YUVARLAMA_"))));
  // A free-of-charge export states 0 as the amount to pay, though its lines and totals keep their
  // values. AddAmount accepts the zero without a message.
  const bool FreeExport = Scenario() == 3 && Int(FFaturaQ, QStringLiteral("EFATURA_BEDELSIZ")) == 1;
  AddAmount(QStringLiteral("PayableAmount"), FreeExport ? QStringLiteral("0") : Number(Flt(FFaturaQ, PayableTotalField())));
  Close(QStringLiteral("InvoiceTotals"));
}

void TEFaturaXML::WriteDespatchReference() {
  // The linked documents are optional: without the dataset or the setting there is nothing to
  // refer to, and the two later users of this dataset make the same test.
  if (!FDisModulQ || !Setting(QStringLiteral("DISMODUL_BILG_GONDER")))
    return;
  // 1. The linked documents.
  if (!DkGenel->DataSetAcInt(FDisModulQ, {Int(FFaturaQ, QStringLiteral("BLKODU"))}))
    return;
  // 2. The first despatch note.
  for (FDisModulQ->First(); !FDisModulQ->Eof() && !IsDespatch(FDisModulQ);)
    FDisModulQ->Next();
  // The loop above stops on the first despatch note and leaves the dataset there, so the lines
  // below read that row; reaching the end means there is none.
  if (FDisModulQ->Eof())
    return;
  // 3. Its reference.
  Open(QStringLiteral("DocumentReference"));
  AddNode(QStringLiteral("Type"), QStringLiteral("DespatchDocumentReference"));
  AddNode(QStringLiteral("ID"), Str(FDisModulQ, QStringLiteral("EVRAK_NO")));
  AddNode(QStringLiteral("IssueDate"), DateText(FDisModulQ, QStringLiteral("TARIHI")));
  Close(QStringLiteral("DocumentReference"));
  // Remembered so that WriteNotes lists just the remaining despatch notes.
  FRun->FExtModuleExportedList << Str(FDisModulQ, QStringLiteral("BLKODU"));
  // 4. The order the despatch note came from.
  const auto Q = Query(QStringLiteral("SELECT FIRST 1 * FROM IRSALIYE_DISMODUL WHERE BLIRKODU=:P1 AND MODUL=:P2"),
                       {Int(FDisModulQ, QStringLiteral("BLDMKODU")), QStringLiteral("SIPARIS2")});
  // The order is reached through the despatch note's own links, for invoices made from a note that
  // was itself made from an order.
  if (!Q->IsEmpty() && Int(Q.get(), QStringLiteral("BLKODU")) > 0) {
    Open(QStringLiteral("OrderReference"));
    AddNode(QStringLiteral("ID"), Str(Q.get(), QStringLiteral("EVRAK_NO")));
    AddNode(QStringLiteral("IssueDate"), DateText(Q.get(), QStringLiteral("TARIHI")));
    Close(QStringLiteral("OrderReference"));
  }
}

// Refers to the first order linked directly to the invoice. It relies on WriteDespatchReference
// having opened FDisModulQ and checks Active for the case that it did not. The walk starts from
// the first row, as the earlier search moved the position.
void TEFaturaXML::WriteOrderReference() {
  if (!FDisModulQ || !Setting(QStringLiteral("DISMODUL_BILG_GONDER")) || !FDisModulQ->Active() || FDisModulQ->IsEmpty())
    return;
  for (FDisModulQ->First(); !FDisModulQ->Eof(); FDisModulQ->Next())
    if (Str(FDisModulQ, QStringLiteral("MODUL")).contains(QLatin1String("SIPARIS")) ||
        TDkGenelCmp::DkUpperCase(Str(FDisModulQ, QStringLiteral("MODUL_ADI"))) == QStringLiteral("SİPARİŞ")) {
      Open(QStringLiteral("OrderReference"));
      AddNode(QStringLiteral("ID"), Str(FDisModulQ, QStringLiteral("EVRAK_NO")));
      AddNode(QStringLiteral("IssueDate"), DateText(FDisModulQ, QStringLiteral("TARIHI")));
      Close(QStringLiteral("OrderReference"));
      FRun->FExtModuleExportedList << Str(FDisModulQ, QStringLiteral("BLKODU"));
      return;
    }
}

// Collects the free-text notes. The first steps apply to both kinds of run; the optional fields,
// the amount in words and the account balance are prepared for sending only.
void TEFaturaXML::WriteNotes() {
  const auto Note = [this](const QString &AText) { AddNode(QStringLiteral("Note"), AText); };
  Open(QStringLiteral("Notes"));
  // 1. The second explanation, line by line.
  const QString Aciklama2 = Str(FFaturaQ, QStringLiteral("ACIKLAMA_2"));
  // Each non-blank line becomes a note of its own. The pattern names \r\n first, so a Windows line
  // end counts as one break and not as two.
  if (Setting(QStringLiteral("EKLE_ACIKLAMA_2")) && !Blank(Aciklama2))
    for (const QString &L : Aciklama2.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
      if (!Blank(L))
        Note(L);
  // 2. The other despatch notes.
  if (FDisModulQ && Setting(QStringLiteral("DISMODUL_BILG_GONDER")) && FDisModulQ->Active() &&
      FDisModulQ->RecordCount() > 1) {
    // Joins the despatch notes that were not written as a reference, each followed by ", ". The
    // last two characters are cut off afterwards, which does nothing to an empty list.
    QString List;
    for (FDisModulQ->First(); !FDisModulQ->Eof(); FDisModulQ->Next())
      if (IsDespatch(FDisModulQ) && !FRun->FExtModuleExportedList.contains(Str(FDisModulQ, QStringLiteral("BLKODU"))))
        List += Str(FDisModulQ, QStringLiteral("EVRAK_NO")) + QStringLiteral(" - ") +
                DateTimeToQDateTime(FDisModulQ->FieldByName(QStringLiteral("TARIHI"))->AsDateTime())
                    .toString(QStringLiteral("dd.MM.yyyy")) +
                QStringLiteral(", ");
    List.chop(2);
    if (!List.isEmpty())
      Note(QStringLiteral("Diğer İrsaliyeler : ") + List);
  }
  // 3. The due date.
  if (FFaturaQ->FieldByName(QStringLiteral("VADESI"))->AsDateTime() > 0 &&
      !FXMLList.join(QString()).contains(QLatin1String("PaymentDueDate")) && Setting(QStringLiteral("VADE_EKLE")))
    Note(QStringLiteral("Fatura Vadesi : ") + FFaturaQ->FieldByName(QStringLiteral("VADESI"))->DisplayText());
  // 4. The accommodation tax.
  if (Flt(FFaturaQ, QStringLiteral("KV_TUTARI")) > 0 && Setting(QStringLiteral("KONAKLAMA_VERGISI_EKLE")))
    Note(QStringLiteral("Konaklama Vergisi : ") + Number(Flt(FFaturaQ, QStringLiteral("KV_TUTARI"))));
  // 5. Internet sales.
  if (Int(FFaturaQ, QStringLiteral("EFATURA_TURU")) == 2 && Int(FFaturaQ, QStringLiteral("EFATURA_ETICARET")) == 1) {
    Note(QStringLiteral("Bu satış İnternet üzerinden yapılmıştır."));
    if (Int(FFaturaQ, QStringLiteral("EFATURA_GONDTIPI")) == 1)
      Note(QStringLiteral("İrsaliye yerine geçer."));
  }
  // 6. A free-of-charge export.
  if (Scenario() == 3 && Int(FFaturaQ, QStringLiteral("EFATURA_BEDELSIZ")) == 1)
    Note(QStringLiteral("İhracat Faturası BEDELSİZ olarak kesilmiştir."));
  // 7. For sending only.
  if (FXMLType == efxmlReal) {
    // 7.1 Optional header fields.
    const int Invoice = Int(FFaturaQ, QStringLiteral("BLKODU"));
    {
      const auto Fields = Query(QStringLiteral("SELECT * FROM EFATURA_OPSALAN WHERE MODUL_KODU='FATURA'"));
      if (!Fields->IsEmpty()) {
        // The header row is read again by key, and only if optional fields are configured at all.
        const auto Row = Query(QStringLiteral("SELECT * FROM FATURA WHERE BLKODU=:P1"), {Invoice});
        for (; !Fields->Eof(); Fields->Next()) {
          const QString Field = Str(Fields.get(), QStringLiteral("ALAN_ADI"));
          if (Row->FieldByName(Field)->DisplayText().isEmpty())
            continue;
          // Written as label:value, with the label from ALAN_ADI_XML. Unlike in LineNote, an empty
          // field is skipped and leaves no gap, because the label identifies the value.
          Note(Str(Fields.get(), QStringLiteral("ALAN_ADI_XML")) + QLatin1Char(':') +
               OptionalValue(Row.get(), Field, Int(Fields.get(), QStringLiteral("HASSASIYET"))));
        }
      }
    }
    // 7.2 The currency sign.
    TDkAdQuery *W = FRun->FWAyarQ.get();
    // The sign for local amounts: the lira sign if the settings ask for it, otherwise the
    // configured text, and empty if there is no settings row. It serves the amount in words and
    // the local balance.
    const QString Sign = !W->IsEmpty() && Int(W, QStringLiteral("YENITL_SIMGESI")) == 1 ? QStringLiteral("₺")
                         : W->IsEmpty()                                                 ? QString()
                                                                                        : Str(W, QStringLiteral("PARA_SIMGESI"));
    // 7.3 The amount in words.
    if (Setting(QStringLiteral("OPS_YAZI_ILE"))) {
      const double Payable = TDkGenelCmp::SayiYuvarla(Flt(FFaturaQ, PayableTotalField()), KPBOndalik);
      QString Words;
      // A foreign currency invoice takes its currency code and the name of the small unit from the
      // DOVIZ table; without a row there the small unit stays empty. Local amounts use the sign
      // from above and "Kr".
      if (ForeignCurrency()) {
        const auto Q = Query(QStringLiteral("SELECT KUCUK_SIMGESI FROM DOVIZ WHERE DOVIZ_BIRIMI=:P1"), {DocumentCurrency()});
        Words = DkGenel->SayiyiYaziyaCevir(Payable, 2, DocumentCurrency(), Q->IsEmpty() ? QString() : Q->Fields()[0]->AsString());
      } else {
        Words = DkGenel->SayiyiYaziyaCevir(Payable, 2, Sign, QStringLiteral("Kr"));
      }
      Note(QStringLiteral("YAZI_ILE:") + Words);
    }
    // 7.4 The buyer's balance per currency.
    if (Setting(QStringLiteral("EKLE_CARI_BAKIYE"))) {
      QString Text;
      const int Account = Int(FFaturaQ, QStringLiteral("BLCRKODU"));
      // Adds one currency's balance, unless debit and credit are equal after rounding. The amount
      // is written without a sign and the word Borç or Alacak tells the direction. Each part
      // begins with "; ", so the first two characters are removed at the end.
      const auto Balance = [&](double ADebit, double ACredit, const QString &ACurrency) {
        if (TDkGenelCmp::SayiYuvarla(ADebit, KPBOndalik) == TDkGenelCmp::SayiYuvarla(ACredit, KPBOndalik))
          return;
        Text += QStringLiteral("; ") + FormatFloat(KPBHASds, std::fabs(ADebit - ACredit)) + QLatin1Char(' ') + ACurrency +
                QLatin1Char(' ') +
                DkGenel->BorcAlacakHesapla(ADebit, ACredit, KPBOndalik, QStringLiteral("Borç"), QStringLiteral("Alacak"), QString());
      };
      {
        // The rounding digits are put into the SQL text, while the account goes in as a parameter.
        // IS DISTINCT FROM also holds for NULL, so movements with unset flags count as local
        // currency. Rows with both flags at 1 are left to the query below, and no movement is
        // counted in both.
        const auto Q = Query(QStringLiteral("SELECT SUM(SAYIYUVARLA(KPB_BTUT, %1)) AS B, SUM(SAYIYUVARLA(KPB_ATUT, %1)) AS A "
                                            "FROM CARIHR WHERE BLCRKODU=:P1 AND SILINDI=0 AND "
                                            "(DOVIZ_KULLAN IS DISTINCT FROM 1 OR DOVIZ_HES_ISLE IS DISTINCT FROM 1)")
                                 .arg(KPBOndalik),
                             {Account});
        Balance(Flt(Q.get(), QStringLiteral("B")), Flt(Q.get(), QStringLiteral("A")), Sign);
      }
      if (!W->IsEmpty() && Int(W, QStringLiteral("DOVIZ_KULLAN")) == 1) {
        // One row per currency, and therefore one balance part for each of them that is not
        // settled.
        const auto Q = Query(QStringLiteral("SELECT DOVIZ_BIRIMI2, SUM(SAYIYUVARLA(DVZ_BTUT2, %1)) AS B, "
                                            "SUM(SAYIYUVARLA(DVZ_ATUT2, %1)) AS A FROM CARIHR WHERE BLCRKODU=:P1 AND "
                                            "SILINDI=0 AND DOVIZ_KULLAN=1 AND DOVIZ_HES_ISLE=1 GROUP BY DOVIZ_BIRIMI2")
                                 .arg(DVZOndalik),
                             {Account});
        for (; !Q->Eof(); Q->Next())
          Balance(Flt(Q.get(), QStringLiteral("B")), Flt(Q.get(), QStringLiteral("A")), Str(Q.get(), QStringLiteral("DOVIZ_BIRIMI2")));
      }
      Text.remove(0, 2);
      if (!Text.isEmpty())
        Note(QStringLiteral("CARI_BAKIYE:") + Text);
    }
  }
  Close(QStringLiteral("Notes"));
}

void TEFaturaXML::WriteExchangeRate() {
  // A document in TRY has no exchange rate section.
  if (!ForeignCurrency())
    return;
  Open(QStringLiteral("ExchangeRate"));
  AddNode(QStringLiteral("Type"), QStringLiteral("PricingExchangeRate"));
  AddNode(QStringLiteral("SourceCurrencyCode"), DocumentCurrency());
  AddNode(QStringLiteral("TargetCurrencyCode"), QStringLiteral("TRY"));
  // The same selling rate by which WriteTaxes divides, so the converted tax bases can be traced
  // back from the document.
  AddNode(QStringLiteral("CalculationRate"), Number(Flt(Given(FFatKurQ), QStringLiteral("DOVIZ_SATIS"))));
  Close(QStringLiteral("ExchangeRate"));
}

// Repeats the invoice number as a name and value pair, in addition to InvoiceInfo.
void TEFaturaXML::WriteOptions() {
  Open(QStringLiteral("Options"));
  AddNode(QStringLiteral("OptionText"), QStringLiteral("InvoiceID"));
  AddNode(QStringLiteral("OptionValue"), Str(FFaturaQ, QStringLiteral("FATURANO")));
  Close(QStringLiteral("Options"));
}

// Applies to e-archive invoices of internet sales only, the same pair of conditions that adds the
// internet note in WriteNotes. Site and carrier data are required; the payment agent is required
// when the payment type is 1.
void TEFaturaXML::WriteECommerce() {
  if (Int(FFaturaQ, QStringLiteral("EFATURA_TURU")) != 2 || Int(FFaturaQ, QStringLiteral("EFATURA_ETICARET")) != 1)
    return;
  Open(QStringLiteral("eCommerceInfo"));
  AddNode(QStringLiteral("WebURL"), Str(FFaturaQ, QStringLiteral("EFATURA_SITE_ADI")), QStringLiteral("Fatura - Site Adı"));
  if (Str(FFaturaQ, QStringLiteral("EFATURA_ODEME_TURU")) == QLatin1String("1"))
    AddNode(QStringLiteral("PaymentAgentName"), Str(FFaturaQ, QStringLiteral("EFATURA_ARACI_FIRMA")), QStringLiteral("Fatura - Aracı Firma"));
  const QString Carrier = Str(FFaturaQ, QStringLiteral("EFATURA_TFIRMA_VKN"));
  Open(QStringLiteral("ShipperInfo"));
  AddNode(QStringLiteral("PartyName"), Str(FFaturaQ, QStringLiteral("EFATURA_TFIRMA_ADI")), QStringLiteral("Fatura - Taşıyıcı Unvanı"));
  AddNode(QStringLiteral("SendingDate"), DateText(FFaturaQ, QStringLiteral("TARIHI")));
  // The carrier's number follows the same rule as the other parties: 10 characters mean a company
  // number, another length a personal one.
  AddIdentification(Carrier.size() == 10 ? QStringLiteral("VKN") : QStringLiteral("TCKN"), Carrier,
                    QStringLiteral("Fatura - Taşıyıcı VKN/TC.No"));
  Close(QStringLiteral("ShipperInfo"));
  Close(QStringLiteral("eCommerceInfo"));
}

// Writes the extra references of an invoice to the social security institution: up to three
// elements for the code, name and file number of the issuer, depending on the additional invoice
// type.
void TEFaturaXML::WriteHealthReferences() {
  if (InvoiceType() != QLatin1String("SGK"))
    return;
  // One row per additional type. A null Kodu or Adi means that the type has no such reference,
  // while the file number description is always present.
  struct TRef {
    const char *Type, *Kodu, *Adi, *Dosya;
  };
  static const TRef Refs[] = {
      {"SAGLIK_ECZ", "Eczane Sicil Numarası", "Eczane Adı", "Evrak No"},
      {"SAGLIK_HAS", "Sağlık Tesis Kodu", "Sağlık Tesisi Adı", "Evrak No"},
      {"SAGLIK_OPT", "Optisyenlik Müessesesi Tesis Kodu", "Optisyenlik Müessesesi Adı", "Evrak No"},
      {"SAGLIK_MED", "Satış Merkezi Kodu", "Satış Merkezi Adı", "Evrak No"},
      {"ABONELIK", nullptr, nullptr, "Abone No"},
      {"MAL_HIZMET", nullptr, nullptr, "Harcama Referans No"},
  };
  // The code is plain ASCII and can be read as Latin-1, whereas messages and descriptions contain
  // Turkish letters and have to be decoded as UTF-8. The value is required, so a blank field is
  // reported under the given message.
  const auto Reference = [this](const char *ACode, const QString &AValue, const char *AMessage, const char *ADescription) {
    Open(QStringLiteral("DocumentReference"));
    AddNode(QStringLiteral("Type"), QStringLiteral("AdditionalDocumentReference"));
    AddNode(QStringLiteral("ID"), QStringLiteral("1234"));
    AddNode(QStringLiteral("IssueDate"), DateText(FFaturaQ, QStringLiteral("TARIHI")));
    AddNode(QStringLiteral("DocumentTypeCode"), QLatin1String(ACode));
    AddNode(QStringLiteral("DocumentType"), AValue, QString::fromUtf8(AMessage));
    AddNode(QStringLiteral("DocumentDescription"), QString::fromUtf8(ADescription));
    Close(QStringLiteral("DocumentReference"));
  };
  const QString Type = Str(FFaturaQ, QStringLiteral("EFATURA_SGK_FATURA_TIPI"));
  // A type that is not in the table matches no row and writes nothing; WriteInvoiceInfo has
  // already reported an empty type.
  for (const TRef &R : Refs) {
    if (Type != QLatin1String(R.Type))
      continue;
    if (R.Kodu)
      Reference("MUKELLEF_KODU", Str(FFaturaQ, QStringLiteral("EFATURA_SGK_MKL_KODU")), "SGK - Mükellef Kodu", R.Kodu);
    if (R.Adi)
      Reference("MUKELLEF_ADI", Str(FFaturaQ, QStringLiteral("EFATURA_SGK_MKL_ADI")), "SGK - Mükellef Adı", R.Adi);
    Reference("DOSYA_NO", Str(FFaturaQ, QStringLiteral("EFATURA_SGK_DOSYA_NO")), "SGK - Dosya No", R.Dosya);
  }
}
