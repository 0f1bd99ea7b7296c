#pragma once
// TK_PGFFiltreCutomizeF: the filter customisation form ("Filtre Düzenleme") of the
// project-form service. It changes one user-added filter control of a list form: its
// comparison (F_FilterType, from the operator list of the control's field type), its
// separator (F_Ayirac) and its criterion text; "Joker Karakter Sistemi" (for the LIKE
// comparisons) edits the two wildcard lists of the filter edits and saves them at once.
#include "platform/ui/Forms.h"

#include <QPointer>

class TAction;
class TActionList;
class TButton;
class TComboBox;
class TDKFormHeader;
class TDkProjeGenelForm;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TTabSheet;

class TK_PGFFiltreCutomizeF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFFiltreCutomizeF(TComponent *AOwner = nullptr);
  ~TK_PGFFiltreCutomizeF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFFiltreCutomizeF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TComboBox *ComboTYPE = nullptr;
  TLabel *LabelACK = nullptr;
  TComboBox *ComboAYIRAC = nullptr;
  TButton *BtnWILLCARD = nullptr;
  TMemo *Memo1 = nullptr;
  TButton *DkWinButton1 = nullptr;
  TButton *DkWinButton2 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *kapat = nullptr;
  TPanel *PanelWildCard = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabYoksay = nullptr;
  TTabSheet *TabEslestir = nullptr;
  TMemo *MemoWildCard = nullptr;
  TMemo *MemoWildCard2 = nullptr;
  TLabel *LabelDetay1 = nullptr;
  TLabel *LabelDetay2 = nullptr;
  TLabel *LabelTurkce = nullptr;
  TButton *BtnWildCardTamam = nullptr;

  TDkProjeGenelForm *DkPGF = nullptr;
  // The filter control being changed.
  QPointer<QObject> SQLControl;
  int FilterType = 0;

  // The operator lists: of text fields (13) and of number fields and other controls (9).
  static QStringList MetinOperatorleri();
  static QStringList SayiOperatorleri();
  // The two help pages of the wildcard window (settings; empty: the labels do nothing).
  static QString &YardimAdresi1();
  static QString &YardimAdresi2();

private:
  void FormShow();
  void AciklamaGuncelle();
  void TamamClick();
  void JokerKarakterler();
};
