#pragma once
// TK_OzelAyarlarF: the workstation settings ("Özel Tanımlar"). It edits the keys of
// ayar.ini that belong to this workstation, held by the main form's store FSAyar: the
// message kind, the form header colours, what the program does when it is first opened,
// the record-form options, the identity scanner and XML report folders (page "Genel"),
// and the identity notification program Tanitor (page "Tanitor").
//
// The colour buttons and "Varsayılan ayarlari yükle" change the store's memory only;
// "Değişiklikleri Kaydet" writes the controls into the store and saves the file;
// "Kaydetmeden Kapat" reads every value back from the file. The main menu opens the form
// modally; the form clears K_OzelAyarlarF and closes the main form's balloon when it closes.
#include "platform/ui/Forms.h"

#include <QList>
#include <QPair>
#include <QString>

class QColorDialog;
class TButton;
class TCheckBox;
class TDKFormHeader;
class TDkStorage;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TRadioGroup;
class TsComboEdit;
class TTabSheet;

class TK_OzelAyarlarF : public TForm {
  Q_OBJECT
public:
  explicit TK_OzelAyarlarF(TComponent *AOwner = nullptr);
  ~TK_OzelAyarlarF() override;
  QString ClassName() const override { return QStringLiteral("TK_OzelAyarlarF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabGenel = nullptr;
  TTabSheet *TabTanitor = nullptr;

  // --- Page "Genel".
  TGroupBox *GroupGenel = nullptr;
  TRadioGroup *RadioMesajTipi = nullptr;
  TButton *BtnOrnekMesaj = nullptr;
  TGroupBox *GroupFormBaslik = nullptr;
  TButton *BtnBaslangicRengi = nullptr;
  TButton *BtnBitisRengi = nullptr;
  TButton *BtnFontRengi = nullptr;
  TRadioGroup *RadioBaslangic = nullptr;
  TButton *BtnWindowsBaslangic = nullptr;
  TCheckBox *CheckFORMHEADER_GIZLE = nullptr;
  TCheckBox *CheckNAVIGATOR_GIZLE = nullptr;
  TCheckBox *CheckPERF_KAYIT_SAYISI = nullptr;
  TCheckBox *CheckREZ_KAT = nullptr;
  TCheckBox *CheckUSTMENU = nullptr;
  TCheckBox *CheckKIMLIKKULLAN = nullptr;
  TLabel *LabelKIMLIKYOL = nullptr;
  TsComboEdit *DirKIMLIKYOL = nullptr;
  TButton *BtnKimlikYardim = nullptr;
  TLabel *LabelXMLYOL = nullptr;
  TsComboEdit *DirXMLYOL = nullptr;
  TButton *BtnVarsayilan = nullptr;

  // --- Page "Tanitor".
  TCheckBox *CheckAKBS_KULLAN = nullptr;
  TButton *BtnAKBSCalistir = nullptr;
  TLabel *LabelNot = nullptr;
  TLabel *LabelUyari = nullptr;

  // --- Bottom buttons.
  TPanel *PanelAlt = nullptr;
  TButton *BtnKaydet = nullptr;
  TButton *BtnKapat = nullptr;

  // The colour dialog of the three colour buttons (made on first use).
  QColorDialog *ColorDialog1 = nullptr;

  // The controls from the store.
  void AyarlariYukle();
  // The controls into the store (MESAJ_TIPI also into GenelMesajTipi).
  void AyarlariYaz();

  void BtnOrnekMesajClick(TObject *Sender);
  // The colour of the key chosen in the colour dialog, stored at once (unsaved) and shown
  // on this form's header.
  void RenkSec(const QString &AKey, const QString &ACaption);
  void BtnWindowsBaslangicClick(TObject *Sender);
  void CheckKIMLIKKULLANClick(TObject *Sender);
  void BtnKimlikYardimClick(TObject *Sender);
  void BtnVarsayilanClick(TObject *Sender);
  void BtnAKBSCalistirClick(TObject *Sender);
  void BtnKaydetClick(TObject *Sender);
  void BtnKapatClick(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);

protected:
  void DoShow() override;

private:
  // The main form's store (nullptr without a main form).
  TDkStorage *Ayar() const;
  // Colours this form's header from the store.
  void BaslikRenkle();
  // Closes a modal form with AResult, a shown one with Close.
  void Kapat(TModalResult AResult);
  // The store's values when the form was shown: "Kaydetmeden Kapat" puts them back for
  // the keys the file does not hold.
  QList<QPair<QString, QString>> FAcilisDegerleri;
};

extern TK_OzelAyarlarF *K_OzelAyarlarF;
