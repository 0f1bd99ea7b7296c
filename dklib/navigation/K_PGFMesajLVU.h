#pragma once
// TK_PGFMesajLVF: the tabular message form of the project-form service: a list of numbered
// rows under column titles, with an optional message under the list.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDKFormHeader;
class TDkProjeGenelForm;
class TLabel;
class TListView;
class TPanel;

class TK_PGFMesajLVF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFMesajLVF(TComponent *AOwner = nullptr);
  ~TK_PGFMesajLVF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFMesajLVF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TListView *JvListView1 = nullptr;
  TPanel *PanelMSG = nullptr;
  TLabel *LabelMSG = nullptr;
  TButton *Button1 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TDkProjeGenelForm *DkPGF1 = nullptr;

  // Columns are split at ColumnBreak; Rows at LineBreak into rows and each row at
  // ColumnBreak into its cells; a blank Title shows "Sistem Mesajları"; a blank OtherMessage
  // hides the message panel. The caller shows the form.
  void MesajAyarla(const QString &Columns, const QString &Rows, const QString &Title, const QString &OtherMessage,
                   const QString &ColumnBreak, const QString &LineBreak);
};
