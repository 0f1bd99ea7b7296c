// The UBL writer on an invoice of 1,000 lines: the line-by-line build with its checks,
// escaping and the schema-order step, against writing the same elements in schema
// order straight with QXmlStreamWriter. Both keep their buffers between runs, as a
// writer that builds one invoice after another does.
//
// The lines are written through the writer's primitives from a step event, in the
// writer's own order (totals before lines, the line's price before its item, the
// supplier after the lines), so that the sort has work to do.
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLNamespaces.h"
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"

#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

using DkEGenelU::FloatToXMLStr;

namespace {

constexpr int LineCount = 1000;
const QString Cur = QStringLiteral("TRY");

void FillModel(TDkUBL &U) {
  TFatura *F = U.Fatura();
  F->UUID = DkEGenelU::CreateGUIDStr();
  F->FATURA_NO = QStringLiteral("ABC2024000000001");
  F->HEDEF_PARABIRIMI_KODU = Cur;
  F->GONDEREN->TICARI_UNVANI = QStringLiteral("Deniz & Kum Otelcilik A.Ş.");
  F->GONDEREN->VERGI_NO = QStringLiteral("1234567890");
  F->TOPLAMLAR->AltToplam = 0;
  for (int I = 1; I <= LineCount; ++I) {
    TFaturaHareket *H = U.AddFaturaHareket();
    H->SIRA = QString::number(I);
    H->STOK_ADI = I % 2 ? QStringLiteral("Konaklama Bedeli <Oda %1>").arg(I) : QStringLiteral("Minibar");
    H->STOK_KODU = QStringLiteral("S%1").arg(I);
    H->BIRIMKODU = I % 2 ? QStringLiteral("DAY") : QStringLiteral("C62");
    H->MIKTAR = 1 + I % 3;
    H->FIYATI = 1250.5 + I;
    H->TOPLAM_TUTAR = H->MIKTAR * H->FIYATI;
    H->ACIKLAMA = QStringLiteral("Oda %1\r\nGece konaklaması").arg(I);
    auto *V = H->VERGILER.Add(new TVergi);
    V->VERGIADI = QStringLiteral("KDV");
    V->VERGIKODU = QStringLiteral("0015");
    V->ORAN = 10;
    V->MATRAH = H->TOPLAM_TUTAR;
    V->TUTAR = H->TOPLAM_TUTAR * 0.1;
    H->ODENECEK_TOPLAM_VERGI = V->TUTAR;
    F->TOPLAMLAR->AltToplam += H->TOPLAM_TUTAR;
  }
  F->TOPLAMLAR->GenelToplam = F->TOPLAMLAR->AltToplam * 1.1;
}

QStringList Attr(const char *AName) { return {QString::fromLatin1(AName)}; }

void WriteBody(TDkUBL &U) {
  const TFatura *F = U.Fatura();
  const QStringList CurAttr = Attr("currencyID"), CurValue{F->HEDEF_PARABIRIMI_KODU};
  U.AddValueV(QStringLiteral("ProfileID"), QStringLiteral("TEMELFATURA"), QString());
  U.AddValueV(QStringLiteral("ID"), F->FATURA_NO, QString());
  U.AddValueV(QStringLiteral("LineCountNumeric"), QString::number(U.FaturaHareketleri()->Count()),
              QStringLiteral("Fatura Hareket - Hareket Sayısı"));
  U.AddSection(QStringLiteral("LegalMonetaryTotal"), true);
  U.AddValueV(QStringLiteral("LineExtensionAmount"), FloatToXMLStr(F->TOPLAMLAR->AltToplam), CurAttr, CurValue);
  U.AddValueV(QStringLiteral("PayableAmount"), FloatToXMLStr(F->TOPLAMLAR->GenelToplam), CurAttr, CurValue);
  U.AddSection(QStringLiteral("LegalMonetaryTotal"), false);

  for (const TFaturaHareket *H : *U.FaturaHareketleri()) {
    const QString Label = QStringLiteral("Sira No - %1) ").arg(H->SIRA);
    U.AddSection(U.GetLineNodeName(QStringLiteral("InvoiceLine")), true);
    U.AddValueV(QStringLiteral("ID"), H->SIRA, QStringLiteral("Satır Sırasını Numarasını Griniz"));
    U.AddValueV(QStringLiteral("Note"), H->ACIKLAMA, QString());
    U.AddValueV(U.GetLineNodeName(QStringLiteral("InvoicedQuantity")), FloatToXMLStr(H->MIKTAR), Attr("unitCode"),
                {H->BIRIMKODU}, Label + QStringLiteral("Satır Miktarını Giriniz"));
    U.AddValueV(QStringLiteral("LineExtensionAmount"), FloatToXMLStr(H->TOPLAM_TUTAR), CurAttr, CurValue,
                Label + QStringLiteral("Toplam Tutarı Giriniz"));
    U.AddSection(QStringLiteral("Price"), true);
    U.AddValueV(QStringLiteral("PriceAmount"), FloatToXMLStr(H->FIYATI), CurAttr, CurValue,
                Label + QStringLiteral("Ürün Fiyatını Giriniz"));
    U.AddSection(QStringLiteral("Price"), false);
    U.AddSection(QStringLiteral("TaxTotal"), true);
    U.AddValueV(QStringLiteral("TaxAmount"), FloatToXMLStr(H->ODENECEK_TOPLAM_VERGI), CurAttr, CurValue);
    for (const TVergi *V : H->VERGILER) {
      U.AddSection(QStringLiteral("TaxSubtotal"), true);
      U.AddValueV(QStringLiteral("TaxableAmount"), FloatToXMLStr(V->MATRAH), CurAttr, CurValue);
      U.AddValueV(QStringLiteral("TaxAmount"), FloatToXMLStr(V->TUTAR), CurAttr, CurValue);
      U.AddValueV(QStringLiteral("Percent"), FloatToXMLStr(V->ORAN), QString());
      U.AddSection(QStringLiteral("TaxCategory"), true);
      U.AddSection(QStringLiteral("TaxScheme"), true);
      U.AddValueV(QStringLiteral("Name"), V->VERGIADI, QString());
      U.AddValueV(QStringLiteral("TaxTypeCode"), V->VERGIKODU, QString());
      U.AddSection(QStringLiteral("TaxScheme"), false);
      U.AddSection(QStringLiteral("TaxCategory"), false);
      U.AddSection(QStringLiteral("TaxSubtotal"), false);
    }
    U.AddSection(QStringLiteral("TaxTotal"), false);
    U.AddSection(QStringLiteral("Item"), true);
    U.AddValueV(QStringLiteral("Name"), H->STOK_ADI, Label + QStringLiteral("Stok Adını Giriniz"));
    U.AddSection(QStringLiteral("SellersItemIdentification"), true);
    U.AddValueV(QStringLiteral("ID"), H->STOK_KODU, QString());
    U.AddSection(QStringLiteral("SellersItemIdentification"), false);
    U.AddSection(QStringLiteral("Item"), false);
    U.AddSection(U.GetLineNodeName(QStringLiteral("InvoiceLine")), false);
  }

  U.AddSection(QStringLiteral("AccountingSupplierParty"), true);
  U.AddSection(QStringLiteral("Party"), true);
  U.AddSection(QStringLiteral("PartyName"), true);
  U.AddValueV(QStringLiteral("Name"), F->GONDEREN->TICARI_UNVANI, QStringLiteral("Satıcı - Unvanı"));
  U.AddSection(QStringLiteral("PartyName"), false);
  U.AddSection(QStringLiteral("PartyIdentification"), true);
  U.AddValueV(QStringLiteral("ID"), F->GONDEREN->VERGI_NO, Attr("schemeID"), {QStringLiteral("VKN")},
              QStringLiteral("Satıcı - Vergi No/TC No"));
  U.AddSection(QStringLiteral("PartyIdentification"), false);
  U.AddSection(QStringLiteral("Party"), false);
  U.AddSection(QStringLiteral("AccountingSupplierParty"), false);
}

// The same elements in schema order, straight, into AOut (its buffer is reused).
void WritePlain(TDkUBL &U, QString &Out) {
  const TFatura *F = U.Fatura();
  Out.resize(0);
  QXmlStreamWriter W(&Out);
  const QString Cac = QString::fromLatin1(DkUBLNs::Cac);
  const QString Cbc = QString::fromLatin1(DkUBLNs::Cbc);
  const QString Ext = QString::fromLatin1(DkUBLNs::Ext);
  const QString Inv = QString::fromLatin1(DkUBLNs::Invoice);
  W.writeStartDocument();
  W.writeNamespace(Cac, QStringLiteral("cac"));
  W.writeNamespace(Cbc, QStringLiteral("cbc"));
  W.writeNamespace(Ext, QStringLiteral("ext"));
  W.writeDefaultNamespace(Inv);
  W.writeStartElement(Inv, QStringLiteral("Invoice"));
  W.writeStartElement(Ext, QStringLiteral("UBLExtensions"));
  W.writeStartElement(Ext, QStringLiteral("UBLExtension"));
  W.writeEmptyElement(Ext, QStringLiteral("ExtensionContent"));
  W.writeEndElement();
  W.writeEndElement();
  auto Basic = [&](const char *AName, const QString &AValue) {
    W.writeTextElement(Cbc, QLatin1String(AName), AValue);
  };
  auto Amount = [&](const char *AName, double AValue) {
    W.writeStartElement(Cbc, QLatin1String(AName));
    W.writeAttribute(QStringLiteral("currencyID"), F->HEDEF_PARABIRIMI_KODU);
    W.writeCharacters(FloatToXMLStr(AValue));
    W.writeEndElement();
  };
  auto Start = [&](const char *AName) { W.writeStartElement(Cac, QLatin1String(AName)); };
  Basic("UBLVersionID", QStringLiteral("2.1"));
  Basic("CustomizationID", QStringLiteral("TR1.2"));
  Basic("ProfileID", QStringLiteral("TEMELFATURA"));
  Basic("ID", F->FATURA_NO);
  Basic("UUID", F->UUID);
  Basic("LineCountNumeric", QString::number(U.FaturaHareketleri()->Count()));
  Start("AccountingSupplierParty");
  Start("Party");
  Start("PartyIdentification");
  W.writeStartElement(Cbc, QStringLiteral("ID"));
  W.writeAttribute(QStringLiteral("schemeID"), QStringLiteral("VKN"));
  W.writeCharacters(F->GONDEREN->VERGI_NO);
  W.writeEndElement();
  W.writeEndElement();
  Start("PartyName");
  Basic("Name", F->GONDEREN->TICARI_UNVANI);
  W.writeEndElement();
  W.writeEndElement();
  W.writeEndElement();
  Start("LegalMonetaryTotal");
  Amount("LineExtensionAmount", F->TOPLAMLAR->AltToplam);
  Amount("PayableAmount", F->TOPLAMLAR->GenelToplam);
  W.writeEndElement();
  for (const TFaturaHareket *H : *U.FaturaHareketleri()) {
    Start("InvoiceLine");
    Basic("ID", H->SIRA);
    Basic("Note", QString(H->ACIKLAMA).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    W.writeStartElement(Cbc, QStringLiteral("InvoicedQuantity"));
    W.writeAttribute(QStringLiteral("unitCode"), H->BIRIMKODU);
    W.writeCharacters(FloatToXMLStr(H->MIKTAR));
    W.writeEndElement();
    Amount("LineExtensionAmount", H->TOPLAM_TUTAR);
    Start("TaxTotal");
    Amount("TaxAmount", H->ODENECEK_TOPLAM_VERGI);
    for (const TVergi *V : H->VERGILER) {
      Start("TaxSubtotal");
      Amount("TaxableAmount", V->MATRAH);
      Amount("TaxAmount", V->TUTAR);
      Basic("Percent", FloatToXMLStr(V->ORAN));
      Start("TaxCategory");
      Start("TaxScheme");
      Basic("Name", V->VERGIADI);
      Basic("TaxTypeCode", V->VERGIKODU);
      W.writeEndElement();
      W.writeEndElement();
      W.writeEndElement();
    }
    W.writeEndElement();
    Start("Item");
    Basic("Name", H->STOK_ADI);
    Start("SellersItemIdentification");
    Basic("ID", H->STOK_KODU);
    W.writeEndElement();
    W.writeEndElement();
    Start("Price");
    Amount("PriceAmount", H->FIYATI);
    W.writeEndElement();
    W.writeEndElement();
  }
  W.writeEndElement();
  W.writeEndDocument();
}

void BM_UBLBuildAndSort(benchmark::State &State) {
  TDkUBL U;
  U.SetComponent(QString(), -1, DkEGenelU::IT_DTP);
  FillModel(U);
  U.OnStepLine = [&U](int ALine, const QString &) {
    if (ALine == 2)
      WriteBody(U);
  };
  for (auto _ : State) {
    if (!U.XMLHazirla())
      State.SkipWithError("build failed");
    benchmark::DoNotOptimize(U.XMLList()->Count());
  }
  State.counters["lines"] = U.XMLList()->Count();
  State.counters["chars"] = double(U.XMLList()->Text().size());
}

// The share of the schema-order step alone, on the writer's unsorted text.
void BM_UBLSortOnly(benchmark::State &State) {
  TDkUBL U;
  U.SetComponent(QString(), -1, DkEGenelU::IT_DTP);
  FillModel(U);
  U.XMLList()->Add(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  U.XMLList()->Add(U.GetRootStart());
  WriteBody(U);
  U.XMLList()->Add(U.GetRootEnd());
  const QString Text = U.XMLList()->Text();
  QStringList Lines;
  for (auto _ : State) {
    Lines.clear();
    DkUBLSiralama::SortLines(Text, TSiralamaSet::Invoice(), U.GetRootStart(), U.GetRootEnd(), Lines);
    benchmark::DoNotOptimize(Lines.size());
  }
}

void BM_QXmlStreamWriter(benchmark::State &State) {
  TDkUBL U;
  FillModel(U);
  QString Out;
  for (auto _ : State) {
    WritePlain(U, Out);
    benchmark::DoNotOptimize(Out.size());
  }
  State.counters["chars"] = double(Out.size());
}

} // namespace

BENCHMARK(BM_UBLBuildAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UBLSortOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXmlStreamWriter)->Unit(benchmark::kMillisecond);
