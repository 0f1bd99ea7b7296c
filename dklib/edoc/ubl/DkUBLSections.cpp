/*
 * Turns the invoice held by U into the sections of a UBL document and reports faulty data through
 * U.AddError on the way. Write runs the section methods in turn; many test the scenario, document
 * kind, invoice type or integrator and return early when their section does not apply. Output goes
 * through small helpers that hand named nodes to U, so a section has to be closed under the name
 * it was opened with. The tax methods also write to the invoice: they mark tax entries as document
 * or line level before the shared subtotal writer reads that mark, and that writer may replace a
 * tax name.
 */
#include "dklib/edoc/ubl/DkUBLSections.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "platform/db/MemData.h"
#include "platform/rtl/SysUtils.h"

using namespace DkEGenelU;
using namespace DkUBL;

namespace {

// Attribute names used by several sections: the first goes on amounts, the second on party and
// delivery term identifiers to tell which numbering the value belongs to.
const QString sCurrencyID = QStringLiteral("currencyID");
const QString sSchemeID = QStringLiteral("schemeID");

// A party is a company when its tax number has the length of a Turkish tax number.
bool IsCompany(const TKisi *AKisi) { return AKisi->VERGI_NO.size() == 10; }

// Numbers and dates meant for XML nodes go through these two wrappers, so that their text form is
// decided in one place. The date lists in the notes use DateToStr instead, because they are text
// for a reader.
QString Num(double AValue) { return DkEGenelU::FloatToXMLStr(AValue); }
QString Date(TDateTime ADate) { return DkEGenelU::DateToXMLStr(ADate); }

} // namespace

// ---------------------------------------------------------------------------------------
// Writing helpers

void TDkUBLSections::V(const QString &ANode, const QString &AValue, const QString &AMessage) {
  // AMessage travels with the value to U. Callers give one for fields such as the issue date or
  // the supplier's city, and leave it out for fields such as fax or room number.
  U.AddValueV(ANode, AValue, AMessage);
}

// Same as V, with one attribute added to the node, for example an ID node with schemeID set to
// VKN.
void TDkUBLSections::VA(const QString &ANode, const QString &AValue, const QString &AAttribute,
                        const QString &AAttrValue, const QString &AMessage) {
  U.AddValueA(ANode, AValue, AAttribute, AAttrValue, AMessage);
}

// Writes the value in the invoice's target currency without looking at its decimals. Document
// totals go through Total instead, which checks them; subtotal and line amounts come through here.
void TDkUBLSections::Amount(const QString &ANode, double AValue, const QString &AMessage) {
  VA(ANode, Num(AValue), sCurrencyID, U.Fatura()->HEDEF_PARABIRIMI_KODU, AMessage);
}

// Meant for nodes written on purpose without a value. The closing true is what sets the call apart
// from V, which hands over no such flag, so V with a blank text is not a substitute.
void TDkUBLSections::Empty(const QString &ANode) { U.AddValueV(ANode, QString(), {}, {}, QString(), true); }

// Open and Close differ only in the flag they pass on. Calls must nest properly: the section
// opened last is closed first, also when a branch in between writes nothing.
void TDkUBLSections::Open(const QString &AName) { U.AddSection(AName, true); }
void TDkUBLSections::Close(const QString &AName) { U.AddSection(AName, false); }

// ---------------------------------------------------------------------------------------

void TDkUBLSections::Write() {
  // Some sections have two writers with conditions that exclude each other. WriteCustomsAuthority
  // takes scenarios 3 and 4 and WriteCustomer takes the rest, so one of them writes
  // AccountingCustomerParty. WriteExportBuyer (3 and 4) and WritePublicBodyBuyer (1) never both
  // write BuyerCustomerParty. Anyone adding a scenario has to keep these tests in step.
  WriteHeader();
  WriteNotes();
  WriteSignature();
  WriteAttachedDocuments();
  WriteOrderAndDespatchReferences();
  WriteBillingReference();
  WriteTaxTotals();
  WriteLegalMonetaryTotal();
  WriteLines();
  WriteSupplier();
  WriteExportBuyer();
  WritePublicBodyBuyer();
  WriteTaxRepresentative();
  WriteCustomsAuthority();
  WriteCustomer();
  WriteExchangeRate();
  WriteExtraParameters();
  WriteSocialSecurityReferences();
  WriteInternetSale();
  WritePublicBodyAccounts();
}

// ---------------------------------------------------------------------------------------
// Header

void TDkUBLSections::WriteHeader() {
  // The document kind decides the profile first: kind 3 and kind 2 have fixed names, and only for
  // the others does the scenario supply it. The export and passenger checks below compare that
  // name, so they look at the name SenaryoAdi returned and not at kinds 2 and 3.
  TFatura *F = U.Fatura();
  QString Profile;
  if (F->EFATURA_TURU == 3)
    Profile = QStringLiteral("EARSIVBELGE");
  else if (F->EFATURA_TURU == 2)
    Profile = QStringLiteral("EARSIVFATURA");
  else
    Profile = DkUBL::SenaryoAdi(F->SENARYO);

  if ((Profile == QLatin1String("IHRACAT") || Profile == QLatin1String("YOLCUBERABERFATURA")) &&
      F->EFATURA_TIPI != EFT_Istisna)
    U.AddError(QStringLiteral("Fatura - Fatura Tipi \"İstisna\" olmalıdır!"));
  // A purchase return sent as document kind 1 is accepted under the basic profile alone; returns
  // of the other kinds are not tested here.
  if (F->EFATURA_TURU == 1 && F->FATURA_DURUMU == ftAlisIade && Profile != QLatin1String("TEMELFATURA"))
    U.AddError(QStringLiteral("Fatura - İade faturalarında senaryo \"Temel Fatura\" olmalıdır!"));
  if (F->SENARYO == 3 && Trim(F->SABLONKODU).isEmpty())
    U.AddError(QStringLiteral("İhracat faturlarında şablon kodu olması zorunludur!"));
  // A public body buys in the basic scenario under a profile of its own; the checks
  // above saw the profile before it.
  if (F->SENARYO == 1 && F->KAMU_KURUMU)
    Profile = QStringLiteral("KAMU");

  V(QStringLiteral("ProfileID"), Profile);
  // The invoice number is written only in the default case. For IT_QNB no ID node is written at
  // all, and two integrators get a fixed text in its place. WriteExtraParameters still passes on
  // the real FATURA_NO for all of them.
  switch (U.IntegratorType()) {
  case IT_EDM:
  case IT_SUPER: V(QStringLiteral("ID"), QStringLiteral("ABC2009123456789")); break; // numbered by the integrator
  case IT_QNB: break;
  default: V(QStringLiteral("ID"), F->FATURA_NO); break;
  }
  // This is the number of entries in the list that WriteLines walks. That loop skips no entry, so
  // the count and the written lines agree; a filter added there has to be applied here too.
  V(QStringLiteral("LineCountNumeric"), IntToStr(U.FaturaHareketleri()->Count()),
    QStringLiteral("Fatura Hareket - Hareket Sayısı"));
  V(QStringLiteral("DocumentCurrencyCode"), F->HEDEF_PARABIRIMI_KODU);
  // Kind 3 gets CreditNoteTypeCode further down instead of InvoiceTypeCode, so a document carries
  // one of the two and not both.
  if (F->EFATURA_TURU != 3)
    V(QStringLiteral("InvoiceTypeCode"), DkUBL::FaturaTipiAdi(F->EFATURA_TIPI));
  V(QStringLiteral("IssueDate"), Date(F->FATURA_TARIHI), QStringLiteral("Fatura - Tarihi"));
  V(QStringLiteral("IssueTime"), DkEGenelU::TimeToXMLStr(F->FATURA_TARIHI));
  V(QStringLiteral("CopyIndicator"), QStringLiteral("false"));
  if (F->EFATURA_TURU == 3)
    V(QStringLiteral("CreditNoteTypeCode"), QStringLiteral("MUSTAHSILMAKBUZ"));

  // The reference is built for kind 2 only. The delivery way is told by DocumentType: 1 gives
  // KAGIT, 2 gives ELEKTRONIK, and with another value the reference is written without that node.
  if (F->EFATURA_TURU == 2) {
    // The e-archive delivery.
    Open(QStringLiteral("AdditionalDocumentReference"));
    V(QStringLiteral("ID"), QStringLiteral("0"));
    V(QStringLiteral("IssueDate"), Date(F->FATURA_TARIHI));
    V(QStringLiteral("DocumentTypeCode"), QStringLiteral("SendingType"));
    if (F->EFATURA_GONDERIM_TURU == 1)
      V(QStringLiteral("DocumentType"), QStringLiteral("KAGIT"));
    else if (F->EFATURA_GONDERIM_TURU == 2)
      V(QStringLiteral("DocumentType"), QStringLiteral("ELEKTRONIK"));
    Close(QStringLiteral("AdditionalDocumentReference"));

    // Payment details belong to internet sales. The instruction note depends on the payment kind:
    // 97 takes the text typed by the user, 1 takes the intermediary firm, and for the remaining
    // kinds a note is written for IT_IZIBIZ alone, from the name of the payment kind.
    if (F->ETICARET) {
      Open(QStringLiteral("PaymentMeans"));
      V(QStringLiteral("PaymentMeansCode"), IntToStr(F->ODEME_TURU), QStringLiteral("Fatura - Ödeme Türü"));
      V(QStringLiteral("PaymentDueDate"), Date(F->VADE_TARIHI), QStringLiteral("Fatura - Vadesi"));
      if (F->ODEME_TURU == 97)
        V(QStringLiteral("InstructionNote"), F->ODEME_TURU_DIGER, QStringLiteral("Fatura - Ödeme Türü Diğer"));
      else if (F->ODEME_TURU == 1)
        V(QStringLiteral("InstructionNote"), F->ODEME_ARACI_FIRMA, QStringLiteral("Fatura - Aracı Firma"));
      else if (U.IntegratorType() == IT_IZIBIZ)
        V(QStringLiteral("InstructionNote"), F->ODEME_TURU_STR, QStringLiteral("Fatura - Ödeme Türü"));
      Close(QStringLiteral("PaymentMeans"));
    }
  }

  // An SGK invoice has to be of document kind 1. The error does not skip the block below, which
  // tests the invoice type alone and still writes the SGK fields.
  if (F->EFATURA_TIPI == EFT_SGK && F->EFATURA_TURU != 1)
    U.AddError(QStringLiteral("SGK ya kesilen faturalar E-Fatura olmalıdır!"));
  if (F->EFATURA_TIPI == EFT_SGK) {
    V(QStringLiteral("AccountingCost"), F->SGK_FATURA_TIPI, QStringLiteral("Fatura - SGK İlave Fatura Tipi"));
    // Five of the SGK types are billed for a period and get start and end dates. MAL_HIZMET, which
    // WriteSocialSecurityReferences also knows, is not among them and gets no InvoicePeriod.
    if (DkEGenelU::TextInList(F->SGK_FATURA_TIPI, {QStringLiteral("SAGLIK_ECZ"), QStringLiteral("SAGLIK_HAS"),
                                                   QStringLiteral("SAGLIK_OPT"), QStringLiteral("SAGLIK_MED"),
                                                   QStringLiteral("ABONELIK")})) {
      Open(QStringLiteral("InvoicePeriod"));
      V(QStringLiteral("StartDate"), Date(F->SGK_DONEM_BSL), QStringLiteral("Fatura - Dönem Başlangıç Tarihi"));
      V(QStringLiteral("EndDate"), Date(F->SGK_DONEM_BTS), QStringLiteral("Fatura - Dönem Bitiş Tarihi"));
      Close(QStringLiteral("InvoicePeriod"));
    }
  }
}

