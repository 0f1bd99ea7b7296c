#pragma once
// A one-page report whose picture and label take their contents from the main form's report
// parameters, run through the main form's report component into a prepared report: what
// the parameters gave is read back from the page (its texts, the picture's colour).
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/engine/DkRaporPreparedU.h"
#include "dklib/dkrapor/files/DkrpModelU.h"
#include "misafira/shell/AnaFormU.h"
#include "testing/TestHome.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace RaporParametreTest {

// The report file in the test's folder: a picture of 20 x 20 mm at (10, 5) mm taking
// AResim, a label at (40, 5) mm taking AMetin.
inline QString ParametreRaporu(const QString &AResim, const QString &AMetin) {
  TComponent Kok;
  auto *Sayfa = new TQuickRep(&Kok);
  Sayfa->SetName(QStringLiteral("Report1"));
  Sayfa->SetReportTitle(QStringLiteral("Parametreler"));
  Sayfa->SetTextProp(QStringLiteral("Font.Name"), QStringLiteral("DejaVu Sans"));
  Sayfa->SetIntProp(QStringLiteral("Font.Size"), 10);
  auto *Bant = new TQRBand(Sayfa);
  Bant->SetName(QStringLiteral("Baslik"));
  Bant->SetBandType(QStringLiteral("rbTitle"));
  Bant->Size()->SetHeight(30);
  Bant->Size()->SetWidth(190);
  auto *Resim = new TQRImage(Bant);
  Resim->SetName(QStringLiteral("Resim"));
  Resim->Size()->SetLeft(10);
  Resim->Size()->SetTop(5);
  Resim->Size()->SetWidth(20);
  Resim->Size()->SetHeight(20);
  Resim->SetStretch(true);
  Resim->SetHintValue(QStringLiteral("PARAMETRE"), AResim);
  auto *Etiket = new TQRLabel(Bant);
  Etiket->SetName(QStringLiteral("Etiket"));
  Etiket->Size()->SetLeft(40);
  Etiket->Size()->SetTop(5);
  Etiket->Size()->SetWidth(60);
  Etiket->Size()->SetHeight(6);
  Etiket->SetCaption(QStringLiteral("?"));
  Etiket->SetHintValue(QStringLiteral("PARAMETRE"), AMetin);
  const QString Dosya = Testing::Home() + QStringLiteral("parametreler.dkrp");
  SaveDkrpReport(Dosya, {Sayfa});
  return Dosya;
}

// The report run by the main form's report component into AHazir; false when it could not
// be read back.
inline bool Calistir(const QString &ARapor, TDkPreparedReport &AHazir) {
  const QString Qrp = Testing::Home() + QStringLiteral("parametreler.qrp");
  QFile::remove(Qrp);
  AnaF->DkRapor->ExportReport(ARapor, Qrp, QStringLiteral("QRP"));
  return QFile::exists(Qrp) && AHazir.LoadQrp(Qrp).isEmpty() && AHazir.PageCount() > 0;
}

// The colour of the first page at (AXMm, AYMm).
inline QColor Renk(const TDkPreparedReport &AHazir, double AXMm, double AYMm) {
  const QImage Sayfa = AHazir.PageImage(0, 150);
  return Sayfa.pixelColor(qRound(AXMm / 25.4 * 150), qRound(AYMm / 25.4 * 150));
}

inline bool Yakin(const QColor &A, const QColor &B) {
  return qAbs(A.red() - B.red()) < 12 && qAbs(A.green() - B.green()) < 12 && qAbs(A.blue() - B.blue()) < 12;
}

} // namespace RaporParametreTest
