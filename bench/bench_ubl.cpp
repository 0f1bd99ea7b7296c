// The UBL writer on a hotel invoice of 1,000 and of 10,000 lines (the build with its
// checks, escaping and schema order, and the document's text) against writing the same
// elements in schema order straight with QXmlStreamWriter. Both sides are timed in turns
// in every round and keep their buffers between rounds, as a writer that builds one
// invoice after another does; the counter vs_qxmlstreamwriter is the ratio of their
// median times, also printed at the end.
//
// Before the rounds the two documents are compared element by element (names,
// attributes, texts), so that the baseline does the same work. A build that fails, or a
// baseline that writes another document, ends the program with exit code 1.
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"
#include "platform/rtl/DateTime.h"

#include <QElapsedTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using DkEGenelU::FloatToXMLStr;

namespace {

// FillModel puts this code into both currency fields, and WritePlain reads it back from the model
// for its currencyID attributes.
const QString Cur = QStringLiteral("TRY");

// std::round takes halves away from zero, so 0.125 becomes 0.13 and -0.125 becomes -0.13.
double Round2(double V) { return std::round(V * 100) / 100; }

// Adds one tax row to AList and returns it, so that a caller can read TUTAR and add it up in the
// same expression. With a base of 2503 and a rate of 2 the amount is Round2(2503 * 2 / 100) =
// 50.06.
TVergi *AddTax(TDkObjectList<TVergi> &AList, const QString &AName, const QString &ACode, double ARate, double ABase) {
  auto *V = AList.Add(new TVergi);
  V->VERGIADI = AName;
  V->VERGIKODU = ACode;
  V->ORAN = ARate;
  V->MATRAH = ABase;
  V->TUTAR = Round2(ABase * ARate / 100);
  V->STOK_FIYATI_VAR = true;
  return V;
}

// ADistrict serves twice, as the tax office and as the district. Street, door number, postcode,
// telephone and mail are the same for both companies, so the two parties differ only in the four
// arguments.
void FillCompany(TKisi *K, const QString &AVkn, const QString &AName, const QString &ACity, const QString &ADistrict) {
  K->VERGI_NO = AVkn;
  K->TICARI_UNVANI = AName;
  K->VERGI_DAIRESI = ADistrict;
  K->ULKESI = QStringLiteral("Türkiye");
  K->ILI = ACity;
  K->ILCESI = ADistrict;
  K->CADDE_SOKAK = QStringLiteral("Liman Caddesi");
  K->DIS_KAPI_NO = QStringLiteral("12");
  K->POSTA_KODU = QStringLiteral("07100");
  K->TELEFON = QStringLiteral("0242 000 00 00");
  K->E_MAIL = QStringLiteral("bilgi@example.com");
}

// A hotel invoice as the e-document component fills it: accommodation lines (unit DAY,
// VAT and accommodation tax) and minibar lines (C62, VAT), amounts rounded to 2
// decimals, the XSLT template attached, the invoice taxes and totals added up.
void FillModel(TDkUBL &U, int ALines) {
  U.Temizle();
  U.SetComponent(QString(), -1, DkEGenelU::IT_DTP);
  TFatura *F = U.Fatura();
  F->UUID = QStringLiteral("F47AC10B-58CC-4372-A567-0E02B2C3D479");
  F->FATURA_NO = QStringLiteral("ABC2024000000001");
  F->FATURA_TARIHI = EncodeDate(2024, 3, 1) + EncodeTime(11, 45, 0, 0);
  F->EFATURA_TURU = 1;
  // WritePlain writes TEMELFATURA and SATIS as fixed texts. If another scenario or type here
  // changes what the writer puts out, those texts must follow, or CheckSides ends the program.
  F->SENARYO = 1;
  F->EFATURA_TIPI = DkUBL::EFT_Satis;
  F->FATURA_DURUMU = DkUBL::ftYurtIciSatis;
  F->HEDEF_PARABIRIMI_KODU = Cur;
  F->KENDI_PARABIRIMI_KODU = Cur;
  F->NOTLAR.Add(QStringLiteral("Yalnız #%1# TL'dir.").arg(ALines));
  auto *B = F->EK_BELGELER.Add(new TEkBelge);
  B->ID = F->UUID;
  B->IssueDate = F->FATURA_TARIHI;
  // 4,000 characters whatever the number of lines: a fixed cost that weighs less per line in the
  // larger run.
  B->Value = QString(4000, QLatin1Char('A'));
  B->MimeCode = QStringLiteral("application/xml");
  B->EncodingCode = QStringLiteral("Base64");
  B->CharacterSetCode = QStringLiteral("UTF-8");
  B->FileName = F->FATURA_NO + QStringLiteral(".xslt");
  B->BelgeTuru = QStringLiteral("XSLT");
  // The ampersand in this name makes both sides escape a text in the header, as the angle brackets
  // in the room lines' STOK_ADI do for every second line.
  FillCompany(F->GONDEREN.get(), QStringLiteral("1234567890"), QStringLiteral("Deniz & Kum Otelcilik A.Ş."),
              QStringLiteral("Antalya"), QStringLiteral("Muratpaşa"));
  FillCompany(F->ALICI.get(), QStringLiteral("9876543210"), QStringLiteral("Gezi Turizm Ltd. Şti."),
              QStringLiteral("İstanbul"), QStringLiteral("Kadıköy"));

  const QString Kdv = QStringLiteral("KDV"), Konaklama = QStringLiteral("KONAKLAMA VERGİSİ");
  // Vat10, Vat20 and Stay add up taxable bases, not taxes. A room line feeds both Vat10 and Stay
  // with the same base.
  double Lines = 0, Vat10 = 0, Vat20 = 0, Stay = 0;
  for (int I = 1; I <= ALines; ++I) {
    const bool Room = I % 2;
    TFaturaHareket *H = U.AddFaturaHareket();
    H->SIRA = QString::number(I);
    H->STOK_ADI = Room ? QStringLiteral("Konaklama Bedeli <Oda %1>").arg(100 + I % 300) : QStringLiteral("Minibar");
    H->STOK_KODU = QStringLiteral("S%1").arg(I);
    H->BIRIMKODU = Room ? QStringLiteral("DAY") : QStringLiteral("C62");
    H->MIKTAR = 1 + I % 3;
    H->FIYATI = Room ? 1250.5 + I % 50 : 37.75;
    H->TOPLAM_TUTAR = Round2(H->MIKTAR * H->FIYATI);
    H->ARA_TUTAR = H->TOPLAM_TUTAR;
    // The line break is deliberate work for the writer; WritePlain has to fold it with Clean to
    // arrive at the same note.
    H->ACIKLAMA = QStringLiteral("Oda %1\r\nGece konaklaması").arg(100 + I % 300);
    const double Base = H->TOPLAM_TUTAR;
    H->ODENECEK_TOPLAM_VERGI = AddTax(H->VERGILER, Kdv, QStringLiteral("0015"), Room ? 10 : 20, Base)->TUTAR;
    (Room ? Vat10 : Vat20) += Base;
    if (Room) {
      H->ODENECEK_TOPLAM_VERGI += AddTax(H->VERGILER, Konaklama, QStringLiteral("0059"), 2, Base)->TUTAR;
      Stay += Base;
    }
    Lines += Base;
  }
  // The invoice taxes are worked out from the summed bases instead of adding up the lines'
  // amounts. For two lines that is 250.30 + 22.65 + 50.06 = 323.01 on 2616.25, and a total of
  // 2939.26.
  double Tax = 0;
  Tax += AddTax(F->VERGILER, Kdv, QStringLiteral("0015"), 10, Round2(Vat10))->TUTAR;
  Tax += AddTax(F->VERGILER, Kdv, QStringLiteral("0015"), 20, Round2(Vat20))->TUTAR;
  Tax += AddTax(F->VERGILER, Konaklama, QStringLiteral("0059"), 2, Round2(Stay))->TUTAR;
  F->TOPLAM_VERGI_TUTARI = Round2(Tax);
  TToplamlar *T = F->TOPLAMLAR.get();
  // Nothing in this model lowers the sum of the lines, so the total before and after deductions is
  // one figure.
  T->AltToplam = T->AraToplam = Round2(Lines);
  T->VergiDahilToplam = T->GenelToplam = Round2(Lines + Tax);
}

// The same document in schema order, straight, into AOut (its buffer is reused).
void WritePlain(const TDkUBL &U, QString &AOut) {
  const TFatura *F = U.Fatura();
  // resize(0) keeps the allocated memory. Releasing it would make each round pay for growing the
  // text again.
  AOut.resize(0);
  QXmlStreamWriter W(&AOut);
  const QString Cac = QString::fromLatin1(DkUBLNs::Cac);
  const QString Cbc = QString::fromLatin1(DkUBLNs::Cbc);
  const QString Ext = QString::fromLatin1(DkUBLNs::Ext);
  const QString Inv = QString::fromLatin1(DkUBLNs::Invoice);
  const QString CurrencyID = QStringLiteral("currencyID");
  // Values as the writer takes them: one line, trimmed.
  auto Clean = [](const QString &S) {
    // "Oda 101\r\nGece konaklaması" becomes "Oda 101 Gece konaklaması". Only the line note goes
    // through here, as it is the one value FillModel gives a line break.
    QString R = S;
    R.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return R.trimmed();
  };
  // An empty value leaves the whole element out, unlike WithAttr, which writes its element even
  // around an empty text.
  auto Basic = [&](const char *AName, const QString &AValue) {
    if (!AValue.isEmpty())
      W.writeTextElement(Cbc, QLatin1String(AName), AValue);
  };
  auto WithAttr = [&](const char *AName, const QString &AValue, const QString &AAttr, const QString &AAttrValue) {
    W.writeStartElement(Cbc, QLatin1String(AName));
    W.writeAttribute(AAttr, AAttrValue);
    W.writeCharacters(AValue);
    W.writeEndElement();
  };
  // The currency comes from the model's target currency, so a model in another currency needs no
  // change here.
  auto Amount = [&](const char *AName, double AValue) {
    WithAttr(AName, FloatToXMLStr(AValue), CurrencyID, F->HEDEF_PARABIRIMI_KODU);
  };
  auto Start = [&](const char *AName) { W.writeStartElement(Cac, QLatin1String(AName)); };
  // Closes the innermost open element, whatever its name or namespace. Each Start and each
  // writeStartElement therefore needs exactly one End, and a missing one shifts everything after
  // it a level deeper.
  auto End = [&] { W.writeEndElement(); };
  // Used for the invoice's tax rows and for those of each line, so both levels keep the same order
  // of elements.
  auto TaxSubtotal = [&](const TVergi *V) {
    Start("TaxSubtotal");
    Amount("TaxableAmount", V->MATRAH);
    Amount("TaxAmount", V->TUTAR);
    Basic("Percent", FloatToXMLStr(V->ORAN));
    Start("TaxCategory");
    Start("TaxScheme");
    Basic("Name", V->VERGIADI);
    Basic("TaxTypeCode", V->VERGIKODU);
    End();
    End();
    End();
  };
  // Supplier and customer differ only in the outer element's name. The last two End calls of the
  // lambda close Party and that outer element.
  auto Party = [&](const char *AName, const TKisi *K) {
    Start(AName);
    Start("Party");
    Start("PartyIdentification");
    WithAttr("ID", K->VERGI_NO, QStringLiteral("schemeID"), QStringLiteral("VKN"));
    End();
    Start("PartyName");
    Basic("Name", K->TICARI_UNVANI);
    End();
    Start("PostalAddress");
    Basic("StreetName", K->CADDE_SOKAK);
    Basic("BuildingNumber", K->DIS_KAPI_NO);
    Basic("CitySubdivisionName", K->ILCESI);
    Basic("CityName", K->ILI);
    Basic("PostalZone", K->POSTA_KODU);
    Start("Country");
    // A fixed text equal to the ULKESI that FillCompany sets. ULKESI is not read here, so the two
    // have to be changed together.
    Basic("Name", QStringLiteral("Türkiye"));
    End();
    End();
    Start("PartyTaxScheme");
    Start("TaxScheme");
    Basic("Name", K->VERGI_DAIRESI);
    End();
    End();
    Start("Contact");
    Basic("Telephone", K->TELEFON);
    Basic("ElectronicMail", K->E_MAIL);
    End();
    End();
    End();
  };

  W.writeStartDocument();
  // Namespaces declared before the first start element land on the root with these prefixes.
  // Without them QXmlStreamWriter would make up prefixes of its own, and Elements, which compares
  // qualified names, would report a difference.
  W.writeNamespace(Cac, QStringLiteral("cac"));
  W.writeNamespace(Cbc, QStringLiteral("cbc"));
  W.writeNamespace(Ext, QStringLiteral("ext"));
  W.writeDefaultNamespace(Inv);
  W.writeStartElement(Inv, QStringLiteral("Invoice"));
  W.writeStartElement(Ext, QStringLiteral("UBLExtensions"));
  W.writeStartElement(Ext, QStringLiteral("UBLExtension"));
  // An empty element closes itself, so the two End calls below belong to UBLExtension and
  // UBLExtensions.
  W.writeEmptyElement(Ext, QStringLiteral("ExtensionContent"));
  End();
  End();
  Basic("UBLVersionID", QStringLiteral("2.1"));
  Basic("CustomizationID", QStringLiteral("TR1.2"));
  Basic("ProfileID", QStringLiteral("TEMELFATURA"));
  Basic("ID", F->FATURA_NO);
  Basic("CopyIndicator", QStringLiteral("false"));
  Basic("UUID", F->UUID);
  Basic("IssueDate", DkEGenelU::DateToXMLStr(F->FATURA_TARIHI));
  Basic("IssueTime", DkEGenelU::TimeToXMLStr(F->FATURA_TARIHI));
  Basic("InvoiceTypeCode", QStringLiteral("SATIS"));
  for (int I = 0; I < F->NOTLAR.Count(); ++I)
    Basic("Note", F->NOTLAR.Get(I));
  Basic("DocumentCurrencyCode", F->HEDEF_PARABIRIMI_KODU);
  Basic("LineCountNumeric", QString::number(U.FaturaHareketleri()->Count()));
  for (const TEkBelge *B : F->EK_BELGELER) {
    Start("AdditionalDocumentReference");
    Basic("ID", B->ID);
    Basic("IssueDate", DkEGenelU::DateToXMLStr(B->IssueDate));
    Basic("DocumentType", B->BelgeTuru);
    Start("Attachment");
    W.writeStartElement(Cbc, QStringLiteral("EmbeddedDocumentBinaryObject"));
    W.writeAttribute(QStringLiteral("mimeCode"), B->MimeCode);
    W.writeAttribute(QStringLiteral("encodingCode"), B->EncodingCode);
    W.writeAttribute(QStringLiteral("characterSetCode"), B->CharacterSetCode);
    W.writeAttribute(QStringLiteral("filename"), B->FileName);
    W.writeCharacters(B->Value);
    End();
    End();
    End();
  }
  Party("AccountingSupplierParty", F->GONDEREN.get());
  Party("AccountingCustomerParty", F->ALICI.get());
  Start("TaxTotal");
  Amount("TaxAmount", F->TOPLAM_VERGI_TUTARI);
  for (const TVergi *V : F->VERGILER)
    TaxSubtotal(V);
  Basic("Withholding", QStringLiteral("false"));
  End();
  Start("LegalMonetaryTotal");
  Amount("LineExtensionAmount", F->TOPLAMLAR->AltToplam);
  Amount("TaxExclusiveAmount", F->TOPLAMLAR->AraToplam);
  Amount("TaxInclusiveAmount", F->TOPLAMLAR->VergiDahilToplam);
  Amount("PayableAmount", F->TOPLAMLAR->GenelToplam);
  End();
  // This loop makes up nearly the whole document in the large runs. A room line writes two tax
  // subtotals, a minibar line one.
  for (const TFaturaHareket *H : *U.FaturaHareketleri()) {
    Start("InvoiceLine");
    Basic("ID", H->SIRA);
    Basic("Note", Clean(H->ACIKLAMA));
    WithAttr("InvoicedQuantity", FloatToXMLStr(H->MIKTAR), QStringLiteral("unitCode"), H->BIRIMKODU);
    Amount("LineExtensionAmount", H->TOPLAM_TUTAR);
    Start("TaxTotal");
    Amount("TaxAmount", H->ODENECEK_TOPLAM_VERGI);
    for (const TVergi *V : H->VERGILER)
      TaxSubtotal(V);
    Basic("Withholding", QStringLiteral("false"));
    End();
    Start("Item");
    Basic("Name", H->STOK_ADI);
    Start("SellersItemIdentification");
    Basic("ID", H->STOK_KODU);
    End();
    End();
    Start("Price");
    Amount("PriceAmount", H->FIYATI);
    End();
    End();
  }
  Start("Options");
  Start("Option");
  Basic("OptionText", QStringLiteral("InvoiceID"));
  Basic("OptionValue", F->FATURA_NO);
  End();
  End();
  // Closes the Invoice root, after Option and Options.
  End();
  W.writeEndDocument();
}

// The elements of a document in order: name, attributes (not the namespace
// declarations) and text, one entry each.
QStringList Elements(const QString &AText) {
  QStringList R;
  QXmlStreamReader X(AText);
  while (!X.atEnd()) {
    switch (X.readNext()) {
    case QXmlStreamReader::StartElement: {
      QString E = QLatin1Char('<') + X.qualifiedName().toString();
      // Attributes are joined in the order they were written, so a different order counts as a
      // difference. The baseline writes no xsi:schemaLocation, which is why that one is left out.
      for (const QXmlStreamAttribute &A : X.attributes())
        if (A.qualifiedName() != QLatin1String("xsi:schemaLocation"))
          E += QLatin1Char(' ') + A.qualifiedName().toString() + QLatin1Char('=') + A.value().toString();
      R << E;
      break;
    }
    // The end mark keeps nesting apart: b inside a gives "<a", "<b", "</", "</", while b after a
    // gives "<a", "</", "<b", "</".
    case QXmlStreamReader::EndElement: R << QStringLiteral("</"); break;
    case QXmlStreamReader::Characters:
      // Text made of blanks only is skipped, so indentation or line ends between elements do not
      // count.
      if (!X.isWhitespace())
        R << X.text().toString();
      break;
    default: break;
    }
  }
  // atEnd() is also true after a parse error. The extra entry keeps a broken document from passing
  // as merely a shorter one.
  if (X.hasError())
    R << QStringLiteral("error: ") + X.errorString();
  return R;
}

// std::exit does not unwind the stack, so the callers' local objects are not destroyed.
[[noreturn]] void Fail(const QString &AMessage) {
  std::fprintf(stderr, "bench_ubl: %s\n", qPrintable(AMessage));
  std::fflush(stdout);
  std::exit(1);
}

// Builds once and checks the build and the baseline's document.
void CheckSides(TDkUBL &U, QString &APlain) {
  // An empty text is how a failed build shows; the reasons are then in ErrorList.
  if (U.GetXML().isEmpty())
    Fail(QStringLiteral("the invoice did not build:\n") + U.ErrorList()->Text());
  WritePlain(U, APlain);
  const QStringList A = Elements(U.GetXML()), B = Elements(APlain);
  if (A != B) {
    qsizetype I = 0;
    while (I < A.size() && I < B.size() && A[I] == B[I])
      ++I;
    // The two texts go in through one arg call, so a "%3" inside the writer's text is not taken
    // for a place to fill.
    Fail(QStringLiteral("the baseline writes another document, from element %1 on: writer \"%2\", baseline \"%3\"")
             .arg(I)
             .arg(I < A.size() ? A[I] : QStringLiteral("<end>"), I < B.size() ? B[I] : QStringLiteral("<end>")));
  }
}

// Takes a copy, so the caller's times keep their order. With an even count it returns the upper of
// the two middle values: index 10 of 20, and index 2 of 5. No times give 0.
double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

// Both sides run inside the timed loop, so the library's own time column covers the two together;
// the separate figures are in the counters. CheckSides also fills the buffers before the first
// round.
void BM_UBLInvoice(benchmark::State &State) {
  const int Lines = int(State.range(0));
  TDkUBL U;
  FillModel(U, Lines);
  QString Plain;
  CheckSides(U, Plain);
  std::vector<double> Ours, Base;
  qsizetype Chars = 0;
  for (auto _ : State) {
    QElapsedTimer T;
    T.start();
    const QString Text = U.GetXML();
    Ours.push_back(T.nsecsElapsed() / 1e6);
    if (Text.isEmpty()) {
      State.SkipWithError("build failed");
      Fail(QStringLiteral("the invoice did not build:\n") + U.ErrorList()->Text());
    }
    Chars = Text.size();
    // Restarted after the checks on the text, so that these count for neither side.
    T.restart();
    WritePlain(U, Plain);
    Base.push_back(T.nsecsElapsed() / 1e6);
    benchmark::DoNotOptimize(Plain.size());
  }
  // Above 1 the UBL writer takes longer than the plain one.
  const double Ratio = Median(Ours) / Median(Base);
  State.counters["ubl_ms"] = Median(Ours);
  State.counters["qxmlstreamwriter_ms"] = Median(Base);
  State.counters["vs_qxmlstreamwriter"] = Ratio;
  State.counters["chars"] = double(Chars);
  // Milliseconds times 1000 over the lines gives microseconds a line: 50 ms for 10,000 lines are 5
  // us.
  std::printf("UBL invoice of %d lines: %.2f ms (%.2f us a line), QXmlStreamWriter: %.2f ms, ratio %.2f\n", Lines,
              Median(Ours), Median(Ours) * 1000 / Lines, Median(Base), Ratio);
}

// The schema-order step alone, on the writer's text before it (what a build with
// script events sorts).
void BM_UBLSortOnly(benchmark::State &State) {
  TDkUBL U;
  FillModel(U, int(State.range(0)));
  QString Unsorted;
  // A step event makes the build keep its line list; at "after_data" it holds the
  // writer's lines in writing order, without the root's end tag.
  U.OnStepLine = [&](int ALine, const QString &) {
    if (ALine == 3)
      Unsorted = U.XMLList()->Text() + U.GetRootEnd();
  };
  // OnStepLine has to be set before this call, because the build fires it and Unsorted gets its
  // text only through it. The build stays outside the timed loop.
  if (!U.XMLHazirla())
    Fail(QStringLiteral("the invoice did not build:\n") + U.ErrorList()->Text());
  for (auto _ : State) {
    const QString Sorted =
        DkUBLSiralama::SortText(Unsorted, TSiralamaSet::Invoice(), U.GetRootStart(), U.GetRootEnd());
    benchmark::DoNotOptimize(Sorted.size());
  }
}

} // namespace

// The fixed counts are also the number of samples for the medians. Left to choose a count, the
// library would call the function several times, with the model, the comparison and the printed
// line repeated each time.
BENCHMARK(BM_UBLInvoice)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UBLInvoice)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UBLSortOnly)->Arg(1000)->Unit(benchmark::kMillisecond);