// ---------------------------------------------------------------------------------------
// Notes, signature, attached documents, references

void TDkUBLSections::WriteNotes() {
  // The test trims but the output does not: a note of blanks is dropped, while a note with leading
  // spaces keeps them.
  const TStringList &Notes = U.Fatura()->NOTLAR;
  for (int I = 0; I < Notes.Count(); ++I)
    if (!Trim(Notes.Get(I)).isEmpty())
      V(QStringLiteral("Note"), Notes.Get(I));
}

// Does nothing when no signing firm is set. Otherwise the ready-made signature XML is cut into
// lines and passed on line by line through AddValue, since it is markup already and not a node
// name with a value.
void TDkUBLSections::WriteSignature() {
  if (Trim(U.ImzaliyacakFirmaVKN).isEmpty())
    return;
  // The cut is made at CR LF. Text with bare LF line ends would stay in one piece, so SignatureXML
  // and this separator have to agree.
  const QStringList Lines = DkEGenelU::SignatureXML(U.ImzaliyacakFirmaVKN).split(QStringLiteral("\r\n"));
  for (const QString &L : Lines)
    if (!L.isEmpty())
      U.AddValue(L);
}

// Hands the attachments to U in list order; AddEkBelge does the building of their nodes.
void TDkUBLSections::WriteAttachedDocuments() {
  for (const TEkBelge *B : U.Fatura()->EK_BELGELER)
    U.AddEkBelge(B);
}

// Splits the linked orders and despatch notes in two groups. The first order and the first
// despatch note become real references, as does any despatch note marked SATIR_SATIR_IRS; the
// numbers left over are gathered into one note per kind, written after the loop.
void TDkUBLSections::WriteOrderAndDespatchReferences() {
  QString OrderNo, DespatchNo;
  bool OrderWritten = false, DespatchWritten = false;
  QString OtherOrders, OtherDespatches;
  auto WriteReference = [this](const QString &AName, const TDisModul *M) {
    Open(AName);
    V(QStringLiteral("ID"), M->EVRAK_NO);
    V(QStringLiteral("IssueDate"), Date(M->TARIHI));
    Close(AName);
  };
  // Appends "number - date" and puts a comma in front unless the text is still empty. Two further
  // orders A2 and A3 thus give "A2 - date, A3 - date", with no comma at either end.
  auto Collect = [](QString &AText, const TDisModul *M) {
    if (!Trim(AText).isEmpty())
      AText += QStringLiteral(", ");
    AText += M->EVRAK_NO + QStringLiteral(" - ") + DateToStr(M->TARIHI);
  };

  // Each list entry heads a chain linked through ALT_DIS_MODUL, so the inner loop starts with the
  // entry itself and follows its children until there is none. The raw pointers are only borrowed
  // from the invoice.
  for (const TDisModul *First : U.Fatura()->DIS_MODUL)
    for (const TDisModul *M = First; M; M = M->ALT_DIS_MODUL.get()) {
      if (M->MODUL_TURU == DMT_Siparis) {
        // Only one OrderReference is written, for the first order met in walking order. Reordering
        // the list therefore changes which order is referenced and which ones end up in the note.
        if (!OrderWritten) {
          WriteReference(QStringLiteral("OrderReference"), M);
          OrderNo = M->EVRAK_NO;
          OrderWritten = true;
        }
      } else if (M->MODUL_TURU == DMT_Irsaliye) {
        // DespatchNo moves on with each despatch note that is written, so it holds the latest one
        // and not the first.
        if (M->SATIR_SATIR_IRS || !DespatchWritten) {
          WriteReference(QStringLiteral("DespatchDocumentReference"), M);
          DespatchNo = M->EVRAK_NO;
          DespatchWritten = true;
        }
      } else {
        // Other module kinds must not reach the test below, which treats whatever is not an order
        // as a despatch note.
        continue;
      }
      // A document just written equals OrderNo or DespatchNo and so stays out of the note, as does
      // a later repeat of that number. With orders A1, A2, A1 the first is referenced, A2 is
      // collected and the last A1 is passed over.
      if (M->EVRAK_NO != OrderNo && M->EVRAK_NO != DespatchNo)
        Collect(M->MODUL_TURU == DMT_Siparis ? OtherOrders : OtherDespatches, M);
    }

  if (!OtherOrders.isEmpty())
    V(QStringLiteral("Note"), QStringLiteral("Diğer Siparişler : ") + OtherOrders);
  if (!OtherDespatches.isEmpty())
    V(QStringLiteral("Note"), QStringLiteral("Diğer İrsaliyeler : ") + OtherDespatches);
}

