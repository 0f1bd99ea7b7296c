#pragma once
// TK_GenelGrupF: the general groups of one integration kind (GENEL_GRUP, kind GrupEntegrasyon)
// on the data module's GenelGrup_Ds: a list by name with the edits of the current group.
// When it closes after a change the open forms are told to reload their group lists.
//
// K_GenelGrupF holds the open form (nullptr once it is closed).
#include "dklib/controls/DkFormBaseU.h"

#include <QString>

class TAction;
class TActionList;
class TButton;
class TDataSource;
class TDBEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkDBNavigator;
class TMenuItem;
class TPanel;
class TStatusBar;

class TK_GenelGrupF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_GenelGrupF(TComponent *AOwner = nullptr);
  ~TK_GenelGrupF() override;
  QString ClassName() const override { return QStringLiteral("TK_GenelGrupF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDataSource *GenelGrup_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *AltGrup = nullptr; // "Alt Grup"
  TAction *Kapat = nullptr;   // "Kapat" (Esc)
  TPanel *PanelButon = nullptr, *PanelNav = nullptr;
  TButton *btnAltGrup = nullptr, *btnKapat = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr;
  TDBEdit *DBEditGRUP_ADI = nullptr, *DBEditACIKLAMA = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  // The menu item the form was opened for (its sub-group form takes its header).
  TMenuItem *MenuItem = nullptr;

  void AltGrupExecute();
};

extern TK_GenelGrupF *K_GenelGrupF;
