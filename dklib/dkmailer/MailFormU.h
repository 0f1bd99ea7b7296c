#pragma once
// TMailFormF "Toplu Mail": the bulk mail form that TDkMailer::Execute shows modally.
// The body is written in the rich-text editor (mode 0 "Grafik HTML Editör") or as text in
// a plain editor (1 "Metin HTML Editör" with HTML colouring, 2 "Düz Metin"). Sending:
// the body's local images become inline parts (libxml2's HTML parser rewrites each local
// img src to "cid:<file name>"), every recipient's merged mail is composed by the mail
// library and kept as "<address>.msg" in "<TEMP>Mail/[<subject>] [<stamp>]/", then the
// files are sent one by one inside the sending panel's modal loop; files that could not
// be sent (connection or login failures) stay and are listed on "Gönderilemeyenler
// Listesi" to be sent again.
#include "platform/ui/Forms.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPlainTextEdit;
class QTextBrowser;
class QTextEdit;
class TButton;
class TCheckBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDKProgress;
class TDkGenelCmp;
class TDkLangComboBox;
class TDkMailer;
class TDkMemoryData;
class TDkStorage;
class TEdit;
class TGroupBox;
class TJvAppIniFileStorage;
class TJvFormStorage;
class TLabel;
class TMailDLL;
class TMemo;
class TPageControl;
class TPanel;
class TRadioGroup;
class TStatusBar;
class TTabSheet;
class TZenvaraSirketGenel;

constexpr unsigned WM_MAILGONDER = 0x0400 + 111; // 1135

class TMailFormF : public TForm {
  Q_OBJECT
public:
  explicit TMailFormF(TComponent *AOwner = nullptr);
  ~TMailFormF() override;
  QString ClassName() const override { return QStringLiteral("TMailFormF"); }

  TDkMailer *Mailer = nullptr;
  TDkGenelCmp *DkGenel = nullptr;
  TZenvaraSirketGenel *DkZSG = nullptr;
  std::unique_ptr<TMailDLL> MailDLL;
  TDataSet *Ds = nullptr;
  QString EMailField;
  TDkLangComboBox *FieldCombo = nullptr;
  bool SrkMail = false;
  QString HTMLPartBody;
  QString GonderilecekDizin;
  QStringList MailListesi;
  QStringList BasariliGonderimLst;
  int SendMailCount = 0;
  bool GonderimIptal = false;
  bool Gonderilemeyenler = false;
  QString StorageFileName;

  // Controls.
  TGroupBox *GroupHeader = nullptr;
  TButton *BtnHeader = nullptr;
  TEdit *EditHOST = nullptr, *EditPORT = nullptr, *EditSENDER = nullptr, *EditDISPLAY = nullptr, *EditUSER = nullptr,
        *EditPASS = nullptr, *EditALICI = nullptr, *EditKONU = nullptr, *EditSPAMADET = nullptr,
        *EditBEKLEME = nullptr;
  TCheckBox *CheckSSL = nullptr, *CheckCOPY = nullptr, *CheckREAD = nullptr;
  TPanel *PanelAdres = nullptr;
  TButton *BtnCokSatir = nullptr;
  TGroupBox *GroupSpam = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabMesaj = nullptr, *TabOnizleme = nullptr, *TabEkler = nullptr, *TabHatalar = nullptr,
            *TabGonderilemeyen = nullptr;
  TRadioGroup *RadioEditor = nullptr;
  TButton *BtnDosyaEkle = nullptr, *BtnDosyaKaydet = nullptr;
  QTextEdit *XHtmlEditor = nullptr;  // mode 0
  QPlainTextEdit *MemoHTML = nullptr; // modes 1 and 2
  TDBGrid *GridAlanlar = nullptr;
  QTextBrowser *Onizleme = nullptr;
  TDBGrid *GridEkler = nullptr;
  TButton *BtnEkEkle = nullptr, *BtnEkSil = nullptr;
  TMemo *MemoHata = nullptr;
  TDBGrid *GridGonderilmeyen = nullptr;
  TButton *BtnGonder = nullptr, *BtnTemizle = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  // The sending panel and the address panel (shown in windows of their own).
  TPanel *PanelGonderim = nullptr;
  TLabel *LabelGonderim = nullptr;
  TDKProgress *ProgressGonderim = nullptr;
  TButton *BtnIptal = nullptr;
  TPanel *PanelAdresler = nullptr;
  TMemo *MemoAdresler = nullptr;
  TButton *BtnAdresTamam = nullptr, *BtnAdresVazgec = nullptr;

  TDkMemoryData *Ekler_T = nullptr, *RxHTMLImages = nullptr, *RxFieldList = nullptr, *Gonderilmeyen_M = nullptr;

  // The body text, and putting text into it.
  QString GetMesaj() const;
  void SetMesaj(const QString &AContent);
  void SetMesaj(const QStringList &AList);
  void SetHeaderColapse(bool AKapat);
  bool IsXHtmlCreated() const { return XHtmlEditor != nullptr; }
  int EditorModu() const;
  void SetEditorModu(int AModu);

  void SirketMailAyarla();
  QString MesajAlanDoldur(const QString &AText) const;
  // The local file of an img src ("file:///C:/My%20Pics/logo.png" → "C:\My Pics\logo.png",
  // "file:///tmp/logo.png" → "/tmp/logo.png"); its content id is the file name.
  static QString YerelResimYolu(const QString &ASrc);
  static QString IcerikKimligi(const QString &APath);
  bool HTMLPartHazirla();
  bool MailDosyalariHazirla();
  void MailHazirla(const QString &AAddress);
  void MailGonder();
  bool MailDosyaGonder(int AIndex);
  void SpamBekle();
  void GonderilemeyenleriListele();
  void ButtonGonderClick();
  void AyarlariYukle();
  void AyarlariKaydet();
  // "<the core component's TEMP>Mail/": the folders of the message files.
  QString MailKokDizini() const;

protected:
  void WndProc(TMessage &Message) override;

private:
  void Olustur();
  void SayfaDegisti();
  void OnizlemeGoster();
  void AdresleriDuzenle();
  void GonderilemeyenleriTemizle();
  void IptalClick();
  void Durum(const QString &AText);
  QString T(const QString &AText) const;
  void Bilgi(const QString &AText, QWidget *AControl = nullptr);
  bool Soru(const QString &AText);
  std::unique_ptr<TDkStorage> FStorage;
  TJvAppIniFileStorage *FYerlesimDeposu = nullptr;
  TJvFormStorage *FYerlesim = nullptr;
  bool FHeaderAcik = true;
};