// Applies to withholding returns alone. All returned invoices go into a single BillingReference,
// each with its own InvoiceDocumentReference; if the list is empty the outer section is opened and
// closed with nothing in it.
void TDkUBLSections::WriteBillingReference() {
  if (U.Fatura()->EFATURA_TIPI != EFT_Tevkifat_Iade)
    return;
  Open(QStringLiteral("BillingReference"));
  for (const TTevkifatIade *I : U.Fatura()->TEVKIFAT_IADE) {
    Open(QStringLiteral("InvoiceDocumentReference"));
    V(QStringLiteral("ID"), I->EVRAK_NO);
    V(QStringLiteral("IssueDate"), Date(I->TARIHI));
    V(QStringLiteral("DocumentTypeCode"), QStringLiteral("IADE"));
    V(QStringLiteral("DocumentType"), QStringLiteral("İade Edilen Fatura"));
    Close(QStringLiteral("InvoiceDocumentReference"));
  }
  Close(QStringLiteral("BillingReference"));
}

// ---------------------------------------------------------------------------------------
// Taxes, totals, exchange rate

void TDkUBLSections::WriteTaxSubtotal(TVergi *T) {
  // The caller has to set VERGI_TUR first, because the exemption rules differ between document and
  // line level. For line taxes it also sets SatirInfo, from which the label in the error texts is
  // made, so that the user can find the line.
  TFatura *F = U.Fatura();
  const QString Label = Trim(T->SatirInfo).isEmpty() ? QString() : QStringLiteral("(") + T->SatirInfo + QStringLiteral(")");

  Open(QStringLiteral("TaxSubtotal"));
  Amount(QStringLiteral("TaxableAmount"), T->MATRAH);
  Amount(QStringLiteral("TaxAmount"), T->TUTAR);
  V(QStringLiteral("Percent"), Num(T->ORAN));

  Open(QStringLiteral("TaxCategory"));
  // Called from two places whose conditions exclude each other: the first takes document level
  // taxes and special base invoices, the second takes line taxes of other invoice types. The
  // reason is therefore written at most once per subtotal.
  auto WriteExemption = [&] {
    V(QStringLiteral("TaxExemptionReasonCode"), T->MUHAFIYET_KODU);
    V(QStringLiteral("TaxExemptionReason"), T->MUHAFIYET_NEDENI);
  };
  // At document level the code is written as it stands, without a lookup in the code lists. Those
  // lookups belong to the line level below.
  if (!T->MUHAFIYET_KODU.isEmpty() && F->EFATURA_TURU != 3 &&
      (T->VERGI_TUR == VT_Genel || F->EFATURA_TIPI == EFT_Ozel_Matrah))
    WriteExemption();

  if (T->VERGI_TUR == VT_Satir && F->EFATURA_TURU != 3) {
    // A line tax with code 0015 needs an exemption when its rate is 0, when the invoice is export
    // registered, or when the item has no price. A line at rate 20 with a price on an ordinary
    // sales invoice meets none of these, so no exemption code is looked up or written for it here.
    if (T->VERGIKODU == QLatin1String("0015") &&
        (T->ORAN == 0 || F->EFATURA_TIPI == EFT_IhracKayitli || !T->STOK_FIYATI_VAR)) {
      // Three outcomes for invoices without a special base: a blank code is an error, a code
      // missing from the list is an error, and a listed code is written with its reason. After
      // either error the subtotal goes on without an exemption.
      if (Trim(T->MUHAFIYET_KODU).isEmpty() && F->EFATURA_TIPI != EFT_Ozel_Matrah) {
        U.AddError(QStringLiteral("İstisna Kodu belirtilmemiş! %1").arg(Label));
      } else if (F->EFATURA_TIPI != EFT_Ozel_Matrah) {
        if (!TDkUBL::KodGecerli(U.IstisnaKodlari(), QStringLiteral("kod"), T->MUHAFIYET_KODU))
          U.AddError(QStringLiteral("Geçersiz istisna kodu : %1 %2").arg(T->MUHAFIYET_KODU, Label));
        else
          WriteExemption();
      } else if (!TDkUBL::KodGecerli(U.OzelMatrahKodlari(), QStringLiteral("kodu"), T->MUHAFIYET_KODU)) {
        U.AddError(QStringLiteral("Geçersiz özel matrah kodu : %1 %2").arg(T->MUHAFIYET_KODU, Label));
      }
    }
    // Runs for line taxes of export invoices whatever the rate or tax code. Any of the six listed
    // codes passes.
    if (F->SENARYO == 3 &&
        !DkEGenelU::TextInList(T->MUHAFIYET_KODU, {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("351"),
                                                   QStringLiteral("338"), QStringLiteral("339"), QStringLiteral("340")}))
      U.AddError(QStringLiteral("\"İhracat\" faturalarında istisna kodu \"301\" olmalıdır! %1").arg(Label));
    if (F->SENARYO == 4 && T->MUHAFIYET_KODU != QLatin1String("501"))
      U.AddError(QStringLiteral("\"Yolcu Beraber\" faturalarında istisna kodu \"501\" olmalıdır! %1").arg(Label));
    // Code 351 goes with a zero rate, so a line with a rate of 20 and code 351 is reported even
    // though the code itself is in order.
    if (T->ORAN > 0 && T->MUHAFIYET_KODU == QLatin1String("351"))
      U.AddError(QStringLiteral("\"351\" kodlu istisna için KDV Oranı \"0\" girilmelidir! %1").arg(Label));
  }

  // The withholding and stoppage names come from the code lists when they are loaded.
  if (T->KDV_GRUBU == KG_Tevkifat) {
    TADMemTable *L = U.TevkifatKodlari();
    // The order of the tests matters. The list must be active before it is searched, and
    // FieldByName reads the current record, so the name belongs to the right code only when
    // KodGecerli has left the table on the match. Without a match, or without the name column, T
    // keeps the name it came with.
    if (L->Active() && TDkUBL::KodGecerli(L, QStringLiteral("kod"), T->VERGIKODU) && L->Fields().FindField(QStringLiteral("ad")))
      T->VERGIADI = L->FieldByName(QStringLiteral("ad"))->AsString();
  } else if (T->KDV_GRUBU == KG_Stopaj) {
    // Same steps as for withholding, but this list calls its columns "kodu" and "adi". The name
    // found is stored in the invoice's own tax entry, so it remains there after writing.
    TADMemTable *L = U.StopajKodlari();
    if (L->Active() && TDkUBL::KodGecerli(L, QStringLiteral("kodu"), T->VERGIKODU) &&
        L->Fields().FindField(QStringLiteral("adi")))
      T->VERGIADI = L->FieldByName(QStringLiteral("adi"))->AsString();
  }

  Open(QStringLiteral("TaxScheme"));
  V(QStringLiteral("Name"), T->VERGIADI);
  V(QStringLiteral("TaxTypeCode"), T->VERGIKODU);
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("TaxCategory"));
  Close(QStringLiteral("TaxSubtotal"));
}

void TDkUBLSections::Total(const QString &AParent, const QString &ANode, double AValue) {
  // The revenue administration refuses amounts of more than 2 decimals; the total is
  // still written as given.
  const QString Text = Num(AValue);
  // Counts the decimals in the written text, not in the double. The digits after the point up to
  // an exponent count first, then the exponent shifts them: "12.345" has 3 and is reported,
  // "1.25E3" gives 2 - 3 = -1 and passes, "5E-3" gives 0 + 3 = 3 and is reported.
  int Decimals = 0;
  const qsizetype E = Text.indexOf(QLatin1Char('E'));
  const qsizetype Point = Text.indexOf(QLatin1Char('.'));
  // Without an exponent the mantissa is the whole text. Leaving the exponent in would count its
  // characters as decimals.
  const qsizetype MantissaEnd = E < 0 ? Text.size() : E;
  if (Point >= 0)
    Decimals = int(MantissaEnd - Point - 1);
  if (E >= 0)
    Decimals -= Text.mid(E + 1).toInt();
  if (Decimals > 2)
    U.AddError(QStringLiteral("Fatura - %1/%2 tutarı 2'den fazla ondalık hane içeremez (%3)!").arg(AParent, ANode, Text));
  VA(ANode, Text, sCurrencyID, U.Fatura()->HEDEF_PARABIRIMI_KODU);
}

