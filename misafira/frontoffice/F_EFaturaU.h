#pragma once
// TF_EFaturaF: the hotel's e-document desk. The invoices that go out as e-documents, in
// one of three modes (FormDurumKodu): 1 "e-Fatura Gönderimi" (still to send), 2 "e-Fatura
// Durum Sorgula" (sent, status not final), 3 "Gönderilmiş e-Faturalar" (sent, final);
// sending the selected invoices, status queries, printing their PDFs, the stay card of a
// row and the manual confirmation of a document. It owns one sender. The stay card also
// opens it hidden in mode 1, names the saved invoice by its key, filters, selects every
// row and sends.
//
// F_EFaturaF holds the open list (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>
#include <QStringList>

#include <functional>

class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreEdit;
class TDkFiltreLangCombo;
class TEStatetSender_Otel;
class TEdit;
class TLabel;
class TPanel;
class TStatusBar;
class QWidget;

class TF_EFaturaF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TF_EFaturaF(TComponent *AOwner = nullptr);
  ~TF_EFaturaF() override;
  QString ClassName() const override { return QStringLiteral("TF_EFaturaF"); }

  // The final status codes of the list's query (33 only for scenarios 1, 3 and 4).
  static QString SonDurumKodlari();
  // The mode's menu text.
  QString ModBasligi() const;

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDkAdQuery *Fatura_Q = nullptr;
  TDataSource *Fatura_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Filtrele = nullptr;             // "Filtrele" (F2)
  TAction *Temizle = nullptr;              // "Temizle" (F3)
  TAction *FiltrelemeOzellestir = nullptr; // "Filtreleme Özelleştir" (F7 outside mode 1)
  TAction *Kisayollar = nullptr;           // "Kısayollar" (F12)
  TAction *Kapat = nullptr;                // "Kapat" (Esc)
  TAction *KartiniAc = nullptr;            // "Kartını Aç"
  TAction *MnlFtOny = nullptr;             // "Mnl.Ft.Ony." (mode 1)
  TAction *SecilenleriGonder = nullptr;    // "Seçilenleri Gönder" (F7, mode 1)
  TAction *DurumSorgula = nullptr;         // "Durum Sorgula" (mode 2)
  TAction *TumunuSec = nullptr;            // "Tümünü Seç" (mode 1)
  TAction *SecimleriKaldir = nullptr;      // "Seçimleri Kaldır" (mode 1)
  TAction *Yazdir = nullptr;               // "Yazdır" (modes 2 and 3)

  TPanel *PanelFiltre = nullptr;
  TDkFiltreDateEdit *DateTARIH1 = nullptr, *DateTARIH2 = nullptr; // "Tarihinden", "Tarihine"
  TDkFiltreEdit *EditFATURANO = nullptr;                          // "Fatura No"
  TDkFiltreEdit *EditCARIKODU = nullptr;                          // "Cari Kodu"
  TButton *btnCariBul = nullptr;
  // Modes 2 and 3.
  TPanel *PanelEkFiltre = nullptr;
  TDkFiltreLangCombo *ComboDURUMU = nullptr;       // "Durumu"
  TDkFiltreLangCombo *ComboGONDTIPI = nullptr;     // "Gönderim Tipi"
  TDkFiltreLangCombo *ComboEFATURATURU = nullptr;  // "e-Fatura Türü"
  TDkFiltreComboBox *ComboYAZDIRILDI = nullptr;    // "Yazdırıldı"
  TPanel *PanelButon = nullptr;
  TButton *btnFiltrele = nullptr, *btnTemizle = nullptr, *btnKapat = nullptr, *btnKartiniAc = nullptr,
          *btnMnlFtOny = nullptr, *btnGonder = nullptr, *btnDurumSorgula = nullptr, *btnTumunuSec = nullptr,
          *btnSecimleriKaldir = nullptr, *btnYazdir = nullptr, *btnSecenekler = nullptr;
  // "Seçenekler" (mode 1): "Kağıt olarak kaydedilen e-Arşiv faturalarını".
  TPanel *PanelSecenekler = nullptr;
  TCheckBox *CheckOtomatikYazdir = nullptr; // "Otomatik Yazdır"
  TCheckBox *CheckGoruntule = nullptr;      // "Görüntüle"
  // The manual confirmation.
  TPanel *PanelOnay = nullptr;
  TLabel *LabelOnay = nullptr;
  TEdit *EditGUID = nullptr;
  TButton *btnOnayTamam = nullptr, *btnOnayIptal = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *btnKayitSayisi = nullptr; // "?"

  void FiltreleExecute();
  void TemizleExecute();
  void SecilenleriGonderExecute();
  void DurumSorgulaExecute();
  void YazdirExecute();
  void MnlFtOnyExecute();
  void OnayTamam();
  void KartiniAcExecute();
  void KayitSayisiGoster();

  // The failures and results of the last action, as the message window shows them.
  QString SonRapor;
  // Errors (AAbortSatate true) and information of the actions go here instead of the
  // message boxes when set.
  std::function<void(bool AAbortSatate, const QString &AMessage)> OperationMessage;
  // Prints a PDF file; true when the print was handed on. By default "lp" (CUPS's PDF
  // filter prints it).
  std::function<bool(const QString &AFile)> PDFYazdir;
  // Shows the system message window with the text (the report of the print and the send).
  std::function<void(const QString &AText)> RaporGoster;

  TEStatetSender_Otel *Sender() const { return FEStatetSender_Otel; }
  // The one invoice (its key) the list holds beside its filters, 0 for none: the stay
  // card's send of the row it saved.
  qint64 KayitKodu = 0;

protected:
  void DurumKoduChange() override;

private:
  void Olustur();
  void VarsayilanlariYukle();
  void Gosterildi();
  void DurumlariDoldur();
  void CariBul();
  bool ListeBos(QWidget *AControl);
  // An error stops the action; information is shown.
  void Hata(const QString &AMesaj, QWidget *AControl);
  void Bilgi(const QString &AMesaj, QWidget *AControl);
  bool Soru(const QString &AMesaj);
  void PDFGoruntule(const QString &AFile);
  static bool LpIleYazdir(const QString &AFile);
  QString ModSarti() const;

  bool FATURADAN_BILGI_AL = false;
  TEStatetSender_Otel *FEStatetSender_Otel = nullptr;
  qint64 FOnayKodu = 0;
};

extern TF_EFaturaF *F_EFaturaF;
