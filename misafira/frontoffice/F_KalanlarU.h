#pragma once
// TF_KalanlarF: "Otelde Kalanlar ve XML Raporu", the guests of the stays (one row per guest
// and stay; reservations and cancelled stays never), mainly those in house: the stay-period,
// overnight and identity filters, the guest and stay cards, the four register reports and
// the accommodation XML file for the authorities (root Konaklama, one Kisi per listed row).
//
// The XML file is Windows-1254 text under an iso-8859-9 declaration, every line ending CR
// LF; characters the two code pages read differently, or that Windows-1254 lacks, go as
// character references, controls below 0x20 are dropped. Its hash line holds the MD5 (32
// upper-case hex digits) of the bytes after the second line, from "<Konaklama " to the CR LF
// after "</Konaklama>". F_KalanlarF holds the open list.
#include "misafira/shell/ListeFormuU.h"

#include <QByteArray>
#include <QDateTime>

class TDateEdit;
class TDkFiltreBtnEdit;
class TDkFiltreCheckBox;
class TDkFiltreComboBox;
class TDkFiltreEdit;
class TDkFiltreRadioGroup;
class TDkFiltreTimeEdit;
class TCheckBox;

namespace F_KalanlarU {
// A value as XML attribute text in the file's bytes (see above).
QByteArray XmlDegeri(const QString &AValue);
// The header lines' values.
struct TXmlBaslik {
  QString TesisKodu;
  QDateTime Tarih;
  QString Versiyon;
};
} // namespace F_KalanlarU

class TF_KalanlarF : public TListeFormu {
  Q_OBJECT
public:
  explicit TF_KalanlarF(TComponent *AOwner = nullptr);
  ~TF_KalanlarF() override;
  QString ClassName() const override { return QStringLiteral("TF_KalanlarF"); }

  TTabSheet *TabFILTRE = nullptr, *TabDIGER = nullptr, *TabFILTRE2 = nullptr;
  TDkFiltreComboBox *ComboODATIP = nullptr, *ComboACENTA = nullptr;
  TDkFiltreBtnEdit *EditOZELKOD1 = nullptr, *EditOZELKOD2 = nullptr, *EditOZELKOD3 = nullptr;
  TDkFiltreEdit *EditRYADI = nullptr, *EditMALI = nullptr, *EditODANO = nullptr, *EditADI = nullptr,
                *EditSOYADI = nullptr, *EditTCKIMLIK = nullptr;
  // "Konaklama Tarihi": both dates or neither.
  TDateEdit *DateKONAKLAMA1 = nullptr, *DateKONAKLAMA2 = nullptr;
  TGroupBox *GroupKONAKLAMA = nullptr;
  // "Durumu": "Ayrılanlar", "Ayrılmayanlar" (the default), "Hepsi".
  TDkFiltreRadioGroup *RadioDURUMU = nullptr;
  // "Çıkış Zamanı", "Giriş Zamanı": the dates, each with its optional time.
  TDkFiltreDateEdit *DateCIKIS1 = nullptr, *DateCIKIS2 = nullptr, *DateGIRIS1 = nullptr, *DateGIRIS2 = nullptr;
  TDkFiltreTimeEdit *TimeCIKIS1 = nullptr, *TimeCIKIS2 = nullptr, *TimeGIRIS1 = nullptr, *TimeGIRIS2 = nullptr;
  // "Yetkili": the times of the change dates (DateDEGS1, DateDEGS2).
  TDkFiltreTimeEdit *TimeDEGS1 = nullptr, *TimeDEGS2 = nullptr;
  // "Konaklama 2 Başlık Tarihi": the overnight date and the heading of the register report.
  TDateEdit *DkKonakBas = nullptr;
  TCheckBox *CheckGECELEYEN = nullptr;
  TDkFiltreCheckBox *CheckODASAHIBI = nullptr, *CheckYABANCI = nullptr;
  TAction *MisAc = nullptr, *XML = nullptr;
  TToolButton *ToolButtonBtm1 = nullptr, *ToolButtonBtm2 = nullptr, *ToolButtonKon1 = nullptr,
              *ToolButtonKon2 = nullptr;

  // The last XML file written while the form is open.
  QString XmlDosyasi;
  // "KONAKLAMA YERİ " + the heading date (day.month.year) + " GÜNÜ KAYIT ÖRNEĞİ".
  QString KonaklamaBaslik() const;
  // The export: the checks, the document, its file; shows its messages.
  void XmlAktar();
  // The document of the listed rows (the checks passed); the file's bytes.
  QByteArray XmlBelgesi(const F_KalanlarU::TXmlBaslik &ABaslik);
  // The first row that fails a check: its message (empty when all pass); the list stays on it.
  QString XmlKontrol();

protected:
  QStringList TabanSatirlari() const override;
  QStringList SabitSartlar() const override;
  void ParametreAta(TDkAdQuery *AQuery) override;
  void SorguyuDuzenle(TDkAdQuery *AQuery) override;
  void FiltreOncesi() override;
  void HesapliAlanlariEkle() override;
  void HesapliAlanlar(TDataSet *ADataSet) override;
  void KartiniAcExecute() override;
  void TemizleEk() override;
  QList<TField *> TutarAlanlari() const override;
  QWidget *IlkKontrol() const override;

private:
  void MisAcExecute();
  bool FGeceleyenAyari = false;
};

extern TF_KalanlarF *F_KalanlarF;