void TDkUBLSections::WriteTaxTotals() {
  // Writes the document level taxes, then the withheld ones in a section of their own. The amounts
  // on top are taken from the invoice as stored; nothing here compares them with the sum of the
  // entries.
  TFatura *F = U.Fatura();
  Open(QStringLiteral("TaxTotal"));
  if (U.IntegratorType() == IT_DTP && F->EFATURA_TURU != 3)
    V(QStringLiteral("Withholding"), QStringLiteral("false"));
  Total(QStringLiteral("TaxTotal"), QStringLiteral("TaxAmount"), F->TOPLAM_VERGI_TUTARI);
  for (TVergi *T : F->VERGILER) {
    // Has to come before the call, since WriteTaxSubtotal picks its exemption rules by this mark.
    T->VERGI_TUR = VT_Genel;
    WriteTaxSubtotal(T);
  }
  Close(QStringLiteral("TaxTotal"));

  // A kind 3 document must carry a stoppage entry with code 0003 unless the invoice says that it
  // may be missing. Both the group and the code have to match in the same entry; an empty tax list
  // counts as not found.
  if (F->EFATURA_TURU == 3 && !F->EMUH_GVSTOPAJ_BOS) {
    bool Stopaj = false;
    for (const TVergi *T : F->VERGILER)
      Stopaj = Stopaj || (T->KDV_GRUBU == KG_Stopaj && T->VERGIKODU == QLatin1String("0003"));
    if (!Stopaj)
      U.AddError(QStringLiteral("G.V.Stopajı bulunamadı."));
  }

  // With no withheld taxes the whole section is left out, while TaxTotal above is written even
  // when its list is empty.
  if (F->VERGILER_TEVKIFAT.Count() > 0) {
    Open(QStringLiteral("WithholdingTaxTotal"));
    Total(QStringLiteral("WithholdingTaxTotal"), QStringLiteral("TaxAmount"), F->TOPLAM_TEVKIFAT_TUTARI);
    for (TVergi *T : F->VERGILER_TEVKIFAT) {
      T->VERGI_TUR = VT_Genel;
      WriteTaxSubtotal(T);
    }
    Close(QStringLiteral("WithholdingTaxTotal"));
  }
}

void TDkUBLSections::WriteLegalMonetaryTotal() {
  // The invoice must have its totals object, as the pointer is used without a test. The first four
  // amounts are always written; rounding and discount appear only when above zero. All of them
  // pass the decimal check in Total.
  const TToplamlar *T = U.Fatura()->TOPLAMLAR.get();
  const QString M = QStringLiteral("LegalMonetaryTotal");
  Open(M);
  Total(M, QStringLiteral("LineExtensionAmount"), T->AltToplam);
  Total(M, QStringLiteral("TaxExclusiveAmount"), T->AraToplam);
  Total(M, QStringLiteral("TaxInclusiveAmount"), T->VergiDahilToplam);
  Total(M, QStringLiteral("PayableAmount"), T->GenelToplam);
  if (T->YuvarlamaToplami > 0)
    Total(M, QStringLiteral("PayableRoundingAmount"), T->YuvarlamaToplami);
  if (T->IskontoToplami > 0)
    Total(M, QStringLiteral("AllowanceTotalAmount"), T->IskontoToplami);
  Close(M);
}

void TDkUBLSections::WriteExchangeRate() {
  // Applies when the invoice uses a foreign currency. The rate leads from the invoice currency to
  // the firm's own: with USD as source, TRY as target and a rate of 30, an amount of 100 USD
  // stands for 3000 TRY.
  const TFatura *F = U.Fatura();
  if (!F->DOVIZ_KULLAN)
    return;
  Open(QStringLiteral("PricingExchangeRate"));
  V(QStringLiteral("SourceCurrencyCode"), F->HEDEF_PARABIRIMI_KODU);
  V(QStringLiteral("TargetCurrencyCode"), F->KENDI_PARABIRIMI_KODU);
  V(QStringLiteral("CalculationRate"), Num(F->DOVIZ_KURU));
  Close(QStringLiteral("PricingExchangeRate"));
}

// ---------------------------------------------------------------------------------------
// Lines

