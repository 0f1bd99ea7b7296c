#pragma once
// TK_PKFMakroBulF: the macro finder ("Makro Çalıştır"), an MDI child of the main form.
// Typing a stored macro shows its command's caption under the box and Enter runs the
// command; any other text lists the enabled, visible menu commands whose caption holds
// it, in a list dropped down under the box (Up and Down move in it, Enter or a double
// click runs the chosen one). The finder closes after running a command. The box's own
// button and the "?" button play a demonstration: the macro, or the caption, of the
// row named "Kisayollar1" is typed key by key and run, and the finder stays open.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TDKFormHeader;
class TDkPopup;
class TDkProjeKisayolForm;
class TLabel;
class TListBox;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TTimer;
class TsComboEdit;

class TK_PKFMakroBulF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFMakroBulF(TComponent *AOwner = nullptr);
  ~TK_PKFMakroBulF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFMakroBulF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TLabel *Label1 = nullptr;
  TsComboEdit *EditMAKRO = nullptr;
  TSpeedButton *sSpeedButton1 = nullptr;
  TLabel *LabelMENU = nullptr;
  TPanel *PanelArama = nullptr;
  TListBox *JvImageListBox1 = nullptr;
  TDkPopup *DkPopup1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TTimer *Timer1 = nullptr;

  TDkProjeKisayolForm *DkPKF1 = nullptr;
  // Close the finder after running a command.
  bool FormKapat = true;
  // The running demonstration is the macro one (else the menu search one).
  bool MakroHintMsj = false;
  bool TimerCalisiyor = false;
  QString OrnekStr;
  // The demonstration's pauses (ms): before the first character, between characters.
  int OrnekMakroBekleme = 6000;
  int OrnekMenuBekleme = 4000;
  int OrnekAdim = 700;

  // Starts a demonstration: the macro one or the menu search one.
  void OrnekBaslat(bool AMakro);
  // The menu item behind a list entry (nullptr when none).
  TMenuItem *EntryItem(int AIndex) const;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void MetinDegisti();
  void PopupAyarla();
  void EnterBasildi();
  void EntryCalistir(int AIndex);
  void OrnekAdimi();
  int FSayac = 0;
};
