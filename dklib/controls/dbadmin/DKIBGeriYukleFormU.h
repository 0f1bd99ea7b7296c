#pragma once
// TDKIBGeriYukleF: the restore form of TDKIBYedek (TDKIBYedek::GeriYukle).
//
// The page "Otomatik Geri Yükleme" lists the backup sets of the info folder whose set
// folder still exists (kind, date, time, source folder, set folder); "Tüm Yedekleme
// Bilgilerini Sıfırla" deletes the info folder's info files after a question whose default
// answer is No. The page "Manuel Geri Yükleme" takes an info file (typed, or chosen with
// "..." among "InterBase Bilgi Dosyaları"); leaving the field or choosing fills its five
// labels. "Geri Yükle" closes the given databases and restores the chosen set into its
// source folder on the progress panel, every line of the restore service on the status
// line; meanwhile the form is disabled. An error shows the warning box "Dikkat".
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <QList>
#include <QTreeWidget>

class QProgressBar;
class TButton;
class TDKFormHeader;
class TEdit;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

// The list of the backup sets: one row per set, one column per info line.
class TDKIBYedekListView : public QTreeWidget, public TControl {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDKIBYedekListView(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDKIBYedekListView"); }
  // The selected row (-1 when none is selected).
  int SeciliSatir() const;
};

class TDKIBGeriYukleF : public TForm {
  Q_OBJECT
public:
  TDKIBGeriYukleF(TComponent *AOwner, TDKIBYedek *AYedek, const QList<TComponent *> &ADatabases);
  ~TDKIBGeriYukleF() override;
  QString ClassName() const override { return QStringLiteral("TDKIBGeriYukleF"); }

  // Shows the form modally for AYedek and frees it.
  static void Goster(TDKIBYedek *AYedek, const QList<TComponent *> &ADatabases);

  TDKFormHeader *DKFormHeader1;
  TPageControl *PageControl1;
  TTabSheet *TabOtomatik;
  TDKIBYedekListView *ListView1;
  TPanel *PanelSifirla;
  TButton *BtnSifirla;
  TTabSheet *TabManuel;
  TLabel *LblBilgiDosyasi;
  TEdit *EdtBilgiDosyasi;
  TButton *BtnDosyaSec;
  TLabel *LblTipBaslik, *LblTarihBaslik, *LblSaatBaslik, *LblKaynakBaslik, *LblHedefBaslik;
  TLabel *LblTip, *LblTarih, *LblSaat, *LblKaynakDizin, *LblHedefDizin;
  TPanel *PanelIlerleme;
  QProgressBar *Animate1;
  TLabel *LblDurum;
  TPanel *PanelAlt;
  TButton *BtnGeri;
  TButton *BtnGeriYukle;
  TButton *BtnKapat;

  // The sets of the list page, read again from the info folder.
  void ListeyiDoldur();
  // "Geri Yükle" of the page shown.
  void GeriYukle();
  // "Tüm Yedekleme Bilgilerini Sıfırla".
  void TumBilgileriSifirla();
  // The labels of the manual page from the info file named in the field.
  void BilgiDosyasiGoster();
  // "...": the file dialog of the info files.
  void BilgiDosyasiSec();
  // "Geri": the pages again.
  void Geri();
  bool Calisiyor() const { return FCalisiyor; }
  int SetSayisi() const { return static_cast<int>(FListe.size()); }

protected:
  void DoShow() override;

private:
  QString T(const QString &AText) const;
  // Runs one restore on the progress panel.
  void Calistir(const std::function<void()> &AIs);
  TDKIBYedek *FYedek;
  QList<TComponent *> FDatabases;
  QList<TYedekBilgi> FListe;
  bool FCalisiyor = false;
  bool FListelendi = false;
};