void TDkUBLSections::WriteLines() {
  TFatura *F = U.Fatura();
  // U maps the node name, here and for the quantity below. The result is kept in a variable so
  // that the line is closed under the name it was opened with.
  const QString LineName = U.GetLineNodeName(QStringLiteral("InvoiceLine"));
  for (TFaturaHareket *H : *U.FaturaHareketleri()) {
    const QString Label = QStringLiteral("Sira No - %1) ").arg(H->SIRA);
    // Exemption 351 is what allows a line with zero amount or zero price. It suppresses both zero
    // errors and the messages sent along with those two amounts.
    const bool Is351 = H->ISTISNA_KODU == QLatin1String("351");

    // The invoice type must fit what its lines contain, except on purchase returns. A line with
    // withholding asks for a withholding or SGK invoice; a line with a tax reason asks for an
    // exemption, export registered or SGK invoice. The test runs per line, so several such lines
    // raise the error several times.
    if (F->FATURA_DURUMU != ftAlisIade) {
      if (H->STOPAJ && F->EFATURA_TIPI != EFT_Tevkifat && F->EFATURA_TIPI != EFT_SGK)
        U.AddError(QStringLiteral("Fatura tipi \"Tevkifat Faturası\" olarak seçilmelidir!"));
      if (H->VERGI_NEDENI && F->EFATURA_TIPI != EFT_Istisna && F->EFATURA_TIPI != EFT_IhracKayitli &&
          F->EFATURA_TIPI != EFT_SGK)
        U.AddError(QStringLiteral("Fatura tipi \"İstisna Faturası\" olarak seçilmelidir!"), ecIstisnaFaturasi);
    }

    Open(LineName);
    V(QStringLiteral("ID"), H->SIRA, QStringLiteral("Satır Sırasını Numarasını Griniz"));
    V(QStringLiteral("Note"), H->ACIKLAMA);
    if (Trim(H->BIRIMKODU).isEmpty())
      U.AddError(Label + QStringLiteral("Satır Stok Birim Kodunu Giriniz"));
    VA(U.GetLineNodeName(QStringLiteral("InvoicedQuantity")), Num(H->MIKTAR), QStringLiteral("unitCode"), H->BIRIMKODU,
       Label + QStringLiteral("Satır Miktarını Giriniz"));
    Amount(QStringLiteral("LineExtensionAmount"), H->TOPLAM_TUTAR,
           Is351 ? QString() : Label + QStringLiteral("Toplam Tutarı Giriniz"));
    // Tests the amount after rounding, so a tiny remainder that rounds to zero is treated like a
    // real zero. The price test further down compares the price unrounded.
    if (DkEGenelU::RoundByMode(0, H->TOPLAM_TUTAR, 2) == 0 && !Is351)
      U.AddError(QStringLiteral("Fatura Hareket - Ara Tutar sıfır ise \"351\" nolu istisna seçilmelidir! (%1)").arg(Label));

    // The discount node is written for a positive amount. A discount given as an amount without a
    // rate gets no multiplier. BaseAmount comes from ARA_TUTAR, whereas the line's own amount
    // above comes from TOPLAM_TUTAR.
    if (H->ISKONTO_TUTARI > 0) {
      Open(QStringLiteral("AllowanceCharge"));
      V(QStringLiteral("ChargeIndicator"), QStringLiteral("false"));
      V(QStringLiteral("AllowanceChargeReason"), H->ISKONTO_ACIKLAMA);
      if (H->ISKONTO_ORANI > 0)
        V(QStringLiteral("MultiplierFactorNumeric"), Num(H->ISKONTO_ORANI));
      Amount(QStringLiteral("Amount"), H->ISKONTO_TUTARI, Label + QStringLiteral("İskonto Tutarını Giriniz"));
      Amount(QStringLiteral("BaseAmount"), H->ARA_TUTAR);
      Close(QStringLiteral("AllowanceCharge"));
    }

    // Kind 3 documents carry no tax section on their lines. For the others only entries of group
    // KG_KDV become subtotals here; withholding entries of the same list follow in their own
    // section.
    if (F->EFATURA_TURU != 3) {
      Open(QStringLiteral("TaxTotal"));
      if (U.IntegratorType() == IT_DTP)
        V(QStringLiteral("Withholding"), QStringLiteral("false"));
      Amount(QStringLiteral("TaxAmount"), H->ODENECEK_TOPLAM_VERGI);
      for (TVergi *T : H->VERGILER)
        if (T->KDV_GRUBU == KG_KDV) {
          // Label and level are set right before the call because WriteTaxSubtotal reads both: one
          // goes into its error texts, the other turns on the line level exemption checks.
          T->SatirInfo = Label;
          T->VERGI_TUR = VT_Satir;
          WriteTaxSubtotal(T);
        }
      Close(QStringLiteral("TaxTotal"));
    }

    // The list is walked twice because the total has to be written ahead of the subtotals it
    // covers. Withheld amounts of 90 and 45 give a TaxAmount of 135. With a line rate of zero no
    // withholding entry is written, even if the list holds one.
    if (H->TEVKIFAT_ORANI > 0) {
      double Sum = 0;
      for (const TVergi *T : H->VERGILER)
        if (T->KDV_GRUBU == KG_Tevkifat)
          Sum += T->TUTAR;
      Open(QStringLiteral("WithholdingTaxTotal"));
      Amount(QStringLiteral("TaxAmount"), Sum);
      for (TVergi *T : H->VERGILER) {
        if (T->KDV_GRUBU != KG_Tevkifat)
          continue;
        // A blank code and a code absent from the list get different messages, and the lookup is
        // made only for a code that is there. The subtotal is written in either case.
        if (Trim(T->VERGIKODU).isEmpty())
          U.AddError(QStringLiteral("Tevkifat Kodu belirtilmemiş! (%1)").arg(Label));
        else if (!TDkUBL::KodGecerli(U.TevkifatKodlari(), QStringLiteral("kod"), T->VERGIKODU))
          U.AddError(QStringLiteral("Geçersiz tevkifat kodu : (%1)").arg(Label));
        T->SatirInfo = Label;
        T->VERGI_TUR = VT_Satir;
        WriteTaxSubtotal(T);
      }
      Close(QStringLiteral("WithholdingTaxTotal"));
    }

    Open(QStringLiteral("Item"));
    V(QStringLiteral("Name"), H->STOK_ADI, Label + QStringLiteral("Stok Adını Giriniz"));
    // An item can carry the seller's code, the buyer's code, both or neither; an empty code leaves
    // out its whole section and not just the ID.
    if (!H->STOK_KODU.isEmpty()) {
      Open(QStringLiteral("SellersItemIdentification"));
      V(QStringLiteral("ID"), H->STOK_KODU);
      Close(QStringLiteral("SellersItemIdentification"));
    }
    if (!H->ALICI_STOK_KODU.isEmpty()) {
      Open(QStringLiteral("BuyersItemIdentification"));
      V(QStringLiteral("ID"), H->ALICI_STOK_KODU);
      Close(QStringLiteral("BuyersItemIdentification"));
    }
    Close(QStringLiteral("Item"));

    if (H->FIYATI == 0 && !Is351)
      U.AddError(QStringLiteral("Fatura Hareket - Fiyatı sıfır ise \"351\" nolu istisna seçilmelidir! (%1)").arg(Label));
    Open(QStringLiteral("Price"));
    Amount(QStringLiteral("PriceAmount"), H->FIYATI, Is351 ? QString() : Label + QStringLiteral("Ürün Fiyatını Giriniz"));
    Close(QStringLiteral("Price"));

    // Export lines carry their own delivery data: destination, delivery terms, customs number and
    // transport. These come from the line and not from the invoice, so two lines can go to
    // different places.
    if (F->SENARYO == 3) {
      // The length is tested only for a number that is present. An empty one is passed on below
      // with a message that names the line.
      if (!H->GTIP_NO.isEmpty() && H->GTIP_NO.size() != 12)
        U.AddError(QStringLiteral("GTIP numarası 12 karakter olmalıdır! (%1)").arg(Label));
      Open(QStringLiteral("Delivery"));
      Open(QStringLiteral("DeliveryAddress"));
      Open(QStringLiteral("Country"));
      V(QStringLiteral("Name"), H->TESLIM_ULKE, QStringLiteral("Fatura Hareket - Tes.ve Ödeme Ülkesi"));
      Close(QStringLiteral("Country"));
      V(QStringLiteral("CityName"), H->TESLIM_IL, QStringLiteral("Fatura Hareket - Tes.ve Ödeme İli"));
      V(QStringLiteral("CitySubdivisionName"), H->TESLIM_ILCE, QStringLiteral("Fatura Hareket - Tes.ve Ödeme İlçesi"));
      Close(QStringLiteral("DeliveryAddress"));
      Open(QStringLiteral("DeliveryTerms"));
      VA(QStringLiteral("ID"), H->TESLIM_SARTI, sSchemeID, QStringLiteral("INCOTERMS"),
         QStringLiteral("Fatura Hareket - Teslim Şartı"));
      Close(QStringLiteral("DeliveryTerms"));
      Open(QStringLiteral("Shipment"));
      V(QStringLiteral("ID"), QStringLiteral("1"));
      Open(QStringLiteral("GoodsItem"));
      V(QStringLiteral("RequiredCustomsID"), H->GTIP_NO,
        QStringLiteral("Fatura Hareket (Stok tanımlarından) - GTIP No (Sıra No : %1)").arg(H->SIRA));
      Close(QStringLiteral("GoodsItem"));
      Open(QStringLiteral("ShipmentStage"));
      V(QStringLiteral("TransportModeCode"), H->TASIMA_SEKLI, QStringLiteral("Fatura Hareket - Taşıma Şekli"));
      Close(QStringLiteral("ShipmentStage"));
      // The kind of package decides whether the package is written; its number and quantity are
      // ignored when the kind is empty.
      if (!H->TASIMA_KAP_CINSI.isEmpty()) {
        Open(QStringLiteral("TransportHandlingUnit"));
        Open(QStringLiteral("ActualPackage"));
        V(QStringLiteral("ID"), H->TASIMA_KAP_NOSU);
        V(QStringLiteral("PackagingTypeCode"), H->TASIMA_KAP_CINSI);
        V(QStringLiteral("Quantity"), Num(H->TASIMA_KAP_ADEDI));
        Close(QStringLiteral("ActualPackage"));
        Close(QStringLiteral("TransportHandlingUnit"));
      }
      Close(QStringLiteral("Shipment"));
      Close(QStringLiteral("Delivery"));
    }
    Close(LineName);
  }
}

// ---------------------------------------------------------------------------------------
// Parties

