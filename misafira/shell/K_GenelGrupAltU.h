#pragma once
// TK_GenelGrupAltF: the sub-groups of one group (GENEL_ALTGRUP, kind GrupEntegrasyon, group
// SeciliGrupAdi) on the data module's GenelGrupAlt_Ds: a list by name with the edit of the
// current sub-group and the group's name above it.
//
// K_GenelGrupAltF holds the open form (nullptr once it is closed).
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
class TLabel;
class TPanel;
class TStatusBar;

class TK_GenelGrupAltF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_GenelGrupAltF(TComponent *AOwner = nullptr);
  ~TK_GenelGrupAltF() override;
  QString ClassName() const override { return QStringLiteral("TK_GenelGrupAltF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TDataSource *GenelGrupAlt_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr; // "Kapat" (Esc)
  TPanel *PanelButon = nullptr, *PanelNav = nullptr;
  TButton *btnKapat = nullptr;
  TLabel *LabelGRUP_ADI = nullptr; // the group's name
  TDKRXDBGrid *DBGrid1 = nullptr;
  TDBEdit *DBEditALT_GRUP_ADI = nullptr;
  TDkDBNavigator *DBNavigator1 = nullptr;
  TStatusBar *StatusBar1 = nullptr;
};

extern TK_GenelGrupAltF *K_GenelGrupAltF;
