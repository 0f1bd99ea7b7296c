#pragma once
// TK_MiniLoginF: the password prompt ("Login") before the hidden program is shown or
// closed from the tray. It only takes the text: the main form compares it with the
// signed-in user's password and shows the prompt again, with SfrYanlis set, after a wrong
// entry. A blank typed into the box is dropped and confirms the entry.
//
// K_MiniLoginF holds the prompt while it exists (at most one at a time).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TButton;
class TEdit;
class TLabel;
class TPanel;

class TK_MiniLoginF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_MiniLoginF(TComponent *AOwner = nullptr);
  ~TK_MiniLoginF() override;
  QString ClassName() const override { return QStringLiteral("TK_MiniLoginF"); }

  TPanel *PanelBaslik = nullptr; // "MISAFIRA Yetkili Girişi"
  TLabel *Label1 = nullptr;      // "Veritabanı şifreniz"
  TEdit *Edit1 = nullptr;
  TButton *BtnTamam = nullptr;  // default button, mrOk
  TButton *BtnVazgec = nullptr; // cancel button (Esc), mrCancel

  // The previous entry was wrong: the next activation says so.
  bool SfrYanlis = false;

  void FormShow(TObject *Sender);
  void FormActivate(TObject *Sender);
  void FormClose(TObject *Sender, TCloseAction &Action);
};

extern TK_MiniLoginF *K_MiniLoginF;