void TDkUBLSections::WriteSupplier() {
  // The sender must be set, as K is used without a test. Whether it is a company, judged by the
  // tax number's length, decides two things that have to agree: the identifier with its scheme,
  // and whether a PartyName or a Person follows.
  const TFatura *F = U.Fatura();
  const TKisi *K = F->GONDEREN.get();
  const bool Company = IsCompany(K);
  Open(QStringLiteral("AccountingSupplierParty"));
  Open(QStringLiteral("Party"));
  // For an internet sale through IT_IZIBIZ the shop's address replaces the firm's own.
  // WriteInternetSale relies on this and does not write the site for that integrator; the others
  // get it there as a WebURL reference.
  if (F->EFATURA_TURU == 2 && F->ETICARET && U.IntegratorType() == IT_IZIBIZ)
    V(QStringLiteral("WebsiteURI"), F->WEB_URL, QStringLiteral("Fatura - Site Adı"));
  else
    V(QStringLiteral("WebsiteURI"), K->WEBURL);

  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), Company ? K->VERGI_NO : K->TC_NO, sSchemeID,
     Company ? QStringLiteral("VKN") : QStringLiteral("TCKN"), QStringLiteral("Satıcı - Vergi No/TC No"));
  Close(QStringLiteral("PartyIdentification"));
  // Further registration numbers each get a PartyIdentification section of their own with a
  // matching scheme. A blank number leaves out the whole section.
  const std::pair<QString, QString> OtherIDs[] = {{K->MERSIS_NO, QStringLiteral("MERSISNO")},
                                                   {K->TICARI_SICIL_NO, QStringLiteral("TICARETSICILNO")}};
  for (const auto &[Value, Scheme] : OtherIDs)
    if (!Trim(Value).isEmpty()) {
      Open(QStringLiteral("PartyIdentification"));
      VA(QStringLiteral("ID"), Value, sSchemeID, Scheme);
      Close(QStringLiteral("PartyIdentification"));
    }

  if (Company) {
    Open(QStringLiteral("PartyName"));
    V(QStringLiteral("Name"), K->TICARI_UNVANI, QStringLiteral("Satıcı - Unvanı"));
    Close(QStringLiteral("PartyName"));
  } else {
    Open(QStringLiteral("Person"));
    V(QStringLiteral("FirstName"), K->ADI, QStringLiteral("Satıcı - Adı Soyadı"));
    V(QStringLiteral("FamilyName"), K->SOYADI, QStringLiteral("Satıcı - Adı Soyadı"));
    Close(QStringLiteral("Person"));
  }

  Open(QStringLiteral("PostalAddress"));
  Open(QStringLiteral("Country"));
  // The supplier's country is fixed, unlike the buyer's, which is read from the record.
  V(QStringLiteral("Name"), QStringLiteral("Türkiye"));
  Close(QStringLiteral("Country"));
  V(QStringLiteral("CityName"), K->ILI, QStringLiteral("Satıcı - İli"));
  V(QStringLiteral("CitySubdivisionName"), K->ILCESI, QStringLiteral("Satıcı - İlçesi"));
  V(QStringLiteral("BlockName"), K->BLOK_ADI);
  V(QStringLiteral("BuildingName"), K->BINA_ADI);
  V(QStringLiteral("StreetName"), K->CADDE_SOKAK);
  V(QStringLiteral("BuildingNumber"), K->DIS_KAPI_NO);
  V(QStringLiteral("PostalZone"), K->POSTA_KODU);
  V(QStringLiteral("Room"), K->ICKAPI_NO);
  V(QStringLiteral("Region"), K->KOY);
  V(QStringLiteral("District"), K->MAHALLE);
  Close(QStringLiteral("PostalAddress"));

  Open(QStringLiteral("Contact"));
  V(QStringLiteral("Telephone"), K->TELEFON);
  V(QStringLiteral("Telefax"), K->FAX);
  V(QStringLiteral("ElectronicMail"), K->E_MAIL);
  Close(QStringLiteral("Contact"));

  Open(QStringLiteral("PartyTaxScheme"));
  Open(QStringLiteral("TaxScheme"));
  V(QStringLiteral("Name"), K->VERGI_DAIRESI);
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("PartyTaxScheme"));
  Close(QStringLiteral("Party"));
  Close(QStringLiteral("AccountingSupplierParty"));
}


namespace {
// The address lines every buyer party shares after country, city and district.
struct TAddressLine {
  // Node names are UTF-16 literals, so a row holds just a pointer to static text and becomes a
  // QString when it is written. Field points to a member of TKisi, which lets one loop read a
  // different field per row.
  const char16_t *Node;
  QString TKisi::*Field;
};
// Rows are written from left to right and top to bottom. WriteBuyerAddress serves both the export
// buyer and the ordinary customer, so a row added here shows up in both.
const TAddressLine BuyerAddressLines[] = {
    {u"Room", &TKisi::ICKAPI_NO},        {u"StreetName", &TKisi::CADDE_SOKAK},  {u"BuildingName", &TKisi::BINA_ADI},
    {u"BuildingNumber", &TKisi::DIS_KAPI_NO}, {u"PostalZone", &TKisi::POSTA_KODU}, {u"Region", &TKisi::KOY},
    {u"District", &TKisi::MAHALLE},      {u"BlockName", &TKisi::BLOK_ADI},      {u"ID", &TKisi::ADRES_ID},
};
} // namespace

// Country, city and district are written by hand because they carry messages; the rows of the
// table are passed without one. The caller must have opened the party that the address belongs to.
void TDkUBLSections::WriteBuyerAddress(const TKisi *K) {
  Open(QStringLiteral("PostalAddress"));
  Open(QStringLiteral("Country"));
  V(QStringLiteral("Name"), K->ULKESI, QStringLiteral("Alıcı - Ülkesi veya ülke kodu eksik"));
  Close(QStringLiteral("Country"));
  V(QStringLiteral("CityName"), K->ILI, QStringLiteral("Alıcı - İli"));
  V(QStringLiteral("CitySubdivisionName"), K->ILCESI, QStringLiteral("Alıcı - İlçesi"));
  for (const auto &L : BuyerAddressLines)
    V(QString::fromUtf16(L.Node), K->*L.Field);
  Close(QStringLiteral("PostalAddress"));
}

void TDkUBLSections::WriteExportBuyer() {
  const TFatura *F = U.Fatura();
  if (F->SENARYO != 3 && F->SENARYO != 4)
    return;
  // Scenarios 3 and 4 share this party but differ inside. An exporter's customer may be a person
  // or a firm and gets tax and legal entity sections; a traveller is a person with nationality and
  // passport. Both are read from DIGER_ALICI, not from ALICI.
  const bool Export = F->SENARYO == 3;
  const TKisi *K = F->DIGER_ALICI.get();
  Open(QStringLiteral("BuyerCustomerParty"));
  Open(QStringLiteral("Party"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), Export ? QStringLiteral("EXPORT") : QStringLiteral("TAXFREE"), sSchemeID,
     QStringLiteral("PARTYTYPE"));
  Close(QStringLiteral("PartyIdentification"));

  if (Export) {
    if (K->GERCEK_KISI) {
      Open(QStringLiteral("Person"));
      V(QStringLiteral("FirstName"), K->ADI, QStringLiteral("Alıcı - Adı"));
      V(QStringLiteral("FamilyName"), K->SOYADI, QStringLiteral("Alıcı - Soyadı"));
      Close(QStringLiteral("Person"));
    } else {
      Open(QStringLiteral("PartyName"));
      V(QStringLiteral("Name"), K->TICARI_UNVANI, QStringLiteral("Alıcı - Ticari Unvanı"));
      Close(QStringLiteral("PartyName"));
    }
  } else {
    Open(QStringLiteral("Person"));
    V(QStringLiteral("FirstName"), K->ADI, QStringLiteral("Alıcı - Adı Soyadı"));
    V(QStringLiteral("FamilyName"), K->SOYADI, QStringLiteral("Alıcı - Adı Soyadı"));
    V(QStringLiteral("NationalityID"), K->UYRUK_KODU, QStringLiteral("Alıcı - Uyruk Kodu"));
    Open(QStringLiteral("IdentityDocumentReference"));
    V(QStringLiteral("DocumentType"), QStringLiteral("IdentityDocumentReference"));
    V(QStringLiteral("ID"), K->PASAPORT_NO, QStringLiteral("Alıcı - Pasaport No"));
    V(QStringLiteral("IssueDate"), Date(K->PASAPORT_TARIHI), QStringLiteral("Alıcı - Pasaport Tarihi"));
    Close(QStringLiteral("IdentityDocumentReference"));
    Close(QStringLiteral("Person"));
  }

  WriteBuyerAddress(K);

  if (Export) {
    Open(QStringLiteral("PartyTaxScheme"));
    // IT_DTP takes the tax type directly under PartyTaxScheme, the others take it as the name of a
    // nested TaxScheme.
    if (U.IntegratorType() == IT_DTP) {
      V(QStringLiteral("TaxTypeCode"), QStringLiteral("VAT"));
    } else {
      Open(QStringLiteral("TaxScheme"));
      V(QStringLiteral("Name"), QStringLiteral("VAT"));
      Close(QStringLiteral("TaxScheme"));
    }
    Close(QStringLiteral("PartyTaxScheme"));
    Open(QStringLiteral("PartyLegalEntity"));
    V(QStringLiteral("RegistrationName"), K->TICARI_UNVANI, QStringLiteral("Alıcı - Ticari Unvanı"));
    V(QStringLiteral("CompanyID"), K->VERGI_NO);
    Close(QStringLiteral("PartyLegalEntity"));
  }
  Close(QStringLiteral("Party"));
  Close(QStringLiteral("BuyerCustomerParty"));
}

