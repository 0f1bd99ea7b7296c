// Runs designed reports (.dkrp) to PDF over made-up data, the same data on every run, so
// that two builds of the report engine can be compared by the texts of their PDFs
// (dkrp-pdf-compare.sh beside it does that with pdftotext).
//
//   dkrp-pdf OUTPUT_FOLDER [--records N] DESIGN.dkrp ...    OUTPUT_FOLDER/<design>.pdf
//   dkrp-pdf --sample OUTPUT.dkrp                            writes the sample design
//
// Each data set key a design names (a control's or band's DATASET, a data field's
// "KEY.FIELD", an expression's GETDATASET(KEY).FIELD or KEY.FIELD) is answered with a
// memory table of N records (default 60) holding every field the design names of it: a
// field with a display mask, a sum or a name of an amount is a number, one whose name
// holds TARIH a date, any other a text with Turkish letters. Parameters answer
// "P:" + their name.
//
// The sample design holds what measuring and breaking texts decides: auto-sized labels
// wider than their boxes (left, right and centred), a label with a line break, rotated
// labels, a memo that wraps in its box, a memo that stretches its band over a page end,
// and frames.
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkQrControlsU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// The fields of each data set key, in the order they were found; numbers and dates.
struct TFields {
  QStringList Names;
  QSet<QString> Numbers;
};

bool AmountName(const QString &F) {
  static const QRegularExpression R(
      QStringLiteral("TUTAR|BORC|ALACAK|FIYAT|BAKIYE|MIKTAR|ORAN|ADET|TOPLAM|KDV|MATRAH|SAYI|KISI|GECE|PROVIZYON"));
  return R.match(F).hasMatch();
}

void Note(std::map<QString, TFields> &AKeys, const QString &AKey, const QString &AField, bool ANumber) {
  const QString K = AKey.trimmed().toUpper(), F = AField.trimmed().toUpper();
  if (K.isEmpty() || F.isEmpty())
    return;
  TFields &T = AKeys[K];
  if (!T.Names.contains(F))
    T.Names.append(F);
  if (ANumber || AmountName(F))
    T.Numbers.insert(F);
}

