#pragma once
// TK_ExcelAktarF: "Excel den Veri Transferi", guests read from a spreadsheet into MUSTERI,
// one row a guest: a new one or, on request, the guest with the same identity or passport
// number. The user marks the guest columns to import in the mapping grid and gives each
// its spreadsheet column letters; the mapping is kept per user in "ExcelTransfer.Ini" of
// the INI folder (one section per row), the file, sheet and switches in the form's
// storage. Problems of the rows are listed on the page "Hatalar".
//
// K_ExcelAktarF holds the open form (nullptr once it is freed).
#include "dklib/controls/DkFormBaseU.h"

#include <QStringList>

#include <vector>

class QProgressBar;
class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TDataSet;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkExcel;
class TDkMemoryData;
class TJvFormStorage;
class TMemo;
class TPageControl;
class TRadioGroup;
class TSpinEdit;
class TTabSheet;
class TsComboEdit;

class TK_ExcelAktarF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_ExcelAktarF(TComponent *AOwner = nullptr);
  ~TK_ExcelAktarF() override;
  QString ClassName() const override { return QStringLiteral("TK_ExcelAktarF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *kapat = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabExcel = nullptr, *TabHatalar = nullptr;
  TsComboEdit *FilenameEdit1 = nullptr;
  TCheckBox *CheckBASLIK = nullptr, *CheckPERKOD = nullptr;
  TSpinEdit *SpinCLSY = nullptr;
  TRadioGroup *RadioGroupExcelTuru = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;
  QProgressBar *Gauge1 = nullptr;
  TButton *BtnAktar = nullptr;
  TMemo *MemoHata = nullptr;
  TDkMemoryData *RxTransfer = nullptr;
  TDataSource *DsTransfer = nullptr;
  TDkAdQuery *Musteri_Ds = nullptr;
  TDataSource *Musteri_S = nullptr;
  TDkExcel *DkExcel1 = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;

  // The importable guest columns, "name|caption" in their default order.
  static const QStringList &AlanListesi();
  // The column letters of the pick list: A to Z, AA to AZ, BA to BZ.
  static const QStringList &SutunHarfleri();
  // <IniDizini>ExcelTransfer.Ini.
  static QString TransferDosyasi();

  // "Bilgileri Aktar".
  void BilgileriAktar();

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Olustur();
  void IzgaraOlustur(QWidget *AParent);
  void MusteriOlustur();
  void TabloDoldur();
  void AktarIsaretle();
  bool EslemeKontrol();
  // One spreadsheet row into its record; the row's problems go to AHatalar.
  void SatirAktar(int ASatir, QStringList &AHatalar, bool &AAktarildi);
  QString Hucre(const QString &AHarf, int ASatir) const;
  bool Bul(const QString &AAlan, const QString &ADeger);
  void BekleyeniBirak();
  // A marked mapping row, as the import reads it.
  // A marked column: its name in MUSTERI, its letters and its caption.
  struct TEsleme {
    QString Alan, Harf, Aciklama;
  };
  std::vector<TEsleme> FEslemeler;
  bool FAktariliyor = false;
};

extern TK_ExcelAktarF *K_ExcelAktarF;