// Names the spending unit as buyer next to the customer that WriteCustomer writes. The identifier
// is the unit's, but name and address are taken from ALICI. It depends on the unit's number being
// filled and does not ask for KAMU_KURUMU.
void TDkUBLSections::WritePublicBodyBuyer() {
  const TFatura *F = U.Fatura();
  if (F->SENARYO != 1 || Trim(F->HARCAMA_BIRIMI_VKN).isEmpty())
    return;
  const TKisi *K = F->ALICI.get();
  Open(QStringLiteral("BuyerCustomerParty"));
  Open(QStringLiteral("Party"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), F->HARCAMA_BIRIMI_VKN, sSchemeID,
     F->HARCAMA_BIRIMI_VKN.size() == 10 ? QStringLiteral("VKN") : QStringLiteral("TCKN"));
  Close(QStringLiteral("PartyIdentification"));
  Open(QStringLiteral("PartyName"));
  V(QStringLiteral("Name"), K->TICARI_UNVANI, QStringLiteral("Alıcı Ticari Unvanı"));
  Close(QStringLiteral("PartyName"));
  Open(QStringLiteral("PostalAddress"));
  Empty(QStringLiteral("BuildingName"));
  V(QStringLiteral("CitySubdivisionName"), K->ILCESI, QStringLiteral("Alıcı İlçesi"));
  V(QStringLiteral("CityName"), K->ILI, QStringLiteral("Alıcı İli"));
  Open(QStringLiteral("Country"));
  V(QStringLiteral("Name"), QStringLiteral("Türkiye"));
  Close(QStringLiteral("Country"));
  Close(QStringLiteral("PostalAddress"));
  Close(QStringLiteral("Party"));
  Close(QStringLiteral("BuyerCustomerParty"));
}

void TDkUBLSections::WriteTaxRepresentative() {
  const TFatura *F = U.Fatura();
  if (F->SENARYO != 4)
    return;
  // Scenario 4 needs the passenger record, which is used without a test. The intermediary is
  // identified twice, by its tax number from that record and by the label held in U, under two
  // different schemes; the address is built from the tourist's fields.
  const TYolcuBeraber *Y = F->YOLCUBERABER.get();
  Open(QStringLiteral("TaxRepresentativeParty"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), Y->ARACI_KURUM_VERGI_NO, sSchemeID, QStringLiteral("ARACIKURUMVKN"));
  Close(QStringLiteral("PartyIdentification"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), U.AraciKurumEtiketi, sSchemeID, QStringLiteral("ARACIKURUMETIKET"));
  Close(QStringLiteral("PartyIdentification"));
  Open(QStringLiteral("PartyName"));
  V(QStringLiteral("Name"), Y->ARACI_KURUM_UNVANI);
  Close(QStringLiteral("PartyName"));
  Open(QStringLiteral("PostalAddress"));
  V(QStringLiteral("CitySubdivisionName"), Y->TURISTIN_ILCE);
  V(QStringLiteral("CityName"), Y->TURISTIN_IL);
  Open(QStringLiteral("Country"));
  V(QStringLiteral("Name"), Y->TURISTIN_ULKE);
  Close(QStringLiteral("Country"));
  Close(QStringLiteral("PostalAddress"));
  Open(QStringLiteral("Contact"));
  V(QStringLiteral("Telephone"), QString());
  Close(QStringLiteral("Contact"));
  Close(QStringLiteral("TaxRepresentativeParty"));
}

// In scenarios 3 and 4 the formal customer is the customs authority, with fixed identity and
// address, while the real buyer goes into BuyerCustomerParty through WriteExportBuyer. Nothing in
// this section comes from the invoice apart from the scenario test.
void TDkUBLSections::WriteCustomsAuthority() {
  const TFatura *F = U.Fatura();
  if (F->SENARYO != 3 && F->SENARYO != 4)
    return;
  Open(QStringLiteral("AccountingCustomerParty"));
  Open(QStringLiteral("Party"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), QStringLiteral("1460415308"), sSchemeID, QStringLiteral("VKN"));
  Close(QStringLiteral("PartyIdentification"));
  Open(QStringLiteral("PartyName"));
  V(QStringLiteral("Name"), QStringLiteral("GÜMRÜK VE TİCARET BAKANLIĞI BİLGİ İŞLEM DAİRESİ BAŞKANLIĞI"));
  Close(QStringLiteral("PartyName"));
  Open(QStringLiteral("PostalAddress"));
  Open(QStringLiteral("Country"));
  V(QStringLiteral("Name"), QStringLiteral("Türkiye"));
  Close(QStringLiteral("Country"));
  V(QStringLiteral("CityName"), QStringLiteral("Ankara"));
  V(QStringLiteral("CitySubdivisionName"), QStringLiteral("Çankaya"));
  V(QStringLiteral("StreetName"), QStringLiteral("Üniversiteler Mahallesi Dumlupınar Bulvarı"));
  V(QStringLiteral("BuildingName"), QStringLiteral("151"));
  V(QStringLiteral("ID"), QString());
  Close(QStringLiteral("PostalAddress"));
  Open(QStringLiteral("PartyTaxScheme"));
  Open(QStringLiteral("TaxScheme"));
  V(QStringLiteral("Name"), QStringLiteral("Ulus"));
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("PartyTaxScheme"));
  Close(QStringLiteral("Party"));
  Close(QStringLiteral("AccountingCustomerParty"));
}

void TDkUBLSections::WriteCustomer() {
  const TFatura *F = U.Fatura();
  if (F->SENARYO == 3 || F->SENARYO == 4)
    return;
  const TKisi *K = F->ALICI.get();
  // As with the supplier, the same flag picks the identifier, its scheme and the kind of name, so
  // a VKN goes with a PartyName and a TCKN with a Person.
  const bool Company = IsCompany(K);
  Open(QStringLiteral("AccountingCustomerParty"));
  Open(QStringLiteral("Party"));
  Open(QStringLiteral("PartyIdentification"));
  VA(QStringLiteral("ID"), Company ? K->VERGI_NO : K->TC_NO, sSchemeID,
     Company ? QStringLiteral("VKN") : QStringLiteral("TCKN"), QStringLiteral("Alıcı - Vergi No/TC No"));
  Close(QStringLiteral("PartyIdentification"));
  if (Company) {
    Open(QStringLiteral("PartyName"));
    V(QStringLiteral("Name"), K->TICARI_UNVANI, QStringLiteral("Alıcı - Unvanı"));
    Close(QStringLiteral("PartyName"));
  } else {
    Open(QStringLiteral("Person"));
    V(QStringLiteral("FirstName"), K->ADI, QStringLiteral("Alıcı - Adı"));
    V(QStringLiteral("FamilyName"), K->SOYADI, QStringLiteral("Alıcı - Soyadı"));
    Close(QStringLiteral("Person"));
  }
  V(QStringLiteral("WebsiteURI"), K->WEBURL);
  Open(QStringLiteral("Contact"));
  V(QStringLiteral("Telephone"), K->TELEFON);
  V(QStringLiteral("Telefax"), K->FAX);
  V(QStringLiteral("ElectronicMail"), K->E_MAIL);
  Close(QStringLiteral("Contact"));
  Open(QStringLiteral("PartyTaxScheme"));
  Open(QStringLiteral("TaxScheme"));
  // The tax office gets a message for companies only, as a person may have none.
  V(QStringLiteral("Name"), K->VERGI_DAIRESI, Company ? QStringLiteral("Alıcı - Vergi Dairesi") : QString());
  Close(QStringLiteral("TaxScheme"));
  Close(QStringLiteral("PartyTaxScheme"));
  WriteBuyerAddress(K);
  Close(QStringLiteral("Party"));
  Close(QStringLiteral("AccountingCustomerParty"));
}

// ---------------------------------------------------------------------------------------
// Extra sections