void Scan(TDkrpComponent *C, std::map<QString, TFields> &AKeys) {
  const bool Masked = !C->TextProp(QStringLiteral("Mask")).isEmpty();
  const QString Key = C->HintValue(QStringLiteral("DATASET"));
  Note(AKeys, Key, C->HintValue(QStringLiteral("DATAFIELD")), Masked);
  const QString Field = C->TextProp(QStringLiteral("DataField"));
  if (Field.contains(QLatin1Char('.')))
    Note(AKeys, Field.section(QLatin1Char('.'), 0, 0), Field.section(QLatin1Char('.'), 1), Masked);
  else
    Note(AKeys, Key, Field, Masked);
  const QString E = C->TextProp(QStringLiteral("Expression"));
  if (!E.isEmpty()) {
    static const QRegularExpression Get(QStringLiteral("GETDATASET\\(\\s*(\\w+)\\s*\\)\\.(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Dotted(QStringLiteral("\\b([A-Za-z_]\\w*)\\.([A-Za-z_]\\w*)\\b"));
    static const QRegularExpression Sum(QStringLiteral("(SUM|AVERAGE|MAX|MIN)\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    const bool Number = Masked || Sum.match(E).hasMatch();
    for (auto It = Get.globalMatch(E); It.hasNext();) {
      const auto M = It.next();
      Note(AKeys, M.captured(1), M.captured(2), Number);
    }
    QString Rest = E;
    Rest.remove(Get);
    for (auto It = Dotted.globalMatch(Rest); It.hasNext();) {
      const auto M = It.next();
      Note(AKeys, M.captured(1), M.captured(2), Number);
    }
  }
  for (TDkrpComponent *Child : C->Children())
    Scan(Child, AKeys);
}

// The memory table of one key: record R's text "<FIELD> <R> Öğüş", number R * 12.5 plus the
// field's place, date 1 March 2024 plus R days.
std::unique_ptr<TADMemTable> Table(const QString &AKey, const TFields &AFields, int ARecords) {
  auto T = std::make_unique<TADMemTable>();
  T->SetName(AKey);
  for (const QString &F : AFields.Names) {
    if (AFields.Numbers.contains(F))
      T->FieldDefs().Add(F, ftFloat);
    else if (F.contains(QStringLiteral("TARIH")))
      T->FieldDefs().Add(F, ftDate);
    else
      T->FieldDefs().Add(F, ftWideString, 80);
  }
  T->CreateDataSet();
  for (int R = 1; R <= ARecords; ++R) {
    QVariantList V;
    for (int I = 0; I < AFields.Names.size(); ++I) {
      const QString &F = AFields.Names[I];
      if (AFields.Numbers.contains(F))
        V.append(R * 12.5 + I);
      else if (F.contains(QStringLiteral("TARIH")))
        V.append(QDate(2024, 3, 1).addDays(R));
      else
        V.append(QStringLiteral("%1 %2 Öğüş").arg(F).arg(R));
    }
    T->AppendRecord(V);
  }
  return T;
}

int Run(const QString &AOut, int ARecords, const QStringList &ADesigns) {
  QDir().mkpath(AOut);
  int Failed = 0;
  // A message box of the run (a missing data set, a failed output) is written out and
  // closed, and the design counts as failed.
  QTimer Watch;
  Watch.setInterval(50);
  QString Current;
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    QWidget *W = QApplication::activeModalWidget();
    if (!W)
      return;
    QStringList Texts;
    for (QLabel *L : W->findChildren<QLabel *>())
      if (!L->text().isEmpty())
        Texts << L->text();
    std::fprintf(stderr, "dkrp-pdf: %s: a message box: %s\n", qPrintable(Current), qPrintable(Texts.join(u' ')));
    ++Failed;
    W->close();
  });
  Watch.start();
  for (const QString &Design : ADesigns) {
    Current = Design;
    std::map<QString, TFields> Keys;
    {
      TComponent Root;
      for (TDkrpComponent *C : LoadDkrpReport(Design, &Root))
        Scan(C, Keys);
    }
    QHash<QString, TDataSet *> Sets;
    std::vector<std::unique_ptr<TADMemTable>> Tables;
    for (const auto &[Key, Fields] : Keys) {
      Tables.push_back(Table(Key, Fields, ARecords));
      Sets.insert(Key, Tables.back().get());
    }
    TDkRapor R;
    R.OnGetDataSet = [&](TObject *, const QString &AKey, TDataSet *&D) { D = Sets.value(AKey.trimmed().toUpper()); };
    R.OnGetParam = [](TObject *, TComponent *&, const QString &AName, QString &V) { V = QStringLiteral("P:") + AName; };
    const QString Pdf = AOut + QLatin1Char('/') + QFileInfo(Design).completeBaseName() + QStringLiteral(".pdf");
    QFile::remove(Pdf);
    try {
      R.ExportReport(Design, Pdf, QStringLiteral("PDF"));
    } catch (const Exception &X) {
      std::fprintf(stderr, "dkrp-pdf: %s: %s\n", qPrintable(Design), qPrintable(X.Message));
    }
    if (!QFileInfo::exists(Pdf)) {
      std::fprintf(stderr, "dkrp-pdf: %s: no PDF was written\n", qPrintable(Design));
      ++Failed;
    }
  }
  return Failed ? 1 : 0;
}

// --- The sample design.

template <class T> T *Control(TDkrpComponent *AParent, const QString &AName, const QRectF &AMm) {
  auto *C = new T(AParent);
  C->SetName(AName);
  C->Size()->SetLeft(AMm.left());
  C->Size()->SetTop(AMm.top());
  C->Size()->SetWidth(AMm.width());
  C->Size()->SetHeight(AMm.height());
  return C;
}

TQRBand *Band(TQuickRep *APage, const QString &AName, const QString &AType, double AHeight) {
  auto *B = new TQRBand(APage);
  B->SetName(AName);
  B->SetBandType(AType);
  B->Size()->SetHeight(AHeight);
  B->Size()->SetWidth(190);
  return B;
}

void Sample(const QString &AFile) {
  TComponent Root;
  auto *Page = new TQuickRep(&Root);
  Page->SetName(QStringLiteral("Report1"));
  Page->SetReportTitle(QStringLiteral("Örnek"));
  Page->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Sans"));
  Page->SetIntProp(QStringLiteral("Font.Size"), 9);
  Page->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("ORNEK"));

  TQRBand *Head = Band(Page, QStringLiteral("Baslik"), QStringLiteral("rbPageHeader"), 30);
  auto *Wide = Control<TQRLabel>(Head, QStringLiteral("Genis"), QRectF(0, 0, 20, 5));
  Wide->SetCaption(QStringLiteral("Kutusundan çok daha geniş bir başlık, sola dayalı"));
  auto *Right = Control<TQRLabel>(Head, QStringLiteral("Sagda"), QRectF(120, 0, 30, 5));
  Right->SetCaption(QStringLiteral("Sağa dayalı geniş bir başlık"));
  Right->SetAlignment(QStringLiteral("taRightJustify"));
  auto *Mid = Control<TQRLabel>(Head, QStringLiteral("Ortada"), QRectF(60, 6, 30, 5));
  Mid->SetCaption(QStringLiteral("Ortalanmış geniş bir başlık yazısı"));
  Mid->SetAlignment(QStringLiteral("taCenter"));
  auto *Lines = Control<TQRLabel>(Head, QStringLiteral("Satirli"), QRectF(0, 12, 40, 10));
  Lines->SetCaption(QStringLiteral("Birinci satır\r\nİkinci satır"));
  auto *Fixed = Control<TQRLabel>(Head, QStringLiteral("Sabit"), QRectF(100, 12, 25, 10));
  Fixed->SetCaption(QStringLiteral("Kutusunda kalan ve sarılan uzun bir yazı"));
  Fixed->SetAutoSize(false);
  auto *Up = Control<TDkQrLabel>(Head, QStringLiteral("Yukari"), QRectF(150, 6, 6, 24));
  Up->SetCaption(QStringLiteral("Dikey yazı"));
  DkQrLabelSetDirection(Up, fldDownUp);
  auto *Flat = Control<TDkQrLabel>(Head, QStringLiteral("Duz"), QRectF(160, 6, 25, 6));
  Flat->SetCaption(QStringLiteral("Döndürülmemiş"));
  auto *Framed = Control<TQRSysData>(Head, QStringLiteral("Sayfa"), QRectF(170, 24, 20, 5));
  Framed->SetData(QStringLiteral("qrsPageNumber"));
  Framed->SetText(QStringLiteral("Sayfa "));
  for (const char *Side : {"Frame.DrawTop", "Frame.DrawBottom", "Frame.DrawLeft", "Frame.DrawRight"})
    Framed->SetBoolProp(QString::fromLatin1(Side), true);

  TQRBand *Detail = Band(Page, QStringLiteral("Detay"), QStringLiteral("rbDetail"), 6);
  auto *Name = Control<TQRDBText>(Detail, QStringLiteral("Ad"), QRectF(0, 0.5, 25, 5));
  Name->SetDataField(QStringLiteral("ORNEK.ADI"));
  Name->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("ORNEK"));
  Name->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("ADI"));
  auto *Amount = Control<TQRDBText>(Detail, QStringLiteral("Tutar"), QRectF(30, 0.5, 25, 5));
  Amount->SetDataField(QStringLiteral("ORNEK.TUTAR"));
  Amount->SetHintValue(QStringLiteral("DATASET"), QStringLiteral("ORNEK"));
  Amount->SetHintValue(QStringLiteral("DATAFIELD"), QStringLiteral("TUTAR"));
  Amount->SetMask(QStringLiteral("#,##0.00"));
  Amount->SetAlignment(QStringLiteral("taRightJustify"));
  auto *Note = Control<TQRExpr>(Detail, QStringLiteral("Not"), QRectF(60, 0.5, 30, 5));
  Note->SetExpression(QStringLiteral("GETDATASET(ORNEK).ADI + ' / ' + GETDATASET(ORNEK).ACIKLAMA"));

  TQRBand *Sum = Band(Page, QStringLiteral("Toplam"), QStringLiteral("rbSummary"), 12);
  auto *Total = Control<TQRExpr>(Sum, QStringLiteral("Toplami"), QRectF(30, 0, 25, 5));
  Total->SetExpression(QStringLiteral("SUM(GETDATASET(ORNEK).TUTAR)"));
  Total->SetMask(QStringLiteral("#,##0.00"));
  auto *Memo = Control<TQRMemo>(Sum, QStringLiteral("Uzun"), QRectF(0, 6, 60, 5));
  QStringList Text;
  for (int I = 1; I <= 120; ++I)
    Text << QStringLiteral("Satır %1: kutusunun genişliğinde kırılan ve bandı uzatan bir açıklama").arg(I);
  Memo->SetLines(Text);
  Memo->SetAutoStretch(true);
  SaveDkrpReport(AFile, {Page});
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication App(argc, argv);
  const QStringList A = QCoreApplication::arguments().mid(1);
  try {
    if (A.size() == 2 && A[0] == QLatin1String("--sample")) {
      Sample(A[1]);
      return 0;
    }
    if (A.size() >= 2) {
      QStringList Designs = A.mid(1);
      int Records = 60;
      if (Designs.size() >= 3 && Designs[0] == QLatin1String("--records")) {
        Records = Designs[1].toInt();
        Designs = Designs.mid(2);
      }
      if (Records > 0)
        return Run(A[0], Records, Designs);
    }
  } catch (const Exception &X) {
    std::fprintf(stderr, "dkrp-pdf: %s\n", qPrintable(X.Message));
    return 1;
  }
  std::fprintf(stderr, "usage: dkrp-pdf OUTPUT_FOLDER [--records N] DESIGN.dkrp ...\n"
                       "       dkrp-pdf --sample OUTPUT.dkrp\n");
  return 2;
}