void TDkUBLSections::WriteExtraParameters() {
  TFatura *F = U.Fatura();
  TEKParametreler *P = F->EKParametreler.get();
  // This adds to the invoice's own parameter list and not to a copy, and it has to come before the
  // loops so that InvoiceID goes out with the rest.
  P->AddParams(QStringLiteral("InvoiceID"), F->FATURA_NO);
  // IT_DTP reads the parameters as an Options section, except on kind 3 documents. The early
  // return keeps the same parameters from being written again as references.
  if (U.IntegratorType() == IT_DTP && F->EFATURA_TURU != 3) {
    Open(QStringLiteral("Options"));
    for (int I = 0; I < P->Params.Count(); ++I) {
      Open(QStringLiteral("Option"));
      V(QStringLiteral("OptionText"), P->Params.Names(I));
      V(QStringLiteral("OptionValue"), P->Params.ValueFromIndex(I));
      Close(QStringLiteral("Option"));
    }
    Close(QStringLiteral("Options"));
    return;
  }
  for (int I = 0; I < P->Params.Count(); ++I)
    U.AddReferences(QStringLiteral("EkPrm"), P->Params.ValueFromIndex(I), P->Params.Names(I), QString(), QString());
}

void TDkUBLSections::WriteSocialSecurityReferences() {
  // The SGK type decides which references are written and what they are called. The four health
  // types share one set of three values under different captions; ABONELIK and MAL_HIZMET use the
  // file number alone, each under its own caption. An unlisted type writes nothing.
  const TFatura *F = U.Fatura();
  if (F->EFATURA_TIPI != EFT_SGK)
    return;
  const QString Kodu = QStringLiteral("MUKELLEF_KODU"), Adi = QStringLiteral("MUKELLEF_ADI"),
                Dosya = QStringLiteral("DOSYA_NO");
  const QString KoduMsg = QStringLiteral("SGK - Mükellef Kodu"), AdiMsg = QStringLiteral("SGK - Mükellef Adı"),
                DosyaMsg = QStringLiteral("SGK - Dosya No");
  // The file number has the same caption for all callers; just the captions for code and name
  // vary. They are UTF-16 literals because they contain Turkish letters.
  auto Three = [&](const char16_t *AKodu, const char16_t *AAdi) {
    U.AddReferences(Kodu, F->SGK_MKL_KODU, QString::fromUtf16(AKodu), KoduMsg, QString());
    U.AddReferences(Adi, F->SGK_MKL_ADI, QString::fromUtf16(AAdi), AdiMsg, QString());
    U.AddReferences(Dosya, F->SGK_DOSYA_NO, QStringLiteral("Evrak No"), DosyaMsg, QString());
  };
  const QString &T = F->SGK_FATURA_TIPI;
  if (T == QLatin1String("SAGLIK_ECZ"))
    Three(u"Eczane Sicil Numarası", u"Eczane Adı");
  else if (T == QLatin1String("SAGLIK_HAS"))
    Three(u"Sağlık Tesis Kodu", u"Sağlık Tesisi Adı");
  else if (T == QLatin1String("SAGLIK_OPT"))
    Three(u"Optisyenlik Müessesesi Tesis Kodu", u"Optisyenlik Müessesesi Adı");
  else if (T == QLatin1String("SAGLIK_MED"))
    Three(u"Satış Merkezi Kodu", u"Satış Merkezi Adı");
  else if (T == QLatin1String("ABONELIK"))
    U.AddReferences(Dosya, F->SGK_DOSYA_NO, QStringLiteral("Abone No"), DosyaMsg, QString());
  else if (T == QLatin1String("MAL_HIZMET"))
    // The revenue administration's rules want the expense reference under its own code.
    U.AddReferences(QStringLiteral("HARCAMA_REFERANS_NO"), F->SGK_DOSYA_NO, QStringLiteral("Harcama Referans No"),
                    DosyaMsg, QString());
}

void TDkUBLSections::WriteInternetSale() {
  // Adds carrier and shop data for an internet sale of document kind 2. The form depends on the
  // integrator: IT_IZIBIZ gets a Delivery section, the others a row of references with the same
  // carrier number and name.
  const TFatura *F = U.Fatura();
  if (F->EFATURA_TURU != 2 || !F->ETICARET)
    return;
  // Decided by length as for the parties: 10 characters make a VKN, any other length a TCKN.
  const QString IdType = F->TASIYICI_FIRMA_VKN.size() == 10 ? QStringLiteral("VKN") : QStringLiteral("TCKN");
  const QString VknMsg = QStringLiteral("Fatura - Taşıyıcı VKN/TC.No");
  const QString NameMsg = QStringLiteral("Fatura - Taşıyıcı Unvanı");
  if (U.IntegratorType() == IT_IZIBIZ) {
    Open(QStringLiteral("Delivery"));
    Open(QStringLiteral("CarrierParty"));
    Open(QStringLiteral("PartyIdentification"));
    VA(QStringLiteral("ID"), F->TASIYICI_FIRMA_VKN, sSchemeID, IdType, VknMsg);
    Close(QStringLiteral("PartyIdentification"));
    Open(QStringLiteral("PartyName"));
    V(QStringLiteral("Name"), F->TASIYICI_FIRMA_ADI, NameMsg);
    Close(QStringLiteral("PartyName"));
    Open(QStringLiteral("PostalAddress"));
    // The invoice has no address for the carrier, so the address nodes go through Empty, which
    // keeps them apart from ordinary values that happen to be blank.
    for (const char *N : {"StreetName", "CitySubdivisionName", "CityName", "PostalZone", "Region"})
      Empty(QString::fromLatin1(N));
    Open(QStringLiteral("Country"));
    Empty(QStringLiteral("Name"));
    Close(QStringLiteral("Country"));
    Close(QStringLiteral("PostalAddress"));
    Close(QStringLiteral("CarrierParty"));
    Open(QStringLiteral("Despatch"));
    // The invoice date stands in for the despatch date, here and in the SendingDate reference of
    // the other branch.
    V(QStringLiteral("ActualDespatchDate"), Date(F->FATURA_TARIHI));
    Close(QStringLiteral("Despatch"));
    Close(QStringLiteral("Delivery"));
    // The site and the payment firm are not lost by returning here: for this integrator
    // WriteSupplier has put the site into WebsiteURI and WriteHeader has put the firm into the
    // instruction note.
    return;
  }
  U.AddReferences(QStringLiteral("WebURL"), F->WEB_URL, QString(), QStringLiteral("Fatura - Site Adı"), QString());
  U.AddReferences(QStringLiteral("SendingDate"), Date(F->FATURA_TARIHI), QString(), QString(), QString());
  U.AddReferences(QStringLiteral("IdentificationType"), IdType, QString(), QString(), QString());
  U.AddReferences(QStringLiteral("IdentificationValue"), F->TASIYICI_FIRMA_VKN, QString(), VknMsg, QString());
  U.AddReferences(QStringLiteral("PartyName"), F->TASIYICI_FIRMA_ADI, QString(), NameMsg, QString());
  if (F->ODEME_TURU == 1)
    U.AddReferences(QStringLiteral("PaymentAgentName"), F->ODEME_ARACI_FIRMA, QString(),
                    QStringLiteral("Fatura - Aracı Firma"), QString());
}

void TDkUBLSections::WritePublicBodyAccounts() {
  const TFatura *F = U.Fatura();
  // Same condition as the one that sets the KAMU profile in WriteHeader, so the accounts go with
  // that profile.
  if (F->SENARYO != 1 || !F->KAMU_KURUMU)
    return;
  // The loop takes pointers to avoid copying the three fields. Every account that is filled gets
  // its own PaymentMeans section, so there may be none or up to three.
  for (const QString *Hesap : {&F->BANKA_HESAP1, &F->BANKA_HESAP2, &F->BANKA_HESAP3}) {
    if (Trim(*Hesap).isEmpty())
      continue;
    // Works on a copy, so the invoice keeps the account as typed. Spaces used for grouping are
    // taken out: "TR12 3456" becomes "TR123456".
    QString Iban = *Hesap;
    Iban.remove(QLatin1Char(' '));
    Open(QStringLiteral("PaymentMeans"));
    Open(QStringLiteral("PayeeFinancialAccount"));
    V(QStringLiteral("ID"), Iban);
    // The currency is fixed here and does not follow the invoice currency that the amounts use.
    V(QStringLiteral("CurrencyCode"), QStringLiteral("TRY"));
    Close(QStringLiteral("PayeeFinancialAccount"));
    V(QStringLiteral("PaymentMeansCode"), QStringLiteral("30"));
    Close(QStringLiteral("PaymentMeans"));
  }
}
